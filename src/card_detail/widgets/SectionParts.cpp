/*
 * Builds the small pieces that sections of a sheet have in common and wires a model's or view's
 * signals to callbacks. The functions keep no state: widgets go to the parent passed in, and each
 * connection ends with its context or owner.
 */
#include "card_detail/widgets/SectionParts.h"

#include "widgets/TextStyle.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace plenko {

QFrame* makeDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QHBoxLayout* makeHeadingRow(const QString& title, QWidget* trailing, QWidget* parent)
{
    // The layout has no parent yet, so the caller has to add it to another layout, which then owns
    // it.
    auto* row = new QHBoxLayout;
    auto* heading = new QLabel(title, parent);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(textStyleFont(TextStyle::headline));
    row->addWidget(heading);
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing);
    return row;
}

void whenRowsChange(QAbstractItemModel& model, QObject* context, const std::function<void()>& changed)
{
    // Moves and layout changes are not connected, so a model that only reorders its rows does not
    // run changed.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(&model, signal, context, changed);
    QObject::connect(&model, &QAbstractItemModel::modelReset, context, changed);
    QObject::connect(&model, &QAbstractItemModel::dataChanged, context, changed);
}

void giveRowsMenus(QAbstractItemView& view, QWidget* owner, std::function<void(QMenu&, int row)> fill)
{
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&view, &QWidget::customContextMenuRequested, owner, [&view, owner, fill](const QPoint& at) {
        const QModelIndex index = view.indexAt(at);
        if (!index.isValid())
            return;
        // popup returns at once, so the menu has to live on the heap and delete itself when it
        // closes.
        auto* menu = new QMenu(owner);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fill(*menu, index.row());
        menu->popup(view.viewport()->mapToGlobal(at));
    });
}

} // namespace plenko
