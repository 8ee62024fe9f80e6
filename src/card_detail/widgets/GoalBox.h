#pragma once

#include <QAbstractButton>
#include <QString>

#include <optional>

namespace plenko {

// The card's goal as typed (never rendered as markdown), at most eight lines, on a faint rounded ground;
// "What would finishing this mean?" in the tertiary colour when there is none. Clicking it opens the
// goal editor.
class GoalBox final : public QAbstractButton {
    Q_OBJECT

public:
    explicit GoalBox(QWidget* parent = nullptr);

    const std::optional<QString>& goal() const { return shown; }
    void setGoal(const std::optional<QString>& goal);
    // The lines it shows at a width, the last one cut short with an ellipsis when more would follow.
    QStringList shownLines(int width) const;

    static QString placeholderText();
    static constexpr int mostLines = 8;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString textShown() const;

    std::optional<QString> shown;
};

} // namespace plenko
