#pragma once

#include <QToolButton>

namespace plenko {

// The filter bar's Filter button: a framed face of the filter symbol, the word "Filter" and, while any
// filter is active, a capsule with the number of chips. Pressing it opens its menu.
class FilterMenuButton final : public QToolButton {
    Q_OBJECT

public:
    explicit FilterMenuButton(QWidget* parent = nullptr);

    int badgeCount() const { return count; }
    // 0 shows no badge.
    void setBadgeCount(int count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF badgeSize() const;

    int count = 0;
};

} // namespace plenko
