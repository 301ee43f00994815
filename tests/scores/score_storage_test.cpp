// Loading and saving the score file in real folders: every kind of thing that may stand under
// its name (a FIFO, a device, a folder, links, hard links, other users' files), read-only files
// and folders, a full disk, killed saves, and two games saving at once.
#include "score_folder.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// The real operations, noting every path opened.
class RecordingOpens : public FileOperations
{
public:
    int Open(const char *path, int flags, mode_t mode) override
    {
        opened.push_back(fs::path(path).filename().string());
        return FileOperations::Open(path, flags, mode);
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

// A link that another user planted in a folder that others may write is never followed, at any
// step of a chain: the game starts with the defaults, every save fails, the link stays, and the
// file that it points to keeps its bytes (or, dangling, is not made). The links of the player, of
// root and of the folder's owner are followed.
TEST_F(ScoreFolder, ALinkPlantedByAnotherUserIsNeverFollowed)
{
    if (!IsRoot()) {
        GTEST_SKIP() << "needs root to make links and folders of another user";
    }
    struct Case
    {
        const char *what;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
        uid_t linkOwner;
        bool playerIsNobody;
        bool followed;
    };
    const Case cases[] = {
        { "another user's link in a sticky world-writable folder", 01777, 0, 0, Nobody, false,
          false },
        { "another user's link in a world-writable folder", 0777, 0, 0, Nobody, false, false },
        { "another user's link in a group-writable folder", 0775, 0, Nobody, Nobody, false, false },
        { "the player's own link in a sticky folder", 01777, 0, 0, 0, false, true },
        { "the link of the sticky folder's owner", 01777, Nobody, Nobody, Nobody, false, true },
        { "root's link, for another player", 01777, 0, 0, 0, true, true },
        { "another user's link in a folder that only its owner writes", 0755, 0, 0, Nobody, false,
          true },
    };
    const fs::path shared = folder_ / "shared";
    const fs::path home = folder_ / "home";
    const fs::path target = home / "private.scr";
    const fs::path link = shared / ScoreFileName;
    const HighscoreTable winner = WithWin(oldTable_, 100);
    for (const Case &c : cases) {
        for (const bool dangling : { false, true }) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(dangling ? "dangling" : "to a file");
            fs::remove_all(shared);
            fs::remove_all(home);
            fs::create_directory(shared);
            fs::create_directory(home);
            const uid_t player = c.playerIsNobody ? Nobody : 0;
            ASSERT_EQ(::chown(home.c_str(), player, player), 0);
            ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
            if (!dangling) {
                Write(target, ScoreFileBytes(oldTable_));
                ASSERT_EQ(::chown(target.c_str(), player, player), 0);
            }
            fs::create_symlink(target, link);
            ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderGroup), 0);
            ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);

