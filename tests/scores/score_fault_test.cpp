// Fault injection: every file operation of a load and of a save fails in turn, the N-th call for
// every N that the load or the save makes, with each of a set of errors. Whatever fails, the
// file afterwards holds exactly the old bytes (and the save says it did not happen, which shows
// the message) or exactly the new ones (and the save says so), and no temporary file is left.
// The calls that put the new table on the disk are also checked for their order, since a call
// left out is no failure that the sweep could make.
#include "score_folder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>

#include <fcntl.h>
#include <sys/file.h>

namespace fs = std::filesystem;

namespace {

// The real operations, with the call numbered failAt failing with error. With refusedFolder
// set, that folder is reported as not writable, as a read-only folder would be; with noUnnamed,
// the file system has no unnamed files (O_TMPFILE); with locksHeld, another holds every lock.
// Time is the test's own: a pause for a lock passes at once.
class FaultyFiles : public FileOperations
{
public:
    int failAt = 0;
    int error = 0;
    int calls = 0;
    fs::path refusedFolder;
    bool noUnnamed = false;
    bool locksHeld = false;
    // The failing call gave the new file its mode, owner, ACL or an extended attribute.
    bool failedModeOrOwner = false;
    std::chrono::steady_clock::time_point now;
    std::chrono::milliseconds paused { 0 };

