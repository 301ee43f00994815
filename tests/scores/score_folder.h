#pragma once

// A fresh folder of the test's own for score-file tests, and children that save in it: dropped
// to an unprivileged user where the test runs as root (permission bits do not stop root), or
// under a file-size limit for a full disk.
#include "scores/score_file.h"
#include "scores/score_storage.h"
#include "scores/table_rules.h"
#include "table_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

class ScoreFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scores_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::chmod(folder_.c_str(), 0755);
        file_ = folder_ / ScoreFileName;
    }
    void TearDown() override
    {
        SetAppendOnly(folder_, false);
        ::chmod(folder_.c_str(), 0755);
        std::filesystem::remove_all(folder_);
    }

    static void Write(const std::filesystem::path &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The file's bytes, or "(none)" when it cannot be read.
    static std::string Read(const std::filesystem::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return "(none)";
        }
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> OnlyTheFile() const { return { std::string(ScoreFileName) }; }

    static bool IsRoot() { return ::geteuid() == 0; }

    // Sets or clears the append-only attribute of a folder (chattr +a, root only): new names may
    // be added there, none removed or renamed. False where the file system has no such attribute.
    static bool SetAppendOnly(const std::filesystem::path &path, bool on)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL,
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0) {
            ::close(fd);
        }
        return set;
    }

    // Hands path to the unprivileged user that an unprivileged child runs as.
    static void GiveAway(const std::filesystem::path &path)
    {
        if (IsRoot()) {
            ASSERT_EQ(::lchown(path.c_str(), Nobody, Nobody), 0);
        }
    }

    // A user of the test's own (kimallus-owner, kimallus-reader, kimallus-squatter), created
    // when missing as a system user without a home or a shell. 0 when it cannot be had (the test
    // is not root).
    static uid_t TestUser(const char *name)
    {
        if (const passwd *user = ::getpwnam(name)) {
            return user->pw_uid;
        }
        if (!IsRoot()) {
            return 0;
        }
        const std::string command = std::string("useradd --system --no-create-home --home-dir "
                                                "/nonexistent --shell /usr/sbin/nologin ")
            + name + " >/dev/null 2>&1";
        // Another test may create the same user at once: what counts is that it exists after.
        [[maybe_unused]] const int status = std::system(command.c_str());
        const passwd *user = ::getpwnam(name);
        return user != nullptr ? user->pw_uid : 0;
    }
    // Turns this process into user, with the user's own group and no other.
    static bool BecomeUser(uid_t user)
    {
        const passwd *entry = ::getpwuid(user);
        const gid_t group = entry != nullptr ? entry->pw_gid : user;
        return ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
    }

    struct Limits
    {
        bool unprivileged = false;
        rlim_t fileSize = RLIM_INFINITY;
        // Runs as this user instead of nobody when set.
        uid_t user = 0;
    };
    // Runs job in a child process under limits; returns its result, or fails the test when
    // the child died.
    static bool InChild(const Limits &limits, const std::function<bool()> &job)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (limits.user != 0 && !BecomeUser(limits.user)) {
                ::_exit(3);
            }
            if (limits.unprivileged && IsRoot()) {
                if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0
                    || ::setuid(Nobody) != 0) {
                    ::_exit(3);
                }
            }
            if (limits.fileSize != RLIM_INFINITY) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit { limits.fileSize, limits.fileSize };
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                    ::_exit(3);
                }
            }
            // A load that blocks must end the test, not hang it.
            ::alarm(20);
            ::_exit(job() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << "the child died";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Saves table to path as a game that read path at its start would.
    static bool Save(const std::filesystem::path &path, HighscoreTable table)
    {
        ScoreStorage storage(path);
        HighscoreTable read;
        Generator generator;
        storage.Load(read, generator);
        return storage.Save(table);
    }
    static HighscoreTable Load(const std::filesystem::path &path)
    {
        ScoreStorage storage(path);
        HighscoreTable table;
        Generator generator;
        storage.Load(table, generator);
        return table;
    }
    static HighscoreTable Defaults()
    {
        HighscoreTable table;
        Generator generator;
        FillDefaults(table, generator);
        return table;
    }

    // The table that storage loads, with this win redeemed in the run, as a game would have it
    // at its close.
    static HighscoreTable LoadedWithWin(ScoreStorage &storage, std::int32_t win)
    {
        HighscoreTable table;
        Generator generator;
        storage.Load(table, generator);
        return WithWin(table, win);
    }

    // table with this win redeemed in its run, under the name "run<win>".
    static HighscoreTable WithWin(HighscoreTable table, std::int32_t win)
    {
        const int place = InsertWin(table, win);
        if (place >= 0) {
            table.HighscoreNames[place] = Buffer("run" + std::to_string(win));
        }
        return table;
    }

    // Gives path an ACL that grants the owning group less than its mask (read against read and
    // write) and grants user 1 read and write, and an extended attribute. False when the file
    // system has no ACLs or no user attributes.
    static bool GiveAclAndAttribute(const std::filesystem::path &path)
    {
        const acl_t acl = ::acl_from_text("u::rw-,g::r--,u:1:rw-,m::rw-,o::---");
        const bool given = acl != nullptr && ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0
            && ::setxattr(path.c_str(), "user.kimallus", "note", 4, 0) == 0;
        ::acl_free(acl);
        return given;
    }
    // The access ACL of path as text, with its mode's other bits.
    static std::string AclText(const std::filesystem::path &path)
    {
        const acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
        if (acl == nullptr) {
            return "(none)";
        }
        char *text = ::acl_to_any_text(acl, nullptr, ',', 0);
        const std::string result = text != nullptr ? text : "(none)";
        ::acl_free(text);
        ::acl_free(acl);
        return result;
    }
    static std::string Attribute(const std::filesystem::path &path, const char *name)
    {
        char value[64];
        const ssize_t got = ::getxattr(path.c_str(), name, value, sizeof value);
        return got < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(got));
    }

    static constexpr uid_t Nobody = 65534;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    const HighscoreTable oldTable_ = NumberedTable({ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
    const HighscoreTable newTable_ = NumberedTable({ 90, 80, 70, 60, 50, 40, 30, 20, 10, 0 });
};

// The real operations; lockRefused, when set, is told through a pipe each time a lock is found
// taken; beforeRename runs before the first rename, beforeListing before the first listing, and
// beforeOpen before the first open of the name openHookName.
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
    int RenameAt(int fromFolder, const char *from, int toFolder, const char *to,
                 unsigned int flags) override
    {
        if (beforeRename) {
            std::exchange(beforeRename, nullptr)();
        }
        return FileOperations::RenameAt(fromFolder, from, toFolder, to, flags);
    }
    int ListFolder(int folder, std::vector<std::string> &names) override
    {
        if (beforeListing) {
            std::exchange(beforeListing, nullptr)();
        }
        return FileOperations::ListFolder(folder, names);
    }
    int OpenAt(int folder, const char *name, int flags, mode_t mode) override
    {
        if (beforeOpen && openHookName == name) {
            std::exchange(beforeOpen, nullptr)();
        }
        return FileOperations::OpenAt(folder, name, flags, mode);
    }
    int lockRefused = -1;
    std::string openHookName;
    std::function<void()> beforeOpen;
    std::function<void()> beforeRename;
    std::function<void()> beforeListing;
};
