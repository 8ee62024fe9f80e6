#pragma once

// Small pieces that the board views are about to provide (the swatch, the deadline badge, the fainter
// platform colours, the text styles and the plain-text helpers). They live here until
// those land and are then replaced by the shared ones.

#include "platform/Clock.h"
#include "storage/Card.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QPalette;

namespace plenko::standin {

// Fainter than the secondary text colour: placeholders and empty-list texts.
QColor tertiaryText(const QPalette& palette);
// The faint fill behind small controls and chips.
QColor quaternaryFill(const QPalette& palette);

enum class TextStyle { caption, callout, body, headline, title3 };
QFont textStyleFont(TextStyle style, QFont::Weight weight = QFont::Normal);

// Every "&" doubled, so that a name from data marks no shortcut letter in a menu or on a button.
QString escapedMnemonics(const QString& text);
// A tooltip that shows its text literally, although Qt would read markup in it.
QString plainToolTip(const QString& text);

// The coloured dot of a tag or project colour text, centred in rect.
void paintSwatch(QPainter& painter, const QRectF& rect, const QString& hex, qreal size, const QPalette& palette);

// A card's deadline in a word, with its urgency symbol and the long date as help text.
class DeadlineBadge final : public QWidget {
    Q_OBJECT

public:
    using TimeZoneSource = std::function<QTimeZone()>;

    DeadlineBadge(Clock clock, TimeZoneSource zone, QWidget* parent = nullptr);

    const std::optional<Card>& card() const { return shown; }
    void setCard(std::optional<Card> card);
    QString text() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Clock clock;
    const TimeZoneSource zone;
    std::optional<Card> shown;
};

// A plain-text label in the tertiary text colour, following the appearance.
class TertiaryLabel final : public QLabel {
    Q_OBJECT

public:
    explicit TertiaryLabel(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void recolour();
    bool recolouring = false;
};

} // namespace plenko::standin