            const HighscoreTable loaded = c.followed && !dangling ? oldTable_ : Defaults();
            EXPECT_TRUE(InChild({ .unprivileged = c.playerIsNobody }, [&] {
                return Load(link) == loaded && Save(link, winner) == c.followed;
            }));
            EXPECT_EQ(fs::read_symlink(link), target);
            EXPECT_EQ(Read(target),
                      c.followed ? ScoreFileBytes(winner)
                                 : (dangling ? "(none)" : ScoreFileBytes(oldTable_)));
        }
    }

    // A chain: the player's own link leads to one that another user planted.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    Write(target, ScoreFileBytes(oldTable_));
    fs::remove(link);
    fs::create_symlink("hop", link);
    fs::create_symlink(target, shared / "hop");
    ASSERT_EQ(::lchown((shared / "hop").c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(Load(link), Defaults());
    EXPECT_FALSE(Save(link, winner));
    EXPECT_EQ(Read(target), ScoreFileBytes(oldTable_));

    // The player's own link leads through a folder that is a link another user planted.
    fs::remove(link);
    fs::remove(shared / "hop");
    fs::create_symlink(home, shared / "hop");
    ASSERT_EQ(::lchown((shared / "hop").c_str(), Nobody, Nobody), 0);
    fs::create_symlink(fs::path("hop") / target.filename(), link);
    EXPECT_EQ(Load(link), Defaults());
    EXPECT_FALSE(Save(link, winner));
    EXPECT_EQ(Read(target), ScoreFileBytes(oldTable_));
    // And through the same folder link, made by the player, it works.
    ASSERT_EQ(::lchown((shared / "hop").c_str(), 0, 0), 0);
    EXPECT_TRUE(Save(link, winner));
    EXPECT_EQ(Read(target), ScoreFileBytes(winner));
}

// A save keeps the file's ACL and extended attributes, and no one gains a right through it: the
// owning group, which may only read although the ACL's mask allows writing, still may not write;
// and an ACL that the folder hands down to new files grants nothing that the old file did not.
TEST_F(ScoreFolder, ASaveKeepsTheAclAndTheAttributesAndWidensNoRight)
{
    if (!IsRoot()) {
        GTEST_SKIP() << "needs root to give the file to another group";
    }
    Write(file_, ScoreFileBytes(oldTable_));
    ASSERT_EQ(::chown(file_.c_str(), 0, Nobody), 0);
    if (!GiveAclAndAttribute(file_)) {
        GTEST_SKIP() << "the file system of " << folder_ << " has no ACLs or no user attributes";
    }
    const std::string acl = AclText(file_);
    auto nobodyMay = [&](int flags) {
        return InChild({ .unprivileged = true }, [&] {
            const int fd = ::open(file_.c_str(), flags);
            return fd >= 0 && ::close(fd) == 0;
        });
    };
    ASSERT_TRUE(Save(file_, newTable_));
    EXPECT_EQ(Read(file_), ScoreFileBytes(newTable_));
    EXPECT_EQ(AclText(file_), acl);
    EXPECT_EQ(Attribute(file_, "user.kimallus"), "note");
    EXPECT_TRUE(nobodyMay(O_RDONLY));
    EXPECT_FALSE(nobodyMay(O_WRONLY)) << "the owning group reads only";

    fs::remove(file_);
    Write(file_, ScoreFileBytes(oldTable_));
    ASSERT_EQ(::chmod(file_.c_str(), 0664), 0);
    const acl_t inherited = ::acl_from_text("u::rwx,g::rwx,o::r-x,u:nobody:rwx,m::rwx");
    ASSERT_EQ(::acl_set_file(folder_.c_str(), ACL_TYPE_DEFAULT, inherited), 0);
    ::acl_free(inherited);
    ASSERT_FALSE(nobodyMay(O_WRONLY));
    ASSERT_TRUE(Save(file_, newTable_));
    EXPECT_FALSE(nobodyMay(O_WRONLY)) << "the folder's ACL gave a right through the save";
    EXPECT_EQ(AclText(file_), "user::rw-,group::rw-,other::r--");
}

// An attribute that only a privileged process may set (here a security attribute that root gave
// the file) is not the player's to carry over: the player's save goes on without it, and the
// player's own attributes still come along.
TEST_F(ScoreFolder, AnAttributeThePlayerMayNotSetDoesNotStopTheSave)
{
    if (!IsRoot()) {
        GTEST_SKIP() << "needs root to set a security attribute";
    }
    Write(file_, ScoreFileBytes(oldTable_));
    GiveAway(file_);
    GiveAway(folder_);
    if (::setxattr(file_.c_str(), "security.kimallus", "label", 5, 0) != 0
        || ::setxattr(file_.c_str(), "user.kimallus", "note", 4, 0) != 0) {
        GTEST_SKIP() << "the file system of " << folder_ << " has no security or user attributes";
    }
    EXPECT_TRUE(InChild({ .unprivileged = true }, [&] { return Save(file_, newTable_); }));
    EXPECT_EQ(Read(file_), ScoreFileBytes(newTable_));
    EXPECT_EQ(Attribute(file_, "user.kimallus"), "note");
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

// Leftovers of killed saves go at the next save; no other file does, whatever its name.
TEST_F(ScoreFolder, ASaveRemovesLeftoversOfKilledSavesOnly)
{
    const std::vector<std::string> leftovers = { ".HELMALA.SCR.123.0.tmp",
                                                 ".HELMALA.SCR.99999.12.tmp" };
    std::vector<std::string> others = { ".HELMALA.SCR.x.0.tmp", ".HELMALA.SCR.1.tmp",
                                        "HELMALA.SCR.1.2.tmp",  ".HELMALA.SCR.1.2.tmp.bak",
                                        ".OTHER.SCR.1.2.tmp",   ".HELMALA.SCR..2.tmp",
                                        ".HELMALA.SCR.1.2.tmp2" };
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

// The real operations; lockRefused, when set, is told through a pipe each time a lock is found
// taken, and beforeRename runs before the first rename.
class HookedFiles : public FileOperations
{
public:
    int Lock(int fd, int operation) override
    {
        const int result = FileOperations::Lock(fd, operation);
        if (result != 0 && errno == EWOULDBLOCK && lockRefused >= 0) {
            const int saved = errno;
            const char blocked = 'b';
            [[maybe_unused]] const ssize_t put = ::write(lockRefused, &blocked, 1);
            errno = saved;
        }
        return result;
    }
    int Rename(const char *from, const char *to, unsigned int flags) override
    {
        if (beforeRename) {
            std::exchange(beforeRename, nullptr)();
        }
        return FileOperations::Rename(from, to, flags);
    }
    int ListFolder(const char *path, std::vector<std::string> &names) override
    {
        if (beforeListing) {
            std::exchange(beforeListing, nullptr)();
        }
        return FileOperations::ListFolder(path, names);
    }
    int lockRefused = -1;
    std::function<void()> beforeRename;
    std::function<void()> beforeListing;
};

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

// However large the file, the game reads only its first few KiB.
TEST_F(ScoreFolder, AHugeFileIsReadOnlyToItsLimit)
{
    class CountingReads : public FileOperations
    {
    public:
        ssize_t Read(int fd, void *buffer, std::size_t size) override
        {
            const ssize_t got = FileOperations::Read(fd, buffer, size);
            total += got > 0 ? static_cast<std::size_t>(got) : 0;
            return got;
        }
        std::size_t total = 0;
    };
    // The first record, then white space up to 8 MiB.
    std::string bytes = ScoreFileBytes(oldTable_).substr(0, 20);
    bytes.resize(8 << 20, ' ');
    Write(file_, bytes);
    CountingReads files;
    ScoreStorage storage(file_, files);
    HighscoreTable table;
    Generator generator;
    storage.Load(table, generator);
    EXPECT_LE(files.total, ScoreFileReadLimit);
    EXPECT_EQ(table.HighscoreNames[0], oldTable_.HighscoreNames[0]);
    EXPECT_EQ(table.HighscorePoints[0], 0);
}

} // namespace