    int OpenAt(int folder, const char *name, int flags, mode_t mode) override
    {
        if (Inject()) {
            return -1;
        }
        if (noUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return FileOperations::OpenAt(folder, name, flags, mode);
    }
    int Close(int fd) override
    {
        // A failing close has still released the descriptor.
        return Inject() ? (FileOperations::Close(fd), -1) : FileOperations::Close(fd);
    }
    int Duplicate(int fd) override { return Inject() ? -1 : FileOperations::Duplicate(fd); }
    int LinkStatAt(int folder, const char *name, struct stat *status) override
    {
        return Inject() ? -1 : FileOperations::LinkStatAt(folder, name, status);
    }
    int FileStat(int fd, struct stat *status) override
    {
        return Inject() ? -1 : FileOperations::FileStat(fd, status);
    }
    int FileAttributes(int fd, std::uint64_t *attributes) override
    {
        return Inject() ? -1 : FileOperations::FileAttributes(fd, attributes);
    }
    ssize_t ReadLinkAt(int folder, const char *name, char *buffer, std::size_t size) override
    {
        return Inject() ? -1 : FileOperations::ReadLinkAt(folder, name, buffer, size);
    }
    ssize_t Read(int fd, void *buffer, std::size_t size) override
    {
        return Inject() ? -1 : FileOperations::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void *bytes, std::size_t size, off_t offset) override
    {
        // A full disk often lets part of a write through before it fails.
        if (Inject()) {
            if (size > 1 && error != EINTR) {
                const int saved = errno;
                const ssize_t half = FileOperations::Write(fd, bytes, size / 2, offset);
                errno = saved;
                return half > 0 ? half : -1;
            }
            return -1;
        }
        return FileOperations::Write(fd, bytes, size, offset);
    }
    int Truncate(int fd, off_t size) override
    {
        return Inject() ? -1 : FileOperations::Truncate(fd, size);
    }
    int Sync(int fd) override { return Inject() ? -1 : FileOperations::Sync(fd); }
    int ChangeMode(int fd, mode_t mode) override
    {
        return Inject() ? (failedModeOrOwner = true, -1) : FileOperations::ChangeMode(fd, mode);
    }
    int ChangeOwner(int fd, uid_t owner, gid_t group) override
    {
        return Inject() ? (failedModeOrOwner = true, -1)
                        : FileOperations::ChangeOwner(fd, owner, group);
    }
    int RenameAt(int fromFolder, const char *from, int toFolder, const char *to,
                 unsigned int flags) override
    {
        return Inject() ? -1 : FileOperations::RenameAt(fromFolder, from, toFolder, to, flags);
    }
    int LinkAt(int fromFolder, const char *from, int toFolder, const char *to, int flags) override
    {
        return Inject() ? -1 : FileOperations::LinkAt(fromFolder, from, toFolder, to, flags);
    }
    int UnlinkAt(int folder, const char *name) override
    {
        return Inject() ? -1 : FileOperations::UnlinkAt(folder, name);
    }
    int Lock(int fd, int operation) override
    {
        if (Inject()) {
            return -1;
        }
        if (locksHeld && (operation & LOCK_UN) == 0) {
            errno = EWOULDBLOCK;
            return -1;
        }
        return FileOperations::Lock(fd, operation);
    }
    int AccessAt(int folder, const char *name, int mode) override
    {
        if (Inject()) {
            return -1;
        }
        struct stat refused
        {
        };
        struct stat asked
        {
        };
        if (!refusedFolder.empty() && std::string_view(name) == "."
            && ::stat(refusedFolder.c_str(), &refused) == 0 && ::fstat(folder, &asked) == 0
            && refused.st_ino == asked.st_ino && refused.st_dev == asked.st_dev) {
            errno = EACCES;
            return -1;
        }
        return FileOperations::AccessAt(folder, name, mode);
    }
    int ListFolder(int folder, std::vector<std::string> &names) override
    {
        return Inject() ? -1 : FileOperations::ListFolder(folder, names);
    }
    acl_t GetAcl(int fd) override { return Inject() ? nullptr : FileOperations::GetAcl(fd); }
    int SetAcl(int fd, acl_t acl) override
    {
        return Inject() ? (failedModeOrOwner = true, -1) : FileOperations::SetAcl(fd, acl);
    }
    ssize_t ListAttributes(int fd, char *names, std::size_t size) override
    {
        return Inject() ? -1 : FileOperations::ListAttributes(fd, names, size);
    }
    ssize_t GetAttribute(int fd, const char *name, void *value, std::size_t size) override
    {
        return Inject() ? -1 : FileOperations::GetAttribute(fd, name, value, size);
    }
    int SetAttribute(int fd, const char *name, const void *value, std::size_t size) override
    {
        return Inject() ? (failedModeOrOwner = true, -1)
                        : FileOperations::SetAttribute(fd, name, value, size);
    }
    ssize_t Random(void *bytes, std::size_t size) override
    {
        return Inject() ? -1 : FileOperations::Random(bytes, size);
    }
    std::chrono::steady_clock::time_point Now() override { return now; }
    void Pause(std::chrono::milliseconds duration) override
    {
        now += duration;
        paused += duration;
    }

private:
    bool Inject()
    {
        if (++calls == failAt) {
            errno = error;
            return true;
        }
        return false;
    }
};

const int Errors[] = { EIO, ENOSPC, EDQUOT, EACCES, EPERM, EINTR, EMFILE, ENFILE, ENOENT, EAGAIN };

enum class Kind {
    Replace,
    Merge,
    Create,
    InPlace,
    InPlaceLong,
    ThroughALink,
    WithAcl,
    Named,
    CreateNamed,
    LocksHeld,
    AppendOnly,
};

struct Scenario
{
    const char *what;
    Kind kind;
};

const Scenario Scenarios[] = {
    { "replacing the file this game read", Kind::Replace },
    { "merging with the save of another game", Kind::Merge },
    { "creating a missing file", Kind::Create },
    { "writing in place in a folder that refuses new files", Kind::InPlace },
    { "writing in place over a file longer than its table", Kind::InPlaceLong },
    { "replacing the target of a link", Kind::ThroughALink },
    { "replacing a file with an ACL and an extended attribute", Kind::WithAcl },
    { "replacing on a file system without unnamed files", Kind::Named },
    { "creating a missing file without unnamed files", Kind::CreateNamed },
    { "replacing while another holds every lock", Kind::LocksHeld },
    { "writing in place in an append-only folder", Kind::AppendOnly },
};

bool Creates(Kind kind)
{
    return kind == Kind::Create || kind == Kind::CreateNamed;
}

// The fault injection of the scenario.
void Arrange(FaultyFiles &files, Kind kind, const fs::path &folder)
{
    if (kind == Kind::InPlace || kind == Kind::InPlaceLong) {
        files.refusedFolder = folder;
    }
    files.noUnnamed = kind == Kind::Named || kind == Kind::CreateNamed;
    files.locksHeld = kind == Kind::LocksHeld;
}

class ScoreFaults : public ScoreFolder
{
protected:
    // Puts the scenario's files in place; returns the path that holds the table's bytes.
    fs::path Prepare(Kind kind)
    {
        SetAppendOnly(folder_, false);
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        fs::path holder = file_;
        if (kind == Kind::ThroughALink) {
            holder = folder_ / "target.scr";
            fs::create_symlink(holder.filename(), file_);
        }
        if (!Creates(kind)) {
            // Bytes after the tenth record are ignored, so the long file still holds oldTable_.
            Write(holder,
                  ScoreFileBytes(oldTable_)
                      + std::string(kind == Kind::InPlaceLong ? 10000 : 0, '#'));
        }
        if (kind == Kind::WithAcl && !GiveAclAndAttribute(holder)) {
            return {};
        }
        if (kind == Kind::AppendOnly && !SetAppendOnly(folder_, true)) {
            return {};
        }
        return holder;
    }
    // What another game saved meanwhile, in the merge.
    HighscoreTable OtherGame() const { return WithWin(oldTable_, 200); }

    struct Tally
    {
        int faults = 0;
        int kept = 0;
        int saved = 0;
    };

