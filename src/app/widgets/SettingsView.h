#pragma once

#include "finder/FinderIntegration.h"

#include <QPointer>
#include <QWidget>

namespace plenko {

class AppModel;
class AppearanceSetting;
class AppearanceSection;
class FinderSection;
class FocusSection;
class FormSection;

// The settings window's content: one form 480 wide and as tall as its rows, with the sections
// "Appearance", "Focus" and the file manager's, which stands in for the board's models once start-up has
// built them and says "Plenko is still starting up." until then.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int formWidth = 480;

    SettingsView(AppModel& app, AppearanceSetting& appearance, FinderIntegrationPlatform finderPlatform,
        QWidget* parent = nullptr);
    ~SettingsView() override;

    AppearanceSection* appearanceSection() const { return appearance; }
    FocusSection* focusSection() const { return focus; }
    // Null while the placeholder stands in its place.
    FinderSection* finderSection() const { return finder; }
    FormSection* placeholder() const { return waiting; }

protected:
    bool event(QEvent* event) override;

private:
    void showFinderSection();
    void fitHeight();

    AppModel& app;
    const FinderIntegrationPlatform finderPlatform;
    AppearanceSection* appearance = nullptr;
    FocusSection* focus = nullptr;
    FinderSection* finder = nullptr;
    FormSection* waiting = nullptr;
    QPointer<QObject> shownBoard;
};

} // namespace plenko
