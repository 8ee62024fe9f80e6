#include "platform/GioEmblemStore.h"

#include <QFile>
#include <QFileInfo>

#include <gio/gio.h>

#include <memory>

namespace plenko {

namespace {

constexpr auto emblemsAttribute = "metadata::emblems";
constexpr guint connectTimeoutMilliseconds = 2000;
constexpr int serviceTimeoutMilliseconds = 4000;

// GIO's metadata support loads only where a session bus is configured in one of these two ways; without
// one there is nothing to wait for.
bool sessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDirectory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDirectory.isEmpty() && QFileInfo::exists(runtimeDirectory + QStringLiteral("/bus"));
}

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using BusConnection = std::unique_ptr<GDBusConnection, ObjectUnref>;

// The session bus connection, given up after a short wait: a bus that accepts but never answers must not
// hold up the caller.
BusConnection connectSessionBus()
{
    struct Outcome {
        GDBusConnection* connection = nullptr;
        bool finished = false;
    } outcome;

    g_autoptr(GMainContext) context = g_main_context_new();
    g_main_context_push_thread_default(context);
    g_autoptr(GCancellable) cancellable = g_cancellable_new();
    g_bus_get(
        G_BUS_TYPE_SESSION, cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto* outcome = static_cast<Outcome*>(data);
            outcome->connection = g_bus_get_finish(result, nullptr);
            outcome->finished = true;
        },
        &outcome);
    g_autoptr(GSource) deadline = g_timeout_source_new(connectTimeoutMilliseconds);
    g_source_set_callback(
        deadline,
        [](gpointer cancellable) -> gboolean {
            g_cancellable_cancel(G_CANCELLABLE(cancellable));
            return G_SOURCE_REMOVE;
        },
        cancellable, nullptr);
    g_source_attach(deadline, context);
    while (!outcome.finished)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(deadline);
    g_main_context_pop_thread_default(context);
    return BusConnection(outcome.connection);
}

// Starts a bus service (or finds it running) within the time limit.
bool serviceRuns(GDBusConnection* bus, const char* name)
{
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "StartServiceByName", g_variant_new("(su)", name, 0U), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, serviceTimeoutMilliseconds, nullptr, nullptr);
    return reply != nullptr;
}

bool metadataAvailable()
{
    if (!sessionBusConfigured())
        return false;
    const BusConnection bus = connectSessionBus();
    // GIO's file layer needs the virtual file system daemon before it offers metadata; once both run, its
    // own calls answer promptly.
    if (!bus || !serviceRuns(bus.get(), "org.gtk.vfs.Daemon") || !serviceRuns(bus.get(), "org.gtk.vfs.Metadata"))
        return false;
    g_autoptr(GFile) root = g_file_new_for_path("/");
    g_autoptr(GFileAttributeInfoList) namespaces = g_file_query_writable_namespaces(root, nullptr, nullptr);
    return namespaces && g_file_attribute_info_list_lookup(namespaces, "metadata");
}

GFile* fileFor(const QString& path)
{
    return g_file_new_for_path(QFile::encodeName(path).constData());
}

} // namespace

bool GioEmblemStore::isAvailable()
{
    if (!available)
        available = metadataAvailable();
    return *available;
}

std::optional<QStringList> GioEmblemStore::emblems(const QString& folderPath)
{
    if (!isAvailable())
        return std::nullopt;
    g_autoptr(GFile) file = fileFor(folderPath);
    g_autoptr(GFileInfo) info = g_file_query_info(file, emblemsAttribute, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    if (!info)
        return std::nullopt;
    QStringList result;
    switch (g_file_info_get_attribute_type(info, emblemsAttribute)) {
    case G_FILE_ATTRIBUTE_TYPE_INVALID:
        return result;
    case G_FILE_ATTRIBUTE_TYPE_STRINGV:
        for (char** emblem = g_file_info_get_attribute_stringv(info, emblemsAttribute); emblem && *emblem; ++emblem)
            result.append(QString::fromUtf8(*emblem));
        return result;
    default:
        // Someone else's value of another type: not ours to rewrite.
        return std::nullopt;
    }
}

bool GioEmblemStore::setEmblems(const QString& folderPath, const QStringList& emblems)
{
    if (!isAvailable())
        return false;
    g_autoptr(GFile) file = fileFor(folderPath);
    if (emblems.isEmpty()) {
        // The invalid type unsets the key rather than leaving an empty list behind.
        return g_file_set_attribute(
            file, emblemsAttribute, G_FILE_ATTRIBUTE_TYPE_INVALID, nullptr, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    }
    g_autoptr(GStrvBuilder) builder = g_strv_builder_new();
    for (const QString& emblem : emblems)
        g_strv_builder_add(builder, emblem.toUtf8().constData());
    g_auto(GStrv) values = g_strv_builder_end(builder);
    return g_file_set_attribute(
        file, emblemsAttribute, G_FILE_ATTRIBUTE_TYPE_STRINGV, values, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
}

} // namespace plenko
