// Fault injection: every file operation of a load and of a save fails in turn, the N-th call for
// every N that the load or the save makes, with each of a set of errors. Whatever fails, the
// file afterwards holds exactly the old bytes (and the save says it did not happen, which shows
// the message) or exactly the new ones (and the save says so), and no temporary file is left.
// The calls that put the new table on the disk are also checked for their order, since a call
// left out is no failure that the sweep could make.
#include "score_folder.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace {

// The real operations, with the call numbered failAt failing with error. With refusedFolder
// set, that folder is reported as not writable, as a read-only folder would be.
class FaultyFiles : public FileOperations
{
public:
    int failAt = 0;
    int error = 0;
    int calls = 0;
    fs::path refusedFolder;
    // The failing call gave the new file its mode, owner, ACL or an extended attribute.
    bool failedModeOrOwner = false;

    int Open(const char *path, int flags, mode_t mode) override
    {
        return Inject() ? -1 : FileOperations::Open(path, flags, mode);
    }
    int Close(int fd) override
    {
        // A failing close has still released the descriptor.
        return Inject() ? (FileOperations::Close(fd), -1) : FileOperations::Close(fd);
    }
    int Duplicate(int fd) override { return Inject() ? -1 : FileOperations::Duplicate(fd); }
    int LinkStat(const char *path, struct stat *status) override
    {
        return Inject() ? -1 : FileOperations::LinkStat(path, status);
    }
    int FileStat(int fd, struct stat *status) override
    {
        return Inject() ? -1 : FileOperations::FileStat(fd, status);
    }
    ssize_t ReadLink(const char *path, char *buffer, std::size_t size) override
    {
        return Inject() ? -1 : FileOperations::ReadLink(path, buffer, size);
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
    int Rename(const char *from, const char *to, unsigned int flags) override
    {
        return Inject() ? -1 : FileOperations::Rename(from, to, flags);
    }
    int Unlink(const char *path) override { return Inject() ? -1 : FileOperations::Unlink(path); }
    int Lock(int fd, int operation) override
    {
        return Inject() ? -1 : FileOperations::Lock(fd, operation);
    }
    int Access(const char *path, int mode) override
    {
        if (Inject()) {
            return -1;
        }
        if (!refusedFolder.empty() && fs::path(path) == refusedFolder) {
            errno = EACCES;
            return -1;
        }
        return FileOperations::Access(path, mode);
    }
    int ListFolder(const char *path, std::vector<std::string> &names) override
    {
        return Inject() ? -1 : FileOperations::ListFolder(path, names);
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

enum class Kind { Replace, Merge, Create, InPlace, InPlaceLong, ThroughALink, WithAcl };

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
    { "writing in place over a file longer than the read limit", Kind::InPlaceLong },
    { "replacing the target of a link", Kind::ThroughALink },
    { "replacing a file with an ACL and an extended attribute", Kind::WithAcl },
};

bool InPlace(Kind kind)
{
    return kind == Kind::InPlace || kind == Kind::InPlaceLong;
}

class ScoreFaults : public ScoreFolder
{
protected:
    // Puts the scenario's files in place; returns the path that holds the table's bytes.
    fs::path Prepare(Kind kind)
    {
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        fs::path holder = file_;
        if (kind == Kind::ThroughALink) {
            holder = folder_ / "target.scr";
            fs::create_symlink(holder.filename(), file_);
        }
        if (kind != Kind::Create) {
            // Bytes after the tenth record are ignored, so the long file still holds oldTable_.
            Write(holder,
                  ScoreFileBytes(oldTable_)
                      + std::string(kind == Kind::InPlaceLong ? 10000 : 0, '#'));
        }
        if (kind == Kind::WithAcl && !GiveAclAndAttribute(holder)) {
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
        if (InPlace(scenario.kind)) {
            files.refusedFolder = folder_;
        }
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
        if (scenario.kind == Kind::Create && saved) {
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
                      << " has no ACLs or no user extended attributes\n";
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
    int Open(const char *path, int flags, mode_t mode) override
    {
        const int fd = FaultyFiles::Open(path, flags, mode);
        if (fd >= 0) {
            const bool temporary = fs::path(path).filename().string().starts_with(".HELMALA.SCR.");
            opened_[fd] = (flags & O_DIRECTORY) != 0 ? "folder" : temporary ? "temp" : "file";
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
    int Rename(const char *from, const char *to, unsigned int flags) override
    {
        calls.push_back("rename");
        return FaultyFiles::Rename(from, to, flags);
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

// A save reaches the disk on every path: the new file is written and flushed before it is
// renamed over the old one, and the folder is flushed after the rename; in place the new bytes
// are written and flushed before the file is cut to their length, and the cut is flushed.
TEST_F(ScoreFaults, EverySaveFlushesItsBytesBeforeTheRenameOrTheCut)
{
    using Calls = std::vector<std::string>;
    const Calls replaced = { "write temp", "sync temp", "rename", "sync folder" };
    for (const Scenario &scenario : Scenarios) {
        SCOPED_TRACE(scenario.what);
        const fs::path holder = Prepare(scenario.kind);
        if (holder.empty()) {
            continue;
        }
        RecordingOrder files;
        if (InPlace(scenario.kind)) {
            files.refusedFolder = folder_;
        }
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 100);
        ASSERT_TRUE(storage.Save(table));
        EXPECT_EQ(Read(holder), ScoreFileBytes(table));
        switch (scenario.kind) {
        case Kind::InPlace:
            // The new table is longer than the old file: nothing to cut.
            EXPECT_EQ(files.calls, (Calls { "write file", "sync file" }));
            break;
        case Kind::InPlaceLong:
            EXPECT_EQ(files.calls,
                      (Calls { "write file", "sync file", "truncate file", "sync file" }));
            break;
        default:
            EXPECT_EQ(files.calls, replaced);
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
