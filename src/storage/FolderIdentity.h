#pragma once

#include <QtGlobal>

#include <optional>

namespace plenko {

// What makes a folder the same folder wherever it is: its inode (the file resource identifier) and
// its device (the volume identifier; always known here).
struct FolderIdentity {
    quint64 fileResourceIdentifier = 0;
    std::optional<quint64> volumeIdentifier;

    bool operator==(const FolderIdentity&) const = default;
};

} // namespace plenko
