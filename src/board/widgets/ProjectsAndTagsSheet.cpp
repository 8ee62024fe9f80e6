/*
 * Builds a dialog with a list of projects and a list of tags, and keeps both in step with the
 * board. User actions go to the board, directly or after a confirmation, and the rows are not
 * changed on the spot: the board's change signals lead to refresh, which brings the lists up to
 * date. Rows are kept in hashes by ID and reused, while the layouts hold their order. Answers that
 * come later, from a creation or a confirmation, check that their target still exists before they
 * touch it.
 */
#include "board/widgets/ProjectsAndTagsSheet.h"

#include "board/BoardModel.h"
#include "board/widgets/ColorChoice.h"
#include "board/widgets/Confirmation.h"
#include "board/widgets/ProjectRow.h"
#include "board/widgets/SubmitField.h"
#include "board/widgets/TagRow.h"
#include "storage/ProjectPalette.h"
#include "widgets/ColouredLabel.h"
#include "widgets/Divider.h"
#include "widgets/MenuText.h"
#include "widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr QSize sheetSize(460, 520);

// Blanks are spaces and tabs; line breaks are not among them.
bool isBlank(const QString& text)
{
    // True for an empty text as well, which is why Add is disabled while the field is empty.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// The light colour of the slot after the one whose light colour is color, the last slot followed by
// the first; a colour that is no slot's stays.
QString nextSlotColor(const QString& color)
{
    // With three slots, the colour of index 2 leads to (2 + 1) % 3 = 0, the first. The comparison
    // is of exact text, so another spelling of the same colour counts as no slot's.
    const auto& slots = ProjectPalette::slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].light == color)
            return slots[(i + 1) % slots.size()].light;
    }
    return color;
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    return label;
}

// Puts the widgets into the layout in the order given, after taking out any it holds.
template <typename Row>
void arrange(QVBoxLayout& layout, const QList<Row*>& rows)
{
    // Taking out every row before adding the first makes the result depend on the list alone, not
    // on where the rows stood. A new row is in no layout yet, and removing it does nothing.
    for (Row* row : rows)
        layout.removeWidget(row);
    for (Row* row : rows)
        layout.addWidget(row);
}

// A project that was not made gives the user back the name they typed, unless they have typed on since.
QCoro::Task<> giveBackUnlessCreated(QPointer<QLineEdit> field, QCoro::Task<bool> creating, QString typed)
{
    const bool created = co_await std::move(creating);
    // Setting the text enables Add again through followName. The colour is not given back: it
    // stays at the next slot.
    if (!created && field && field->text().isEmpty())
        field->setText(typed);
}

// Drops the rows whose ID is not in present. They leave the hash at once, although their deletion
// comes later, so a refresh cannot find and reuse a row that is about to go; an ID that returns
// gets a new row.
template <typename Row>
void removeAbsent(QHash<QString, Row*>& rows, const QSet<QString>& present)
{
    for (auto it = rows.begin(); it != rows.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        // Later: the row may be the one whose button started this.
        (*it)->hide();
        (*it)->deleteLater();
        // erase returns the entry after the removed one, so the loop steps on by itself only past
        // a row it keeps.
        it = rows.erase(it);
    }
}

} // namespace

