#pragma once

#include "platform/PreferenceSuite.h"

#include <QHash>
#include <QJsonObject>

#include <chrono>

namespace plenko {

// A suite kept in one JSON file, written atomically and read again whenever another process changed it.
// Only a regular file of at most maxFileSize bytes is read, without blocking; anything else at the path,
// and a file that does not parse, is unreadable: it reads as an empty suite and is never overwritten, so
// a write then fails (and is logged) and the setting keeps its stored value.
class JsonPreferenceSuite final : public PreferenceSuite {
public:
    static constexpr qint64 maxFileSize = 1024 * 1024;

    // lockWait bounds how long a write waits for another process's write to the same suite.
    explicit JsonPreferenceSuite(QString filePath, std::chrono::milliseconds lockWait = std::chrono::seconds(5));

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
    // False when the file is there but cannot be read as a suite.
    bool refresh() const;
    void change(const QString& key, const std::optional<PreferenceValue>& value);

    QString path;
    std::chrono::milliseconds lockWait;
    // Every entry as read, those of a shape this version does not know included, so that a write of one
    // key keeps them.
    mutable QJsonObject entries;
    mutable QHash<QString, PreferenceValue> values;
    mutable bool readable = true;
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
