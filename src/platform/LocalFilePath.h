#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace plenko {

// The one path a file URL names on this computer: its host empty or "localhost", its path absolute,
// valid UTF-8 and without NUL once percent-decoded, and given back unchanged by the file URL made from
// it. Qt reads a path that starts with "//" back as a host ("file:////tmp/a" would be checked as "/a"
// but opened as "/tmp/a"), so such a URL names no path; nor does any other that is not a local file.
std::optional<QString> localFilePath(const QUrl& url);

// QUrl::fromLocalFile(path) for an absolute path, made with less work where it can be: a path without "%" that
// does not start with "//" is the file URL's path as it is, with nothing to escape first.
QUrl localFileURL(const QString& path);

} // namespace plenko
