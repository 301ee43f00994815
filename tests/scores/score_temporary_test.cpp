// The new files of saves: unnamed until complete, never stopped nor written through by a name
// that another user made ahead, and the clean-up of what killed saves left, which removes only the
// game's own names and never another game's save in progress.
#include "score_folder.h"

#include "scores/score_temporary.h"

#include <cstring>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace {

// The real operations with random bytes that the test foresees: 0, 1, 2... in every byte, so that
// the first names that a save tries are ".HELMALA.SCR.0000000000000000.tmp",
// ".HELMALA.SCR.0101010101010101.tmp", ...; and the entries of the folder at each write.
class ForeseenNames : public FileOperations
{
public:
    bool noUnnamed = false;
    std::function<void()> onWrite;

    static std::string Name(int n)
    {
        std::string hex;
        for (int i = 0; i < 8; ++i) {
            hex += "0123456789abcdef"[n >> 4 & 0xF];
            hex += "0123456789abcdef"[n & 0xF];
        }
        return ".HELMALA.SCR." + hex + ".tmp";
    }
    ssize_t Random(void *bytes, std::size_t size) override
    {
        std::memset(bytes, next_++, size);
        return static_cast<ssize_t>(size);
    }
    int OpenAt(int folder, const char *name, int flags, mode_t mode) override
    {
        if (noUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return FileOperations::OpenAt(folder, name, flags, mode);
    }
    ssize_t Write(int fd, const void *bytes, std::size_t size, off_t offset) override
    {
        if (onWrite) {
            onWrite();
        }
        return FileOperations::Write(fd, bytes, size, offset);
    }

private:
    int next_ = 0;
};

// Another user plants things under the names that the save will try first, in a sticky shared
// folder: a file, a link to the player's private file, a FIFO. The save still succeeds, nothing
// planted is written into, removed or becomes the score file (a planted file named like a leftover
// belongs to another user: root's clean-up leaves it), and the private file is untouched; with
// unnamed new files and without.
TEST_F(ScoreFolder, ANameThatASquatterMadeAheadNeverStopsNorTurnsASave)
{
    const uid_t squatter = TestUser("kimallus-squatter");
    if (squatter == 0) {
        GTEST_SKIP() << "needs root to create the user kimallus-squatter";
    }
    const fs::path home = folder_ / "home";
    const fs::path shared = folder_ / "shared";
    const fs::path file = shared / ScoreFileName;
    fs::create_directory(home);
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    Write(home / "private.scr", "private");
    for (const bool unnamed : { true, false }) {
        for (const bool existing : { true, false }) {
            SCOPED_TRACE(unnamed ? "unnamed new files" : "named new files");
            SCOPED_TRACE(existing ? "an existing file" : "a missing file");
            for (const auto &entry : fs::directory_iterator(shared)) {
                fs::remove(entry.path());
            }
            if (existing) {
                Write(file, ScoreFileBytes(oldTable_));
            }
            // The squatter's things, under the first three names.
            const std::vector<std::string> planted = { ForeseenNames::Name(0),
                                                       ForeseenNames::Name(1),
                                                       ForeseenNames::Name(2) };
            EXPECT_TRUE(InChild({ .user = squatter }, [&] {
                std::ofstream(shared / planted[0]) << "planted";
                return ::chmod((shared / planted[0]).c_str(), 0666) == 0
                    && ::symlink((home / "private.scr").c_str(), (shared / planted[1]).c_str()) == 0
                    && ::mkfifo((shared / planted[2]).c_str(), 0666) == 0;
            }));
            ForeseenNames files;
            files.noUnnamed = !unnamed;
            ScoreStorage storage(file, files);
            HighscoreTable table = LoadedWithWin(storage, 100);
            const HighscoreTable base = existing ? oldTable_ : Defaults();
            ASSERT_TRUE(storage.Save(table));
            EXPECT_EQ(Read(file), ScoreFileBytes(WithWin(base, 100)));
            EXPECT_EQ(Read(shared / planted[0]), "planted");
            EXPECT_TRUE(fs::is_symlink(shared / planted[1]));
            EXPECT_TRUE(fs::is_fifo(shared / planted[2]));
            EXPECT_EQ(Read(home / "private.scr"), "private");
            struct stat status
            {
            };
            ASSERT_EQ(::stat(file.c_str(), &status), 0);
            EXPECT_EQ(status.st_uid, 0u) << "a planted file became the score file";
        }
    }
}

// A source of random bytes that gives the same bytes again and again, under a name that is taken,
// ends the save with the message after a bounded number of tries, and never hangs the close.
TEST_F(ScoreFolder, ARandomSourceThatRepeatsEndsTheSave)
{
    class Repeating : public FileOperations
    {
    public:
        ssize_t Random(void *bytes, std::size_t size) override
        {
            std::memset(bytes, 0, size);
            return static_cast<ssize_t>(size);
        }
    };
    Write(file_, ScoreFileBytes(oldTable_));
    Write(folder_ / ForeseenNames::Name(0), "taken");
    EXPECT_FALSE(InChild({}, [&] {
        Repeating files;
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 100);
        return storage.Save(table);
    }));
    EXPECT_EQ(Read(file_), ScoreFileBytes(oldTable_));
    EXPECT_EQ(Read(folder_ / ForeseenNames::Name(0)), "taken");
}

