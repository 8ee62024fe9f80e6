#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace plenko {

// A section's title in the headline style over an optional subtitle in the caption style, dimmed.
class SectionHeading final : public QWidget {
    Q_OBJECT

public:
    SectionHeading(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;

private:
    QLabel* titleLabel = nullptr;
    QLabel* subtitleLabel = nullptr;
};

} // namespace plenko
