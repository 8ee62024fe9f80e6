#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace plenko {

class PreferenceSuite;

// Whether the application follows the desktop's light or dark look, or keeps to one of them.
enum class AppearancePreference { system, light, dark };

// The user's appearance choice, kept in the standard preferences and applied to the whole application
// as its own palette on the Fusion style. Main thread only.
class AppearanceSetting final : public QObject {
    Q_OBJECT
    Q_PROPERTY(plenko::AppearancePreference preference READ preference WRITE setPreference NOTIFY preferenceChanged)

public:
    static constexpr std::array<AppearancePreference, 3> allPreferences {
        AppearancePreference::system, AppearancePreference::light, AppearancePreference::dark};

    // Reads the stored choice and applies it; defaults may be absent (nothing is read or stored then).
    explicit AppearanceSetting(std::shared_ptr<PreferenceSuite> defaults, QObject* parent = nullptr);

    static QString preferenceKey() { return QStringLiteral("appearancePreference"); }
    static QString rawValue(AppearancePreference preference);
    // Only the exact stored texts name a case.
    static std::optional<AppearancePreference> fromRawValue(const QString& text);

    // The application's own palettes.
    static QPalette lightPalette();
    static QPalette darkPalette();

    AppearancePreference preference() const { return current; }
    // Notifies only on a change, but stores and applies every time.
    void setPreference(AppearancePreference preference);

    // Sets the application's palette for the choice; "system" gives the desktop's palette back. Does
    // nothing while there is no application object.
    void apply() const;

Q_SIGNALS:
    void preferenceChanged();

private:
    const std::shared_ptr<PreferenceSuite> defaults;
    AppearancePreference current = AppearancePreference::system;
};

} // namespace plenko
