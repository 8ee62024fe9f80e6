#pragma once

#include <QHashFunctions>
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

inline size_t qHash(const FolderIdentity& identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.fileResourceIdentifier, identity.volumeIdentifier.has_value(),
        identity.volumeIdentifier.value_or(0));
}

} // namespace plenko
