#include "scores/file_operations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

int FileOperations::Open(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

int FileOperations::Close(int fd)
{
    return ::close(fd);
}

int FileOperations::Duplicate(int fd)
{
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int FileOperations::LinkStat(const char *path, struct stat *status)
{
    return ::lstat(path, status);
}

int FileOperations::FileStat(int fd, struct stat *status)
{
    return ::fstat(fd, status);
}

ssize_t FileOperations::ReadLink(const char *path, char *buffer, std::size_t size)
{
    return ::readlink(path, buffer, size);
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

int FileOperations::Rename(const char *from, const char *to, unsigned int flags)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int FileOperations::Unlink(const char *path)
{
    return ::unlink(path);
}

int FileOperations::Lock(int fd, int operation)
{
    return ::flock(fd, operation);
}

int FileOperations::Access(const char *path, int mode)
{
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}

int FileOperations::ListFolder(const char *path, std::vector<std::string> &names)
{
    names.clear();
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(path), &::closedir);
    if (!folder) {
        return -1;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(folder.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    return errno == 0 ? 0 : -1;
}

acl_t FileOperations::GetAcl(int fd)
{
    return ::acl_get_fd(fd);
}

int FileOperations::SetAcl(int fd, acl_t acl)
{
    return ::acl_set_fd(fd, acl);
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

FileOperations &SystemFileOperations()
{
    static FileOperations system;
    return system;
}
