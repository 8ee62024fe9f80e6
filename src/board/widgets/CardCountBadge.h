#pragma once

#include "storage/CardStatus.h"

#include <QWidget>

namespace plenko {

// The number of cards a column shows, in tabular digits on a capsule of the status's raised colour.
class CardCountBadge final : public QWidget {
    Q_OBJECT

public:
    explicit CardCountBadge(CardStatus status, QWidget* parent = nullptr);

    qsizetype count() const { return shown; }
    QString text() const;
    void setCount(qsizetype count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont digitsFont() const;

    const CardStatus status;
    qsizetype shown = 0;
};

} // namespace plenko