    // Saves with the call numbered failAt failing; checks the outcome and returns false once
    // failAt is beyond the calls of the save.
    bool SaveFailingAt(const Scenario &scenario, int error, int failAt, Tally &tally)
    {
        const fs::path holder = Prepare(scenario.kind);
        const std::vector<std::string> entries = Entries();
        const std::string acl = AclText(holder);
        FaultyFiles files;
        Arrange(files, scenario.kind, folder_);
        ScoreStorage storage(file_, files);
        HighscoreTable table;
        Generator generator;
        storage.Load(table, generator);
        std::string old = Read(holder);
        HighscoreTable expected = WithWin(table, 100);
        if (scenario.kind == Kind::Merge) {
            Write(holder, ScoreFileBytes(OtherGame()));
            old = Read(holder);
            expected = WithWin(OtherGame(), 100);
        }
        table = WithWin(table, 100);

        files.calls = 0;
        files.failAt = failAt;
        files.error = error;
        const bool saved = storage.Save(table);
        if (files.calls < failAt) {
            EXPECT_TRUE(saved);
            return false;
        }
        ++tally.faults;
        ++(saved ? tally.saved : tally.kept);
        const std::string now = Read(holder);
        if (saved) {
            EXPECT_EQ(now, ScoreFileBytes(expected)) << "the save said it was done";
            EXPECT_EQ(table, expected);
            if (scenario.kind == Kind::WithAcl) {
                EXPECT_EQ(AclText(holder), acl);
                EXPECT_EQ(Attribute(holder, "user.kimallus"), "note");
            }
        } else {
            EXPECT_EQ(now, old) << "the save said it did not happen";
        }
        if (error == EINTR) {
            EXPECT_TRUE(saved) << "interrupted calls are retried";
        } else if (files.failedModeOrOwner) {
            EXPECT_FALSE(saved) << "a new file without the old one's mode or owner is no save";
        }
        std::vector<std::string> after = entries;
        if (Creates(scenario.kind) && saved) {
            after.push_back(std::string(ScoreFileName));
        }
        EXPECT_EQ(Entries(), after) << "no temporary file is left";
        EXPECT_EQ(fs::is_symlink(file_), scenario.kind == Kind::ThroughALink);
        return true;
    }
};

TEST_F(ScoreFaults, EveryFailingCallOfASaveLeavesTheOldBytesOrTheNew)
{
    int total = 0;
    for (const Scenario &scenario : Scenarios) {
        SCOPED_TRACE(scenario.what);
        if (Prepare(scenario.kind).empty()) {
            std::cout << scenario.what << ": skipped, the file system of " << folder_
                      << " has no ACLs, no user extended attributes or no append-only folders"
                         " (or the test is not root)\n";
            continue;
        }
        Tally tally;
        for (const int error : Errors) {
            SCOPED_TRACE(std::strerror(error));
            for (int failAt = 1;; ++failAt) {
                SCOPED_TRACE(failAt);
                if (!SaveFailingAt(scenario, error, failAt, tally)) {
                    break;
                }
                if (HasFailure()) {
                    return;
                }
            }
        }
        // Each scenario must reach calls whose failure keeps the old file.
        EXPECT_GT(tally.kept, 0);
        EXPECT_GT(tally.saved, 0);
        std::cout << scenario.what << ": " << tally.faults << " faults, " << tally.kept
                  << " kept the old file, " << tally.saved << " saved\n";
        total += tally.faults;
    }
    std::cout << "save faults in all: " << total << "\n";
}

// A load that fails in any call starts with the defaults (silently), or with the table when the
// call was only interrupted; either way the close then keeps the file's table and adds the win
// of the run to it, and never writes the defaults over it.
TEST_F(ScoreFaults, EveryFailingCallOfALoadLosesNoTable)
{
    int total = 0;
    const HighscoreTable expected = WithWin(oldTable_, 100);
    for (const Kind kind : { Kind::Replace, Kind::ThroughALink }) {
        for (const int error : Errors) {
            SCOPED_TRACE(std::strerror(error));
            for (int failAt = 1;; ++failAt) {
                SCOPED_TRACE(failAt);
                const fs::path holder = Prepare(kind);
                FaultyFiles files;
                files.failAt = failAt;
                files.error = error;
                ScoreStorage storage(file_, files);
                HighscoreTable table;
                Generator generator;
                storage.Load(table, generator);
                if (files.calls < failAt) {
                    break;
                }
                ++total;
                if (error == EINTR) {
                    EXPECT_EQ(table, oldTable_);
                } else {
                    EXPECT_TRUE(table == oldTable_ || table == Defaults());
                }
                files.failAt = 0;
                table = WithWin(table, 100);
                ASSERT_TRUE(storage.Save(table));
                EXPECT_EQ(Read(holder), ScoreFileBytes(expected));
            }
        }
    }
    std::cout << "load faults in all: " << total << "\n";
}

// The real operations, noting in order every write, flush, cut and rename, each with what it was
// made on: "temp" (a new file of a save), "file" (the score file) or "folder". A run of writes
// to one file is one entry.
class RecordingOrder : public FaultyFiles
{
public:
    int OpenAt(int folder, const char *name, int flags, mode_t mode) override
    {
        const int fd = FaultyFiles::OpenAt(folder, name, flags, mode);
        if (fd >= 0) {
            const bool temporary = (flags & O_TMPFILE) == O_TMPFILE
                || std::string_view(name).starts_with(".HELMALA.SCR.");
            opened_[fd] = temporary ? "temp" : (flags & O_DIRECTORY) != 0 ? "folder" : "file";
        }
        return fd;
    }
    ssize_t Write(int fd, const void *bytes, std::size_t size, off_t offset) override
    {
        Note("write", fd);
        return FaultyFiles::Write(fd, bytes, size, offset);
    }
    int Sync(int fd) override
    {
        Note("sync", fd);
        return FaultyFiles::Sync(fd);
    }
    int Truncate(int fd, off_t size) override
    {
        Note("truncate", fd);
        return FaultyFiles::Truncate(fd, size);
    }
    int RenameAt(int fromFolder, const char *from, int toFolder, const char *to,
                 unsigned int flags) override
    {
        calls.push_back("rename");
        return FaultyFiles::RenameAt(fromFolder, from, toFolder, to, flags);
    }
    int LinkAt(int fromFolder, const char *from, int toFolder, const char *to, int flags) override
    {
        calls.push_back("link");
        return FaultyFiles::LinkAt(fromFolder, from, toFolder, to, flags);
    }
    std::vector<std::string> calls;

private:
    void Note(const std::string &call, int fd)
    {
        const std::string entry = call + " " + opened_[fd];
        if (calls.empty() || calls.back() != entry) {
            calls.push_back(entry);
        }
    }
    std::map<int, std::string> opened_;
};

// A save reaches the disk on every path: the new file is written and flushed before it is named
// and renamed over the old one, and the folder is flushed after the rename; in place the new
// bytes are written and flushed before the file is cut to their length, and the cut is flushed.
TEST_F(ScoreFaults, EverySaveFlushesItsBytesBeforeTheRenameOrTheCut)
{
    using Calls = std::vector<std::string>;
    for (const Scenario &scenario : Scenarios) {
        SCOPED_TRACE(scenario.what);
        const fs::path holder = Prepare(scenario.kind);
        if (holder.empty()) {
            continue;
        }
        RecordingOrder files;
        Arrange(files, scenario.kind, folder_);
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 100);
        ASSERT_TRUE(storage.Save(table));
        EXPECT_EQ(Read(holder), ScoreFileBytes(table));
        switch (scenario.kind) {
        case Kind::InPlace:
        case Kind::AppendOnly:
            // The new table is longer than the old file: nothing to cut.
            EXPECT_EQ(files.calls, (Calls { "write file", "sync file" }));
            break;
        case Kind::InPlaceLong:
            EXPECT_EQ(files.calls,
                      (Calls { "write file", "sync file", "truncate file", "sync file" }));
            break;
        case Kind::Create:
            // The complete new file is linked under the missing name: no rename.
            EXPECT_EQ(files.calls, (Calls { "write temp", "sync temp", "link", "sync folder" }));
            break;
        case Kind::Named:
        case Kind::CreateNamed:
            EXPECT_EQ(files.calls, (Calls { "write temp", "sync temp", "rename", "sync folder" }));
            break;
        default:
            EXPECT_EQ(files.calls,
                      (Calls { "write temp", "sync temp", "link", "rename", "sync folder" }));
        }
    }
}

// A file system without ACLs or extended attributes (vfat, some network and FUSE file systems)
// still saves: there is nothing to copy.
TEST_F(ScoreFaults, AFileSystemWithoutAclsOrAttributesStillSaves)
{
    class WithoutAcls : public FileOperations
    {
    public:
        acl_t GetAcl(int) override { return (errno = EOPNOTSUPP, nullptr); }
        int SetAcl(int, acl_t) override { return (errno = EOPNOTSUPP, -1); }
        ssize_t ListAttributes(int, char *, std::size_t) override
        {
            return (errno = EOPNOTSUPP, -1);
        }
    };
    for (const Kind kind : { Kind::Replace, Kind::Create }) {
        const fs::path holder = Prepare(kind);
        WithoutAcls files;
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 100);
        EXPECT_TRUE(storage.Save(table));
        EXPECT_EQ(Read(holder), ScoreFileBytes(table));
    }
}

} // namespace
