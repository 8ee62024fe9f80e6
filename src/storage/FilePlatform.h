#pragma once

#include "platform/Trash.h"

#include <memory>

namespace plenko {

class BookmarkService;
class FileSystem;

// The platform services through which the storage core reaches the user's folders.
struct FilePlatform {
    std::shared_ptr<BookmarkService> bookmarks;
    std::shared_ptr<const FileSystem> files;
    Trash trash;

    // The real ones of this system.
    static FilePlatform system();
};

} // namespace plenko
