/*
 * Gives each row's done toggle its own click handling on top of the stacked list. A press on a
 * toggle is remembered in pressedToggle, and a release on the same one emits toggleRequested.
 * Events elsewhere go to the base class.
 */
#include "card_detail/widgets/ChecklistListView.h"

#include "card_detail/widgets/ChecklistRowDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace plenko {

ChecklistListView::ChecklistListView(QWidget* parent)
    : StackListView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

QModelIndex ChecklistListView::toggleAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || !ChecklistRowDelegate::toggleRect(visualRect(index)).contains(pos))
        return {};
    return index;
}

void ChecklistListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && onSpace && onSpace()) {
        event->accept();
        return;
    }
    // An ignored key event travels on to the parent widget.
    event->ignore();
}

void ChecklistListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const QModelIndex toggle = toggleAt(event->position().toPoint()); toggle.isValid()) {
            // Held as a persistent index, which follows its row if the model changes before the
            // release.
            pressedToggle = toggle;
            event->accept();
            return;
        }
    }
    pressedToggle = QPersistentModelIndex();
    StackListView::mousePressEvent(event);
}

void ChecklistListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is kept from the base class, which never saw the press. Letting go off the
    // toggle or on another row's toggle cancels the click.
    if (pressedToggle.isValid() && event->button() == Qt::LeftButton) {
        const QModelIndex toggle = toggleAt(event->position().toPoint());
        const bool same = toggle.isValid() && toggle == pressedToggle;
        pressedToggle = QPersistentModelIndex();
        if (same)
            Q_EMIT toggleRequested(toggle);
        event->accept();
        return;
    }
    StackListView::mouseReleaseEvent(event);
}

void ChecklistListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click on the toggle is one more click on it, never an open.
    if (event->button() == Qt::LeftButton) {
        if (const QModelIndex toggle = toggleAt(event->position().toPoint()); toggle.isValid()) {
            pressedToggle = toggle;
            event->accept();
            return;
        }
    }
    StackListView::mouseDoubleClickEvent(event);
}

} // namespace plenko