// The palette must have at least one slot, as the first gives the starting colour, and the
// presenter must not be null, as the confirmations use it unchecked. An empty dismiss is allowed.
ProjectsAndTagsSheet::ProjectsAndTagsSheet(
    BoardModel& model, std::function<void()> dismiss, std::shared_ptr<ConfirmationPresenter> presenter, QWidget* parent)
    : QDialog(parent)
    , board(&model)
    , confirmations(std::move(presenter))
    , addColor(ProjectPalette::slots().front().light)
{
    setObjectName(u"projectsAndTags"_s);
    setWindowTitle(tr("Projects & Tags"));
    setWindowModality(Qt::WindowModal);
    // The size stays the same however many rows there are; longer lists scroll inside.
    setFixedSize(sheetSize);

    // Header.
    auto* title = new QLabel(tr("Projects & Tags"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(textStyleFont(TextStyle::headline));
    auto* done = new QPushButton(tr("Done"));
    done->setObjectName(u"done"_s);
    done->setDefault(true);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(done);

    // Projects.
    addColorChoice = new ColorChoice(addColor);
    addColorChoice->setObjectName(u"newProjectColor"_s);
    nameField = new SubmitField;
    nameField->setObjectName(u"newProjectName"_s);
    nameField->setPlaceholderText(tr("New project name"));
    addButton = new QPushButton(tr("Add"));
    addButton->setObjectName(u"addProject"_s);
    // A push button in a dialog is auto-default unless told otherwise, and with the focus it would
    // take the place of Done as the default button.
    addButton->setAutoDefault(false);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    addRow->addWidget(addColorChoice);
    addRow->addWidget(nameField, 1);
    addRow->addWidget(addButton);

    noProjects = new ColouredLabel(PlatformColor::tertiaryText,
        tr("No projects yet. A card can belong to one project, which is what groups the swimlanes and the analytics "
           "chart."));
    noProjects->setObjectName(u"noProjects"_s);
    noProjects->setFont(textStyleFont(TextStyle::callout));
    noProjects->setWordWrap(true);
    projectList = new QVBoxLayout;
    projectList->setContentsMargins(0, 0, 0, 0);
    projectList->setSpacing(0);

    auto* projects = new QVBoxLayout;
    projects->setSpacing(10);
    projects->addWidget(heading(tr("Projects")));
    projects->addLayout(addRow);
    projects->addWidget(noProjects);
    projects->addLayout(projectList);

    // Tags.
    unusedCount = new ColouredLabel(PlatformColor::secondaryText);
    unusedCount->setObjectName(u"unusedCount"_s);
    unusedCount->setFont(textStyleFont(TextStyle::caption));
    auto* tagHeader = new QHBoxLayout;
    tagHeader->addWidget(heading(tr("Tags")));
    tagHeader->addStretch(1);
    tagHeader->addWidget(unusedCount);
    auto* caption = new ColouredLabel(PlatformColor::secondaryText,
        tr("Tags are made on a card: select one, then use “Add a tag” in the panel on the right. This is where they "
           "are recoloured, counted and deleted — click the swatch to change a colour, or right-click the tag on a "
           "card."));
    caption->setObjectName(u"tagsCaption"_s);
    caption->setFont(textStyleFont(TextStyle::caption));
    caption->setWordWrap(true);
    noTags = new ColouredLabel(PlatformColor::tertiaryText, tr("No tags yet."));
    noTags->setObjectName(u"noTags"_s);
    noTags->setFont(textStyleFont(TextStyle::callout));
    tagList = new QVBoxLayout;
    tagList->setContentsMargins(0, 0, 0, 0);
    tagList->setSpacing(0);

    auto* tags = new QVBoxLayout;
    tags->setSpacing(10);
    tags->addLayout(tagHeader);
    tags->addWidget(caption);
    tags->addWidget(noTags);
    tags->addLayout(tagList);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(20);
    column->addLayout(projects);
    column->addWidget(new Divider);
    column->addLayout(tags);
    // Takes up spare height, so that a few rows stay together at the top instead of spreading out.
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"sheetContent"_s);
    scroll->setWidget(content);
    // The content takes the width of the scroll area, so the wrapped captions break at the visible
    // width; sideways scrolling is off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(new Divider);
    layout->addWidget(scroll, 1);

    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Done, Escape and the title bar all end here.
    connect(this, &QDialog::finished, this, [dismiss = std::move(dismiss)] {
        if (dismiss)
            dismiss();
    });
    // The choice belongs to the next project to be added, and addProject reads it from addColor;
    // nothing is written to the board here.
    connect(addColorChoice, &ColorChoice::chosen, this, [this](const QString& color) {
        addColor = color;
        addColorChoice->setSelection(color);
    });
    connect(nameField, &QLineEdit::textChanged, this, &ProjectsAndTagsSheet::followName);
    connect(nameField, &QLineEdit::returnPressed, this, &ProjectsAndTagsSheet::addProject);
    connect(addButton, &QPushButton::clicked, this, &ProjectsAndTagsSheet::addProject);
    // Cards and their tags matter as well as projects and tags: the rows show card counts, and the
    // unused count depends on which tags the cards carry.
    for (auto signal : {&BoardModel::projectsChanged, &BoardModel::tagsChanged, &BoardModel::cardsChanged,
             &BoardModel::tagIDsByCardChanged}) {
        connect(board, signal, this, &ProjectsAndTagsSheet::refresh);
    }
    // No signal has come yet, so the button's state and the rows are set once by hand.
    followName();
    refresh();
    // Whichever entry opened the sheet, typing names a new project: the first control in the focus chain
    // would be Done, which takes the typing nowhere and closes the sheet on Return.
    nameField->setFocus(Qt::OtherFocusReason);
}

ProjectsAndTagsSheet::~ProjectsAndTagsSheet() = default;

qsizetype ProjectsAndTagsSheet::cardCount(const BoardModel& board, const Project& project)
{
    return std::count_if(
        board.cards().cbegin(), board.cards().cend(), [&](const Card& card) { return card.projectID == project.id; });
}

// Goes through the tag sets of the cards. A set holds an ID once at most, so a card counts once
// for a tag.
qsizetype ProjectsAndTagsSheet::cardCount(const BoardModel& board, const QString& tagID)
{
    return std::count_if(board.tagIDsByCard().cbegin(), board.tagIDsByCard().cend(),
        [&](const QSet<QString>& tagIDs) { return tagIDs.contains(tagID); });
}

QSet<QString> ProjectsAndTagsSheet::unusedTagIDs(const BoardModel& board)
{
    QSet<QString> unused;
    // Starts from every tag and takes away those found on a card: tags a, b and c with cards {a}
    // and {a, c} leave {b}. An ID on a card that matches no tag changes nothing.
    for (const Tag& tag : board.tags())
        unused.insert(tag.id);
    for (const QSet<QString>& tagIDs : board.tagIDsByCard())
        unused.subtract(tagIDs);
    return unused;
}

// Read from the layout, since the hash of rows has no order of its own.
QList<ProjectRow*> ProjectsAndTagsSheet::projectRowsInOrder() const
{
    QList<ProjectRow*> rows;
    for (int i = 0; i < projectList->count(); ++i) {
        if (auto* row = qobject_cast<ProjectRow*>(projectList->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

QList<TagRow*> ProjectsAndTagsSheet::tagRowsInOrder() const
{
    QList<TagRow*> rows;
    for (int i = 0; i < tagList->count(); ++i) {
        if (auto* row = qobject_cast<TagRow*>(tagList->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

// Runs on each change of the field's text, including the clearing in addProject and a name given
// back, so those need not touch the button.
void ProjectsAndTagsSheet::followName()
{
    // Only blanks disable it; a name of line breaks enables it, and adding it then does nothing.
    addButton->setEnabled(!isBlank(nameField->text()));
}

// Return in the field and the Add button both end here. No row is made: it comes from
// refreshProjects once the board signals the change.
void ProjectsAndTagsSheet::addProject()
{
    const QString name = nameField->text().trimmed();
    if (name.isEmpty() || !board)
        return;
    // The text as typed, with any blanks around it, is kept for giving back, while the board gets
    // the trimmed name. Both it and the colour must be copied before the lines below replace them.
    const QString typed = nameField->text();
    const QString color = addColor;
    // The field empties and the colour moves on at once, before the project exists (or fails to).
    nameField->clear();
    addColor = nextSlotColor(color);
    addColorChoice->setSelection(addColor);
    giveBackUnlessCreated(nameField, board->createProject(name, color), typed);
}

// The one check of the board for both helpers, which use it unchecked and so must be called from
// here.
void ProjectsAndTagsSheet::refresh()
{
    if (!board)
        return;
    refreshProjects();
    refreshTags();
}

// Matches the rows to the board's projects in three steps: drop the rows of projects that are
// gone, update or make a row for each project, then put the rows in the board's order. Reusing a
// row by its ID keeps an open rename and its draft through a reload.
void ProjectsAndTagsSheet::refreshProjects()
{
    const QList<Project>& projects = board->projects();
    QSet<QString> present;
    for (const Project& project : projects)
        present.insert(project.id);
    removeAbsent(projectRows, present);

    // The actions that write hold this pointer, not the sheet, and do nothing once the board is
    // gone.
    const QPointer<BoardModel> target = board;
    QList<ProjectRow*> ordered;
    for (const Project& project : projects) {
        ProjectRow* row = projectRows.value(project.id);
        const qsizetype count = cardCount(*board, project);
        if (row) {
            row->setProject(project, count);
        } else {
            ProjectRow::Actions actions;
            actions.rename = [target](Project renamed) {
                if (target)
                    target->updateProject(std::move(renamed));
            };
            actions.recolor = [target](Project recoloured) {
                if (target)
                    target->updateProject(std::move(recoloured));
            };
            // Deleting asks first, which needs the sheet. Capturing it plainly works because the
            // row becomes its descendant through the layout and cannot outlive it.
            actions.remove = [this](Project project) { confirmProjectDeletion(project); };
            row = new ProjectRow(project, count, std::move(actions));
            projectRows.insert(project.id, row);
        }
        ordered.append(row);
    }
    arrange(*projectList, ordered);
    noProjects->setVisible(projects.isEmpty());
}

// Works as refreshProjects does, with the tags' own hash, layout and actions; a tag's row is given
// no rename.
void ProjectsAndTagsSheet::refreshTags()
{
    const QList<Tag>& tags = board->tags();
    QSet<QString> present;
    for (const Tag& tag : tags)
        present.insert(tag.id);
    removeAbsent(tagRows, present);

    const QPointer<BoardModel> target = board;
    QList<TagRow*> ordered;
    for (const Tag& tag : tags) {
        TagRow* row = tagRows.value(tag.id);
        const qsizetype count = cardCount(*board, tag.id);
        if (row) {
            row->setTag(tag, count);
        } else {
            TagRow::Actions actions;
            actions.recolor = [target](Tag recoloured) {
                // Only the colour and the ID go to the board, so recolouring cannot write back an
                // older name.
                if (target)
                    target->setTagColor(recoloured.color, recoloured.id);
            };
            actions.remove = [this](Tag tag) { confirmTagDeletion(tag); };
            row = new TagRow(tag, count, std::move(actions));
            tagRows.insert(tag.id, row);
        }
        ordered.append(row);
    }
    arrange(*tagList, ordered);
    noTags->setVisible(tags.isEmpty());

    // Counted anew at each refresh from the tags and the cards together; the label is hidden at 0
    // rather than reading "0 unused".
    const qsizetype unused = unusedTagIDs(*board).size();
    unusedCount->setText(tr("%1 unused").arg(unused));
    unusedCount->setVisible(unused > 0);
}

void ProjectsAndTagsSheet::confirmProjectDeletion(const Project& project)
{
    pendingProject = project;
    // The order of the buttons matters: the answer is an index into this list, 0 for Delete and 1
    // for Cancel.
    const Confirmation question {tr("Delete “%1”?").arg(oneLine(project.name)),
        tr("Cards in this project stay on the board and become unassigned. Nothing is removed."),
        {{tr("Delete"), Confirmation::Button::Role::destructive}, {tr("Cancel"), Confirmation::Button::Role::cancel}}};
    const QPointer<ProjectsAndTagsSheet> self(this);
    // The project belongs to the caller and may be gone when the answer comes, so the callback
    // holds a copy. It holds the sheet by QPointer for the same reason.
    confirmations->present(*this, question, [self, project](std::optional<qsizetype> button) {
        if (!self)
            return;
        // Whichever way the question closed, nothing is pending any more.
        self->pendingProject.reset();
        // Only Delete matches: Cancel answers 1, and an empty optional, a question closed without
        // a button, is unequal to 0.
        if (button == 0 && self->board)
            self->board->deleteProject(project.id);
    });
}

// Follows the same course as confirmProjectDeletion, with its own pending value, so a question
// about a tag leaves pendingProject alone.
void ProjectsAndTagsSheet::confirmTagDeletion(const Tag& tag)
{
    pendingTag = tag;
    const Confirmation question {tr("Delete the tag “%1”?").arg(oneLine(tag.name)),
        tr("It is removed from every card that carries it. The cards themselves are untouched."),
        {{tr("Delete"), Confirmation::Button::Role::destructive}, {tr("Cancel"), Confirmation::Button::Role::cancel}}};
    const QPointer<ProjectsAndTagsSheet> self(this);
    confirmations->present(*this, question, [self, tag](std::optional<qsizetype> button) {
        if (!self)
            return;
        // Cleared before the board is asked to delete, so a refresh set off by the deletion finds
        // no tag pending.
        self->pendingTag.reset();
        if (button == 0 && self->board)
            self->board->deleteTag(tag.id);
    });
}

} // namespace plenko
