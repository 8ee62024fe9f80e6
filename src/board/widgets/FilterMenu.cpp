/*
 * Fills a menu with checkable entries that mirror the board's filter and write back to it when
 * chosen. Each section reads the board once to set its check marks, then connects each entry to a
 * handler that reads the board again at the time of the click. The marks are a snapshot, so the
 * menu has to be filled again to show changes made elsewhere. The handlers hold the board through
 * a QPointer and do nothing once it is gone.
 */
#include "board/widgets/FilterMenu.h"

#include "board/BoardModel.h"
#include "board/widgets/CardSymbols.h"
#include "widgets/HexColor.h"
#include "widgets/MenuText.h"
#include "widgets/MnemonicText.h"
#include "widgets/PlatformColors.h"
#include "widgets/Symbols.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// Lets the free functions below look up their texts in FilterMenu's translation context, where the
// class itself would find them.
QString tr(const char* text)
{
    return FilterMenu::tr(text);
}

// The check mark is set before the caller connects anything, and the callers listen to triggered,
// which setChecked() does not emit. Filling the menu therefore never edits the board.
QAction* checkable(QMenu& menu, const QString& name, const QString& text, bool checked)
{
    QAction* action = menu.addAction(text);
    action->setObjectName(name);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

void addProjectSection(QMenu& menu, const QPointer<BoardModel>& board)
{
    menu.addSection(tr("Project"));
    // The group is a child of the menu, not of an action, so fill() has to delete it by itself.
    // Being exclusive, it unchecks the former project when another is chosen.
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    const ProjectFilter current = board->filter().project;
    const auto choice = [&](const QString& name, const QString& text, ProjectFilter value) {
        QAction* action = checkable(menu, name, text, current == value);
        group->addAction(action);
        // The action is also the context object, so the connection ends with it when the menu is
        // cleared. The value is captured by copy because it has to outlive this call.
        QObject::connect(action, &QAction::triggered, action, [board, value] {
            if (!board)
                return;
            // The whole filter with its one field changed: it notifies only when that changes it.
            BoardFilter filter = board->filter();
            filter.project = value;
            board->setFilter(filter);
        });
    };
    choice(u"project-any"_s, tr("All Projects"), ProjectFilter::any());
    choice(u"project-unassigned"_s, tr("No Project"), ProjectFilter::unassigned());
    menu.addSeparator();
    // Project names are typed by users and go through menuText(), unlike the translated texts
    // above; the id, not the name, makes the object name, so two projects of the same name stay
    // apart.
    for (const Project& project : board->projects())
        choice(u"project-"_s + project.id, menuText(project.name), ProjectFilter::project(project.id));
}

void addPrioritySection(QMenu& menu, const QPointer<BoardModel>& board)
{
    menu.addSection(tr("Priority"));
    // Priorities combine freely, so these entries join no group: each click inserts or removes its
    // own priority and leaves the others as they are.
    for (Priority priority : allCases<Priority>()) {
        QAction* action = checkable(
            menu, u"priority-"_s + rawValue(priority), title(priority), board->filter().priorities.contains(priority));
        Symbols::apply(*action, prioritySymbol(priority));
        QObject::connect(action, &QAction::triggered, action, [board, priority](bool checked) {
            if (!board)
                return;
            board->editFilter([&](BoardFilter& filter) {
                if (checked)
                    filter.priorities.insert(priority);
                else
                    filter.priorities.remove(priority);
            });
        });
    }
    // Sorting is kept by the board beside the filter, hence its own setter in place of
    // editFilter().
    QAction* sort = checkable(menu, u"sortByPriority"_s, tr("Sort columns by priority"), board->sortByPriority());
    QObject::connect(sort, &QAction::triggered, sort, [board](bool checked) {
        if (board)
            board->setSortByPriority(checked);
    });
}

void addTagSection(QMenu& menu, const QPointer<BoardModel>& board, const QPalette& palette)
{
    menu.addSection(tr("Tags"));
    // A disabled entry stands in for an empty list, so that the section heading does not stand
    // alone.
    if (board->tags().isEmpty()) {
        QAction* none = menu.addAction(tr("No tags yet"));
        none->setObjectName(u"noTags"_s);
        none->setEnabled(false);
        return;
    }
    // The icons are coloured once, here, for the palette passed in; after a change of appearance
    // the menu has to be filled again to recolour them.
    const bool dark = appearanceOf(palette) == Appearance::dark;
    const QColor fallback = platformColor(PlatformColor::secondaryText, palette);
    for (const Tag& tag : board->tags()) {
        QAction* action
            = checkable(menu, u"tag-"_s + tag.id, menuText(tag.name), board->filter().tagIDs.contains(tag.id));
        action->setIcon(Symbols::icon(u"circle.fill"_s, swatchFill(tag.color, dark, fallback)));
        action->setProperty(Symbols::propertyName(), u"circle.fill"_s);
        // The handler needs its own copy of the id, since the loop's reference to the tag does not
        // last until the click.
        const QString id = tag.id;
        QObject::connect(action, &QAction::triggered, action, [board, id](bool checked) {
            if (!board)
                return;
            board->editFilter([&](BoardFilter& filter) {
                if (checked)
                    filter.tagIDs.insert(id);
                else
                    filter.tagIDs.remove(id);
            });
        });
    }
}

void addColumnSection(QMenu& menu, const QPointer<BoardModel>& board)
{
    menu.addSection(tr("Columns"));
    for (CardStatus status : allCases<CardStatus>()) {
        QAction* action = checkable(
            menu, u"status-"_s + rawValue(status), title(status), board->filter().visibleStatuses.contains(status));
        Symbols::apply(*action, statusSymbol(status));
        // The handler may have to check its own entry again, so it keeps a guarded pointer to it.
        const QPointer<QAction> self(action);
        QObject::connect(action, &QAction::triggered, action, [board, status, self](bool checked) {
            if (!board)
                return;
            if (checked) {
                board->editFilter([&](BoardFilter& filter) { filter.visibleStatuses.insert(status); });
                return;
            }
            // The count is taken before the removal: with two columns visible one may go and one
            // is left, with one visible the click is undone. Checking the entry again does not
            // emit triggered, so the handler is not entered twice.
            if (board->filter().visibleStatuses.size() < 2) {
                // The last visible column stays: Qt has already unchecked the entry, so check it again.
                if (self)
                    self->setChecked(true);
                return;
            }
            board->editFilter([&](BoardFilter& filter) { filter.visibleStatuses.remove(status); });
        });
    }
}

} // namespace

// May be called on the same menu again and again: the old actions and groups go first, so entries
// do not pile up. The board has to exist during the call, but need not outlive the menu.
void FilterMenu::fill(QMenu& menu, BoardModel& boardModel, const QPalette& palette)
{
    menu.clear();
    // clear() takes the actions only; the exclusive groups of the last filling go as well.
    qDeleteAll(menu.findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    const QPointer<BoardModel> board(&boardModel);
    addProjectSection(menu, board);
    addPrioritySection(menu, board);
    addTagSection(menu, board, palette);
    addColumnSection(menu, board);
    menu.addSeparator();
    QAction* manage = menu.addAction(escapedMnemonics(tr("Manage Projects & Tags…")));
    manage->setObjectName(u"manageTaxonomy"_s);
    QObject::connect(manage, &QAction::triggered, manage, [board] {
        if (board)
            board->setManagingTaxonomy(true);
    });
}

} // namespace plenko
