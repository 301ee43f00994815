// The locks that keep games apart: the one budget of waiting that a save has, a lock that
// another user holds, a file system without locks, and games that take turns.
#include "score_folder.h"

#include "scores/score_locks.h"

#include <chrono>
#include <map>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// The real operations in a time of the test's own (a pause passes at once), with locks that
// another holds: each file's or folder's lock refuses its first tries (-1: every try). With
// handAround, another game replaces the score file each time this one gets its lock, as a game
// that hands the lock from the folder to the file and back would.
class HeldLocks : public FileOperations
{
public:
    int folderRefusals = 0;
    int fileRefusals = 0;
    bool handAround = false;
    fs::path file;
    std::chrono::steady_clock::time_point now;
    std::chrono::milliseconds paused { 0 };
    int granted = 0;

    int Lock(int fd, int operation) override
    {
        struct stat status
        {
        };
        if ((operation & LOCK_UN) != 0 || ::fstat(fd, &status) != 0) {
            return FileOperations::Lock(fd, operation);
        }
        const int refusals = S_ISDIR(status.st_mode) ? folderRefusals : fileRefusals;
        if (refusals < 0 || tries_[status.st_ino]++ < refusals) {
            errno = EWOULDBLOCK;
            return -1;
        }
        if (handAround && S_ISREG(status.st_mode)) {
            const fs::path copy = file.parent_path() / "copy";
            fs::copy_file(file, copy);
            fs::rename(copy, file);
        }
        ++granted;
        return FileOperations::Lock(fd, operation);
    }
    std::chrono::steady_clock::time_point Now() override { return now; }
    void Pause(std::chrono::milliseconds duration) override
    {
        now += duration;
        paused += duration;
    }

private:
    std::map<ino_t, int> tries_;
};

// All the lock waits of one save together stay within the budget, however the locks are held or
// handed around; a lock held for long costs no win: the save goes on without it, merges and
// replaces. A lock that a game holds for a moment is waited for.
TEST_F(ScoreFolder, OneBudgetBoundsEveryLockWaitOfASave)
{
    struct Case
    {
        const char *what;
        int folderRefusals;
        int fileRefusals;
        bool handAround;
        bool waitsAll;
    };
    const Case cases[] = {
        { "the folder's lock held for ever", -1, 0, false, true },
        { "the file's lock held for ever", 0, -1, false, true },
        { "both held for ever", -1, -1, false, true },
        { "the lock handed from the folder to each new file", 12, 12, true, true },
        { "a game that saves for a moment", 3, 3, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Write(file_, ScoreFileBytes(oldTable_));
        HeldLocks files;
        files.file = file_;
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 100);
        // Another game saved meanwhile: the win must be merged into its table.
        Write(file_, ScoreFileBytes(WithWin(oldTable_, 200)));
        files.folderRefusals = c.folderRefusals;
        files.fileRefusals = c.fileRefusals;
        files.handAround = c.handAround;
        EXPECT_TRUE(storage.Save(table));
        EXPECT_EQ(Read(file_), ScoreFileBytes(WithWin(WithWin(oldTable_, 200), 100)));
        EXPECT_LE(files.paused, LockWaitLimit);
        if (c.waitsAll) {
            EXPECT_EQ(files.paused, LockWaitLimit) << "a lock was not waited for";
        } else {
            EXPECT_EQ(files.granted, 2) << "the folder's and the file's lock";
            EXPECT_LT(files.paused, 1s);
        }
        EXPECT_EQ(Entries(), OnlyTheFile());
    }
}

// A user who may only read the folder and the file holds both locks for as long as he likes: the
// close waits the budget, then saves the win all the same.
TEST_F(ScoreFolder, ALockHeldByAReaderCostsNoWin)
{
    const uid_t reader = TestUser("kimallus-reader");
    if (reader == 0) {
        GTEST_SKIP() << "needs root to create the user kimallus-reader";
    }
    Write(file_, ScoreFileBytes(oldTable_));
    ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(held[0]);
        ::close(release[1]);
        if (!BecomeUser(reader)) {
            ::_exit(3);
        }
        ::alarm(30);
        const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        const int file = ::open(file_.c_str(), O_RDONLY);
        char byte = 'h';
        if (folder < 0 || file < 0 || ::flock(folder, LOCK_EX) != 0 || ::flock(file, LOCK_EX) != 0
            || ::write(held[1], &byte, 1) != 1) {
            ::_exit(1);
        }
        [[maybe_unused]] const ssize_t got = ::read(release[0], &byte, 1);
        ::_exit(0);
    }
    ::close(held[1]);
    ::close(release[0]);
    char byte = 0;
    ASSERT_EQ(::read(held[0], &byte, 1), 1) << "the reader could not lock";

    class CountingPauses : public FileOperations
    {
    public:
        void Pause(std::chrono::milliseconds duration) override
        {
            paused += duration;
            FileOperations::Pause(duration);
        }
        std::chrono::milliseconds paused { 0 };
    };
    CountingPauses files;
    ScoreStorage storage(file_, files);
    HighscoreTable table = LoadedWithWin(storage, 100);
    EXPECT_TRUE(storage.Save(table));
    EXPECT_EQ(Read(file_), ScoreFileBytes(WithWin(oldTable_, 100)));
    EXPECT_LE(files.paused, LockWaitLimit);
    ::close(release[1]);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(held[0]);
}

