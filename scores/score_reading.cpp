#include "scores/score_reading.h"

#include "scores/score_file.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>

namespace {

// How many bytes the first read asks for: every file that the game writes fits.
constexpr std::size_t FirstRead = 4096;

// Reads into bytes until it holds size bytes or the file ends; false on a failed read.
bool ReadUpTo(FileOperations &files, int fd, std::string &bytes, std::size_t size, bool &ended)
{
    std::size_t filled = bytes.size();
    bytes.resize(size);
    while (filled < size) {
        const ssize_t got =
            Retry([&] { return files.Read(fd, bytes.data() + filled, size - filled); });
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            ended = true;
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return true;
}

// Reads the file open as fd as far as its ten records need.
bool ReadRecords(FileOperations &files, int fd, std::string &bytes)
{
    bytes.clear();
    bool ended = false;
    for (std::size_t size = FirstRead;; size = std::min(size * 4, ScoreFileReadLimit)) {
        if (!ReadUpTo(files, fd, bytes, size, ended)) {
            return false;
        }
        if (ended || !ScoreFileNeedsMore(bytes)) {
            return true;
        }
        if (bytes.size() >= ScoreFileReadLimit) {
            // Cut by the bound: unless the file ends right there, its table is not all read.
            std::string probe;
            return ReadUpTo(files, fd, probe, 1, ended) && ended;
        }
    }
}

} // namespace

ReadResult ReadScoreFile(FileOperations &files, int folder, const std::string &name,
                         LockBudget *budget, Descriptor &file, std::string &bytes,
                         struct stat &status)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    // Whether the file open is the one under the name, locked or read without the lock.
    bool settled = false;
    for (int attempt = 0; attempt < 10 && !settled; ++attempt) {
        if (Retry([&] { return files.LinkStatAt(folder, name.c_str(), &status); }) != 0) {
            return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        }
        if (!S_ISREG(status.st_mode)) {
            return ReadResult::Failed;
        }
        file.Reset(Retry([&] { return files.OpenAt(folder, name.c_str(), flags, 0); }));
        struct stat opened
        {
        };
        if (!file.IsOpen() || Retry([&] { return files.FileStat(file.Get(), &opened); }) != 0
            || !S_ISREG(opened.st_mode) || !SameFile(opened, status)) {
            return ReadResult::Failed;
        }
        status = opened;
        if (budget == nullptr || budget->Take(file.Get(), LOCK_EX) != Locking::Locked) {
            settled = true;
            break;
        }
        struct stat now
        {
        };
        const int result = Retry([&] { return files.LinkStatAt(folder, name.c_str(), &now); });
        if (result != 0 && errno != ENOENT) {
            return ReadResult::Failed;
        }
        settled = result == 0 && SameFile(now, opened);
    }
    if (!settled || !ReadRecords(files, file.Get(), bytes)) {
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}
