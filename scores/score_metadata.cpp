#include "scores/score_metadata.h"

#include <memory>
#include <string>

namespace {

// Whether an error says that the file system has no ACLs or extended attributes at all.
bool Unsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

// Gives the file to the access ACL of the file from: its named entries and its mask, or none
// beyond the mode when from has none. A file system without ACLs has nothing to copy.
bool CopyAcl(FileOperations &files, int from, int to)
{
    acl_t got = nullptr;
    do {
        got = files.GetAcl(from);
    } while (got == nullptr && errno == EINTR);
    const std::unique_ptr<void, int (*)(void *)> acl(got, &FreeAcl);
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

} // namespace

bool CopyMetadata(FileOperations &files, int from, const struct stat &old, int to)
{
    return Retry([&] { return files.ChangeOwner(to, old.st_uid, old.st_gid); }) == 0
        && CopyAcl(files, from, to)
        && Retry([&] { return files.ChangeMode(to, old.st_mode & 07777); }) == 0
        && CopyAttributes(files, from, to);
}
