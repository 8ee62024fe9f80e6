#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plenko {

// The extended attribute that holds an item's Finder tags, under the name Linux file servers give it for
// macOS clients.
inline constexpr char finderTagAttributeName[] = "user.com.apple.metadata:_kMDItemUserTags";

// Finder tag bytes that could not be decoded, or entries that could not be encoded.
class FinderTagListError : public Error {
public:
    enum class Kind {
        unreadable, // not a property list, or not one whose top level is an array of strings
        unencodable, // an entry the binary property-list writer cannot hold
    };

    FinderTagListError(Kind kind, QString reason)
        : kind(kind)
        , reason(std::move(reason))
    {
    }

    QString description() const override;

    Kind kind;
    QString reason;
};

// The entries of a Finder tag attribute value: a property list (binary or XML) whose top level is an array
// of strings. Zero bytes mean no tags. Throws FinderTagListError (unreadable) for anything else.
QStringList decodeFinderTagList(const QByteArray& bytes);

// The entries, unchanged and in order, as a binary property list. Throws FinderTagListError (unencodable).
QByteArray encodeFinderTagList(const QStringList& entries);

// The tag name of an entry: the text before its last line feed (Finder keeps the tag's colour after it), or
// the whole entry when it holds none.
QString finderTagName(const QString& entry);

} // namespace plenko
