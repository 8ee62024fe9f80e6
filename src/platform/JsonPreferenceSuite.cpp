#include "platform/JsonPreferenceSuite.h"

#include "core/SaturatingArithmetic.h"
#include "platform/FileDescriptor.h"
#include "platform/PlatformLog.h"
#include "platform/SafeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What stands at a suite's path.
struct SuiteFile {
    enum class State { missing, readable, unreadable };
    State state = State::missing;
    QJsonObject entries;
    QString problem; // why it is unreadable
};

SuiteFile unreadable(QString problem)
{
    return SuiteFile {SuiteFile::State::unreadable, {}, std::move(problem)};
}

QString errnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A FIFO would block the reader and a device could be endless: only a regular file of bounded size is
// read, and opening never waits.
SuiteFile readSuiteFile(const QString& path)
{
    const FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isValid()) {
        const int code = errno;
        return code == ENOENT ? SuiteFile {} : unreadable(errnoText(code));
    }
    struct stat info { };
    if (::fstat(file.get(), &info) != 0)
        return unreadable(errnoText(errno));
    if (!S_ISREG(info.st_mode))
        return unreadable(QStringLiteral("not a regular file"));
    if (info.st_size > JsonPreferenceSuite::maxFileSize)
        return unreadable(QStringLiteral("larger than %1 bytes").arg(JsonPreferenceSuite::maxFileSize));

    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable(errnoText(errno));
        if (got == 0)
            break;
        data.append(buffer, got);
        // The file may have grown since it was examined.
        if (data.size() > JsonPreferenceSuite::maxFileSize)
            return unreadable(QStringLiteral("larger than %1 bytes").arg(JsonPreferenceSuite::maxFileSize));
    }
    // An empty file holds no settings, so nothing is lost by writing over it.
    if (data.isEmpty())
        return SuiteFile {SuiteFile::State::readable, {}, {}};
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        return unreadable(QStringLiteral("not JSON: ") + error.errorString());
    if (!document.isObject())
        return unreadable(QStringLiteral("not a JSON object"));
    return SuiteFile {SuiteFile::State::readable, document.object(), {}};
}

} // namespace

JsonPreferenceSuite::JsonPreferenceSuite(QString filePath, std::chrono::milliseconds lockWait)
    : path(std::move(filePath))
    , lockWait(lockWait)
{
}

JsonPreferenceSuite::FileStamp JsonPreferenceSuite::currentStamp() const
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // A modification time can be set far beyond 2262, where its nanoseconds leave the 64-bit range.
    return FileStamp {true, static_cast<qint64>(info.st_size),
        saturatingAdd(saturatingMultiply(info.st_mtim.tv_sec, 1000000000), info.st_mtim.tv_nsec),
        static_cast<quint64>(info.st_ino)};
}

bool JsonPreferenceSuite::refresh() const
{
    const FileStamp stamp = currentStamp();
    if (loadedStamp && *loadedStamp == stamp)
        return readable;
    SuiteFile file = readSuiteFile(path);
    readable = file.state != SuiteFile::State::unreadable;
    if (!readable)
        qCWarning(platformLog).noquote() << "Settings file" << path << "cannot be read:" << file.problem;
    entries = std::move(file.entries);
    values.clear();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (auto decoded = decode(it.value()))
            values.insert(it.key(), *decoded);
    }
    loadedStamp = stamp;
    return readable;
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
    // JSON has no infinity or NaN: such a value would be written as null and lost.
    if (const double* real = std::get_if<double>(&value); real && !std::isfinite(*real)) {
        qCWarning(platformLog).noquote() << "Setting" << key << "in" << path << "not written: the value" << *real
                                         << "is not a finite number";
        return;
    }
    change(key, value);
}

void JsonPreferenceSuite::removeValue(const QString& key)
{
    change(key, std::nullopt);
}

void JsonPreferenceSuite::change(const QString& key, const std::optional<PreferenceValue>& value)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Writers of other processes take turns, and each starts from what the last one left; a write that
    // cannot take its turn does not happen.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(static_cast<int>(lockWait.count()))) {
        qCWarning(platformLog).noquote() << "Setting" << key << "in" << path
                                         << "not written: the settings file is locked (QLockFile error" << lock.error()
                                         << ")";
        return;
    }
    loadedStamp.reset();
    if (!refresh()) {
        qCWarning(platformLog).noquote() << "Setting" << key << "in" << path
                                         << "not written: the settings file cannot be read and is kept as it is";
        return;
    }
    if (value)
        entries.insert(key, encode(*value));
    else
        entries.remove(key);

    QSaveFile file(path);
    const bool saved
        = file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(entries).toJson()) >= 0 && file.commit();
    if (!saved) {
        // What the failed write left in memory was never stored: the next read takes the file as it is.
        loadedStamp.reset();
        qCWarning(platformLog).noquote() << "Setting" << key << "in" << path << "not written:" << file.errorString();
        return;
    }
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
    loadedStamp = currentStamp();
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
