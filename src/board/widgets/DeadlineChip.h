#pragma once

#include "board/widgets/CardChipRules.h"
#include "platform/Clock.h"
#include "storage/Card.h"

#include <QDateTime>
#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QTimeZone>
#include <QWidget>

#include <optional>

class QPainter;
class QPalette;

namespace plenko {

// A card's deadline as a chip: the urgency's symbol and colours with the relative text, and the date
// written out as its help text. Read at the moment it is drawn.
class DeadlineChip final : public QWidget {
    Q_OBJECT

public:
    struct Content {
        DeadlineChipStyle style;
        QString text;

        bool operator==(const Content&) const = default;
    };

    explicit DeadlineChip(Card card, Clock clock = systemNow, QWidget* parent = nullptr);

    void setCard(const Card& card);
    // What it shows now; nothing for a card without a deadline.
    std::optional<Content> content() const;

    QSize sizeHint() const override;

    // Nothing without a deadline.
    static std::optional<Content> content(const Card& card, const QDateTime& now, const QTimeZone& zone);
    // The deadline's date written out; empty without a deadline. Asked for only when shown: wording a date
    // through ICU costs far more than laying out a card.
    static QString helpText(const Card& card, const QTimeZone& zone, const QLocale& locale);
    static QSizeF naturalSize(const Content& content, const QFont& base);
    // Fills rect; a rect narrower than the ideal size elides the text.
    static void paint(
        QPainter& painter, const QRectF& rect, const Content& content, const QPalette& palette, const QFont& base);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Card card;
    const Clock clock;
};

} // namespace plenko
