#pragma once

#include "app/widgets/FormSection.h"
#include "finder/FinderIntegration.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;

namespace plenko {

class BoardModel;
class ExtensionStatusRow;
class ServicesRow;
class SettingsSwitch;

// The settings window's file-manager section: the folder-tag and badge switches over the board's tag
// mirror, the badge service's state and where "Add to Plenko Board" is found. Its own state is whether
// a tagging pass it started is still under way, and the integration object it made.
class FinderSection final : public FormSection {
    Q_OBJECT

public:
    FinderSection(BoardModel& board, FinderIntegrationPlatform platform, QWidget* parent = nullptr);
    ~FinderSection() override;

    bool isWorking() const { return working; }
    FinderIntegration& integration() const { return *finder; }
    SettingsSwitch* tagSwitch() const { return tags; }
    SettingsSwitch* badgeSwitch() const { return badges; }
    ExtensionStatusRow* extensionRow() const { return extension; }
    ServicesRow* servicesRow() const { return services; }
    QWidget* updatingRow() const { return updating; }
    QWidget* errorRow() const { return errorLine; }
    QLabel* errorLabel() const { return errorText; }

private:
    void applyTagMirroring(bool on);
    void setWorking(bool value);
    void showMirror();

    BoardModel& board;
    const std::unique_ptr<FinderIntegration> finder;
    bool working = false;
    SettingsSwitch* tags = nullptr;
    SettingsSwitch* badges = nullptr;
    ExtensionStatusRow* extension = nullptr;
    ServicesRow* services = nullptr;
    QWidget* updating = nullptr;
    QWidget* errorLine = nullptr;
    QLabel* errorText = nullptr;
};

} // namespace plenko
