#pragma once

#include <QString>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QFrame;
class QHBoxLayout;
class QMenu;
class QObject;
class QWidget;

namespace plenko {

// The pieces the inspector's sections share.

// A hairline between sections and parts of a sheet.
QFrame* makeDivider(QWidget* parent);

// A section's heading in the headline font, with trailing (a count, a total) at the end of the row.
QHBoxLayout* makeHeadingRow(const QString& title, QWidget* trailing, QWidget* parent);

// Runs changed whenever the model gains, loses or changes rows.
void whenRowsChange(QAbstractItemModel& model, QObject* context, const std::function<void()>& changed);

// A right click on a row opens the menu that fill builds for that row, without a loop of its own.
void giveRowsMenus(QAbstractItemView& view, QWidget* owner, std::function<void(QMenu&, int row)> fill);

} // namespace plenko