// Where /proc is missing (a bare container or chroot), an unnamed file cannot be named: the save
// then writes a named new file instead, and leaves nothing else behind.
TEST_F(ScoreFolder, WithoutProcTheSaveUsesANamedNewFile)
{
    class WithoutProc : public FileOperations
    {
    public:
        int LinkAt(int fromFolder, const char *from, int toFolder, const char *to,
                   int flags) override
        {
            if (std::string_view(from).starts_with("/proc/")) {
                errno = ENOENT;
                return -1;
            }
            return FileOperations::LinkAt(fromFolder, from, toFolder, to, flags);
        }
    };
    for (const bool missing : { false, true }) {
        SCOPED_TRACE(missing ? "a missing file" : "an existing file");
        fs::remove(file_);
        if (!missing) {
            Write(file_, ScoreFileBytes(oldTable_));
        }
        WithoutProc files;
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 100);
        EXPECT_TRUE(storage.Save(table));
        EXPECT_EQ(Read(file_), ScoreFileBytes(WithWin(missing ? Defaults() : oldTable_, 100)));
        EXPECT_EQ(Entries(), OnlyTheFile());
    }
}

// Where the file system has unnamed files, the new file has no name while it is written: nothing
// beside the score file can be seen, opened or squatted until it is complete.
TEST_F(ScoreFolder, TheNewFileHasNoNameUntilItIsComplete)
{
    Write(file_, ScoreFileBytes(oldTable_));
    ForeseenNames files;
    std::vector<std::vector<std::string>> seen;
    files.onWrite = [&] { seen.push_back(Entries()); };
    ScoreStorage storage(file_, files);
    HighscoreTable table = LoadedWithWin(storage, 100);
    ASSERT_TRUE(storage.Save(table));
    ASSERT_FALSE(seen.empty());
    for (const std::vector<std::string> &entries : seen) {
        EXPECT_EQ(entries, OnlyTheFile());
    }
    EXPECT_EQ(Read(file_), ScoreFileBytes(table));
}

// The names of the new files of saves, old and new, and nothing else.
TEST(TemporaryNames, OnlyTheGamesOwnNamesAreLeftovers)
{
    const std::pair<const char *, bool> cases[] = {
        { ".HELMALA.SCR.0123456789abcdef.tmp", true },
        { ".HELMALA.SCR.123.0.tmp", true },
        { ".HELMALA.SCR.1.backup.tmp", false },
        { ".HELMALA.SCR.1.2.3.tmp", false },
        { ".HELMALA.SCR.1.-2.tmp", false },
        { ".HELMALA.SCR.0123456789abcde.tmp", false },
        { ".HELMALA.SCR.0123456789abcdef0.tmp", false },
        { ".HELMALA.SCR.0123456789ABCDEF.tmp", false },
        { ".HELMALA.SCR.0123456789abcdeg.tmp", false },
        { ".HELMALA.SCR.0123456789abcdef.tmp2", false },
        { "HELMALA.SCR.0123456789abcdef.tmp", false },
        { ".HELMALA.SCR..tmp", false },
        { ".HELMALA.SCR.1..tmp", false },
        { ".HELMALA.SCR..1.tmp", false },
        { ".HELMALA.SCR.1.2.bak", false },
        { ".HELMALA.SCR.0123456789abcdef.txt", false },
    };
    for (const auto &[name, temporary] : cases) {
        EXPECT_EQ(IsTemporaryName(name), temporary) << name;
    }
}

