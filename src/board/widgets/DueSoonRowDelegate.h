#pragma once

#include "platform/Clock.h"

#include <QAbstractItemDelegate>
#include <QRect>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace plenko {

struct DueSoonRow;

// Paints the rows of the due-soon list: the deadline badge in a column of its own, the project's dot,
// the folder's name cut in the middle, and the status at the trailing edge; the selected row tinted, a
// divider under each row. Its hover help names the project over the dot and the date over the badge.
// The badge reads the clock and time zone each time a row is painted.
class DueSoonRowDelegate final : public QAbstractItemDelegate {
    Q_OBJECT

public:
    using TimeZoneSource = std::function<QTimeZone()>;

    // Where each part of a row stands.
    struct Geometry {
        QRect badge;
        std::optional<QRect> dot;
        QRect name;
        QRect status;
        int baseline = 0;
    };

    DueSoonRowDelegate(Clock clock, TimeZoneSource zone, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    Geometry geometry(const QRect& rect, const DueSoonRow& row) const;
    // The folder's name as the row has room for it, cut in the middle.
    QString nameText(const QRect& rect, const DueSoonRow& row) const;
    // The help text at a point of the row; empty where there is none.
    QString helpText(const QRect& rect, const DueSoonRow& row, QPoint at) const;

private:
    const Clock clock;
    const TimeZoneSource zone;
};

} // namespace plenko
