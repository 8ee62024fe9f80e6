/*
 * Makes a list report the height of all its rows as its size, so that the surrounding layout gives
 * it that height. Model changes that can alter the row count call updateGeometry, which makes the
 * layout ask sizeHint again.
 */
#include "widgets/StackListView.h"

#include <QWheelEvent>

namespace plenko {

StackListView::StackListView(QWidget* parent)
    : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The fixed vertical policy makes the hint's height the actual height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Base, Qt::transparent);
    setPalette(ground);
    viewport()->setAutoFillBackground(false);
}

void StackListView::setModel(QAbstractItemModel* model)
{
    if (QAbstractItemModel* previous = this->model())
        disconnect(previous, nullptr, this, nullptr);
    QListView::setModel(model);
    if (!model)
        return;
    // The height follows the number of rows.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this] { updateGeometry(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { updateGeometry(); });
    updateGeometry();
}

QSize StackListView::sizeHint() const
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    // The first row stands for all: 12 rows of 24 give 288 plus the margins. Without a model or
    // rows only the margins remain.
    const int rowHeight = rows > 0 ? sizeHintForRow(0) : 0;
    const QMargins frame = contentsMargins();
    return QSize(QListView::sizeHint().width(), rows * rowHeight + frame.top() + frame.bottom());
}

QSize StackListView::minimumSizeHint() const
{
    // The width may shrink to nothing, but the height may not fall below the full rows.
    return QSize(0, sizeHint().height());
}

void StackListView::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent widget.
    event->ignore();
}

} // namespace plenko
