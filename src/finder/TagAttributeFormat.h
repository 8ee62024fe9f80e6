#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plenko {

// One extended attribute that holds a folder's tags, and how its value reads and writes. The mirror keeps the
// status tag in each of them by the same rules.
struct TagAttributeFormat {
    QByteArray name;
    // The entries of a value; throws FinderTagListError (unreadable).
    QStringList (*decode)(const QByteArray& bytes);
    // The value of the entries; throws FinderTagListError (unencodable).
    QByteArray (*encode)(const QStringList& entries);
    // The tag name an entry stands for.
    QString (*entryName)(const QString& entry);

    // Finder's user tags: a property list of strings, entries with a colour suffix after a line feed.
    static const TagAttributeFormat& finder();
    // user.xdg.tags: names separated by commas, which KDE's file manager and desktop search show.
    static const TagAttributeFormat& xdg();
};

} // namespace plenko
