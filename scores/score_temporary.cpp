#include "scores/score_temporary.h"

#include "scores/score_file.h"

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// How many taken names a save tries past before it gives up: with random names, only a
// failing file system takes this many.
constexpr int NameAttempts = 100;

// ".HELMALA.SCR.", the start of the names of the new files of saves.
// Built by appending: GCC 12 warns falsely at -O3 about "." + string.
std::string TemporaryPrefix()
{
    std::string prefix(1, '.');
    prefix += ScoreFileName;
    prefix += '.';
    return prefix;
}

constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t RandomBytes = 8;

bool AllOf(std::string_view part, std::string_view allowed)
{
    return !part.empty() && part.find_first_not_of(allowed) == std::string_view::npos;
}

// A random name: ".HELMALA.SCR.<16 lowercase hex digits>.tmp". Empty when no random bytes came.
std::string RandomName(FileOperations &files)
{
    unsigned char bytes[RandomBytes];
    if (Retry([&] { return files.Random(bytes, sizeof bytes); })
        != static_cast<ssize_t>(sizeof bytes)) {
        return {};
    }
    constexpr char Hex[] = "0123456789abcdef";
    std::string name = TemporaryPrefix();
    for (const unsigned char byte : bytes) {
        name += Hex[byte >> 4];
        name += Hex[byte & 0xF];
    }
    name += TemporarySuffix;
    return name;
}

// Whether name in folder still names the file open as fd.
bool StillNames(FileOperations &files, int folder, const std::string &name, int fd)
{
    struct stat named
    {
    };
    struct stat opened
    {
    };
    return Retry([&] { return files.LinkStatAt(folder, name.c_str(), &named); }) == 0
        && Retry([&] { return files.FileStat(fd, &opened); }) == 0 && SameFile(named, opened);
}

} // namespace

bool IsTemporaryName(std::string_view name)
{
    const std::string head = TemporaryPrefix();
    if (name.size() <= head.size() + TemporarySuffix.size() || !name.starts_with(head)
        || !name.ends_with(TemporarySuffix)) {
        return false;
    }
    name = name.substr(head.size(), name.size() - head.size() - TemporarySuffix.size());
    if (name.size() == 2 * RandomBytes && AllOf(name, "0123456789abcdef")) {
        return true;
    }
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && AllOf(name.substr(0, dot), "0123456789")
        && AllOf(name.substr(dot + 1), "0123456789");
}

NewFile::NewFile(FileOperations &files, int folder)
    : files_(files)
    , folder_(folder)
    , file_(files, -1)
{ }

bool NewFile::Create(mode_t mode, bool named)
{
    if (named) {
        return CreateNamed(mode);
    }
    file_.Reset(
        Retry([&] { return files_.OpenAt(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); }));
    if (!file_.IsOpen()) {
        error_ = errno;
        // A file system or kernel without unnamed files.
        if (error_ == EOPNOTSUPP || error_ == EISDIR) {
            return CreateNamed(mode);
        }
        return false;
    }
    unnamed_ = true;
    // Nobody else can reach the file yet: the lock is free, or locks are unsupported.
    Retry([&] { return files_.Lock(file_.Get(), LOCK_EX | LOCK_NB); });
    return true;
}

bool NewFile::CreateNamed(mode_t mode)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string name = RandomName(files_);
        if (name.empty()) {
            error_ = errno;
            return false;
        }
        file_.Reset(Retry([&] {
            return files_.OpenAt(folder_, name.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                 mode);
        }));
        if (!file_.IsOpen()) {
            error_ = errno;
            if (error_ != EEXIST) {
                return false;
            }
            continue;
        }
        // Another game's clean-up may take the file between its creation and the lock.
        const int locked = Retry([&] { return files_.Lock(file_.Get(), LOCK_EX | LOCK_NB); });
        const bool held = locked == 0 || errno != EWOULDBLOCK;
        if (held && StillNames(files_, folder_, name, file_.Get())) {
            name_ = name;
            return true;
        }
        if (StillNames(files_, folder_, name, file_.Get())) {
            Retry([&] { return files_.UnlinkAt(folder_, name.c_str()); });
        }
    }
    error_ = EEXIST;
    return false;
}

bool NewFile::GiveName(const std::string &wanted)
{
    if (!unnamed_) {
        return true;
    }
    // linkat with AT_EMPTY_PATH needs a capability; the file's entry under /proc needs none.
    const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string name = wanted.empty() ? RandomName(files_) : wanted;
        if (name.empty()) {
            error_ = errno;
            return false;
        }
        if (Retry([&] {
                return files_.LinkAt(AT_FDCWD, self.c_str(), folder_, name.c_str(),
                                     AT_SYMLINK_FOLLOW);
            })
            == 0) {
            name_ = name;
            unnamed_ = false;
            return true;
        }
        error_ = errno;
        if (error_ != EEXIST || !wanted.empty()) {
            return false;
        }
    }
    return false;
}

void NewFile::RemoveName()
{
    if (!name_.empty()) {
        Retry([&] { return files_.UnlinkAt(folder_, name_.c_str()); });
        name_.clear();
    }
}

void RemoveLeftovers(FileOperations &files, int folder, uid_t owner)
{
    std::vector<std::string> names;
    if (Retry([&] { return files.ListFolder(folder, names); }) != 0) {
        return;
    }
    for (const std::string &name : names) {
        if (!IsTemporaryName(name)) {
            continue;
        }
        struct stat status
        {
        };
        if (Retry([&] { return files.LinkStatAt(folder, name.c_str(), &status); }) != 0
            || !S_ISREG(status.st_mode)
            || (status.st_uid != owner && status.st_uid != ::geteuid())) {
            continue;
        }
        const Descriptor file(files, Retry([&] {
                                  return files.OpenAt(
                                      folder, name.c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
                              }));
        if (file.IsOpen() && Retry([&] { return files.Lock(file.Get(), LOCK_EX | LOCK_NB); }) == 0
            && StillNames(files, folder, name, file.Get())) {
            Retry([&] { return files.UnlinkAt(folder, name.c_str()); });
        }
    }
}
