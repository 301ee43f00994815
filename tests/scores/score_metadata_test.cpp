// What a replaced score file hands to the file that takes its place: its ACL and extended
// attributes, and no right more.
#include "score_folder.h"

namespace fs = std::filesystem;

namespace {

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

} // namespace