// Leftovers of killed saves go at the next save; no other file does, whatever its name.
TEST_F(ScoreFolder, ASaveRemovesLeftoversOfKilledSavesOnly)
{
    const std::vector<std::string> leftovers = { ".HELMALA.SCR.123.0.tmp",
                                                 ".HELMALA.SCR.99999.12.tmp",
                                                 ".HELMALA.SCR.0123456789abcdef.tmp" };
    std::vector<std::string> others = {
        ".HELMALA.SCR.x.0.tmp",
        ".HELMALA.SCR.1.tmp",
        "HELMALA.SCR.1.2.tmp",
        ".HELMALA.SCR.1.2.tmp.bak",
        ".OTHER.SCR.1.2.tmp",
        ".HELMALA.SCR..2.tmp",
        ".HELMALA.SCR.1.2.tmp2",
        ".HELMALA.SCR.1.backup.tmp",
        ".HELMALA.SCR.1.2.3.tmp",
        ".HELMALA.SCR.1.-2.tmp",
        ".HELMALA.SCR.0123456789abcde.tmp",
        ".HELMALA.SCR.0123456789abcdef0.tmp",
        ".HELMALA.SCR.0123456789ABCDEF.tmp",
        ".HELMALA.SCR.0123456789abcdeg.tmp",
    };
    for (const std::string &name : leftovers) {
        Write(folder_ / name, "half a table");
    }
    for (const std::string &name : others) {
        Write(folder_ / name, "keep me");
    }
    // A folder and a link with a leftover's name are no leftovers either.
    fs::create_directory(folder_ / ".HELMALA.SCR.7.7.tmp");
    fs::create_symlink("keep.scr", folder_ / ".HELMALA.SCR.8.8.tmp");
    Write(folder_ / "keep.scr", "keep me");
    others.insert(others.end(), { ".HELMALA.SCR.7.7.tmp", ".HELMALA.SCR.8.8.tmp", "keep.scr" });

    ASSERT_TRUE(Save(file_, newTable_));
    others.push_back(std::string(ScoreFileName));
    std::sort(others.begin(), others.end());
    EXPECT_EQ(Entries(), others);
    EXPECT_EQ(Read(folder_ / "keep.scr"), "keep me");
}

// A save's clean-up never removes the new file of another game that is between its write and its
// rename. Game A (root) has renamed its new file; game C (nobody, in a sticky folder that it may
// write but not list, so that it cannot lock the folder) then saves, and holds its new file
// unrenamed while A clears the leftovers. Both saves must succeed with both wins in the file.
TEST_F(ScoreFolder, AClearingNeverRemovesTheNewFileOfAnotherGame)
{
    if (!IsRoot()) {
        GTEST_SKIP() << "needs root for the second user";
    }
    Write(file_, ScoreFileBytes(oldTable_));
    GiveAway(file_);
    ASSERT_EQ(::chmod(folder_.c_str(), 01733), 0);
    int start[2];
    int written[2];
    int go[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(written), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(start[1]);
        ::close(written[0]);
        ::close(go[1]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
            ::_exit(3);
        }
        ::alarm(20);
        HookedFiles files;
        files.beforeRename = [&] {
            char byte = 'w';
            [[maybe_unused]] const ssize_t put = ::write(written[1], &byte, 1);
            [[maybe_unused]] const ssize_t got = ::read(go[0], &byte, 1);
        };
        ScoreStorage storage(file_, files);
        HighscoreTable table = LoadedWithWin(storage, 200);
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(start[0], &byte, 1);
        ::_exit(storage.Save(table) ? 0 : 1);
    }
    ::close(start[0]);
    ::close(written[1]);
    ::close(go[0]);
    HookedFiles files;
    files.beforeListing = [&] {
        char byte = 's';
        [[maybe_unused]] const ssize_t put = ::write(start[1], &byte, 1);
        [[maybe_unused]] const ssize_t got = ::read(written[0], &byte, 1);
    };
    ScoreStorage storage(file_, files);
    HighscoreTable table = LoadedWithWin(storage, 100);
    EXPECT_TRUE(storage.Save(table));
    ::close(go[1]);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other game's save failed";
    ::close(start[1]);
    ::close(written[0]);
    EXPECT_EQ(Load(file_), WithWin(WithWin(oldTable_, 100), 200));
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    EXPECT_EQ(Entries(), OnlyTheFile());
}

} // namespace
