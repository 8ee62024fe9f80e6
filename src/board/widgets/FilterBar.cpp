/*
 * Builds the filter strip and ties its controls to the board in both directions. A control writes
 * to the board, and the board's change signals bring the controls up to date through refresh, so a
 * change made elsewhere shows here too. The chips take the same path: refresh asks chips for the
 * active filters, and refreshChips fits the buttons in the row to that list. The handlers test the
 * guarded board pointer first and do nothing once the board is gone.
 */
#include "board/widgets/FilterBar.h"

#include "board/BoardModel.h"
#include "board/widgets/AddFolderButton.h"
#include "board/widgets/FilterBarPalette.h"
#include "board/widgets/FilterChipButton.h"
#include "board/widgets/FilterMenu.h"
#include "board/widgets/FilterMenuButton.h"
#include "board/widgets/FramedToggle.h"
#include "board/widgets/ModePicker.h"
#include "board/widgets/SearchField.h"
#include "widgets/LinkButton.h"
#include "widgets/ViewFont.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

FilterBar::FilterBar(BoardModel& model, QWidget* parent)
    : QWidget(parent)
    , board(&model)
{
    setObjectName(u"filterBar"_s);

    picker = new ModePicker;

    search = new SearchField;

    filterButton = new FilterMenuButton;
    filterButton->setObjectName(u"filterButton"_s);
    menu = new QMenu(this);
    menu->setObjectName(u"filterMenu"_s);
    filterButton->setMenu(menu);

    groupToggle = new FramedToggle(u"rectangle.split.1x2"_s, 12);
    groupToggle->setObjectName(u"groupByProject"_s);
    groupToggle->setAccessibleName(tr("Group by project"));
    groupToggle->setToolTip(tr("Group the board into a row of columns per project"));

    addFolder = new AddFolderButton;
    addFolder->setObjectName(u"addFolder"_s);
    addFolder->setToolTip(tr("Add a folder to the board (Ctrl+O)"));

    auto* mainRow = new QHBoxLayout;
    mainRow->setContentsMargins(14, 10, 14, 10);
    mainRow->setSpacing(10);
    mainRow->addWidget(picker);
    mainRow->addWidget(search);
    mainRow->addWidget(filterButton);
    mainRow->addWidget(groupToggle);
    mainRow->addStretch(1);
    mainRow->addWidget(addFolder);

    chipsRow = new QWidget;
    chipsRow->setObjectName(u"chipsRow"_s);
    chipsLayout = new QHBoxLayout(chipsRow);
    chipsLayout->setContentsMargins(14, 0, 14, 10);
    chipsLayout->setSpacing(6);
    auto* link = new LinkButton(tr("Clear all"));
    link->setObjectName(u"clearAll"_s);
    link->setFont(viewFont(11.5));
    clearAllButton = link;
    // The link and the stretch stay at the end of the row; chips are inserted by index in front of
    // them.
    chipsLayout->addWidget(clearAllButton);
    chipsLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(mainRow);
    layout->addWidget(chipsRow);

    connect(picker, &ModePicker::chosen, this, [this](BoardMode mode) {
        if (board)
            board->setMode(mode);
    });
    connect(search, &SearchField::textEdited, this, &FilterBar::searchEdited);
    connect(search, &SearchField::clearRequested, this, [this] {
        if (board)
            board->editFilter([](BoardFilter& filter) { filter.searchText.clear(); });
    });
    connect(menu, &QMenu::aboutToShow, this, &FilterBar::rebuildFilterMenu);
    connect(groupToggle, &QAbstractButton::toggled, this, [this](bool on) {
        if (board)
            board->setGroupByProject(on);
    });
    connect(addFolder, &QAbstractButton::clicked, this, [this] {
        // Started and left to run: the folder panel is modal and the board reports its own failures.
        if (board)
            board->chooseFoldersToAdd();
    });
    connect(clearAllButton, &QAbstractButton::clicked, this, [this] {
        if (board)
            clearAll(*board);
    });

    // Projects and tags are among these because chips carry their names and the project's colour.
    for (auto signal : {&BoardModel::filterChanged, &BoardModel::modeChanged, &BoardModel::groupByProjectChanged,
             &BoardModel::sortByPriorityChanged, &BoardModel::projectsChanged, &BoardModel::tagsChanged}) {
        connect(board, signal, this, &FilterBar::refresh);
    }
    refresh();
}

