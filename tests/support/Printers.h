/*
 * Prints Qt values and storage results for GoogleTest, which finds a PrintTo overload through the
 * namespace of its argument's type. The overloads for QString and QUrl therefore stand outside
 * plenko and those for the storage types inside it. The larger printers build on the small ones
 * and pass optional fields through one shared helper.
 */
#pragma once

#include "storage/CardResolution.h"
#include "storage/FolderEntry.h"
#include "storage/ResolvedBookmark.h"
#include "storage/SecurityScopedBookmark.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <ostream>

// Readable values in failed expectations.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QUrl& url, std::ostream* out)
{
    *out << '<' << url.toString().toStdString() << '>';
}

namespace plenko {

namespace printing {
template <typename T>
void optional(const std::optional<T>& value, std::ostream* out)
{
    if (!value) {
        *out << "none";
        return;
    }
    // Bookmark data is opaque bytes, so its size alone is printed; other types go to their own
    // PrintTo.
    if constexpr (std::is_same_v<T, QByteArray>)
        *out << value->size() << " bytes";
    else
        PrintTo(*value, out);
}
} // namespace printing

inline void PrintTo(const CardResolution& r, std::ostream* out)
{
    // Indexed by the enum's numeric value: the names must keep its order, and a new value needs a
    // name here or the index runs past the array.
    static const char* const availability[] = {"available", "missing", "unreachable"};
    *out << "{" << r.cardID.toStdString() << ", ";
    printing::optional(r.locationURL, out);
    *out << ", " << availability[static_cast<int>(r.availability)] << ", name ";
    PrintTo(r.displayName, out);
    *out << ", path ";
    PrintTo(r.displayPath, out);
    *out << ", refreshed ";
    printing::optional(r.refreshedBookmark, out);
    *out << ", failure ";
    printing::optional(r.failure, out);
    *out << ", from " << r.resolvedBookmark.size() << " bytes}";
}

inline void PrintTo(const FolderEntry& e, std::ostream* out)
{
    *out << "{" << e.url.toString().toStdString() << ", " << e.name.toStdString() << ", "
         << (e.isDirectory ? "folder" : "not a folder") << "}";
}

inline void PrintTo(const SecurityScopedBookmark::AccessOutcome& o, std::ostream* out)
{
    // Follows the order of the kind enum, as the availability names above do.
    static const char* const kinds[] = {"usable", "nothing at the path", "problem"};
    *out << kinds[static_cast<int>(o.kind)] << ' ' << o.problem.toStdString();
}

inline void PrintTo(const ResolvedBookmark& r, std::ostream* out)
{
    *out << "{" << r.url.toString().toStdString() << ", refreshed ";
    printing::optional(r.refreshedData, out);
    *out << "}";
}

} // namespace plenko
