// Loading and saving the score file in real folders: every kind of thing that may stand under
// its name (a FIFO, a device, a folder, links, hard links, other users' files), read-only files
// and folders, a full disk, killed saves, and two games saving at once.
#include "score_folder.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <functional>
#include <iostream>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// The real operations, noting every name opened for reading or writing (an O_PATH open only
// names a thing, and reads, writes or blocks on nothing).
class RecordingOpens : public FileOperations
{
public:
    int OpenAt(int folder, const char *name, int flags, mode_t mode) override
    {
        if ((flags & O_PATH) == 0) {
            opened.push_back(fs::path(name).filename().string());
        }
        return FileOperations::OpenAt(folder, name, flags, mode);
    }
    // Whether a load and a save of path open nothing named like one of names.
    static bool LoadAndSaveOpenNone(const fs::path &path, const std::vector<std::string> &names)
    {
        RecordingOpens files;
        ScoreStorage storage(path, files);
        HighscoreTable table;
        Generator generator;
        storage.Load(table, generator);
        table.HighscorePoints[0] = 100;
        table.RunWins[0] = { RunWin::State::Unsaved, {} };
        const bool saved = storage.Save(table);
        for (const std::string &name : names) {
            if (std::find(files.opened.begin(), files.opened.end(), name) != files.opened.end()) {
                return false;
            }
        }
        return !saved;
    }
    std::vector<std::string> opened;
};

TEST_F(ScoreFolder, SaveAndLoadGiveBackEveryByte)
{
    HighscoreTable table = NumberedTable({ 350000, 20, 0, 0, -5, 0, 0, 0, 0, 0 });
    table.HighscoreNames[1] = Buffer(" space first");
    table.HighscoreNames[2] = Buffer("ab\0after the zero\x01\xFF"s);
    ASSERT_TRUE(Save(file_, table));
    EXPECT_EQ(Read(file_), ScoreFileBytes(table));
    Generator generator;
    const Generator before = generator;
    ScoreStorage storage(file_);
    HighscoreTable loaded;
    storage.Load(loaded, generator);
    EXPECT_EQ(loaded, table);
    EXPECT_EQ(generator, before) << "a readable file takes no draws";
}

// A game started without standard input (as a desktop may start it) gets descriptor 0 for a file
// it opens: that is an open file like any other.
TEST_F(ScoreFolder, AGameWithoutStandardInputLoadsAndSaves)
{
    Write(file_, ScoreFileBytes(oldTable_));
    EXPECT_TRUE(InChild({}, [&] {
        ::close(STDIN_FILENO);
        ScoreStorage storage(file_);
        HighscoreTable table = LoadedWithWin(storage, 100);
        return table == WithWin(oldTable_, 100) && storage.Save(table);
    }));
    EXPECT_EQ(Read(file_), ScoreFileBytes(WithWin(oldTable_, 100)));
}

// A write that writes nothing (a broken file system) fails the save, and never hangs the close.
TEST_F(ScoreFolder, AWriteThatWritesNothingFailsTheSave)
{
    class WritingNothing : public FileOperations
    {
    public:
        ssize_t Write(int, const void *, std::size_t, off_t) override { return 0; }
    };
    Write(file_, ScoreFileBytes(oldTable_));
    EXPECT_FALSE(InChild({}, [&] {
        WritingNothing files;
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 100);
        return storage.Save(table);
    }));
    EXPECT_EQ(Read(file_), ScoreFileBytes(oldTable_));
    EXPECT_EQ(Entries(), OnlyTheFile());
}

