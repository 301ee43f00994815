#include "scores/score_writing.h"

#include "scores/score_metadata.h"
#include "scores/score_temporary.h"

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <linux/stat.h>
#include <unistd.h>

namespace {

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

// Whether an error says that the folder refuses a new name or a rename in it.
bool Refusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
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

// How the existing file old is to be written, decided from its own state and its folder's
// before anything is written.
Way ChooseWay(FileOperations &files, const ScoreFilePlace &place, const struct stat &old)
{
    // Read-only: no write bit at all (this holds for root too, whom the bits do not stop), or
    // this process may not write it.
    if ((old.st_mode & 0222) == 0
        || Retry([&] { return files.AccessAt(place.folder, place.name.c_str(), W_OK); }) != 0) {
        return Way::Refuse;
    }
    // A new file would belong to this user: replacing another user's file would change its
    // owner, and a sticky folder would refuse the rename anyway. Root can give the new file the
    // old owner and group.
    Way way = Way::Replace;
    std::uint64_t attributes = 0;
    if (::geteuid() != 0 && (old.st_uid != ::geteuid() || !MayGiveGroup(old.st_gid))) {
        way = Way::InPlace;
    } else if (Retry([&] { return files.AccessAt(place.folder, ".", W_OK | X_OK); }) != 0) {
        if (!Refusal(errno)) {
            return Way::Refuse;
        }
        way = Way::InPlace;
    } else if (Retry([&] { return files.FileAttributes(place.folder, &attributes); }) != 0) {
        // Without knowing whether the folder is append-only, a new file could be left there.
        if (errno != ENOSYS) {
            return Way::Refuse;
        }
    } else if ((attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0) {
        // New names may be added to an append-only folder, but none removed or renamed: a new
        // file there could never replace the old one, nor be removed again.
        way = Way::InPlace;
    }
    // Written in place, a file with other hard links would change under its other names too.
    return way == Way::InPlace && old.st_nlink > 1 ? Way::Refuse : way;
}

// Writes bytes over the file from its start, flushes them, and only then cuts the file to their
// length: until then every byte of the old file past the new ones stays. When a write, the
// flush or the cut fails, the bytes that the save overwrote (oldBytes, the first bytes of the
// file as read) are written back and the file gets its old length again.
bool WriteInPlace(FileOperations &files, const ScoreFilePlace &place, const struct stat &old,
                  std::string_view bytes, std::string_view oldBytes)
{
    Descriptor file(files, Retry([&] {
                        return files.OpenAt(
                            place.folder, place.name.c_str(),
                            O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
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

enum class Replaced { Done, Failed, Refused };

// Renames from over to. When to was found missing, an existing file there is never replaced: it
// can only have come from a game that ignores the lock, or was missed by a failing stat. A file
// system that cannot refuse (no RENAME_NOREPLACE) gets the plain rename.
bool RenameOver(FileOperations &files, int folder, const std::string &from, const std::string &to,
                bool wasMissing)
{
    if (wasMissing) {
        if (Retry([&] {
                return files.RenameAt(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE);
            })
            == 0) {
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
    }
    return Retry([&] { return files.RenameAt(folder, from.c_str(), folder, to.c_str(), 0); }) == 0;
}

// Writes bytes to a new file in the folder and puts it in the place of the score file. The new
// bytes are flushed before the file is named, the folder after the rename. On failure the new
// file goes again; Refused when the folder refused the new file or the rename. An unnamed new
// file that the system cannot name (no /proc) gives way to one created named.
Replaced Replace(FileOperations &files, const ScoreFilePlace &place, const struct stat *old,
                 int oldFile, std::string_view bytes, bool named = false)
{
    NewFile file(files, place.folder);
    auto failed = [&](int error) {
        file.RemoveName();
        return Refusal(error) ? Replaced::Refused : Replaced::Failed;
    };
    if (!file.Create(old != nullptr ? 0600 : 0666, named)) {
        return failed(file.Error());
    }
    // The lock on the new file keeps other games' clean-up from it until it is renamed. The close
    // of file, whose error is checked before the rename, would release it: a second descriptor
    // holds it until then.
    Descriptor locked(files, Retry([&] { return files.Duplicate(file.Get()); }));
    if (!locked.IsOpen() || (old != nullptr && !CopyMetadata(files, oldFile, *old, file.Get()))
        || !WriteAll(files, file.Get(), bytes)
        || Retry([&] { return files.Sync(file.Get()); }) != 0) {
        return failed(0);
    }
    // A missing file is made by naming the complete new file so.
    const bool direct = old == nullptr && file.Unnamed();
    if (!file.GiveName(direct ? place.name : std::string())) {
        if (file.Unnamed() && file.Error() == ENOENT && !named) {
            return Replace(files, place, old, oldFile, bytes, true);
        }
        return failed(file.Error());
    }
    if (!file.Close()) {
        return failed(0);
    }
    if (!direct && !RenameOver(files, place.folder, file.Name(), place.name, old == nullptr)) {
        return failed(errno);
    }
    // Named as the score file: another game may lock it now.
    locked.Reset(-1);
    // The new table is in place whatever the folder's flush says.
    if (place.readableFolder >= 0) {
        Retry([&] { return files.Sync(place.readableFolder); });
    }
    RemoveLeftovers(files, place.folder, old != nullptr ? old->st_uid : ::geteuid());
    return Replaced::Done;
}

} // namespace

bool WriteScoreFile(FileOperations &files, const ScoreFilePlace &place, const struct stat *old,
                    int oldFile, std::string_view bytes, std::string_view oldBytes)
{
    if (old == nullptr) {
        return Replace(files, place, nullptr, -1, bytes) == Replaced::Done;
    }
    switch (ChooseWay(files, place, *old)) {
    case Way::Replace:
        switch (Replace(files, place, old, oldFile, bytes)) {
        case Replaced::Done:
            return true;
        case Replaced::Failed:
            return false;
        case Replaced::Refused:
            // A folder that refuses what its permissions seemed to allow.
            return old->st_nlink <= 1 && WriteInPlace(files, place, *old, bytes, oldBytes);
        }
        return false;
    case Way::InPlace:
        return WriteInPlace(files, place, *old, bytes, oldBytes);
    case Way::Refuse:
        return false;
    }
    return false;
}
