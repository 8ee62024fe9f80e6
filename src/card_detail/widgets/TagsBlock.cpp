/*
 * Shows one card's tags as a row of chips above a field that adds a tag, and keeps both in step
 * with the board model. Requests from the field and the chips go to the model; its change signals
 * run refresh(), which rebuilds the row from the model's tags. Until setCard() has run there is no
 * card, so the row stays hidden and submissions are dropped.
 */
#include "card_detail/widgets/TagsBlock.h"

#include "board/BoardModel.h"
#include "card_detail/widgets/TagChipButton.h"
#include "widgets/ColouredLabel.h"
#include "widgets/FlowLayout.h"
#include "widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// isSpace() counts line breaks too, so they are taken out again: a space or a tab is blank, "\n"
// is not.
bool isBlank(QChar c)
{
    return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator;
}

} // namespace

TagsBlock::TagsBlock(BoardModel& boardModel, QWidget* parent)
    : QWidget(parent)
    , board(&boardModel)
{
    setObjectName(u"tagsBlock"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new ColouredLabel(PlatformColor::secondaryText, tr("Tags"), this);
    caption->setFont(textStyleFont(TextStyle::callout));
    column->addWidget(caption);

    chipRow = new QWidget(this);
    chipRow->setObjectName(u"tagChips"_s);
    chipLayout = new FlowLayout(4, chipRow);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chipRow);

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(6);
    field = new QLineEdit(this);
    field->setObjectName(u"newTagName"_s);
    field->setPlaceholderText(tr("Add a tag"));
    add = new QPushButton(tr("Add"), this);
    add->setObjectName(u"addTag"_s);
    addRow->addWidget(field, 1);
    addRow->addWidget(add);
    column->addLayout(addRow);

    connect(field, &QLineEdit::textChanged, this, &TagsBlock::refreshAdd);
    connect(field, &QLineEdit::returnPressed, this, &TagsBlock::submitNewTag);
    connect(add, &QPushButton::clicked, this, &TagsBlock::submitNewTag);
    connect(&boardModel, &BoardModel::tagsChanged, this, &TagsBlock::refresh);
    connect(&boardModel, &BoardModel::tagIDsByCardChanged, this, &TagsBlock::refresh);
    // No signal has fired yet, so the starting state is set by hand: the empty field turns "Add"
    // off, and without a card the chip row is hidden.
    refreshAdd();
    refresh();
}

bool TagsBlock::canSubmit(const QString& name)
{
    // Stops at the first character that is not blank: "  a" gives true, while "  " and the empty
    // string give false.
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return !isBlank(c); });
}

void TagsBlock::setCard(const Card& shown)
{
    card = shown;
    refresh();
}

void TagsBlock::submitNewTag()
{
    // A copy of the text, which outlives the clear() below; that call also turns "Add" off through
    // textChanged.
    const QString name = field->text().trimmed();
    if (name.isEmpty() || !board || !card)
        return;
    // Emptied first: a name that fails is not given back.
    field->clear();
    board->addTag(name, *card);
}

QList<TagChipButton*> TagsBlock::chips() const
{
    return chipRow->findChildren<TagChipButton*>(Qt::FindDirectChildrenOnly);
}

void TagsBlock::refreshAdd()
{
    add->setEnabled(canSubmit(field->text()));
}

void TagsBlock::refresh()
{
    // A destroyed model (the pointer is then null) or an unset card counts as having no tags.
    const QList<Tag> tags = board && card ? board->tagsForCard(*card) : QList<Tag>();
    chipRow->setVisible(!tags.isEmpty());
    // An equal list keeps the present chips. The visibility is set before this return because both
    // lists are empty at construction and the row must still be hidden.
    if (tags == shownTags)
        return;
    shownTags = tags;
    // Later, not at once: a chip may be the one whose menu or button led here.
    for (TagChipButton* chip : chips()) {
        chipLayout->removeWidget(chip);
        chip->hide();
        // Detached now, since chips() looks for direct children of chipRow and would otherwise
        // return old chips beside the new ones until the event loop deletes them.
        chip->setParent(nullptr);
        chip->deleteLater();
    }
    for (const Tag& tag : tags) {
        auto* chip = new TagChipButton(tag, chipRow);
        chipLayout->addWidget(chip);
        const QString tagID = tag.id;
        // The id is captured by value because the loop's tag is gone when the chip signals. The
        // card is read only then: chips survive a change to another card with equal tags.
        connect(chip, &TagChipButton::removeRequested, this, [this, tagID] {
            if (board && card)
                board->removeTag(tagID, *card);
        });
        connect(chip, &TagChipButton::colourRequested, this, [this, tagID](const QString& color) {
            if (board)
                board->setTagColor(color, tagID);
        });
    }
}

} // namespace plenko
