#pragma once

#include "platform/FileDescriptor.h"

#include <QString>

#include <chrono>

namespace plenko {

// An exclusive lock on a file in a private folder (see openPrivateDirectory), held for as long as the object lives
// and released with it, also when the process dies. It is an open-file-description lock, so that whether another
// holds it can be asked without taking it. The file itself stays: removing it would let a later process lock a new
// file while an older one still holds the removed one.
class RuntimeLock {
public:
    enum class State {
        taken, // by this object
        free, // nobody holds it (only from probe)
        heldElsewhere, // another open file, in this process or another, holds it
        unavailable, // the folder is not private, or the file cannot be opened or locked
    };

    // Takes the lock at once or not at all.
    static RuntimeLock tryTake(const QString& directory, const QString& name);
    // Waits for the lock up to the timeout.
    static RuntimeLock take(const QString& directory, const QString& name, std::chrono::milliseconds timeout);
    // Whether someone holds the lock now, without taking it: free, heldElsewhere or unavailable.
    static State probe(const QString& directory, const QString& name);

    RuntimeLock(RuntimeLock&&) noexcept = default;
    RuntimeLock& operator=(RuntimeLock&&) noexcept = default;

    State state() const { return outcome; }
    bool isTaken() const { return outcome == State::taken; }

private:
    RuntimeLock(State state, FileDescriptor file)
        : outcome(state)
        , file(std::move(file))
    {
    }

    State outcome;
    FileDescriptor file;
};

} // namespace plenko
