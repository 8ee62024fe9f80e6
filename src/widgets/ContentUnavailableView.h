#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace plenko {

class SymbolView;

// The page that stands where content is not (yet) available: a symbol over a title, a description
// and a row of buttons, centred. Every text is shown as plain text.
class ContentUnavailableView final : public QWidget {
    Q_OBJECT

public:
    ContentUnavailableView(
        const QString& symbol, const QString& title, const QString& description = {}, QWidget* parent = nullptr);

    QString title() const;
    QString description() const;
    QString symbol() const;

    void setDescription(const QString& description);
    // Lets the user select and copy the description.
    void setDescriptionSelectable(bool selectable);
    // A button in the row of actions, in the order added; it has no action of its own.
    QPushButton* addButton(const QString& text);

private:
    SymbolView* symbolView = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* descriptionLabel = nullptr;
    QHBoxLayout* actions = nullptr;
};

} // namespace plenko
