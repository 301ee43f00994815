// The walk to the score file: which links are followed, how their targets resolve, that a loop
// ends, and that a folder swapped for a link while the game walks changes nothing.
#include "score_folder.h"

#include "scores/score_path.h"

namespace fs = std::filesystem;

namespace {

// Only the links of the player and of root are followed, at any step of a chain: whoever owns the
// folder that holds another user's link and whoever may write there, the game starts with the
// defaults, every close fails, the link stays, and the file that it points to keeps its bytes
// (or, dangling, is not made). Real users: one who owns the shared folder, one who plants links.
TEST_F(ScoreFolder, OnlyThePlayersAndRootsLinksAreFollowed)
{
    const uid_t owner = TestUser("kimallus-owner");
    const uid_t squatter = TestUser("kimallus-squatter");
    if (owner == 0 || squatter == 0) {
        GTEST_SKIP() << "needs root to create the users kimallus-owner and kimallus-squatter";
    }
    struct Case
    {
        const char *what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool playerIsNobody;
        bool followed;
    };
    const Case cases[] = {
        { "a squatter's link in a sticky world-writable folder", 01777, 0, squatter, false, false },
        { "a squatter's link in a world-writable folder", 0777, 0, squatter, false, false },
        { "the folder owner's link in the owner's 0755 folder", 0755, owner, owner, false, false },
        { "the folder owner's link in the owner's sticky folder", 01777, owner, owner, false,
          false },
        { "the folder owner's link, for another player", 0755, owner, owner, true, false },
        { "another user's link in a folder that only root writes", 0755, 0, squatter, false,
          false },
        { "the player's own link in a sticky folder", 01777, 0, 0, false, true },
        { "the player's own link in the owner's shared folder", 01777, owner, Nobody, true, true },
        { "root's link in the owner's shared folder, for another player", 01777, owner, 0, true,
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
                ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
            }
            fs::create_symlink(target, link);
            ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
            ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);

            const HighscoreTable loaded = c.followed && !dangling ? oldTable_ : Defaults();
            // Two closes: a refused link gives the message at every one.
            EXPECT_TRUE(InChild({ .unprivileged = c.playerIsNobody }, [&] {
                return Load(link) == loaded && Save(link, winner) == c.followed
                    && Save(link, winner) == c.followed;
            }));
            EXPECT_EQ(fs::read_symlink(link), target);
            EXPECT_EQ(Read(target),
                      c.followed ? ScoreFileBytes(winner)
                                 : (dangling ? "(none)" : ScoreFileBytes(oldTable_)));
        }
    }

    // A chain: the player's own link leads to one that another user planted.
    ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(home.c_str(), 0, 0), 0);
    Write(target, ScoreFileBytes(oldTable_));
    fs::remove(link);
    fs::create_symlink("hop", link);
    fs::create_symlink(target, shared / "hop");
    ASSERT_EQ(::lchown((shared / "hop").c_str(), squatter, squatter), 0);
    EXPECT_EQ(Load(link), Defaults());
    EXPECT_FALSE(Save(link, winner));
    EXPECT_EQ(Read(target), ScoreFileBytes(oldTable_));

    // The player's own link leads through a folder that is a link another user planted.
    fs::remove(link);
    fs::remove(shared / "hop");
    fs::create_symlink(home, shared / "hop");
    ASSERT_EQ(::lchown((shared / "hop").c_str(), squatter, squatter), 0);
    fs::create_symlink(fs::path("hop") / target.filename(), link);
    EXPECT_EQ(Load(link), Defaults());
    EXPECT_FALSE(Save(link, winner));
    EXPECT_EQ(Read(target), ScoreFileBytes(oldTable_));
    // And through the same folder link, made by the player, it works.
    ASSERT_EQ(::lchown((shared / "hop").c_str(), 0, 0), 0);
    EXPECT_TRUE(Save(link, winner));
    EXPECT_EQ(Read(target), ScoreFileBytes(winner));
}

