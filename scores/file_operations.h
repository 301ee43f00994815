#pragma once

#include <string>
#include <vector>

#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>

// Every file operation that loading and saving the score file makes, as the plain POSIX calls:
// each returns what the call returns and sets errno. The score file reaches the system only
// through here, so that a test can derive from it and fail any one call with any error.
class FileOperations
{
public:
    virtual ~FileOperations() = default;

    virtual int Open(const char *path, int flags, mode_t mode);
    virtual int Close(int fd);
    // A second descriptor of the same open file (fcntl F_DUPFD_CLOEXEC), which shares its lock.
    virtual int Duplicate(int fd);
    virtual int LinkStat(const char *path, struct stat *status);
    virtual int FileStat(int fd, struct stat *status);
    virtual ssize_t ReadLink(const char *path, char *buffer, std::size_t size);
    virtual ssize_t Read(int fd, void *buffer, std::size_t size);
    // Writes at offset (pwrite), so that a retry after a short write needs no seek.
    virtual ssize_t Write(int fd, const void *bytes, std::size_t size, off_t offset);
    virtual int Truncate(int fd, off_t size);
    virtual int Sync(int fd);
    virtual int ChangeMode(int fd, mode_t mode);
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group);
    // renameat2(2): flags 0 replaces an existing file, RENAME_NOREPLACE fails with EEXIST.
    virtual int Rename(const char *from, const char *to, unsigned int flags);
    virtual int Unlink(const char *path);
    // flock(2).
    virtual int Lock(int fd, int operation);
    // Whether this process may use path as mode asks, by its effective user (faccessat with
    // AT_EACCESS).
    virtual int Access(const char *path, int mode);
    // The names in the folder at path, "." and ".." left out.
    virtual int ListFolder(const char *path, std::vector<std::string> &names);
    // The access ACL of a file (libacl's acl_get_fd, freed with acl_free) and setting it.
    virtual acl_t GetAcl(int fd);
    virtual int SetAcl(int fd, acl_t acl);
    // Extended attributes: flistxattr(2), fgetxattr(2), fsetxattr(2).
    virtual ssize_t ListAttributes(int fd, char *names, std::size_t size);
    virtual ssize_t GetAttribute(int fd, const char *name, void *value, std::size_t size);
    virtual int SetAttribute(int fd, const char *name, const void *value, std::size_t size);
};

// The operations of the running system.
FileOperations &SystemFileOperations();
