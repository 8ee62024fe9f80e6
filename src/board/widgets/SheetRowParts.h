#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace plenko {

class CountLabel;
class SymbolButton;

// The pieces the project and tag rows of the projects-and-tags sheet share, so that both lists look alike.

// The line of the row's controls, above a hairline; together they fill row.
QHBoxLayout* makeSheetRowLine(QWidget& row);
// The name, as plain text in the body font.
QLabel* makeSheetRowName(const QString& objectName);
// How many cards carry the project or tag.
CountLabel* makeSheetRowCount();
SymbolButton* makeSheetRowDelete(const QString& objectName);

} // namespace plenko
