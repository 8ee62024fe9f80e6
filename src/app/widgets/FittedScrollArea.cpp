/*
 * Reports the content's own size as the size hint, cut to the screen's available height, and asks
 * the layout to measure again whenever the content is resized.
 */
#include "app/widgets/FittedScrollArea.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>

namespace plenko {

namespace {

// Room left for the window's frame, its menu bar and the desktop's panels.
constexpr int screenAllowance = 120;

} // namespace

FittedScrollArea::FittedScrollArea(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setWidget(content);
    content->installEventFilter(this);
}

QSize FittedScrollArea::sizeHint() const
{
    const QSize content = widget() ? widget()->size() : QSize();
    const QScreen* shownOn = screen();
    const int room = shownOn ? shownOn->availableGeometry().height() - screenAllowance : content.height();
    if (content.height() <= room)
        return content;
    // With 768 points available the room is 648, so taller content gets 648 plus the scroll bar's
    // width; the height never falls below 200 here.
    return QSize(content.width() + verticalScrollBar()->sizeHint().width(), std::max(room, 200));
}

bool FittedScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Resize)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace plenko
