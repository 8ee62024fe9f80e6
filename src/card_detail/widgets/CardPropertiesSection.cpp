/*
 * Shows a card's status, priority, project, goal and tags, and turns the user's choices into calls
 * on the board. Nothing here changes the stored card: a choice goes to the board, the pickers are
 * set back to the card's own values, and the new value appears when setCard brings a card that has
 * it. Goal editing is passed on as a signal, and the tags are left to their own block.
 */
#include "card_detail/widgets/CardPropertiesSection.h"

#include "board/BoardModel.h"
#include "card_detail/widgets/GoalBox.h"
#include "card_detail/widgets/ProjectMenu.h"
#include "card_detail/widgets/TagsBlock.h"
#include "storage/CardStatus.h"
#include "storage/Priority.h"
#include "widgets/ColouredLabel.h"
#include "widgets/LinkButton.h"
#include "widgets/MenuText.h"
#include "widgets/TextStyle.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

CardPropertiesSection::CardPropertiesSection(BoardModel& boardModel, QWidget* parent)
    : QWidget(parent)
    , board(&boardModel)
{
    setObjectName(u"cardProperties"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* rows = new QFormLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    status = new QComboBox(this);
    status->setObjectName(u"statusPicker"_s);
    // Rows are added in the order of EnumCases, so a row's number is also the index into that
    // array. The handlers and showCardValues rely on this; sorting the rows or inserting one would
    // select the wrong value.
    for (const CardStatus value : EnumCases<CardStatus>::values)
        status->addItem(title(value), rawValue(value));
    priority = new QComboBox(this);
    priority->setObjectName(u"priorityPicker"_s);
    for (const Priority value : EnumCases<Priority>::values)
        priority->addItem(title(value), rawValue(value));
    project = new QToolButton(this);
    project->setObjectName(u"projectButton"_s);
    project->setAutoRaise(true);
    project->setPopupMode(QToolButton::InstantPopup);
    project->setToolButtonStyle(Qt::ToolButtonTextOnly);
    projectMenu = new QMenu(project);
    projectMenu->setObjectName(u"projectMenu"_s);
    project->setMenu(projectMenu);
    rows->addRow(tr("Status"), status);
    rows->addRow(tr("Priority"), priority);
    rows->addRow(tr("Project"), project);
    column->addLayout(rows);

    auto* goalColumn = new QVBoxLayout;
    goalColumn->setSpacing(6);
    auto* goalHeader = new QHBoxLayout;
    auto* goalCaption = new ColouredLabel(PlatformColor::secondaryText, tr("Goal"), this);
    goalCaption->setFont(textStyleFont(TextStyle::callout));
    auto* edit = new LinkButton(tr("Edit…"), this);
    edit->setObjectName(u"editGoal"_s);
    edit->setFont(textStyleFont(TextStyle::caption));
    goalHeader->addWidget(goalCaption);
    goalHeader->addStretch(1);
    goalHeader->addWidget(edit);
    goal = new GoalBox(this);
    goalColumn->addLayout(goalHeader);
    goalColumn->addWidget(goal);
    column->addLayout(goalColumn);

    tagsBlock = new TagsBlock(boardModel, this);
    column->addWidget(tagsBlock);

    // activated is the user's choice; a value set by the program emits nothing here.
    connect(status, &QComboBox::activated, this, [this](int index) {
        const CardStatus chosen = EnumCases<CardStatus>::values.at(std::size_t(index));
        // Picking the status the card already has sends no move.
        if (board && card && chosen != card->status)
            board->moveCard(card->id, chosen, 0);
        // The picker has already moved to the chosen row, so this puts it back on the card's
        // stored status; if the board does not take the change, nothing wrong is left on display.
        showCardValues();
    });
    connect(priority, &QComboBox::activated, this, [this](int index) {
        const Priority chosen = EnumCases<Priority>::values.at(std::size_t(index));
        if (board && card)
            board->setPriority(chosen, *card);
        showCardValues();
    });
    // Built at each opening, so that it holds the projects and the choice of that moment.
    connect(projectMenu, &QMenu::aboutToShow, this, [this] {
        // Without clearing, each opening would add another set of entries below the last.
        projectMenu->clear();
        fillProjectMenu(*projectMenu);
    });
    connect(edit, &QAbstractButton::clicked, this, &CardPropertiesSection::editGoalRequested);
    connect(goal, &QAbstractButton::clicked, this, &CardPropertiesSection::editGoalRequested);
    // The button shows the project's name, which can change while the card stays the same.
    connect(&boardModel, &BoardModel::projectsChanged, this, &CardPropertiesSection::showCardValues);
}

// The card is stored first because showCardValues reads the member, not the argument.
void CardPropertiesSection::setCard(const Card& shown)
{
    card = shown;
    showCardValues();
    goal->setGoal(shown.goal);
    tagsBlock->setCard(shown);
}

// Leaves the menu as it is when there is no board or card. The callbacks copy the card's id, so a
// choice made after another card has been shown still goes to the card the menu was built for, and
// they check both the section and its board before acting.
void CardPropertiesSection::fillProjectMenu(QMenu& menu)
{
    if (!board || !card)
        return;
    QPointer<CardPropertiesSection> self(this);
    const QString cardID = card->id;
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    plenko::fillProjectMenu(
        menu, board->projects(), card->projectID,
        [self, cardID](std::optional<QString> projectID) {
            if (self && self->board)
                self->board->setProject(std::move(projectID), cardID);
        },
        [self] {
            if (self && self->board)
                self->board->setManagingTaxonomy(true);
        });
}

void CardPropertiesSection::showCardValues()
{
    // Back to the card's own values after a choice, until the board has reloaded the card.
    if (card) {
        // The blockers keep these changes of index from being signalled to whoever listens to the
        // pickers' currentIndexChanged.
        const QSignalBlocker quietStatus(status);
        const QSignalBlocker quietPriority(priority);
        const auto& statuses = EnumCases<CardStatus>::values;
        // The distance from the start of the array is the row: a status in third place gives 2.
        // For priority, sortIndex has to agree with the order in which the rows were added.
        status->setCurrentIndex(int(std::find(statuses.begin(), statuses.end(), card->status) - statuses.begin()));
        priority->setCurrentIndex(sortIndex(card->priority));
    }
    const std::optional<Project> current = board && card ? board->project(*card) : std::nullopt;
    // A card without a project, a project the board does not find and a board that has gone all
    // read "None".
    project->setText(current ? menuText(current->name) : tr("None"));
}

} // namespace plenko
