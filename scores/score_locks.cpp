#include "scores/score_locks.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>

namespace {

// A lock that another holds is tried again after a pause that starts short, for a game that
// saves in milliseconds, and grows to a bound, for one who holds it for long.
constexpr std::chrono::milliseconds FirstLockPause { 5 };
constexpr std::chrono::milliseconds LongestLockPause { 250 };

} // namespace

LockBudget::LockBudget(FileOperations &files)
    : files_(files)
    , deadline_(files.Now() + LockWaitLimit)
{ }

Locking LockBudget::Take(int fd, int operation)
{
    for (std::chrono::milliseconds pause = FirstLockPause;;
         pause = std::min(2 * pause, LongestLockPause)) {
        if (files_.Lock(fd, operation | LOCK_NB) == 0) {
            return Locking::Locked;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return Locking::Unsupported;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - files_.Now());
        if (left <= std::chrono::milliseconds::zero()) {
            return Locking::Busy;
        }
        files_.Pause(std::min(left, pause));
    }
}

FolderLock::FolderLock(FileOperations &files, int folder, LockBudget &budget)
    : readable_(files, Retry([&] {
                    return files.OpenAt(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
                }))
{
    if (readable_.IsOpen()) {
        budget.Take(readable_.Get(), LOCK_EX);
    }
}
