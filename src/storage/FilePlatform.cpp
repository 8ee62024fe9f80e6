/*
 * Assembles the real platform services, building the bookmark service on the same file system
 * object and trash that the bundle carries.
 */
#include "storage/FilePlatform.h"

#include "platform/LinuxBookmarkService.h"

namespace plenko {

FilePlatform FilePlatform::system()
{
    auto files = std::make_shared<LinuxFileSystem>();
    const Trash trash = Trash::system();
    return FilePlatform {
        std::make_shared<LinuxBookmarkService>(files, std::make_shared<ProcMountTable>(), trash), files, trash};
}

} // namespace plenko
