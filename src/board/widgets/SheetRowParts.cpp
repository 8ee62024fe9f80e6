/*
 * Builds the shared pieces of a sheet row: the line that holds the controls, the name, the count
 * and the delete button. The pieces are created without a parent; a caller adds them to the line,
 * whose layout then hands them to the row widget.
 */
#include "board/widgets/SheetRowParts.h"

#include "board/widgets/CountLabel.h"
#include "widgets/Divider.h"
#include "widgets/SymbolButton.h"
#include "widgets/TextStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

QHBoxLayout* makeSheetRowLine(QWidget& row)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 3, 0, 3);
    // Installs itself as row's layout, so row must not have one yet. The returned line belongs to
    // it.
    auto* layout = new QVBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(line);
    layout->addWidget(new Divider);
    return line;
}

QLabel* makeSheetRowName(const QString& objectName)
{
    auto* name = new QLabel;
    name->setObjectName(objectName);
    // Without this, QLabel would guess the format and could render a name such as "<b>x</b>" as
    // markup.
    name->setTextFormat(Qt::PlainText);
    name->setFont(textStyleFont(TextStyle::body));
    return name;
}

CountLabel* makeSheetRowCount()
{
    auto* cards = new CountLabel(PlatformColor::secondaryText, textStyleFont(TextStyle::caption));
    cards->setObjectName(u"cardCount"_s);
    return cards;
}

SymbolButton* makeSheetRowDelete(const QString& objectName)
{
    auto* button = new SymbolButton(u"trash"_s, PlatformColor::secondaryText, 14);
    button->setObjectName(objectName);
    // A free function has no tr, so the translation context is named here.
    button->setAccessibleName(QCoreApplication::translate("ProjectsAndTagsSheet", "Delete"));
    return button;
}

} // namespace plenko