// A file system without locks (ENOLCK, as NFS mounted without them) still saves, and merges.
TEST_F(ScoreFolder, AFileSystemWithoutLocksStillSaves)
{
    class WithoutLocks : public FileOperations
    {
    public:
        int Lock(int, int) override { return (errno = ENOLCK, -1); }
    };
    for (const bool missing : { false, true }) {
        SCOPED_TRACE(missing ? "a missing file" : "an existing file");
        fs::remove(file_);
        WithoutLocks files;
        ScoreStorage storage(file_, files);
        if (!missing) {
            Write(file_, ScoreFileBytes(oldTable_));
        }
        HighscoreTable table = LoadedWithWin(storage, 100);
        const HighscoreTable base = missing ? Defaults() : WithWin(oldTable_, 200);
        if (!missing) {
            Write(file_, ScoreFileBytes(base));
        }
        EXPECT_TRUE(storage.Save(table));
        EXPECT_EQ(Read(file_), ScoreFileBytes(WithWin(base, 100)));
        EXPECT_EQ(Entries(), OnlyTheFile());
    }
}

// The start never waits for another game that holds the locks on the folder and on the file.
TEST_F(ScoreFolder, ALoadNeverWaitsForALock)
{
    class CountingRefusedLocks : public FileOperations
    {
    public:
        int Lock(int fd, int operation) override
        {
            const int result = FileOperations::Lock(fd, operation);
            refused += result != 0 && errno == EWOULDBLOCK;
            return result;
        }
        int refused = 0;
    };
    Write(file_, ScoreFileBytes(oldTable_));
    // Locks of other open files conflict even within one process.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    const int file = ::open(file_.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::flock(file, LOCK_EX | LOCK_NB), 0);
    CountingRefusedLocks files;
    ScoreStorage storage(file_, files);
    HighscoreTable table;
    Generator generator;
    storage.Load(table, generator);
    EXPECT_EQ(table, oldTable_);
    EXPECT_EQ(files.refused, 0) << "the load waited for a lock";
    ::close(file);
    ::close(folder);
}

// A folder that its user may enter and write but not list cannot be locked: the two games then
// take turns through a lock on the file itself. Another game closes while this one is between
// its read and its rename: it must wait, and then merge its win into the file this one wrote.
TEST_F(ScoreFolder, TwoGamesInAFolderTheyCannotListStillTakeTurns)
{
    Write(file_, ScoreFileBytes(oldTable_));
    GiveAway(file_);
    GiveAway(folder_);
    ASSERT_EQ(::chmod(folder_.c_str(), 0333), 0);
    EXPECT_TRUE(InChild({ .unprivileged = true }, [&] {
        int go[2];
        int blocked[2];
        if (::pipe(go) != 0 || ::pipe(blocked) != 0) {
            return false;
        }
        Generator generator;
        // The other game, in a process of its own: it reads the file, redeems a win, and closes
        // when told to.
        const pid_t otherGame = ::fork();
        if (otherGame == 0) {
            ::close(go[1]);
            ::close(blocked[0]);
            HookedFiles otherFiles;
            ScoreStorage other(file_, otherFiles);
            HighscoreTable otherTable;
            other.Load(otherTable, generator);
            otherTable = WithWin(otherTable, 200);
            // Loaded: from now on a refused lock is told.
            otherFiles.lockRefused = blocked[1];
            const char loaded = 'l';
            char start = 0;
            if (::write(blocked[1], &loaded, 1) != 1) {
                ::_exit(1);
            }
            [[maybe_unused]] const ssize_t got = ::read(go[0], &start, 1);
            ::_exit(other.Save(otherTable) ? 0 : 1);
        }
        ::close(go[0]);
        ::close(blocked[1]);
        char loaded = 0;
        if (::read(blocked[0], &loaded, 1) != 1) {
            return false;
        }

        HookedFiles files;
        ScoreStorage storage(file_, files);
        HighscoreTable table;
        storage.Load(table, generator);
        table = WithWin(table, 100);
        files.beforeRename = [&] {
            // Until the other game finds the lock taken, or ends without having waited.
            ::close(go[1]);
            char refused = 0;
            [[maybe_unused]] const ssize_t got = ::read(blocked[0], &refused, 1);
        };
        const bool saved = storage.Save(table);
        int status = 0;
        ::waitpid(otherGame, &status, 0);
        return saved && WIFEXITED(status) && WEXITSTATUS(status) == 0
            && Load(file_) == WithWin(WithWin(oldTable_, 100), 200);
    }));
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    EXPECT_EQ(Entries(), OnlyTheFile());
}

} // namespace
