#pragma once

#include "widgets/StackListView.h"

#include <functional>

namespace plenko {

// The checklist's rows. A click on a row's done toggle toggles that item and does nothing else; the
// space key goes to onSpace, which says whether it took it, so that an unused space travels on to the
// views around the list. No other key is handled.
class ChecklistListView final : public StackListView {
    Q_OBJECT

public:
    explicit ChecklistListView(QWidget* parent = nullptr);

    std::function<bool()> onSpace;

Q_SIGNALS:
    void toggleRequested(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The row whose toggle is under pos; invalid elsewhere.
    QModelIndex toggleAt(const QPoint& pos) const;

    QPersistentModelIndex pressedToggle;
};

} // namespace plenko