TEST_F(ScoreFolder, WithoutAFileTheDefaultsAndTheCloseWritesANewFile)
{
    ScoreStorage storage(file_);
    HighscoreTable table = oldTable_;
    Generator generator;
    storage.Load(table, generator);
    EXPECT_EQ(table, Defaults());
    ASSERT_TRUE(storage.Save(table));
    EXPECT_EQ(Read(file_), ScoreFileBytes(Defaults()));
    struct stat status
    {
    };
    ASSERT_EQ(::stat(file_.c_str(), &status), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
}

TEST_F(ScoreFolder, ReplacingKeepsModeOwnerAndGroupAndLeavesNothingBeside)
{
    Write(file_, ScoreFileBytes(oldTable_));
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    GiveAway(file_);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(file_.c_str(), &before), 0);

    ASSERT_TRUE(Save(file_, newTable_));
    EXPECT_EQ(Read(file_), ScoreFileBytes(newTable_));
    struct stat after
    {
    };
    ASSERT_EQ(::stat(file_.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(Entries(), OnlyTheFile());
}

// Nothing but a regular file is read or written: the game starts at once with the defaults, every
// save fails, and the thing stays as it was, directly or behind a link.
TEST_F(ScoreFolder, AFifoIsNeverOpenedToBlockNorReplaced)
{
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    for (const bool behindALink : { false, true }) {
        SCOPED_TRACE(behindALink ? "behind a link" : "directly");
        fs::remove(file_);
        if (behindALink) {
            fs::create_symlink(fifo.filename(), file_);
        } else {
            ASSERT_EQ(::mkfifo(file_.c_str(), 0666), 0);
        }
        // A writer that keeps the FIFO open: a save that opened it would not block then.
        const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_TRUE(InChild({}, [&] {
            return Load(file_) == Defaults()
                && RecordingOpens::LoadAndSaveOpenNone(file_, { "fifo", "HELMALA.SCR" });
        }));
        ::close(writer);
        EXPECT_TRUE(fs::is_fifo(file_));
        EXPECT_EQ(fs::is_symlink(file_), behindALink);
    }
}

TEST_F(ScoreFolder, ADeviceIsNeverReplacedEvenByRoot)
{
    if (!IsRoot()) {
        GTEST_SKIP() << "mknod needs root";
    }
    // A private copy of /dev/null: character device 1, 3.
    const fs::path device = folder_ / "null";
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    for (const bool behindALink : { true, false }) {
        SCOPED_TRACE(behindALink ? "behind a link" : "directly");
        fs::remove(file_);
        if (behindALink) {
            fs::create_symlink(device.filename(), file_);
        } else {
            ASSERT_EQ(::mknod(file_.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        }
        EXPECT_EQ(Load(file_), Defaults());
        EXPECT_TRUE(RecordingOpens::LoadAndSaveOpenNone(file_, { "null", "HELMALA.SCR" }))
            << "a device is never opened, and the save fails";
        struct stat status
        {
        };
        ASSERT_EQ(::stat(file_.c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
        EXPECT_EQ(status.st_rdev, makedev(1, 3));
    }
}

TEST_F(ScoreFolder, AFolderNamedLikeTheFileIsLeftAlone)
{
    fs::create_directory(file_);
    EXPECT_EQ(Load(file_), Defaults());
    EXPECT_FALSE(Save(file_, newTable_));
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(Entries(), OnlyTheFile());
}

TEST_F(ScoreFolder, ALinkStaysALinkAndItsTargetIsWrittenOrCreated)
{
    fs::create_directory(folder_ / "sub");
    const fs::path target = folder_ / "sub" / "elsewhere.scr";
    // A dangling link, relative to the link's own folder, through a second link.
    fs::create_symlink("sub/link2", file_);
    fs::create_symlink("elsewhere.scr", folder_ / "sub" / "link2");
    EXPECT_EQ(Load(file_), Defaults()) << "a dangling link is a missing file";
    ASSERT_TRUE(Save(file_, oldTable_));
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_TRUE(fs::is_symlink(folder_ / "sub" / "link2"));
    EXPECT_EQ(Read(target), ScoreFileBytes(oldTable_));

    ASSERT_TRUE(Save(file_, newTable_)) << "a link to an existing file";
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(Read(target), ScoreFileBytes(newTable_));
    EXPECT_EQ(Load(file_), newTable_);
}

// A hard link is split: the score file gets the new table whole, the other name keeps the old.
TEST_F(ScoreFolder, AHardLinkKeepsTheOldBytes)
{
    Write(file_, ScoreFileBytes(oldTable_));
    const fs::path other = folder_ / "backup.scr";
    fs::create_hard_link(file_, other);
    ASSERT_TRUE(Save(file_, newTable_));
    EXPECT_EQ(Read(file_), ScoreFileBytes(newTable_));
    EXPECT_EQ(Read(other), ScoreFileBytes(oldTable_));
    EXPECT_EQ(fs::hard_link_count(file_), 1u);
}

// A hard-linked file that cannot be replaced is not written in place, which would change its
// other names too: the save fails, and every name keeps the old table.
TEST_F(ScoreFolder, AHardLinkedFileThatCannotBeReplacedIsKept)
{
    Write(file_, ScoreFileBytes(oldTable_));
    const fs::path other = folder_ / "backup.scr";
    fs::create_hard_link(file_, other);
    GiveAway(file_);
    GiveAway(folder_);
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    EXPECT_FALSE(InChild({ .unprivileged = true }, [&] { return Save(file_, newTable_); }));
    EXPECT_EQ(Read(file_), ScoreFileBytes(oldTable_));
    EXPECT_EQ(Read(other), ScoreFileBytes(oldTable_));
}

// Any name that the file system allows saves: a link to a target whose name is 255 bytes long.
TEST_F(ScoreFolder, ATargetWithTheLongestNameSaves)
{
    const std::string name(255, 'x');
    fs::create_symlink(name, file_);
    ASSERT_TRUE(Save(file_, oldTable_));
    ASSERT_TRUE(Save(file_, newTable_));
    EXPECT_EQ(Read(folder_ / name), ScoreFileBytes(newTable_));
    EXPECT_EQ(Entries(), (std::vector<std::string> { std::string(ScoreFileName), name }));
}

TEST_F(ScoreFolder, AReadOnlyFileIsKeptForEveryUser)
{
    const std::string old = ScoreFileBytes(oldTable_);
    Write(file_, old);
    // No write bit: refused even for root, whom the bits do not stop.
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    EXPECT_FALSE(Save(file_, newTable_));
    EXPECT_EQ(Read(file_), old);

    // A file that this user may not write, in a folder where a rename over it would succeed.
    ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
    GiveAway(folder_);
    if (!IsRoot()) {
        ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    }
    EXPECT_FALSE(InChild({ .unprivileged = true }, [&] { return Save(file_, newTable_); }));
    EXPECT_EQ(Read(file_), old);
    EXPECT_EQ(Entries(), OnlyTheFile());
}

// A file that exists but cannot be read starts the game with the defaults and is never
// overwritten with them.
TEST_F(ScoreFolder, AnUnreadableFileIsNeverOverwritten)
{
    const std::string old = ScoreFileBytes(oldTable_);
    Write(file_, old);
    ASSERT_EQ(::chmod(file_.c_str(), 0200), 0);
    GiveAway(file_);
    EXPECT_TRUE(InChild({ .unprivileged = true }, [&] {
        ScoreStorage storage(file_);
        HighscoreTable table = LoadedWithWin(storage, 100);
        return table.HighscorePoints[0] == 100 && !storage.Save(table);
    }));
    ASSERT_EQ(::chmod(file_.c_str(), 0600), 0);
    EXPECT_EQ(Read(file_), old);
    EXPECT_EQ(Entries(), OnlyTheFile());
}

// In place when the folder refuses a new file or the rename, or replacing would change the
// file's owner; then the file keeps its inode and owner.
TEST_F(ScoreFolder, AFileThatCannotBeReplacedIsWrittenInPlace)
{
    if (!IsRoot()) {
        GTEST_SKIP() << "needs root to hand files to another user";
    }
    struct Case
    {
        const char *what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        gid_t fileGroup;
    };
    const Case cases[] = {
        { "a read-only folder", 0555, Nobody, Nobody, Nobody },
        { "a sticky folder holding another user's file", 01777, 0, 0, Nobody },
        { "another user's file in the user's own folder", 0755, Nobody, 0, Nobody },
        { "the user's file in a group the user is not in", 0755, Nobody, Nobody, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
        Write(file_, ScoreFileBytes(newTable_));
        ASSERT_EQ(::chown(file_.c_str(), c.fileOwner, c.fileGroup), 0);
        ASSERT_EQ(::chmod(file_.c_str(), 0666), 0);
        ASSERT_EQ(::chown(folder_.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), c.folderMode), 0);
        struct stat before
        {
        };
        ASSERT_EQ(::stat(file_.c_str(), &before), 0);

        // The new table is shorter than the old one: the rest of the old file must go.
        EXPECT_TRUE(InChild({ .unprivileged = true }, [&] { return Save(file_, oldTable_); }));
        EXPECT_EQ(Read(file_), ScoreFileBytes(oldTable_));
        struct stat after
        {
        };
        ASSERT_EQ(::stat(file_.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, c.fileOwner);
        EXPECT_EQ(after.st_gid, c.fileGroup);

        // A full disk in place: the old bytes are put back, and the save reports its failure.
        EXPECT_FALSE(InChild({ .unprivileged = true, .fileSize = 235 },
                             [&] { return Save(file_, newTable_); }));
        EXPECT_EQ(Read(file_), ScoreFileBytes(oldTable_));
        EXPECT_EQ(Entries(), OnlyTheFile());
        ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
        fs::remove(file_);
    }
}

// A folder that refuses the replace although its permissions allow it (append-only, or a rename
// or a new name forbidden) gets the table written in place, and no file is left behind in it. A
// missing file in an append-only folder is made whole under its name.
TEST_F(ScoreFolder, AFolderThatRefusesTheReplaceIsWrittenInPlace)
{
    // The real operations, refusing the call named in refuse with EPERM.
    class Refusing : public FileOperations
    {
    public:
        std::string refuse;
        int RenameAt(int fromFolder, const char *from, int toFolder, const char *to,
                     unsigned int flags) override
        {
            return refuse == "rename"
                ? (errno = EPERM, -1)
                : FileOperations::RenameAt(fromFolder, from, toFolder, to, flags);
        }
        int LinkAt(int fromFolder, const char *from, int toFolder, const char *to,
                   int flags) override
        {
            return refuse == "link" ? (errno = EACCES, -1)
                                    : FileOperations::LinkAt(fromFolder, from, toFolder, to, flags);
        }
        int OpenAt(int folder, const char *name, int flags, mode_t mode) override
        {
            return refuse == "new file"
                    && ((flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT) != 0)
                ? (errno = EPERM, -1)
                : FileOperations::OpenAt(folder, name, flags, mode);
        }
    };
    const bool appendOnly = SetAppendOnly(folder_, true) && SetAppendOnly(folder_, false);
    for (const char *refused : { "append-only", "rename", "link", "new file" }) {
        SCOPED_TRACE(refused);
        const bool real = std::string_view(refused) == "append-only";
        if (real && !appendOnly) {
            std::cout << "append-only: skipped, the file system of " << folder_
                      << " has no append-only folders (or the test is not root)\n";
            continue;
        }
        SetAppendOnly(folder_, false);
        fs::remove(file_);
        Write(file_, ScoreFileBytes(newTable_));
        struct stat before
        {
        };
        ASSERT_EQ(::stat(file_.c_str(), &before), 0);
        Refusing files;
        files.refuse = real ? "" : refused;
        if (real) {
            ASSERT_TRUE(SetAppendOnly(folder_, true));
        }
        ScoreStorage storage(file_, files);
        // Shorter than the old table: the rest of the old file must go.
        HighscoreTable table = LoadedWithWin(storage, 100);
        table = oldTable_;
        EXPECT_TRUE(storage.Save(table));
        EXPECT_EQ(Read(file_), ScoreFileBytes(oldTable_));
        struct stat after
        {
        };
        ASSERT_EQ(::stat(file_.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "not written in place";
        EXPECT_EQ(Entries(), OnlyTheFile()) << "a file was left behind";
    }
    if (appendOnly) {
        SetAppendOnly(folder_, false);
        fs::remove(file_);
        ASSERT_TRUE(SetAppendOnly(folder_, true));
        EXPECT_TRUE(Save(file_, oldTable_));
        EXPECT_EQ(Read(file_), ScoreFileBytes(oldTable_));
        EXPECT_EQ(Entries(), OnlyTheFile());
    }
}

// A file that appears under the missing score file's name while the game saves (a game that
// ignores the lock) is never replaced: the save fails and that file keeps its bytes, with unnamed
// new files and with named ones.
TEST_F(ScoreFolder, AFileMadeMeanwhileIsNeverReplaced)
{
    class Racing : public FileOperations
    {
    public:
        bool noUnnamed = false;
        std::function<void()> beforeNaming;
        int OpenAt(int folder, const char *name, int flags, mode_t mode) override
        {
            if (noUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return FileOperations::OpenAt(folder, name, flags, mode);
        }
        int LinkAt(int fromFolder, const char *from, int toFolder, const char *to,
                   int flags) override
        {
            Race();
            return FileOperations::LinkAt(fromFolder, from, toFolder, to, flags);
        }
        int RenameAt(int fromFolder, const char *from, int toFolder, const char *to,
                     unsigned int flags) override
        {
            Race();
            return FileOperations::RenameAt(fromFolder, from, toFolder, to, flags);
        }

    private:
        void Race()
        {
            if (beforeNaming) {
                std::exchange(beforeNaming, nullptr)();
            }
        }
    };
    for (const bool unnamed : { true, false }) {
        SCOPED_TRACE(unnamed ? "unnamed new files" : "named new files");
        fs::remove(file_);
        Racing files;
        files.noUnnamed = !unnamed;
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 100);
        files.beforeNaming = [&] { Write(file_, "made meanwhile"); };
        EXPECT_FALSE(storage.Save(table));
        EXPECT_EQ(Read(file_), "made meanwhile");
        EXPECT_EQ(Entries(), OnlyTheFile());
    }
}

TEST_F(ScoreFolder, AReadOnlyFolderWithoutAFileFails)
{
    GiveAway(folder_);
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    EXPECT_FALSE(InChild({ .unprivileged = true }, [&] { return Save(file_, newTable_); }));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(ScoreFolder, AFullDiskLeavesTheOldFileAndNoLeftovers)
{
    const std::string old = ScoreFileBytes(oldTable_);
    Write(file_, old);
    EXPECT_FALSE(InChild({ .fileSize = 100 }, [&] { return Save(file_, newTable_); }));
    EXPECT_EQ(Read(file_), old);
    EXPECT_EQ(Entries(), OnlyTheFile());
}

TEST_F(ScoreFolder, AKillDuringASaveLeavesTheOldTableOrTheNewOneWhole)
{
    const std::string tables[] = { ScoreFileBytes(oldTable_), ScoreFileBytes(newTable_) };
    Write(file_, tables[0]);
    for (int saves = 1; saves <= 12; ++saves) {
        SCOPED_TRACE(saves);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            // Saves the two tables by turns until killed, telling the parent after each save.
            for (int i = 1;; ++i) {
                const bool saved = Save(file_, i % 2 == 0 ? oldTable_ : newTable_);
                const char done = saved ? 'y' : 'n';
                if (::write(pipe[1], &done, 1) != 1) {
                    ::_exit(1);
                }
            }
        }
        ::close(pipe[1]);
        // Wait for a number of whole saves, then kill the child somewhere in the next one.
        for (int i = 0; i < saves; ++i) {
            char done = 0;
            ASSERT_EQ(::read(pipe[0], &done, 1), 1);
            EXPECT_EQ(done, 'y');
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(pipe[0]);
        const std::string now = Read(file_);
        EXPECT_TRUE(now == tables[0] || now == tables[1]);
    }
    // The next save clears whatever the killed ones left.
    ASSERT_TRUE(Save(file_, newTable_));
    EXPECT_EQ(Entries(), OnlyTheFile());
}

// Two games that read the same file each redeem a win; however their closes fall, the file ends
// with both wins, each with its name.
TEST_F(ScoreFolder, TwoGamesSavingKeepEachOthersWins)
{
    Write(file_, ScoreFileBytes(oldTable_));
    const HighscoreTable both = WithWin(WithWin(oldTable_, 100), 200);

    // One after the other.
    ScoreStorage first(file_);
    ScoreStorage second(file_);
    HighscoreTable firstTable;
    HighscoreTable secondTable;
    Generator generator;
    first.Load(firstTable, generator);
    second.Load(secondTable, generator);
    firstTable = WithWin(firstTable, 100);
    secondTable = WithWin(secondTable, 200);
    ASSERT_TRUE(second.Save(secondTable));
    ASSERT_TRUE(first.Save(firstTable));
    EXPECT_EQ(Load(file_), both);
    EXPECT_EQ(firstTable, both) << "the game's table becomes what it wrote";

    // At the same moment, in two processes, many times.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Write(file_, ScoreFileBytes(oldTable_));
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            if (children[i] == 0) {
                ::close(go[1]);
                ScoreStorage storage(file_);
                HighscoreTable table;
                Generator childGenerator;
                storage.Load(table, childGenerator);
                table = WithWin(table, i == 0 ? 100 : 200);
                char start = 0;
                // Both wait here until the parent closes the pipe.
                [[maybe_unused]] const ssize_t got = ::read(go[0], &start, 1);
                ::_exit(storage.Save(table) ? 0 : 1);
            }
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(Load(file_), both);
    }
}

// Games that save at every change (the redeem with the placeholder, the name, the close), in
// turns with each other: each win is in the file once, and ends there with its name, also when
// the other game saved between the redeem and the name.
TEST_F(ScoreFolder, SavesAtEveryChangeWriteEachWinOnceWithItsName)
{
    Write(file_, ScoreFileBytes(oldTable_));
    ScoreStorage first(file_);
    ScoreStorage second(file_);
    HighscoreTable firstTable;
    HighscoreTable secondTable;
    Generator generator;
    first.Load(firstTable, generator);
    second.Load(secondTable, generator);

    const int firstPlace = InsertWin(firstTable, 200);
    ASSERT_TRUE(first.Save(firstTable));
    InsertWin(secondTable, 100);
    ASSERT_TRUE(second.Save(secondTable));
    // A second win of the same sum, above the first, under the same placeholder name: the name
    // goes to this one.
    const int secondPlace = InsertWin(secondTable, 100);
    ASSERT_TRUE(second.Save(secondTable));
    WriteName(firstTable, firstPlace, "Anna");
    ASSERT_TRUE(first.Save(firstTable));
    WriteName(secondTable, secondPlace, "Bert");
    ASSERT_TRUE(second.Save(secondTable));
    ASSERT_TRUE(first.Save(firstTable));
    ASSERT_TRUE(second.Save(secondTable));

    HighscoreTable expected = oldTable_;
    InsertWin(expected, 200);
    InsertWin(expected, 100);
    InsertWin(expected, 100);
    WriteName(expected, 0, "Anna");
    WriteName(expected, 1, "Bert");
    EXPECT_EQ(Load(file_), expected);
    EXPECT_EQ(firstTable, expected);
    EXPECT_EQ(secondTable, expected);
}

} // namespace