// A link's target is walked from the folder that holds the link, and its ".." is that folder's
// real parent, even when the folder was reached through another link: "play" leads to
// deep/er/game, so "../shared/table.scr" there is deep/er/shared/table.scr, not the
// shared/table.scr beside "play" that a reading of the path as text would give.
TEST_F(ScoreFolder, ALinkTargetWithDotDotResolvesFromTheLinksFolder)
{
    fs::create_directories(folder_ / "deep" / "er" / "game");
    fs::create_directories(folder_ / "deep" / "er" / "shared");
    fs::create_directories(folder_ / "shared");
    fs::create_symlink(fs::path("deep") / "er" / "game", folder_ / "play");
    const fs::path link = folder_ / "deep" / "er" / "game" / ScoreFileName;
    fs::create_symlink("../shared/table.scr", link);
    const fs::path right = folder_ / "deep" / "er" / "shared" / "table.scr";
    const fs::path decoy = folder_ / "shared" / "table.scr";
    Write(right, ScoreFileBytes(oldTable_));
    Write(decoy, "decoy");

    for (const fs::path &path : { folder_ / "play" / ScoreFileName, link }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Load(path), oldTable_);
        ASSERT_TRUE(Save(path, newTable_));
        EXPECT_EQ(Read(right), ScoreFileBytes(newTable_));
        EXPECT_EQ(Read(decoy), "decoy");
        EXPECT_TRUE(fs::is_symlink(link));
        Write(right, ScoreFileBytes(oldTable_));
    }

    // A relative path from the current folder walks the same way.
    const fs::path before = fs::current_path();
    fs::current_path(folder_ / "play");
    EXPECT_EQ(Load(ScoreFileName), oldTable_);
    fs::current_path(before);
}

// A loop of links ends, at start with the defaults and at every close with the message, never a
// hang; a chain of as many links as the kernel follows still works, one more does not.
TEST_F(ScoreFolder, ALinkLoopEndsWithTheDefaultsAndAChainHasItsBound)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<std::string, std::string>> links;
        bool followed;
    };
    std::vector<std::pair<std::string, std::string>> longest;
    std::vector<std::pair<std::string, std::string>> tooLong;
    for (int i = 0; i <= MaxLinksFollowed; ++i) {
        const std::string from = i == 0 ? std::string(ScoreFileName) : "l" + std::to_string(i);
        const std::string to = "l" + std::to_string(i + 1);
        if (i < MaxLinksFollowed) {
            longest.emplace_back(from, i + 1 == MaxLinksFollowed ? "table.scr" : to);
        }
        tooLong.emplace_back(from, i == MaxLinksFollowed ? "table.scr" : to);
    }
    const Case cases[] = {
        { "a link to itself", { { "HELMALA.SCR", "HELMALA.SCR" } }, false },
        { "two links to each other", { { "HELMALA.SCR", "a" }, { "a", "HELMALA.SCR" } }, false },
        { "a folder link to its own folder",
          { { "HELMALA.SCR", "loop/HELMALA.SCR" }, { "loop", "." } },
          false },
        { "the longest chain", longest, true },
        { "one link too many", tooLong, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        Write(folder_ / "table.scr", ScoreFileBytes(oldTable_));
        for (const auto &[from, to] : c.links) {
            fs::create_symlink(to, folder_ / from);
        }
        // In a child that an alarm ends: a hang fails the test instead of stalling it.
        EXPECT_TRUE(InChild({}, [&] {
            return Load(file_) == (c.followed ? oldTable_ : Defaults())
                && Save(file_, newTable_) == c.followed;
        }));
        EXPECT_EQ(Read(folder_ / "table.scr"), ScoreFileBytes(c.followed ? newTable_ : oldTable_));
    }
}

