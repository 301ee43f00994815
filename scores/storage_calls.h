#pragma once

// What every part of the score file's storage uses: calls retried after EINTR, and descriptors
// that close themselves.
#include "scores/file_operations.h"

#include <cerrno>
#include <utility>

#include <sys/stat.h>

// Calls call again for as long as it fails with EINTR.
template<typename Call> auto Retry(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

// A file descriptor that closes itself unless closed explicitly.
class Descriptor
{
public:
    Descriptor(FileOperations &files, int fd)
        : files_(files)
        , fd_(fd)
    { }
    ~Descriptor()
    {
        if (fd_ >= 0) {
            files_.Close(fd_);
        }
    }
    Descriptor(Descriptor &&other) noexcept
        : files_(other.files_)
        , fd_(std::exchange(other.fd_, -1))
    { }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor &operator=(Descriptor &&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Hands the file over to the caller, who closes it.
    int Release() { return std::exchange(fd_, -1); }
    // Closes the file held, if any, and holds fd instead.
    void Reset(int fd)
    {
        if (fd_ >= 0) {
            files_.Close(fd_);
        }
        fd_ = fd;
    }
    // Closes and tells whether the close reported no error. EINTR is no error here: Linux has
    // released the descriptor, and closing it again could close another file.
    bool Close()
    {
        const int result = files_.Close(std::exchange(fd_, -1));
        return result == 0 || errno == EINTR;
    }

private:
    FileOperations &files_;
    int fd_;
};

inline bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
