/*
 * Turns the board's filter and sorting into a list of chips, each with the action that undoes just
 * that one choice. The list is built afresh at each call, in a fixed order: project, priorities,
 * tags, hidden columns, sorting. Priority and tag ids get a prefix, so a tag whose id is "sort"
 * becomes "tag-sort" and can't clash with the sorting chip.
 */
#include "board/BoardModel.h"
#include "board/widgets/FilterBar.h"

namespace plenko {

using namespace Qt::StringLiterals;

QList<FilterBar::Chip> FilterBar::chips(BoardModel& boardModel)
{
    // The actions outlive this call and may run after the board is gone, so they hold a guarded
    // pointer.
    const QPointer<BoardModel> board(&boardModel);
    const BoardFilter& filter = boardModel.filter();
    QList<Chip> list;

    if (filter.project.kind != ProjectFilter::Kind::any) {
        Chip chip {u"project"_s, u"No Project"_s, std::nullopt, [board] {
                       if (board)
                           board->editFilter([](BoardFilter& f) { f.project = ProjectFilter::any(); });
                   }};
        if (filter.project.kind == ProjectFilter::Kind::project) {
            // Stays as the label when the filter's project is not among the board's projects.
            chip.label = u"Project"_s;
            for (const Project& project : boardModel.projects()) {
                if (project.id == filter.project.projectID) {
                    chip.label = project.name;
                    chip.colorHex = project.color;
                    break;
                }
            }
        }
        list.append(std::move(chip));
    }

    for (Priority priority : allCases<Priority>()) {
        if (!filter.priorities.contains(priority))
            continue;
        list.append(Chip {
            u"priority-"_s + rawValue(priority), u"Priority: "_s + title(priority), std::nullopt, [board, priority] {
                if (board)
                    board->editFilter([priority](BoardFilter& f) { f.priorities.remove(priority); });
            }});
    }

    // Goes through the board's tags, so the chips follow their order, and a filtered id the board
    // has no tag for gives no chip.
    for (const Tag& tag : boardModel.tags()) {
        if (!filter.tagIDs.contains(tag.id))
            continue;
        list.append(Chip {u"tag-"_s + tag.id, tag.name, std::nullopt, [board, id = tag.id] {
                              if (board)
                                  board->editFilter([&id](BoardFilter& f) { f.tagIDs.remove(id); });
                          }});
    }

    // One chip stands for all hidden columns: were 3 of 5 statuses visible, it would read "2
    // columns hidden", and its action shows them all again.
    const qsizetype hidden = allCases<CardStatus>().size() - filter.visibleStatuses.size();
    if (hidden > 0) {
        list.append(Chip {u"columns"_s,
            hidden == 1 ? u"1 column hidden"_s : QString::number(hidden) + u" columns hidden"_s, std::nullopt, [board] {
                if (board)
                    board->editFilter([](BoardFilter& f) { f.visibleStatuses = BoardFilter::allStatuses(); });
            }});
    }

    if (boardModel.sortByPriority()) {
        list.append(Chip {u"sort"_s, u"Sorted by priority"_s, std::nullopt, [board] {
                              if (board)
                                  board->setSortByPriority(false);
                          }});
    }
    return list;
}

void FilterBar::clearAll(BoardModel& board)
{
    // Replaces the whole filter, search text included. Sorting is not part of the filter and is
    // reset on its own.
    board.setFilter(BoardFilter {});
    board.setSortByPriority(false);
}

} // namespace plenko
