#pragma once

#include <QScrollArea>

namespace plenko {

// A scroll area exactly as large as its content, except that it keeps within the screen's height: a
// fixed-size window over it shows all of its content where the screen allows, and scrolls where the
// screen is smaller.
class FittedScrollArea final : public QScrollArea {
    Q_OBJECT

public:
    explicit FittedScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace plenko
