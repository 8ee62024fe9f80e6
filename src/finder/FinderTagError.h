#pragma once

#include "core/Error.h"

#include <QString>
#include <QUrl>

namespace plenko {

// A Finder tag operation on a folder that could not be carried out.
class FinderTagError : public Error {
public:
    enum class Kind {
        tagContainsNewline, // the tag to add holds a line feed, which would split it into name and colour
        pathUnrepresentable, // the folder URL names no file-system path
        writeFailed, // setting the attribute failed with errorNumber
        readFailed, // reading the attribute failed with errorNumber
        tagsUnreadable, // the attribute holds something other than a property list of strings
    };

    static FinderTagError tagContainsNewline(QString tag)
    {
        return FinderTagError(Kind::tagContainsNewline, std::move(tag), {}, 0);
    }
    static FinderTagError pathUnrepresentable(QUrl url)
    {
        return FinderTagError(Kind::pathUnrepresentable, {}, std::move(url), 0);
    }
    static FinderTagError writeFailed(int errorNumber)
    {
        return FinderTagError(Kind::writeFailed, {}, {}, errorNumber);
    }
    static FinderTagError readFailed(int errorNumber) { return FinderTagError(Kind::readFailed, {}, {}, errorNumber); }
    static FinderTagError tagsUnreadable() { return FinderTagError(Kind::tagsUnreadable, {}, {}, 0); }

    QString description() const override;
    QString technicalDetail() const override;

    // The text in double quotation marks, with backslashes, quotation marks and control characters
    // escaped (a line feed as \n), so that the line break that made the tag unusable can be seen.
    static QString quotedDebugForm(const QString& text);

    Kind kind;
    QString tag; // with tagContainsNewline
    QUrl url; // with pathUnrepresentable
    int errorNumber; // with writeFailed and readFailed

private:
    FinderTagError(Kind kind, QString tag, QUrl url, int errorNumber)
        : kind(kind)
        , tag(std::move(tag))
        , url(std::move(url))
        , errorNumber(errorNumber)
    {
    }
};

} // namespace plenko
