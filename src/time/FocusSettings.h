#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

namespace plenko {

class PreferenceSuite;

// The user's two focus preferences, read once from the standard suite and written straight back on
// every change. A change made to the suite by anybody else is not picked up until the next launch.
class FocusSettings final : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 targetSeconds READ targetSeconds NOTIFY targetSecondsChanged)
    Q_PROPERTY(bool showsCardNameInFocusPanel READ showsCardNameInFocusPanel NOTIFY showsCardNameInFocusPanelChanged)
    Q_PROPERTY(QList<qint64> targetChoices READ targetChoices NOTIFY targetSecondsChanged)

public:
    static constexpr qint64 minimumTargetSeconds = 60;
    static constexpr qint64 maximumTargetSeconds = 14400;
    static constexpr qint64 defaultTargetSeconds = 1500;
    // 15, 25, 30, 45, 50, 60 and 90 minutes.
    static constexpr std::array<qint64, 7> presetTargets {900, 1500, 1800, 2700, 3000, 3600, 5400};

    explicit FocusSettings(std::shared_ptr<PreferenceSuite> defaults, QObject* parent = nullptr);

    static QString targetSecondsKey() { return QStringLiteral("focusTargetSeconds"); }
    static QString showsCardNameKey() { return QStringLiteral("showsCardNameInFocusPanel"); }

    qint64 targetSeconds() const { return target; }
    bool showsCardNameInFocusPanel() const { return showsCardName; }
    // The presets, with the current target added in order when it is none of them.
    QList<qint64> targetChoices() const;

    // Both store the value even when it did not change, and notify only when it did.
    void setTargetSeconds(qint64 seconds);
    void setShowsCardNameInFocusPanel(bool shows);

Q_SIGNALS:
    void targetSecondsChanged();
    void showsCardNameInFocusPanelChanged();

private:
    static qint64 clamped(qint64 seconds);

    const std::shared_ptr<PreferenceSuite> defaults;
    qint64 target;
    bool showsCardName;
};

} // namespace plenko
