#include "platform/JsonPreferenceSuite.h"

#include "platform/SafeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace plenko {

namespace {

// Each entry is an object with one member naming its type; integers are kept as text so that every
// 64-bit value survives.
QJsonValue encode(const PreferenceValue& value)
{
    return std::visit(
        [](const auto& v) -> QJsonValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return QJsonObject {{QStringLiteral("bool"), v}};
            else if constexpr (std::is_same_v<T, qint64>)
                return QJsonObject {{QStringLiteral("integer"), QString::number(v)}};
            else if constexpr (std::is_same_v<T, double>)
                return QJsonObject {{QStringLiteral("real"), v}};
            else
                return QJsonObject {{QStringLiteral("text"), v}};
        },
        value);
}

std::optional<PreferenceValue> decode(const QJsonValue& entry)
{
    const QJsonObject object = entry.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString type = object.begin().key();
    const QJsonValue payload = object.begin().value();
    if (type == QStringLiteral("bool") && payload.isBool())
        return PreferenceValue(payload.toBool());
    if (type == QStringLiteral("integer") && payload.isString()) {
        bool ok = false;
        const qint64 number = payload.toString().toLongLong(&ok);
        return ok ? std::optional<PreferenceValue>(number) : std::nullopt;
    }
    if (type == QStringLiteral("real") && payload.isDouble())
        return PreferenceValue(payload.toDouble());
    if (type == QStringLiteral("text") && payload.isString())
        return PreferenceValue(payload.toString());
    return std::nullopt;
}

} // namespace

JsonPreferenceSuite::JsonPreferenceSuite(QString filePath)
    : path(std::move(filePath))
{
}

JsonPreferenceSuite::FileStamp JsonPreferenceSuite::currentStamp() const
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return FileStamp {true, static_cast<qint64>(info.st_size),
        static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
        static_cast<quint64>(info.st_ino)};
}

void JsonPreferenceSuite::refresh() const
{
    const FileStamp stamp = currentStamp();
    if (loadedStamp && *loadedStamp == stamp)
        return;
    values.clear();
    QFile file(path);
    if (stamp.exists && file.open(QIODevice::ReadOnly)) {
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (auto decoded = decode(it.value()))
                values.insert(it.key(), *decoded);
        }
    }
    loadedStamp = stamp;
}

std::optional<PreferenceValue> JsonPreferenceSuite::value(const QString& key) const
{
    refresh();
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

void JsonPreferenceSuite::setValue(const QString& key, const PreferenceValue& value)
{
    change(key, value);
}

void JsonPreferenceSuite::removeValue(const QString& key)
{
    change(key, std::nullopt);
}

void JsonPreferenceSuite::change(const QString& key, const std::optional<PreferenceValue>& value)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Writers of other processes take turns, and each starts from what the last one left.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.lock();
    loadedStamp.reset();
    refresh();
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);

    QJsonObject root;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        root.insert(it.key(), encode(it.value()));
    QSaveFile file(path);
    const bool saved
        = file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(root).toJson()) >= 0 && file.commit();
    // What a failed write left in memory was never stored: the next read takes the file as it is.
    if (saved)
        loadedStamp = currentStamp();
    else
        loadedStamp.reset();
}

JsonPreferenceSuiteProvider::JsonPreferenceSuiteProvider(QString directory)
    : directory(std::move(directory))
{
}

JsonPreferenceSuiteProvider JsonPreferenceSuiteProvider::system()
{
    return JsonPreferenceSuiteProvider(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

std::shared_ptr<PreferenceSuite> JsonPreferenceSuiteProvider::open(const QString& suiteName) const
{
    if (directory.isEmpty() || !isSafeFileName(suiteName))
        return nullptr;
    return std::make_shared<JsonPreferenceSuite>(QDir(directory).filePath(suiteName + QStringLiteral(".json")));
}

} // namespace plenko
