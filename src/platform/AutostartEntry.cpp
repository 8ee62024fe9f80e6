/*
 * Finds which autostart file of a given name is in effect, and reads from it whether the session
 * starts the program. inSession() turns the environment into one user folder and a list of system
 * folders; decidingFile() searches them in that order, and isEnabled() parses the file it finds.
 * Nothing read is kept, so a query sees the disk as it is at that moment. Writing touches the user
 * folder only, which is enough to override the system ones.
 */
#include "platform/AutostartEntry.h"

#include "platform/Environment.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <glib.h>

#include <memory>

namespace plenko {

namespace {

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

constexpr char desktopEntryGroup[] = "Desktop Entry";

// A Boolean key as the desktop reads it; absent when the key is missing or no Boolean.
std::optional<bool> booleanKey(GKeyFile* file, const char* key)
{
    // GLib returns FALSE for a failure as well as for a false value, so only the error tells the
    // two apart.
    GError* raw = nullptr;
    const gboolean value = g_key_file_get_boolean(file, desktopEntryGroup, key, &raw);
    const std::unique_ptr<GError, ErrorFree> error(raw);
    if (error)
        return std::nullopt;
    return value != FALSE;
}

QString autostartFolder(const QString& configDirectory)
{
    return QDir::cleanPath(configDirectory + QStringLiteral("/autostart"));
}

} // namespace

AutostartEntry::AutostartEntry(QString fileName, QString userDirectory, QStringList systemDirectories)
    : name(std::move(fileName))
    , user(std::move(userDirectory))
    , system(std::move(systemDirectories))
{
}

AutostartEntry AutostartEntry::inSession(QString fileName, const Environment& environment)
{
    // Relative values are invalid and ignored, as the base-directory rules say.
    QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME")).value_or(QString());
    // An unset or empty value is not absolute either, so it takes the same fallback.
    if (!QDir::isAbsolutePath(configHome))
        configHome = environment.value(QStringLiteral("HOME")).value_or(QDir::homePath()) + QStringLiteral("/.config");
    QStringList systemFolders;
    const QString configDirs = environment.value(QStringLiteral("XDG_CONFIG_DIRS")).value_or(QString());
    // For example, "/a::b:/c" gives /a/autostart and /c/autostart: the empty part is skipped and
    // the relative "b" dropped.
    for (const QString& folder : configDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            systemFolders.append(autostartFolder(folder));
    }
    if (systemFolders.isEmpty())
        systemFolders.append(autostartFolder(QStringLiteral("/etc/xdg")));
    return AutostartEntry(std::move(fileName), autostartFolder(configHome), systemFolders);
}

QString AutostartEntry::userFile() const
{
    return user + u'/' + name;
}

std::optional<QString> AutostartEntry::decidingFile() const
{
    // A link whose target is gone does not count as existing, so the search goes on to the system
    // folders.
    if (QFileInfo::exists(userFile()))
        return userFile();
    for (const QString& folder : system) {
        const QString file = folder + u'/' + name;
        if (QFileInfo::exists(file))
            return file;
    }
    return std::nullopt;
}

bool AutostartEntry::isEnabled() const
{
    const std::optional<QString> file = decidingFile();
    if (!file)
        return false;
    const std::unique_ptr<GKeyFile, KeyFileFree> entry(g_key_file_new());
    GError* raw = nullptr;
    const bool loaded
        = g_key_file_load_from_file(entry.get(), QFile::encodeName(*file).constData(), G_KEY_FILE_NONE, &raw);
    const std::unique_ptr<GError, ErrorFree> error(raw);
    // The session skips a file it cannot read as a desktop entry.
    if (!loaded || !g_key_file_has_group(entry.get(), desktopEntryGroup))
        return false;
    // Hidden is asked first and wins over an enabled key set to true. A missing or malformed value
    // counts as not hidden.
    if (booleanKey(entry.get(), "Hidden").value_or(false))
        return false;
    return booleanKey(entry.get(), "X-GNOME-Autostart-enabled").value_or(true);
}

void AutostartEntry::writeUserEntry(const QByteArray& contents) const
{
    if (!QDir().mkpath(user))
        throw PlatformError(0, QStringLiteral("Could not create the folder %1.").arg(user));
    // The bytes go to a temporary file that replaces the entry only on commit(), so a failed write
    // leaves the previous entry in place.
    QSaveFile file(userFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw PlatformError(0, QStringLiteral("Could not write %1: %2").arg(userFile(), file.errorString()));
}

} // namespace plenko
