#pragma once

#include <QString>
#include <QWidget>

class QPainter;
class QPalette;

namespace plenko {

// The coloured dot of a project or a tag: its colour text, the palette's dark partner in a dark appearance,
// the secondary colour when the text is no colour. A border is a hairline inside the dot, which keeps
// its size.
class Swatch final : public QWidget {
    Q_OBJECT

public:
    Swatch(QString hex, qreal size, bool bordered, QWidget* parent = nullptr);

    const QString& hex() const { return colorText; }
    void setHex(const QString& hex);
    // The colour it fills with now.
    QColor fill() const;

    QSize sizeHint() const override;

    // The dot, `size` across, centred in rect.
    static void paint(
        QPainter& painter, const QRectF& rect, const QString& hex, qreal size, bool bordered, const QPalette& palette);
    static QColor fill(const QString& hex, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString colorText;
    const qreal diameter;
    const bool bordered;
};

} // namespace plenko
