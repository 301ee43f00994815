#pragma once

// The advisory locks (flock) that keep games that save at once apart, and the one budget of
// waiting that a save has for all of them.
#include "scores/storage_calls.h"

#include <chrono>

// All the waits for locks of one save together last at most this long. A game's own save holds
// its locks for milliseconds: a lock held for seconds is no game saving, and the save goes on
// without it.
inline constexpr std::chrono::milliseconds LockWaitLimit { 5000 };

enum class Locking { Locked, Busy, Unsupported };

// The time that one save may still wait for locks, however they are handed around.
class LockBudget
{
public:
    explicit LockBudget(FileOperations &files);

    // Takes the lock operation (LOCK_SH or LOCK_EX) on fd, waiting for it while the budget
    // lasts; once it is spent, one try without waiting. Busy when another holds the lock still,
    // Unsupported on a file system without locks (or any other failure).
    Locking Take(int fd, int operation);

private:
    FileOperations &files_;
    std::chrono::steady_clock::time_point deadline_;
};

// An advisory lock on the folder that holds the score file, taken while saving, so that two
// games never interleave their read, merge and write, nor create a missing file at once. A
// folder that cannot be opened for reading, a file system without locks, or a lock that the
// budget could not wait for, leaves the save without it; the lock on the file itself still keeps
// games apart.
class FolderLock
{
public:
    // folder is open (O_PATH); the lock is taken on a readable descriptor of its own.
    FolderLock(FileOperations &files, int folder, LockBudget &budget);

    // The folder open for reading, for its flush, or -1.
    int Readable() const { return readable_.Get(); }

private:
    Descriptor readable_;
};
