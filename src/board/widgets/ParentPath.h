#pragma once

#include <QString>

namespace plenko {

// The folders above a card's folder, as its path line shows them: with `home` (a folder path ending in
// "/") stripped as a plain prefix, every piece but the last joined by "/". A path of one piece or none
// is shown as it stands after stripping.
QString parentPath(const QString& displayPath, const QString& home);

// The current user's home folder as parentPath takes it, ending in "/".
QString homeFolderPrefix();

} // namespace plenko
