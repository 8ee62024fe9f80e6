/*
 * Checks the quoting of a path for the Exec line of a desktop entry by undoing it. The helper
 * decodes the text with GLib in the order the desktop would, and the round trip must return the
 * very path that went in. Control characters have no accepted form, and for them the result is
 * absent.
 */
#include "platform/DesktopEntryText.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <glib.h>

#include <memory>
#include <optional>

namespace plenko {
namespace {

// The argument the desktop passes for an Exec line, read as GLib reads it: the value's escapes, the field codes
// (only %% here), then the quoting.
std::optional<QString> passedArgument(const QString& exec)
{
    // The argument is wrapped in a minimal key file so that GLib removes the first layer of
    // escapes itself. Four backslashes here become two, and the shell parsing below turns those
    // into one.
    const QByteArray file = "[Desktop Entry]\nExec=" + exec.toUtf8() + '\n';
    const std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> keys(g_key_file_new(), g_key_file_free);
    if (!g_key_file_load_from_data(keys.get(), file.constData(), gsize(file.size()), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    const std::unique_ptr<gchar, decltype(&g_free)> value(
        g_key_file_get_string(keys.get(), "Desktop Entry", "Exec", nullptr), g_free);
    if (!value)
        return std::nullopt;
    // This must come between the two parsers. For example, 100%%/%%f becomes 100%/%f.
    const QString expanded = QString::fromUtf8(value.get()).replace(QStringLiteral("%%"), QStringLiteral("%"));
    gchar** argv = nullptr;
    gint argc = 0;
    if (!g_shell_parse_argv(expanded.toUtf8().constData(), &argc, &argv, nullptr))
        return std::nullopt;
    const std::unique_ptr<gchar*, decltype(&g_strfreev)> arguments(argv, g_strfreev);
    // More than one argument means the quoting let the path fall apart, which counts as a failure
    // just like unreadable text.
    if (argc != 1)
        return std::nullopt;
    return QString::fromUtf8(arguments.get()[0]);
}

TEST(DesktopExecArgument, EveryPathComesBackAsItWas)
{
    // The paths cover what each layer treats specially: quotes, dollar signs and backticks for the
    // shell, backslashes for both parsers, percent signs for field codes, and text outside ASCII.
    for (const QString& path :
        {QStringLiteral("/usr/bin/plenko-finder-sync"), QStringLiteral("/home/ada/My Programs/plenko-finder-sync"),
            QStringLiteral("/opt/\"quoted\"/$HOME/`x`"), QStringLiteral("/opt/back\\slash/100%/%f"),
            QStringLiteral("/opt/its/~/;&|<>*?#()"), QStringLiteral("/opt/Übersicht/プレンコ")}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QString> exec = desktopExecArgument(path);
        ASSERT_TRUE(exec);
        EXPECT_EQ(passedArgument(*exec), path) << exec->toStdString();
    }
    // The round trip would also accept an unquoted result, so this pins the form: a plain path is
    // quoted as well.
    EXPECT_EQ(desktopExecArgument(QStringLiteral("/usr/bin/plenko")), QStringLiteral("\"/usr/bin/plenko\""));
}

TEST(DesktopExecArgument, AControlCharacterCannotBeWritten)
{
    for (const QString& path :
        {QStringLiteral("/opt/line\nbreak"), QStringLiteral("/opt/tab\there"), QStringLiteral("/opt/carriage\rreturn")})
        EXPECT_EQ(desktopExecArgument(path), std::nullopt) << path.toStdString();
}

} // namespace
} // namespace plenko
