#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace plenko {

// A switch of the settings window: a check box with its title, and its caption under the title.
class SettingsSwitch final : public QWidget {
    Q_OBJECT

public:
    SettingsSwitch(const QString& title, const QString& caption, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return box; }
    QLabel* caption() const { return captionLabel; }

private:
    QCheckBox* box = nullptr;
    QLabel* captionLabel = nullptr;
};

} // namespace plenko
