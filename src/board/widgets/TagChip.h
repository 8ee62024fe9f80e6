#pragma once

#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;
class QPalette;

namespace plenko {

// One tag: its swatch and its name, verbatim, in an outlined rounded rectangle without fill.
class TagChip final : public QWidget {
    Q_OBJECT

public:
    TagChip(QString name, QString color, QWidget* parent = nullptr);

    const QString& name() const { return tagName; }
    const QString& color() const { return tagColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The chip at its ideal size: the whole name on one line.
    static QSizeF naturalSize(const QString& name, const QFont& base);
    // Fills rect; a rect narrower than the ideal size elides the name.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, const QString& color,
        const QPalette& palette, const QFont& base);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString tagName;
    const QString tagColor;
};

} // namespace plenko
