#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plenko {

// The extended attribute in which KDE's file manager and desktop search keep an item's tags.
inline constexpr char xdgTagAttributeName[] = "user.xdg.tags";

// The entries of a user.xdg.tags value: UTF-8 text of entries separated by commas, where empty parts are no
// entries. Zero bytes mean no tags. Throws FinderTagListError (unreadable) for bytes that are not UTF-8 or hold a
// NUL, which could not be written back as they were.
QStringList decodeXdgTagList(const QByteArray& bytes);

// The entries, unchanged and in order, joined by commas. Throws FinderTagListError (unencodable) for an entry that
// is empty or holds a comma or a NUL.
QByteArray encodeXdgTagList(const QStringList& entries);

// The tag name of an entry: the entry without the blanks around it (older writers put one after each comma).
QString xdgTagName(const QString& entry);

} // namespace plenko
