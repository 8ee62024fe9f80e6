#pragma once

#include <QWidget>

class QPushButton;

namespace plenko {

class FinderIntegration;

// Where the file managers offer "Add to Plenko Board", and where to look when they do not.
class ServicesRow final : public QWidget {
    Q_OBJECT

public:
    explicit ServicesRow(FinderIntegration& integration, QWidget* parent = nullptr);

    QPushButton* keyboardShortcutsButton() const { return shortcuts; }

private:
    QPushButton* shortcuts = nullptr;
};

} // namespace plenko
