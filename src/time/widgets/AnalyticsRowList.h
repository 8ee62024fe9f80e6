#pragma once

#include "time/widgets/AnalyticsRow.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace plenko {

// The rows, painted one under the other with a hairline after each, only where they are in view, so a
// long list costs no widgets. Names stay on one line and are shortened in the middle when they do not
// fit; the whole name is then the row's tooltip.
class AnalyticsRowList final : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsRowList(QWidget* parent = nullptr);

    const QList<AnalyticsRow>& rows() const { return shown; }
    void setRows(const QList<AnalyticsRow>& rows);

    // What row i shows at the present width, and in which colours.
    QString shownName(qsizetype row) const;
    std::optional<QString> shownCaption(qsizetype row) const;
    QColor dotColour(qsizetype row) const;
    QColor figureColour(qsizetype row) const;
    qsizetype rowAt(QPoint point) const;

    int rowHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the name, caption and figure of a row go at the present width.
    struct Layout {
        QString name;
        std::optional<QString> caption;
        qreal captionX = 0;
    };
    Layout layoutOf(const AnalyticsRow& row) const;

    QList<AnalyticsRow> shown;
};

} // namespace plenko
