/*
 * Lays out one tag's controls in a line and hands the user's edits to two callbacks, without
 * changing the tag itself. What is displayed comes in through setTag, first from the constructor
 * and then whenever the owner has new values. The callbacks read the stored tag at the moment they
 * run, so they pass on what was last set.
 */
#include "board/widgets/TagRow.h"

#include "board/widgets/ColorChoice.h"
#include "board/widgets/CountLabel.h"
#include "board/widgets/SheetRowParts.h"
#include "widgets/ColouredLabel.h"
#include "widgets/SymbolButton.h"
#include "widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

TagRow::TagRow(Tag tag, qsizetype cardCount, Actions rowActions, QWidget* parent)
    : QWidget(parent)
    , shown(std::move(tag))
    , actions(std::move(rowActions))
{
    setObjectName(u"tag-"_s + shown.id);
    color = new ColorChoice(shown.color);
    color->setObjectName(u"tagColor"_s);
    name = makeSheetRowName(u"tagName"_s);
    unused = new ColouredLabel(PlatformColor::tertiaryText, tr("unused"));
    unused->setObjectName(u"unused"_s);
    unused->setFont(textStyleFont(TextStyle::caption));
    cards = makeSheetRowCount();
    deleteButton = makeSheetRowDelete(u"deleteTag"_s);

    QHBoxLayout* line = makeSheetRowLine(*this);
    // The style's own spacing: a nested layout would otherwise take the row's, which is none.
    line->setSpacing(std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing)));
    line->addWidget(color);
    line->addWidget(name);
    line->addWidget(unused);
    line->addStretch(1);
    line->addWidget(cards);
    line->addWidget(deleteButton);

    // shown keeps its old colour here and takes the new one only through setTag.
    connect(color, &ColorChoice::chosen, this, [this](const QString& chosen) {
        actions.recolor(Tag {shown.id, shown.name, chosen});
    });
    connect(deleteButton, &QAbstractButton::clicked, this, [this] { actions.remove(shown); });
    setTag(shown, cardCount);
}

void TagRow::setTag(const Tag& tag, qsizetype cardCount)
{
    shown = tag;
    color->setSelection(tag.color);
    name->setText(tag.name);
    // The word and the number follow the same count, so they change in one call: 0 brings the word
    // up, 1 hides it.
    unused->setVisible(cardCount == 0);
    cards->setValue(cardCount);
}

} // namespace plenko
