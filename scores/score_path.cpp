#include "scores/score_path.h"

#include <climits>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool MayFollowLink(const struct stat &link)
{
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

namespace {

// The parts of path: "/" for its root, then its names.
std::vector<std::string> PartsOf(const fs::path &path)
{
    std::vector<std::string> parts;
    for (const fs::path &part : path) {
        parts.push_back(part.string());
    }
    return parts;
}

} // namespace

bool WalkToFile(FileOperations &files, const fs::path &path, Descriptor &folder, std::string &name)
{
    constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    const std::vector<std::string> parts = PartsOf(path);
    std::deque<std::string> pending(parts.begin(), parts.end());
    folder.Reset(Retry([&] { return files.OpenAt(AT_FDCWD, ".", FolderFlags, 0); }));
    int links = 0;
    while (folder.IsOpen() && !pending.empty()) {
        const std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == "/") {
            folder.Reset(Retry([&] { return files.OpenAt(AT_FDCWD, "/", FolderFlags, 0); }));
            continue;
        }
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // ".." is never a link: the parent of the folder open, wherever it was reached from.
            folder.Reset(Retry([&] { return files.OpenAt(folder.Get(), "..", FolderFlags, 0); }));
            continue;
        }
        // The name itself, never what a link there points to.
        Descriptor entry(files, Retry([&] {
                             return files.OpenAt(folder.Get(), part.c_str(),
                                                 O_PATH | O_NOFOLLOW | O_CLOEXEC, 0);
                         }));
        if (!entry.IsOpen()) {
            // A missing file is a file still to be made; a missing folder ends the walk.
            if (errno == ENOENT && pending.empty()) {
                name = part;
                return true;
            }
            return false;
        }
        struct stat status
        {
        };
        if (Retry([&] { return files.FileStat(entry.Get(), &status); }) != 0) {
            return false;
        }
        if (S_ISLNK(status.st_mode)) {
            if (++links > MaxLinksFollowed || !MayFollowLink(status)) {
                return false;
            }
            // The target of the very link whose owner was checked.
            char buffer[PATH_MAX];
            const ssize_t length =
                Retry([&] { return files.ReadLinkAt(entry.Get(), "", buffer, sizeof buffer); });
            if (length <= 0 || length == static_cast<ssize_t>(sizeof buffer)) {
                return false;
            }
            const std::vector<std::string> target =
                PartsOf(fs::path(std::string(buffer, static_cast<std::size_t>(length))));
            pending.insert(pending.begin(), target.begin(), target.end());
            continue;
        }
        if (pending.empty()) {
            name = part;
            return true;
        }
        if (!S_ISDIR(status.st_mode)) {
            return false;
        }
        folder.Reset(entry.Release());
    }
    // A path that ends in a folder names no file.
    return false;
}