// A path whose folder is missing, or is a file, names no score file: the start gets the defaults,
// the close the message, and nothing is made or changed on the way.
TEST_F(ScoreFolder, APathThroughNoFolderMakesNothing)
{
    Write(folder_ / "file", "keep me");
    for (const char *folder : { "missing", "file" }) {
        SCOPED_TRACE(folder);
        const fs::path path = folder_ / folder / ScoreFileName;
        EXPECT_EQ(Load(path), Defaults());
        EXPECT_FALSE(Save(path, newTable_));
        EXPECT_EQ(Entries(), std::vector<std::string> { "file" });
        EXPECT_EQ(Read(folder_ / "file"), "keep me");
    }
}

// Another user swaps a folder on the way for a link to the player's private folder while the game
// walks (two real processes; the game waits at the file's name until the swap is done): the save
// goes on in the folder that the game walked into, and the private file is never touched. A save
// that looked the path up again by name would write the private file.
TEST_F(ScoreFolder, AFolderSwappedForALinkDuringTheWalkChangesNothing)
{
    const uid_t squatter = TestUser("kimallus-squatter");
    if (squatter == 0) {
        GTEST_SKIP() << "needs root to create the user kimallus-squatter";
    }
    const fs::path shared = folder_ / "shared";
    const fs::path sub = shared / "sub";
    const fs::path moved = shared / "sub.old";
    const fs::path home = folder_ / "home";
    fs::create_directories(sub);
    fs::create_directory(home);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(sub.c_str(), squatter, squatter), 0);
    ASSERT_EQ(::chmod(sub.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    Write(home / ScoreFileName, ScoreFileBytes(oldTable_));
    ASSERT_EQ(::chmod((home / ScoreFileName).c_str(), 0600), 0);

    for (const bool saving : { false, true }) {
        SCOPED_TRACE(saving ? "a save" : "a load");
        int ask[2];
        int done[2];
        ASSERT_EQ(::pipe(ask), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t other = ::fork();
        if (other == 0) {
            ::close(ask[1]);
            ::close(done[0]);
            if (!BecomeUser(squatter)) {
                ::_exit(3);
            }
            ::alarm(20);
            char byte = 0;
            if (::read(ask[0], &byte, 1) != 1 || ::rename(sub.c_str(), moved.c_str()) != 0
                || ::symlink(home.c_str(), sub.c_str()) != 0 || ::write(done[1], &byte, 1) != 1) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(ask[0]);
        ::close(done[1]);
        HookedFiles files;
        ScoreStorage storage(sub / ScoreFileName, files);
        HighscoreTable table;
        Generator generator;
        auto hook = [&] {
            files.openHookName = ScoreFileName;
            files.beforeOpen = [&] {
                char byte = 's';
                [[maybe_unused]] const ssize_t put = ::write(ask[1], &byte, 1);
                [[maybe_unused]] const ssize_t got = ::read(done[0], &byte, 1);
            };
        };
        if (!saving) {
            hook();
        }
        storage.Load(table, generator);
        if (saving) {
            hook();
            // The load walked before the swap; the save walks into it.
            EXPECT_TRUE(storage.Save(table));
        } else {
            EXPECT_EQ(table, Defaults()) << "the private file was read";
        }
        int status = 0;
        ::waitpid(other, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the swap failed";
        ::close(ask[1]);
        ::close(done[0]);
        EXPECT_TRUE(fs::is_symlink(sub));
        EXPECT_EQ(Read(home / ScoreFileName), ScoreFileBytes(oldTable_));
        if (saving) {
            EXPECT_EQ(Read(moved / ScoreFileName), ScoreFileBytes(Defaults()));
        }
        fs::remove(sub);
        fs::remove_all(moved);
        fs::create_directory(sub);
        ASSERT_EQ(::chown(sub.c_str(), squatter, squatter), 0);
        ASSERT_EQ(::chmod(sub.c_str(), 0777), 0);
    }
}

} // namespace
