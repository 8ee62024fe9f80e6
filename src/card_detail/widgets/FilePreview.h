#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace plenko {

// What the preview shows of one file, read without running or rendering anything in it: a picture, a
// capped prefix of text (markup shows as its source), or else the file's name, kind and size. Only a
// regular file is opened, so that a pipe or a device never blocks the reader, and a picture is decoded
// only within an allocation limit. May run on any thread.
struct FilePreview {
    enum class Kind { picture, text, file };

    struct Limits {
        qint64 textBytes = 512 * 1024;
        qint64 pictureBytes = 128LL * 1024 * 1024; // of the decoded picture, at four bytes a pixel
    };

    Kind kind = Kind::file;
    QString name;
    QString kindText; // the kind's readable name, such as "PNG image"
    std::optional<qint64> size; // in bytes, for a regular file
    QImage picture;
    QString text;
    bool isTextCut = false; // only a prefix of the file is in text

    static FilePreview load(const QString& path, const Limits& limits);
    static FilePreview load(const QString& path) { return load(path, Limits()); }
};

} // namespace plenko