FilterBar::~FilterBar() = default;

BoardModel* FilterBar::model() const
{
    return board;
}

void FilterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FilterBarPalette::background().resolve(*this));
}

void FilterBar::rebuildFilterMenu()
{
    if (board)
        FilterMenu::fill(*menu, *board, palette());
}

QList<FilterChipButton*> FilterBar::chipButtons() const
{
    QList<FilterChipButton*> shown;
    for (const QString& id : chipOrder)
        shown.append(chipsByID.value(id));
    return shown;
}

// Copies the whole filter and changes only its text, so the project, priorities, tags and columns
// already chosen stay.
void FilterBar::searchEdited(const QString& text)
{
    if (!board)
        return;
    BoardFilter filter = board->filter();
    filter.searchText = text;
    board->setFilter(filter);
}

void FilterBar::refresh()
{
    if (!board)
        return;
    // Only a text that differs is set back, so that typing keeps the cursor where it is.
    search->setText(board->filter().searchText);
    picker->setMode(board->mode());
    {
        // setChecked emits toggled when the value changes, and the handler would write the value
        // just read back to the board.
        const QSignalBlocker blocked(groupToggle);
        groupToggle->setChecked(board->groupByProject());
    }
    const QList<Chip> current = chips(*board);
    // The badge counts chips, not single choices: one project, two priorities and three hidden
    // columns make 1 + 2 + 1 = 4.
    filterButton->setBadgeCount(static_cast<int>(current.size()));
    refreshChips(current);
}

// Matches buttons to chips by id: a chip that is still wanted keeps its button and only has its
// face and action renewed.
void FilterBar::refreshChips(const QList<Chip>& current)
{
    QSet<QString> wanted;
    for (const Chip& chip : current)
        wanted.insert(chip.id);
    // erase returns the next entry, so the loop steps by hand, and the key is used on clears
    // before its entry goes.
    for (auto it = chipsByID.begin(); it != chipsByID.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // Later: the chip may be the one whose click brought us here.
        (*it)->hide();
        (*it)->deleteLater();
        clears.remove(it.key());
        it = chipsByID.erase(it);
    }

    // A QHash has no order of its own, so the order of the chips is kept apart for chipButtons.
    chipOrder.clear();
    for (qsizetype i = 0; i < current.size(); ++i) {
        const Chip& chip = current.at(i);
        FilterChipButton* button = chipsByID.value(chip.id);
        if (!button) {
            button = new FilterChipButton;
            button->setObjectName(u"chip-"_s + chip.id);
            // Captured by value, because chip refers into a list the button may outlive. The
            // action is looked up by this id at each click, so one connection serves however often
            // the action is renewed.
            const QString id = chip.id;
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                // A copy: clearing changes the board, which replaces the chips and their actions.
                const std::function<void()> clear = clears.value(id);
                if (clear)
                    clear();
            });
            chipsByID.insert(chip.id, button);
        }
        button->setFace(chip.label, chip.colorHex);
        clears.insert(chip.id, chip.clear);
        chipOrder.append(chip.id);
        // Chips stand in list order before "Clear all".
        if (chipsLayout->indexOf(button) != i) {
            // A removed chip's button keeps its place in the layout until it is deleted, and this
            // pushes it back. When A goes from A, B, C, then B is found at 1 and moved to 0,
            // giving B, A, C; C then moves to 1, giving B, C, A.
            chipsLayout->removeWidget(button);
            chipsLayout->insertWidget(static_cast<int>(i), button);
        }
        button->show();
    }
    // Without chips the whole row is hidden, "Clear all" with it.
    chipsRow->setVisible(!current.isEmpty());
}

} // namespace plenko
