#pragma once

#include <QListView>

namespace plenko {

// A list that stands at the full height of its rows inside the inspector's own scrolling: no frame, no
// scroll bars, a transparent ground, and wheel events left to the scroll area around it. Every row has the
// height of the first, so that a long list lays out at once and only the rows in view are painted.
class StackListView : public QListView {
    Q_OBJECT

public:
    explicit StackListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace plenko
