#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>

// Every file operation that loading and saving the score file makes, as the plain POSIX calls:
// each returns what the call returns and sets errno. The score file reaches the system only
// through here, so that a test can derive from it and fail any one call with any error. Names
// are looked up relative to an open folder (the *at calls), never along a whole path, so that no
// folder on the way can be swapped between a check and a use.
class FileOperations
{
public:
    virtual ~FileOperations() = default;

    // openat(2).
    virtual int OpenAt(int folder, const char *name, int flags, mode_t mode);
    virtual int Close(int fd);
    // A second descriptor of the same open file (fcntl F_DUPFD_CLOEXEC), which shares its lock.
    virtual int Duplicate(int fd);
    // fstatat(2) with AT_SYMLINK_NOFOLLOW: a link's own status.
    virtual int LinkStatAt(int folder, const char *name, struct stat *status);
    virtual int FileStat(int fd, struct stat *status);
    // The file's attribute flags as statx(2) reports them (STATX_ATTR_APPEND, ...), for any
    // descriptor, an O_PATH one too.
    virtual int FileAttributes(int fd, std::uint64_t *attributes);
    // readlinkat(2); an empty name reads the link that fd itself is open as (O_PATH).
    virtual ssize_t ReadLinkAt(int folder, const char *name, char *buffer, std::size_t size);
    virtual ssize_t Read(int fd, void *buffer, std::size_t size);
    // Writes at offset (pwrite), so that a retry after a short write needs no seek.
    virtual ssize_t Write(int fd, const void *bytes, std::size_t size, off_t offset);
    virtual int Truncate(int fd, off_t size);
    virtual int Sync(int fd);
    virtual int ChangeMode(int fd, mode_t mode);
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group);
    // renameat2(2): flags 0 replaces an existing file, RENAME_NOREPLACE fails with EEXIST.
    virtual int RenameAt(int fromFolder, const char *from, int toFolder, const char *to,
                         unsigned int flags);
    // linkat(2): a new name for an existing file, never replacing one (EEXIST).
    virtual int LinkAt(int fromFolder, const char *from, int toFolder, const char *to, int flags);
    // unlinkat(2) of a file.
    virtual int UnlinkAt(int folder, const char *name);
    // flock(2).
    virtual int Lock(int fd, int operation);
    // Whether this process may use name in folder as mode asks, by its effective user (faccessat
    // with AT_EACCESS).
    virtual int AccessAt(int folder, const char *name, int mode);
    // The names in folder, "." and ".." left out, read through a descriptor of its own.
    virtual int ListFolder(int folder, std::vector<std::string> &names);
    // The access ACL of a file (libacl's acl_get_fd, freed with FreeAcl) and setting it. Fail
    // with ELIBACC when libacl cannot be loaded.
    virtual acl_t GetAcl(int fd);
    virtual int SetAcl(int fd, acl_t acl);
    // Extended attributes: flistxattr(2), fgetxattr(2), fsetxattr(2).
    virtual ssize_t ListAttributes(int fd, char *names, std::size_t size);
    virtual ssize_t GetAttribute(int fd, const char *name, void *value, std::size_t size);
    virtual int SetAttribute(int fd, const char *name, const void *value, std::size_t size);
    // getrandom(2): size bytes that no other user can foresee.
    virtual ssize_t Random(void *bytes, std::size_t size);
    // The monotonic clock and a pause, for the waits for a lock.
    virtual std::chrono::steady_clock::time_point Now();
    virtual void Pause(std::chrono::milliseconds duration);
};

// Frees what FileOperations::GetAcl gave (libacl's acl_free).
int FreeAcl(void *acl);

// The operations of the running system.
FileOperations &SystemFileOperations();
