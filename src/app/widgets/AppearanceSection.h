#pragma once

#include "app/AppearanceSetting.h"
#include "app/widgets/FormSection.h"

class QAbstractButton;
class QButtonGroup;

namespace plenko {

// The settings window's "Appearance": the theme as three exclusive buttons, applied as soon as one is
// chosen.
class AppearanceSection final : public FormSection {
    Q_OBJECT

public:
    explicit AppearanceSection(AppearanceSetting& setting, QWidget* parent = nullptr);

    QAbstractButton* button(AppearancePreference preference) const;

private:
    void showPreference();

    AppearanceSetting& setting;
    QButtonGroup* buttons = nullptr;
};

} // namespace plenko
