#include "scores/file_operations.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

int FileOperations::OpenAt(int folder, const char *name, int flags, mode_t mode)
{
    return ::openat(folder, name, flags, mode);
}

int FileOperations::Close(int fd)
{
    return ::close(fd);
}

int FileOperations::Duplicate(int fd)
{
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int FileOperations::LinkStatAt(int folder, const char *name, struct stat *status)
{
    return ::fstatat(folder, name, status, AT_SYMLINK_NOFOLLOW);
}

int FileOperations::FileStat(int fd, struct stat *status)
{
    return ::fstat(fd, status);
}

int FileOperations::FileAttributes(int fd, std::uint64_t *attributes)
{
    struct statx status
    {
    };
    const int result = ::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, 0, &status);
    if (result == 0) {
        *attributes = status.stx_attributes & status.stx_attributes_mask;
    }
    return result;
}

ssize_t FileOperations::ReadLinkAt(int folder, const char *name, char *buffer, std::size_t size)
{
    return ::readlinkat(folder, name, buffer, size);
}

ssize_t FileOperations::Read(int fd, void *buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t FileOperations::Write(int fd, const void *bytes, std::size_t size, off_t offset)
{
    return ::pwrite(fd, bytes, size, offset);
}

int FileOperations::Truncate(int fd, off_t size)
{
    return ::ftruncate(fd, size);
}

int FileOperations::Sync(int fd)
{
    return ::fsync(fd);
}

int FileOperations::ChangeMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int FileOperations::ChangeOwner(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int FileOperations::RenameAt(int fromFolder, const char *from, int toFolder, const char *to,
                             unsigned int flags)
{
    return ::renameat2(fromFolder, from, toFolder, to, flags);
}

int FileOperations::LinkAt(int fromFolder, const char *from, int toFolder, const char *to,
                           int flags)
{
    return ::linkat(fromFolder, from, toFolder, to, flags);
}

int FileOperations::UnlinkAt(int folder, const char *name)
{
    return ::unlinkat(folder, name, 0);
}

int FileOperations::Lock(int fd, int operation)
{
    return ::flock(fd, operation);
}

int FileOperations::AccessAt(int folder, const char *name, int mode)
{
    return ::faccessat(folder, name, mode, AT_EACCESS);
}

int FileOperations::ListFolder(int folder, std::vector<std::string> &names)
{
    names.clear();
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(::fdopendir(fd), &::closedir);
    if (!listing) {
        ::close(fd);
        return -1;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    return errno == 0 ? 0 : -1;
}

namespace {

// libacl, opened at the first ACL call instead of at start-up, where every symbol that any
// library looks up would be looked for in it first. Out of the global scope (RTLD_LOCAL).
struct AclLibrary
{
    acl_t (*getFd)(int) = nullptr;
    int (*setFd)(int, acl_t) = nullptr;
    int (*free)(void *) = nullptr;
};

const AclLibrary &Acl()
{
    static const AclLibrary library = [] {
        AclLibrary opened;
        void *handle = ::dlopen("libacl.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (handle != nullptr) {
            opened.getFd = reinterpret_cast<acl_t (*)(int)>(::dlsym(handle, "acl_get_fd"));
            opened.setFd = reinterpret_cast<int (*)(int, acl_t)>(::dlsym(handle, "acl_set_fd"));
            opened.free = reinterpret_cast<int (*)(void *)>(::dlsym(handle, "acl_free"));
        }
        if (opened.getFd == nullptr || opened.setFd == nullptr || opened.free == nullptr) {
            opened = AclLibrary();
        }
        return opened;
    }();
    return library;
}

} // namespace

acl_t FileOperations::GetAcl(int fd)
{
    if (Acl().getFd == nullptr) {
        // Without the library no ACL can be copied: the save fails rather than leave the new
        // file with permissions that the old one did not give.
        errno = ELIBACC;
        return nullptr;
    }
    return Acl().getFd(fd);
}

int FileOperations::SetAcl(int fd, acl_t acl)
{
    if (Acl().setFd == nullptr) {
        errno = ELIBACC;
        return -1;
    }
    return Acl().setFd(fd, acl);
}

int FreeAcl(void *acl)
{
    return Acl().free != nullptr ? Acl().free(acl) : 0;
}

ssize_t FileOperations::ListAttributes(int fd, char *names, std::size_t size)
{
    return ::flistxattr(fd, names, size);
}

ssize_t FileOperations::GetAttribute(int fd, const char *name, void *value, std::size_t size)
{
    return ::fgetxattr(fd, name, value, size);
}

int FileOperations::SetAttribute(int fd, const char *name, const void *value, std::size_t size)
{
    return ::fsetxattr(fd, name, value, size, 0);
}

ssize_t FileOperations::Random(void *bytes, std::size_t size)
{
    return ::getrandom(bytes, size, 0);
}

std::chrono::steady_clock::time_point FileOperations::Now()
{
    return std::chrono::steady_clock::now();
}

void FileOperations::Pause(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

FileOperations &SystemFileOperations()
{
    static FileOperations system;
    return system;
}
