#pragma once

#include <QString>
#include <QWidget>

namespace plenko {

// The colour dot of a project: a swatch 7 points across without border, in the project's colour, its
// dark partner in the dark appearance, or the secondary colour when the colour text is no colour.
class ProjectDot final : public QWidget {
    Q_OBJECT

public:
    static constexpr int size = 7;

    explicit ProjectDot(QString color, QWidget* parent = nullptr);

    const QString& color() const { return hex; }
    // The colour it paints in now.
    QColor fill() const;

    QSize sizeHint() const override { return QSize(size, size); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString hex;
};

} // namespace plenko
