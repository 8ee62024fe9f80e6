#pragma once

#include "platform/PreferenceSuite.h"

#include <QHash>

namespace plenko {

// A suite kept in one JSON file, written atomically and read again whenever another process changed it.
class JsonPreferenceSuite final : public PreferenceSuite {
public:
    explicit JsonPreferenceSuite(QString filePath);

    std::optional<PreferenceValue> value(const QString& key) const override;
    void setValue(const QString& key, const PreferenceValue& value) override;
    void removeValue(const QString& key) override;

    const QString& filePath() const { return path; }

private:
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNanoseconds = 0;
        quint64 inode = 0;
        bool operator==(const FileStamp&) const = default;
    };

    FileStamp currentStamp() const;
    void refresh() const;
    void change(const QString& key, const std::optional<PreferenceValue>& value);

    QString path;
    mutable QHash<QString, PreferenceValue> values;
    mutable std::optional<FileStamp> loadedStamp;
};

// Suites as "<name>.json" files in one folder ($XDG_CONFIG_HOME for the real ones).
class JsonPreferenceSuiteProvider final : public PreferenceSuiteProvider {
public:
    explicit JsonPreferenceSuiteProvider(QString directory);
    // The user's configuration folder.
    static JsonPreferenceSuiteProvider system();

    std::shared_ptr<PreferenceSuite> open(const QString& suiteName) const override;

private:
    QString directory;
};

} // namespace plenko
