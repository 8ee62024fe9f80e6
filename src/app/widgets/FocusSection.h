#pragma once

#include "app/widgets/FormSection.h"

class QComboBox;

namespace plenko {

class FocusSettings;
class SettingsSwitch;

// The settings window's "Focus": the session length chosen from the focus settings' choices, and the
// switch that keeps the card's name out of the focus panel.
class FocusSection final : public FormSection {
    Q_OBJECT

public:
    explicit FocusSection(FocusSettings& settings, QWidget* parent = nullptr);

    QComboBox* sessionLength() const { return lengths; }
    SettingsSwitch* cardNameSwitch() const { return cardName; }

private:
    void fillLengths();
    void showCardName();

    FocusSettings& settings;
    QComboBox* lengths = nullptr;
    SettingsSwitch* cardName = nullptr;
};

} // namespace plenko
