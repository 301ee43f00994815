#include "scores/score_storage.h"

#include "scores/score_file.h"
#include "scores/table_rules.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <deque>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// How long a save waits for another game that holds the folder's lock: far longer than any
// save takes, short enough that a lock held for ever cannot hang the close.
constexpr int LockAttempts = 500;
constexpr std::chrono::milliseconds LockPause { 10 };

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
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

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

fs::path FolderOf(const fs::path &path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the symbolic link link, with its status, may be followed: the rule that Linux applies
// to sticky world-writable folders (fs.protected_symlinks), applied here whatever the machine's
// setting and to every folder that other users may write, sticky or not. Such a link is followed
// only when it belongs to this user, to root, or to the owner of the folder that holds it, so
// that no link that someone else planted there can turn a save against another file.
bool MayFollow(FileOperations &files, const fs::path &link, const struct stat &status)
{
    if (status.st_uid == ::geteuid() || status.st_uid == 0) {
        return true;
    }
    // "<folder>/." names the folder itself even when the folder's own name is a link.
    struct stat folder
    {
    };
    const fs::path self = FolderOf(link) / ".";
    if (Retry([&] { return files.LinkStat(self.c_str(), &folder); }) != 0) {
        return false;
    }
    return status.st_uid == folder.st_uid || (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Follows path, name by name, through every symbolic link in it to the name of the file itself,
// which may be missing (a dangling link gives the name that the link points to). Every link on
// the way, a folder's as well as the file's, must pass MayFollow.
bool Resolve(FileOperations &files, const fs::path &path, fs::path &target)
{
    std::deque<fs::path> pending(path.begin(), path.end());
    // What is resolved so far: folders only, no link, relative to the current folder or absolute.
    fs::path resolved;
    int links = 0;
    while (!pending.empty()) {
        const fs::path part = std::move(pending.front());
        pending.pop_front();
        if (part == "/") {
            resolved = "/";
            continue;
        }
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (resolved.empty() || resolved.filename() == "..") {
                resolved /= "..";
            } else if (resolved != "/") {
                resolved = resolved.parent_path();
            }
            continue;
        }
        const fs::path name = resolved / part;
        struct stat status
        {
        };
        if (Retry([&] { return files.LinkStat(name.c_str(), &status); }) != 0) {
            // Missing: the rest is looked up in vain too, and the file is missing.
            if (errno != ENOENT) {
                return false;
            }
        } else if (S_ISLNK(status.st_mode)) {
            if (++links > 40 || !MayFollow(files, name, status)) {
                return false;
            }
            char buffer[PATH_MAX];
            const ssize_t length =
                Retry([&] { return files.ReadLink(name.c_str(), buffer, sizeof buffer); });
            if (length <= 0 || length == static_cast<ssize_t>(sizeof buffer)) {
                return false;
            }
            // The link's own names come next, looked up from the folder that holds it.
            const fs::path link(std::string(buffer, static_cast<std::size_t>(length)));
            pending.insert(pending.begin(), link.begin(), link.end());
            continue;
        }
        resolved = name;
    }
    target = resolved;
    return !target.empty();
}

enum class Locking { Locked, Busy, Unsupported };

// Takes the advisory lock (flock) operation on fd, waiting a while for another game that holds
// it. A file system without locks gives Unsupported.
Locking TakeLock(FileOperations &files, int fd, int operation)
{
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        if (files.Lock(fd, operation | LOCK_NB) == 0) {
            return Locking::Locked;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return Locking::Unsupported;
        }
        std::this_thread::sleep_for(LockPause);
    }
    return Locking::Busy;
}

// An advisory lock (flock) on the folder that holds the score file, taken while saving, so that
// two games never interleave their read, merge and write, nor create a missing file at once. A
// folder that cannot be opened (no read permission), or a file system without locks, goes without
// it; the lock on the file itself still keeps such games apart.
class FolderLock
{
public:
    FolderLock(FileOperations &files, const fs::path &folder, int operation)
        : folder_(files, Retry([&] {
                      return files.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
                  }))
    {
        if (folder_.IsOpen()) {
            busy_ = TakeLock(files, folder_.Get(), operation) == Locking::Busy;
        }
    }

    int Folder() const { return folder_.Get(); }
    bool Busy() const { return busy_; }

private:
    Descriptor folder_;
    bool busy_ = false;
};

enum class ReadResult { Read, Missing, Failed, Busy };

// Reads at most ScoreFileReadLimit bytes of the file at path (no link) into bytes, and its
// status into status. Only a regular file is opened (without blocking, and checked again once
// open); a path that names nothing gives Missing, anything else that keeps it from being read
// Failed.
//
// The file stays open in file. With a lock operation (flock, not 0) it is taken on the file, so
// that games that cannot lock the folder still take turns; a game that replaced the file while
// this one waited for the lock leaves a new file under the name, which is then opened and locked
// in turn. Busy when another game held the lock too long.
ReadResult ReadRegularFile(FileOperations &files, const fs::path &path, int operation,
                           Descriptor &file, std::string &bytes, struct stat &status)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    // Whether the file open is the one under the name, locked or on a file system without locks.
    bool settled = false;
    for (int attempt = 0; attempt < 10 && !settled; ++attempt) {
        if (Retry([&] { return files.LinkStat(path.c_str(), &status); }) != 0) {
            return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        }
        if (!S_ISREG(status.st_mode)) {
            return ReadResult::Failed;
        }
        file.Reset(Retry([&] { return files.Open(path.c_str(), flags, 0); }));
        struct stat opened
        {
        };
        if (!file.IsOpen() || Retry([&] { return files.FileStat(file.Get(), &opened); }) != 0
            || !S_ISREG(opened.st_mode) || !SameFile(opened, status)) {
            return ReadResult::Failed;
        }
        switch (operation == 0 ? Locking::Unsupported : TakeLock(files, file.Get(), operation)) {
        case Locking::Busy:
            return ReadResult::Busy;
        case Locking::Unsupported:
            settled = true;
            break;
        case Locking::Locked: {
            struct stat now
            {
            };
            const int result = Retry([&] { return files.LinkStat(path.c_str(), &now); });
            if (result != 0 && errno != ENOENT) {
                return ReadResult::Failed;
            }
            settled = result == 0 && SameFile(now, opened);
            break;
        }
        }
        status = opened;
    }
    if (!settled) {
        return ReadResult::Failed;
    }
    bytes.assign(ScoreFileReadLimit, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = Retry(
            [&] { return files.Read(file.Get(), bytes.data() + filled, bytes.size() - filled); });
        if (got < 0) {
            return ReadResult::Failed;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return ReadResult::Read;
}

bool WriteAll(FileOperations &files, int fd, std::string_view bytes)
{
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written =
            Retry([&] { return files.Write(fd, bytes.data(), bytes.size(), offset); });
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// Whether this process may hand a file to group.
bool MayGiveGroup(gid_t group)
{
    if (::geteuid() == 0 || group == ::getegid()) {
        return true;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, group) != groups.end();
}

enum class Way { Replace, InPlace, Refuse };

// How the existing file old at target is to be written, decided from its own state and its
// folder's before anything is written.
Way ChooseWay(FileOperations &files, const fs::path &target, const struct stat &old)
{
    // Read-only: no write bit at all (this holds for root too, whom the bits do not stop), or
    // this process may not write it.
    if ((old.st_mode & 0222) == 0
        || Retry([&] { return files.Access(target.c_str(), W_OK); }) != 0) {
        return Way::Refuse;
    }
    // A new file would belong to this user: replacing another user's file would change its
    // owner, and a sticky folder would refuse the rename anyway. Root can give the new file the
    // old owner and group.
    Way way = Way::Replace;
    if (::geteuid() != 0 && (old.st_uid != ::geteuid() || !MayGiveGroup(old.st_gid))) {
        way = Way::InPlace;
    } else if (Retry([&] { return files.Access(FolderOf(target).c_str(), W_OK | X_OK); }) != 0) {
        if (errno != EACCES && errno != EPERM && errno != EROFS) {
            return Way::Refuse;
        }
        way = Way::InPlace;
    }
    // Written in place, a file with other hard links would change under its other names too.
    return way == Way::InPlace && old.st_nlink > 1 ? Way::Refuse : way;
}

// Writes bytes over the file at target from its start, flushes them, and only then cuts the
// file to their length: until then every byte of the old file past the new ones stays. When a
// write, the flush or the cut fails, the bytes that the save overwrote (oldBytes, the first
// bytes of the file as read) are written back and the file gets its old length again.
bool WriteInPlace(FileOperations &files, const fs::path &target, const struct stat &old,
                  std::string_view bytes, std::string_view oldBytes)
{
    Descriptor file(files, Retry([&] {
                        return files.Open(target.c_str(),
                                          O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                          0);
                    }));
    struct stat opened
    {
    };
    if (!file.IsOpen() || Retry([&] { return files.FileStat(file.Get(), &opened); }) != 0
        || !S_ISREG(opened.st_mode) || !SameFile(opened, old) || opened.st_nlink > 1
        || static_cast<std::size_t>(std::min<off_t>(opened.st_size, bytes.size()))
            > oldBytes.size()) {
        return false;
    }
    const int fd = file.Get();
    const off_t length = static_cast<off_t>(bytes.size());
    if (WriteAll(files, fd, bytes) && Retry([&] { return files.Sync(fd); }) == 0
        && (opened.st_size <= length || Retry([&] { return files.Truncate(fd, length); }) == 0)) {
        // The new table is on the disk, whole. A failed flush of the cut harms no reader: bytes
        // after the tenth record are ignored.
        if (opened.st_size > length) {
            Retry([&] { return files.Sync(fd); });
        }
        file.Close();
        return true;
    }
    const std::string_view overwritten =
        oldBytes.substr(0, static_cast<std::size_t>(std::min<off_t>(opened.st_size, length)));
    if (WriteAll(files, fd, overwritten)) {
        if (opened.st_size < length) {
            Retry([&] { return files.Truncate(fd, opened.st_size); });
        }
        Retry([&] { return files.Sync(fd); });
    }
    return false;
}

// ".HELMALA.SCR.", the start of the names of the temporary files of saves. The same whatever
// the name of the file that a link leads to, so that every name the file system allows saves.
// Built by appending: GCC 12 warns falsely at -O3 about "." + string.
std::string TemporaryPrefix()
{
    std::string prefix(1, '.');
    prefix += ScoreFileName;
    prefix += '.';
    return prefix;
}

// The name of a temporary file of a save: ".HELMALA.SCR.<pid>.<n>.tmp".
std::string TemporaryName(long pid, int n)
{
    std::string name = TemporaryPrefix();
    name += std::to_string(pid);
    name += '.';
    name += std::to_string(n);
    name += ".tmp";
    return name;
}

bool IsTemporaryName(std::string_view name)
{
    const std::string head = TemporaryPrefix();
    constexpr std::string_view tail = ".tmp";
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head)
        || !name.ends_with(tail)) {
        return false;
    }
    name = name.substr(head.size(), name.size() - head.size() - tail.size());
    const std::size_t dot = name.find('.');
    auto digits = [](std::string_view part) {
        return !part.empty()
            && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dot != std::string_view::npos && digits(name.substr(0, dot))
        && digits(name.substr(dot + 1));
}

// Whether the name path still names the file open as fd.
bool StillNames(FileOperations &files, const fs::path &path, int fd)
{
    struct stat named
    {
    };
    struct stat opened
    {
    };
    return Retry([&] { return files.LinkStat(path.c_str(), &named); }) == 0
        && Retry([&] { return files.FileStat(fd, &opened); }) == 0 && SameFile(named, opened);
}

// Removes the temporary files that killed saves left in folder: regular files whose names
// follow the pattern of TemporaryName, and of those only the ones that it can open and lock. A
// save in progress holds the lock on its own temporary file, so no other game's new table is
// ever removed. Failures are ignored.
void RemoveLeftovers(FileOperations &files, const fs::path &folder)
{
    std::vector<std::string> names;
    if (Retry([&] { return files.ListFolder(folder.c_str(), names); }) != 0) {
        return;
    }
    for (const std::string &name : names) {
        if (!IsTemporaryName(name)) {
            continue;
        }
        const fs::path leftover = folder / name;
        struct stat status
        {
        };
        if (Retry([&] { return files.LinkStat(leftover.c_str(), &status); }) != 0
            || !S_ISREG(status.st_mode)) {
            continue;
        }
        const Descriptor file(files, Retry([&] {
                                  return files.Open(
                                      leftover.c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
                              }));
        if (file.IsOpen() && Retry([&] { return files.Lock(file.Get(), LOCK_EX | LOCK_NB); }) == 0
            && StillNames(files, leftover, file.Get())) {
            Retry([&] { return files.Unlink(leftover.c_str()); });
        }
    }
}

// Creates a new temporary file in folder for writing, with mode (before the umask), and takes
// the lock on it that keeps other games' clean-up away. A name that a clean-up took between the
// creation and the lock is given up for the next one. On a file system without locks the file
// goes unlocked, and no clean-up there can lock, and so remove, it either. -1 on failure.
int CreateTemporary(FileOperations &files, const fs::path &folder, mode_t mode, fs::path &temporary)
{
    for (int n = 0; n < 100; ++n) {
        temporary = folder / TemporaryName(::getpid(), n);
        Descriptor file(files, Retry([&] {
                            return files.Open(temporary.c_str(),
                                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY
                                                  | O_CLOEXEC,
                                              mode);
                        }));
        if (!file.IsOpen()) {
            if (errno != EEXIST) {
                return -1;
            }
            continue;
        }
        const int locked = Retry([&] { return files.Lock(file.Get(), LOCK_EX | LOCK_NB); });
        if (locked != 0 && errno != EWOULDBLOCK) {
            return file.Release();
        }
        if (locked == 0 && StillNames(files, temporary, file.Get())) {
            return file.Release();
        }
        // A clean-up holds it or has removed it. The name is this process's alone (the pid is in
        // it), so removing it can harm no other file.
        Retry([&] { return files.Unlink(temporary.c_str()); });
    }
    return -1;
}

// Renames from to to. When to was found missing, an existing file there is never replaced: it
// can only have come from a game that ignores the lock, or was missed by a failing stat. A file
// system that cannot refuse (no RENAME_NOREPLACE) gets the plain rename.
bool RenameOver(FileOperations &files, const fs::path &from, const fs::path &to, bool wasMissing)
{
    if (wasMissing) {
        if (Retry([&] { return files.Rename(from.c_str(), to.c_str(), RENAME_NOREPLACE); }) == 0) {
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
    }
    return Retry([&] { return files.Rename(from.c_str(), to.c_str(), 0); }) == 0;
}

// Whether an error says that the file system has no ACLs or extended attributes at all.
bool Unsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

// Gives the file to the access ACL of the file from: its named entries and its mask, or none
// beyond the mode when from has none (so that an ACL that the folder handed down to the new file
// grants nothing). A file system without ACLs has nothing to copy.
bool CopyAcl(FileOperations &files, int from, int to)
{
    acl_t got = nullptr;
    do {
        got = files.GetAcl(from);
    } while (got == nullptr && errno == EINTR);
    const std::unique_ptr<void, int (*)(void *)> acl(got, &::acl_free);
    if (!acl) {
        return Unsupported(errno);
    }
    return Retry([&] { return files.SetAcl(to, static_cast<acl_t>(acl.get())); }) == 0;
}

// Gives the file to every extended attribute of the file from that this user can see and may set,
// but those in the "system." name space (the ACL, copied by CopyAcl). A file system without them
// has nothing to copy.
bool CopyAttributes(FileOperations &files, int from, int to)
{
    const ssize_t size = Retry([&] { return files.ListAttributes(from, nullptr, 0); });
    if (size <= 0) {
        return size == 0 || Unsupported(errno);
    }
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t listed =
        Retry([&] { return files.ListAttributes(from, names.data(), names.size()); });
    if (listed < 0) {
        return false;
    }
    names.resize(static_cast<std::size_t>(listed));
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.starts_with("system.")) {
            continue;
        }
        const ssize_t length =
            Retry([&] { return files.GetAttribute(from, name.c_str(), nullptr, 0); });
        if (length < 0) {
            return false;
        }
        value.assign(static_cast<std::size_t>(length), '\0');
        const ssize_t got = Retry(
            [&] { return files.GetAttribute(from, name.c_str(), value.data(), value.size()); });
        if (got < 0) {
            return false;
        }
        if (Retry([&] {
                return files.SetAttribute(to, name.c_str(), value.data(),
                                          static_cast<std::size_t>(got));
            })
            != 0) {
            // Outside the user name space an attribute may be one that only the system or a
            // privileged process sets (a security label, a trusted attribute): not the player's
            // to carry over, and no reason to refuse every save.
            if (!name.starts_with("user.") && (errno == EPERM || errno == EACCES)) {
                continue;
            }
            return false;
        }
    }
    return true;
}

// Writes bytes to a new file beside target and renames it over target. old is the status of
// the file it replaces, if any, and oldFile that file open: the new file gets its owner, group,
// ACL, mode and extended attributes, and a failure to give any of them fails the save. The new
// bytes are flushed before the rename, the folder after it. On failure the new file is removed.
bool Replace(FileOperations &files, const fs::path &target, const struct stat *old, int oldFile,
             std::string_view bytes, int folder)
{
    fs::path temporary;
    const int fd =
        CreateTemporary(files, FolderOf(target), old != nullptr ? 0600 : 0666, temporary);
    if (fd < 0) {
        return false;
    }
    Descriptor file(files, fd);
    // The lock on the new file keeps other games' clean-up from it until it is renamed. The close
    // of file, whose error is checked before the rename, would release it: a second descriptor
    // holds it until then.
    Descriptor locked(files, Retry([&] { return files.Duplicate(fd); }));
    if (!locked.IsOpen()) {
        Retry([&] { return files.Unlink(temporary.c_str()); });
        return false;
    }
    // The owner first: a change of owner clears the set-id bits and file capabilities that
    // follow. The ACL before the mode: the mode's group bits are the ACL's mask, and the old
    // file's mask is no right of the owning group.
    const bool written =
        (old == nullptr
         || (Retry([&] { return files.ChangeOwner(fd, old->st_uid, old->st_gid); }) == 0
             && CopyAcl(files, oldFile, fd)
             && Retry([&] { return files.ChangeMode(fd, old->st_mode & 07777); }) == 0
             && CopyAttributes(files, oldFile, fd)))
        && WriteAll(files, fd, bytes) && Retry([&] { return files.Sync(fd); }) == 0 && file.Close()
        && RenameOver(files, temporary, target, old == nullptr);
    if (!written) {
        Retry([&] { return files.Unlink(temporary.c_str()); });
        return false;
    }
    locked.Reset(-1);
    // The rename is done: the new table is in place whatever the folder's flush says.
    if (folder >= 0) {
        Retry([&] { return files.Sync(folder); });
    }
    RemoveLeftovers(files, FolderOf(target));
    return true;
}

} // namespace

ScoreStorage::ScoreStorage(fs::path path, FileOperations &files)
    : path_(std::move(path))
    , files_(files)
{ }

void ScoreStorage::Load(HighscoreTable &table, Generator &generator)
{
    known_.reset();
    fs::path target;
    std::string bytes;
    struct stat status
    {
    };
    ReadResult read = ReadResult::Failed;
    // No lock: a save replaces the file in one rename, so the file always holds a whole table,
    // and the close reads it again under the lock anyway. The start never waits for another game.
    if (Resolve(files_, path_, target)) {
        Descriptor file(files_, -1);
        read = ReadRegularFile(files_, target, 0, file, bytes, status);
    }
    if (read != ReadResult::Read) {
        FillDefaults(table, generator);
        table.RunWins = {};
        return;
    }
    table = ParseScoreFile(bytes, generator);
    known_ = std::move(bytes);
}

bool ScoreStorage::Save(HighscoreTable &table)
{
    fs::path target;
    if (!Resolve(files_, path_, target)) {
        return false;
    }
    const FolderLock lock(files_, FolderOf(target), LOCK_EX);
    if (lock.Busy()) {
        return false;
    }
    std::string onDisk;
    struct stat old
    {
    };
    // Held open, and locked, until the save is over.
    Descriptor file(files_, -1);
    const ReadResult read = ReadRegularFile(files_, target, LOCK_EX, file, onDisk, old);
    if (read == ReadResult::Failed || read == ReadResult::Busy) {
        return false;
    }

    HighscoreTable written = MarkRunWinsSaved(table);
    if (read == ReadResult::Read && onDisk != known_) {
        Generator defaults;
        written = MergeRunWins(table, ParseScoreFile(onDisk, defaults));
    }
    const std::string bytes = ScoreFileBytes(written);

    bool saved = false;
    if (read == ReadResult::Missing) {
        saved = Replace(files_, target, nullptr, -1, bytes, lock.Folder());
    } else {
        switch (ChooseWay(files_, target, old)) {
        case Way::Replace:
            saved = Replace(files_, target, &old, file.Get(), bytes, lock.Folder());
            break;
        case Way::InPlace:
            saved = WriteInPlace(files_, target, old, bytes, onDisk);
            break;
        case Way::Refuse:
            break;
        }
    }
    if (saved) {
        table = written;
    }
    return saved;
}
