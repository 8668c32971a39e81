/*
 * Exercises the file helpers in temporary folders: atomic writes, batches, reads, path joining and
 * the removal of temporaries. Most failures are injected through the FileSystemCalls service: a
 * scope object installs a recording or failing subclass, normally after the old files are written
 * so that only the save under test meets it. The kReplaces table lets the same permission cases
 * run through a write of bytes, a writer callback and both kinds of batch. Checks compare the
 * target's content, mode and folder listing, since a failed save must leave neither new bytes nor
 * a temporary. Ownership and ACL tests skip what the user or file system does not allow.
 */
#include "platform/base/FileUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/FailingFileCalls.h"
#include "common/FileAccess.h"
#include "common/TempDir.h"
#include "platform/base/PlatformService.h"

using farsail::ReadFileBytes;
using farsail::SafeJoin;
using farsail::WriteFileAtomic;

namespace {

namespace fs = std::filesystem;

// Hidden names are included, so a leftover temporary shows up in a comparison. The listing is one
// level deep and throws when the folder does not exist.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

using Fail = farsail::testing::FailingFileCalls::Call;

// Fails the chosen call with the chosen errno; records the mode of the temporary when
// its first bytes are written, and counts the closes.
class FailingCalls : public farsail::testing::FailingFileCalls {
public:
    // 0 means that no write has been seen yet. The set-id and sticky bits are recorded along with
    // the permissions.
    mode_t modeAtFirstWrite = 0;
    int closes = 0;

    ssize_t Write(int fd, const void* data, size_t size) override {
        if (modeAtFirstWrite == 0) {
            // Asked of the descriptor before the write is passed on, so the mode is known even
            // when that write is then refused.
            struct stat st {};
            if (::fstat(fd, &st) == 0) {
                modeAtFirstWrite = st.st_mode & 07777;
            }
        }
        return FailingFileCalls::Write(fd, data, size);
    }
    int Close(int fd) override {
        // Counted before the base decides on failure, so a close that reports an error counts as
        // well.
        ++closes;
        return FailingFileCalls::Close(fd);
    }
};

using CallsScope = farsail::PlatformServiceScope<farsail::FileSystemCalls, FailingCalls>;

// A process id that no process holds: a child that has exited and been reaped.
pid_t DeadPid() {
    // The child leaves by _exit, which runs none of the exit handlers and flushes none of the
    // buffers it copied from the test process.
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    // Reaping matters: until it is waited for, an exited child still holds its process id.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

TEST(FileUtil, AtomicReplaceWritesAndCreatesFolders) {
    farsail::testing::TempDir dir;
    auto path = dir / "DataCenter/CenterJson.txt";
    // The DataCenter folder does not exist yet, so this first save also has to create it; the
    // second one replaces a file that is there.
    ASSERT_TRUE(WriteFileAtomic(path, "{\"a\":1}").ok());
    ASSERT_TRUE(WriteFileAtomic(path, "{\"a\":2}").ok());
    EXPECT_EQ(*ReadFileBytes(path), "{\"a\":2}");
    // No temporary files stay behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST(FileUtil, FailedWriteLeavesOldFileIntact) {
    farsail::testing::TempDir dir;
    auto path = dir / "store.txt";
    ASSERT_TRUE(WriteFileAtomic(path, "old").ok());

    // A writer can give up in two ways, by returning false or by throwing. Both must come back as
    // a failed result, the exception with its text, and the half-written bytes must not reach the
    // target.
    auto refused = WriteFileAtomic(path, [](std::ostream& out) {
        out << "half of the new";
        return false;
    });
    EXPECT_FALSE(refused.ok());
    auto thrown = WriteFileAtomic(path, [](std::ostream& out) -> bool {
        out << "partial";
        throw std::runtime_error("disk full");
    });
    ASSERT_FALSE(thrown.ok());
    EXPECT_NE(thrown.error().find("disk full"), std::string::npos);

    EXPECT_EQ(*ReadFileBytes(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileUtil, ReadOfMissingFileNamesIt) {
    auto missing = ReadFileBytes("/nonexistent/farsail/file.txt");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent/farsail/file.txt"), std::string::npos);
}

TEST(FileUtil, SafeJoinAcceptsPlainRelativePaths) {
    auto joined = SafeJoin("/data/res", "res/image/./icon_1.png");
    ASSERT_TRUE(joined.ok());
    // The "." part is dropped, and in the next check a backslash counts as a separator, so a\b
    // becomes a/b.
    EXPECT_EQ(joined->string(), "/data/res/res/image/icon_1.png");
    EXPECT_EQ(SafeJoin("/data", "a\\b")->string(), "/data/a/b");
}

TEST(FileUtil, SafeJoinRefusesTraversal) {
    // Backslashes separate here as well, so a\..\..\b climbs out just as a/../../b does: one
    // folder down, two up. The NUL case needs its explicit length, or the string would end at "a"
    // and be a plain accepted name.
    const std::string refused[] = {"../etc/passwd",        "a/../../b", "/etc/passwd", "\\\\host\\x", "C:\\x",
                                   std::string("a\0b", 3), "",          "./",          "a\\..\\..\\b"};
    for (const std::string& path : refused) {
        auto joined = SafeJoin("/data", path);
        EXPECT_FALSE(joined.ok()) << path;
        if (!joined.ok()) {
            EXPECT_NE(joined.error().find("refused"), std::string::npos);
        }
    }
}

TEST(FileUtil, EveryFailedCallFailsTheSaveAndKeepsTheOldFile) {
    struct Case {
        Fail fail;
        int error;
        const char* said;
    };
    // The calls are listed in the order a save makes them: write, sync, close, rename. Whichever
    // one fails, the rename has not taken effect, so the old file must still be there.
    const Case cases[] = {
        {Fail::Write, ENOSPC, "No space left"},
        {Fail::Fsync, EIO, "cannot sync"},
        {Fail::Close, EDQUOT, "cannot close"},
        {Fail::Rename, EACCES, "cannot replace"},
    };
    for (const Case& c : cases) {
        farsail::testing::TempDir dir;
        auto path = dir / "DataCenter/CenterJson.txt";
        ASSERT_TRUE(WriteFileAtomic(path, "old").ok());
        // Installed only after the old file is written, so the failure meets the second save and
        // not the preparation.
        auto calls = CallsScope::Make();
        calls->fail = c.fail;
        calls->error = c.error;
        // Big enough that the write goes out in more than one block.
        auto saved = WriteFileAtomic(path, std::string(200000, 'n'));
        ASSERT_FALSE(saved.ok()) << static_cast<int>(c.fail);
        EXPECT_NE(saved.error().find(c.said), std::string::npos) << saved.error();
        EXPECT_EQ(*ReadFileBytes(path), "old");
        EXPECT_EQ(Names(path.parent_path()), std::vector<std::string>{"CenterJson.txt"});
        // This holds for the failed close too: on Linux the descriptor is gone even then, and a
        // second close could hit one that another thread has just opened.
        EXPECT_EQ(calls->closes, 1) << "the temporary is closed exactly once";
    }
}

TEST(FileUtil, FailedFolderSyncAfterTheRenameIsReported) {
    farsail::testing::TempDir dir;
    auto path = dir / "store.txt";
    ASSERT_TRUE(WriteFileAtomic(path, "old").ok());
    auto calls = CallsScope::Make();
    // The folder is synced after the rename, so this failure comes too late to keep the old file.
    // It says that the new name may not survive a crash, and the temporary's name is already gone.
    calls->fail = Fail::SyncFolder;
    auto saved = WriteFileAtomic(path, "new");
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("cannot sync its folder"), std::string::npos) << saved.error();
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"store.txt"});
}

TEST(FileUtil, ModeIsSetOnTheTemporaryWhateverTheUmask) {
    // The mask 0277 would turn a requested 0600 into 0400 at creation, so the mode has to be set
    // explicitly; with 0 and 022 the creation mode is untouched.
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        farsail::testing::TempDir dir;
        auto path = dir / "credentials.json";
        // An older file of a wider mode is replaced by one of the asked mode.
        ASSERT_TRUE(WriteFileAtomic(path, "old", 0644).ok());
        // The umask belongs to the whole process. It is put back right after the save, ahead of
        // the assertions that could leave the test early.
        mode_t previous = ::umask(mask);
        auto calls = CallsScope::Make();
        auto saved = WriteFileAtomic(path, "secret", 0600);
        ::umask(previous);
        ASSERT_TRUE(saved.ok()) << saved.error();
        // Checked at the first write as well as at the end, because a secret must not lie in a
        // wider file even for a moment.
        EXPECT_EQ(calls->modeAtFirstWrite, 0600u) << "umask " << mask;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << "umask " << mask;
    }
}

namespace {

struct FileMode {
    mode_t bits = 0;
    gid_t group = 0;
    bool operator==(const FileMode&) const = default;
};

FileMode ModeOf(const fs::path& path) {
    struct stat st {};
    // A file that cannot be looked up gives mode 0 and group 0, which then fails the comparison in
    // the calling test.
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    return {st.st_mode & 07777, st.st_gid};
}

std::ostream& operator<<(std::ostream& out, const FileMode& mode) {
    // Used by the test messages: the bits are printed in octal and the stream is set back to
    // decimal for the group, as in "640 group 100".
    return out << std::oct << mode.bits << std::dec << " group " << mode.group;
}

using farsail::testing::OtherGroup;
using farsail::testing::UmaskScope;

// The ways a file is replaced, each given the target and the new bytes.
struct Replace {
    const char* name;
    // Tells only whether the replace succeeded. A test that needs the error text has to call
    // WriteFileAtomic itself.
    std::function<bool(const fs::path&, const std::string&)> write;
};
const Replace kReplaces[] = {
    {"bytes",
     [](const fs::path& path, const std::string& bytes) { return WriteFileAtomic(path, bytes).ok(); }},
    {"writer",
     [](const fs::path& path, const std::string& bytes) {
         // A stream that failed while taking the bytes becomes false here, which makes the save
         // refuse.
         return WriteFileAtomic(path, [&](std::ostream& out) { return static_cast<bool>(out << bytes); })
             .ok();
     }},
    {"batch",
     [](const fs::path& path, const std::string& bytes) {
         farsail::AtomicWriteBatch batch;
         // Commit runs only when Add succeeded. It returns the list of failures, so an empty list
         // means success.
         return batch.Add(path, bytes).ok() && batch.Commit().empty();
     }},
    {"batch of files on their own",
     [](const fs::path& path, const std::string& bytes) {
         farsail::AtomicWriteBatch batch(farsail::AtomicWriteBatch::Independence::EachOnItsOwn);
         return batch.Add(path, bytes).ok() && batch.Commit().empty();
     }},
};

}  // namespace

TEST(FileUtil, AReplacedFileKeepsItsModeAndGroupAndANewFileGetsTheDefault) {
    // Fixes what a new file gets: 0666 without the bits of 022 is 0644, the mode expected of
    // fresh.txt below.
    UmaskScope mask(022);
    const gid_t other = OtherGroup();
    for (const Replace& replace : kReplaces) {
        SCOPED_TRACE(replace.name);
        // 0444 shows that a replace needs no write permission on the old file, since it renames
        // over it. 0660 would come out as 0640 under the umask 022 if the mode were left to file
        // creation.
        for (mode_t bits : {mode_t{0640}, mode_t{0600}, mode_t{0444}, mode_t{0755}, mode_t{0660}}) {
            farsail::testing::TempDir dir;
            const fs::path path = dir / "points.txt";
            ASSERT_TRUE(WriteFileAtomic(path, "old").ok());
            // An owner of -1 leaves the owner as it is, so just the group changes.
            ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), other), 0);
            ASSERT_EQ(::chmod(path.c_str(), bits), 0);
            auto calls = CallsScope::Make();
            ASSERT_TRUE(replace.write(path, "new"));
            EXPECT_EQ(ModeOf(path), (FileMode{bits, other}));
            EXPECT_EQ(calls->modeAtFirstWrite, bits) << "set before the first byte";
            EXPECT_EQ(ReadFileBytes(path).value_or(""), "new");
        }
        // A second, empty folder: fresh.txt has no older file whose mode and group could be taken
        // over.
        farsail::testing::TempDir dir;
        ASSERT_TRUE(replace.write(dir / "fresh.txt", "new"));
        EXPECT_EQ(ModeOf(dir / "fresh.txt"), (FileMode{0644, ::getegid()}));
    }
}

namespace {

using farsail::testing::Acl;
using farsail::testing::Attribute;
using farsail::testing::AttributesRefused;
using farsail::testing::kAccessAcl;
using farsail::testing::kDefaultAcl;
using farsail::testing::kNobody;
using farsail::testing::kTagGroup;
using farsail::testing::kTagGroupObj;
using farsail::testing::kTagMask;
using farsail::testing::kTagOther;
using farsail::testing::kTagOwner;
using farsail::testing::kTagUser;
using farsail::testing::SetAttribute;
constexpr uint32_t kNamedGroup = 4244;

}  // namespace

namespace {

uid_t OwnerOf(const fs::path& path) {
    struct stat st {};
    // A failed lookup gives -1, which is no valid owner and so matches none of the expected ones.
    return ::stat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// Runs `work` in a child process of user `user` (its own group the same id, and `groups`
// besides) under `mask`; whether it returned true there.
bool AsUser(uid_t user, const std::vector<gid_t>& groups, mode_t mask, const std::function<bool()>& work) {
    // The work runs in a child because root given up with setuid cannot be taken back. Memory the
    // work changes stays in the child; only the files and the exit status reach the test.
    const pid_t child = ::fork();
    if (child == 0) {
        // The user id changes last, since setting the groups needs the privilege that setuid gives
        // up.
        const bool become =
            ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0;
        ::umask(mask);
        ::_exit(become && work() ? 0 : 1);
    }
    int status = -1;
    // A child killed by a signal counts as failure, as does one that could not change its ids.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Where the user may not give the new file the old one's group, the new file keeps the group it
// was made with (the folder's in a setgid folder, else the user's own), and neither class of the
// mode grants more than before, whatever the umask: the new group's members were others to the
// old file, and the old group's members are others to the new one. An ACL the old file had is
// kept, its mask standing for the group bits as narrow.
TEST(FileUtil, AGroupTheUserMayNotSetGivesNoOneMoreWhateverTheUmask) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a file of a group the user is not in, which only root can make";
    }
    constexpr uid_t kUser = 65534;
    // The child is started with no extra groups, so this is a group the user cannot give to a
    // file.
    constexpr gid_t kForeignGroup = 4243;
    constexpr gid_t kTeam = 4246;
    constexpr uint32_t kNamed = 4245;
    struct Case {
        // bits and acl describe the old file, kept and keptAcl what the replacement must have.
        const char* name;
        mode_t bits;
        std::optional<std::string> acl;
        mode_t kept;
        // With an ACL the group bits of the mode show its mask, so the mask is what gets narrowed.
        // In the last case the mask 6 is cut by the others' 4 to 4, and the others' 4 by the group
        // entry 0 to 0, which gives 0640.
        std::optional<std::string> keptAcl;
    };
    // Without an ACL, group and others both end up with what the two had in common: 0640 has 4 and
    // 0, so 0600; 0664 has 6 and 4, so 0644; 0604 has 0 and 4, so 0600 again.
    const Case cases[] = {
        {"the group may read", 0640, std::nullopt, 0600, std::nullopt},
        {"the group may write, everyone may read", 0664, std::nullopt, 0644, std::nullopt},
        {"the group is denied what the others may", 0604, std::nullopt, 0600, std::nullopt},
        {"an ACL naming a user", 0660,
         Acl({{kTagOwner, 6}, {kTagUser, 6, kNamed}, {kTagGroupObj, 4}, {kTagMask, 6}, {kTagOther, 0}}), 0600,
         Acl({{kTagOwner, 6}, {kTagUser, 6, kNamed}, {kTagGroupObj, 4}, {kTagMask, 0}, {kTagOther, 0}})},
        {"an ACL denying the group what the others may", 0664,
         Acl({{kTagOwner, 6}, {kTagUser, 6, kNamed}, {kTagGroupObj, 0}, {kTagMask, 6}, {kTagOther, 4}}), 0640,
         Acl({{kTagOwner, 6}, {kTagUser, 6, kNamed}, {kTagGroupObj, 0}, {kTagMask, 4}, {kTagOther, 0}})},
    };
    struct Folder {
        const char* name;
        // A file made in a setgid folder gets the folder's group and not that of its maker, so the
        // group the temporary starts with differs between the two folders.
        bool setgid;
        gid_t made;  // the group a new file of the user gets there
    };
    const Folder folders[] = {{"a plain folder", false, kUser},
                              {"a setgid folder of another group", true, kTeam}};
    farsail::testing::TempDir probe;
    // Asked once up front. An empty answer means that ACLs work here; otherwise the cases with an
    // ACL are passed over and the plain ones still run.
    const std::string refused = AttributesRefused(probe.path());
    for (const Replace& replace : kReplaces) {
        for (const Folder& where : folders) {
            for (mode_t mask : {mode_t{077}, mode_t{022}, mode_t{0}}) {
                for (const Case& c : cases) {
                    if (c.acl && !refused.empty()) {
                        continue;
                    }
                    // The umask is written as two octal digits: 077 is 63, which gives 7 and 7,
                    // and 022 is 18, which gives 2 and 2.
                    SCOPED_TRACE(std::string(replace.name) + ", " + where.name + ", umask 0" +
                                 std::to_string(mask / 8) + std::to_string(mask % 8) + ", " + c.name);
                    farsail::testing::TempDir dir;
                    const fs::path folder = dir / "user";
                    fs::create_directories(folder);
                    // The user must own the folder, as making a temporary in it and renaming over
                    // the target need write access to the folder.
                    ASSERT_EQ(::chown(folder.c_str(), kUser, where.setgid ? kTeam : kUser), 0);
                    ASSERT_EQ(::chmod(folder.c_str(), where.setgid ? 02775 : 0755), 0);
                    const fs::path path = folder / "points.txt";
                    ASSERT_TRUE(WriteFileAtomic(path, "old").ok());
                    ASSERT_EQ(::chown(path.c_str(), kUser, kForeignGroup), 0);
                    ASSERT_EQ(::chmod(path.c_str(), c.bits), 0);
                    ASSERT_TRUE(!c.acl || SetAttribute(path, kAccessAcl, *c.acl));
                    // Setting an ACL rewrites the group bits from its mask, so this confirms that
                    // the case's bits and ACL agree before the replace runs.
                    ASSERT_EQ(ModeOf(path), (FileMode{c.bits, kForeignGroup}));
                    ASSERT_TRUE(AsUser(kUser, {}, mask, [&] { return replace.write(path, "new"); }));
                    EXPECT_EQ(ModeOf(path), (FileMode{c.kept, where.made}));
                    EXPECT_EQ(Attribute(path, kAccessAcl), c.keptAcl);
                    EXPECT_EQ(ReadFileBytes(path).value_or(""), "new");
                }
            }
        }
    }
    // The skip comes after the loops, so a plain case that failed is still reported as a failure.
    if (!refused.empty()) {
        GTEST_SKIP() << "the cases with an ACL left out: " << refused;
    }
}

// Root keeps the owner and the group of the file it replaces, so the owner may go on reading
// and writing it; a writer that may not give its files away owns the new file, and keeps the
// group where it is one of its own.
TEST(FileUtil, AReplaceKeepsTheOwnerWhereTheWriterMay) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs files of other users, which only root can make";
    }
    constexpr uid_t kUser = 65534;
    constexpr uid_t kOtherUser = 4250;
    constexpr gid_t kTeam = 4246;
    struct Case {
        const char* name;
        // The user's writes run in a child that belongs to kTeam besides its own group; root's run
        // in the test process itself.
        bool byUser;  // else by root
        uid_t owner;
        gid_t group;
        mode_t bits;
        uid_t keptOwner;
    };
    // In the last case the owner changes because an ordinary user cannot give a file away, while
    // the group stays since the user belongs to it. The set-id case shows that 06000 survives
    // along with the rwx bits.
    const Case cases[] = {
        {"root over the user's file of the user's group", false, kUser, kTeam, 0640, kUser},
        {"root over the user's own file", false, kUser, kUser, 0600, kUser},
        {"root over the user's set-id program", false, kUser, kTeam, 06750, kUser},
        {"the user over another's file of a group of the user's", true, kOtherUser, kTeam, 0640, kUser},
    };
    UmaskScope mask(022);
    for (const Replace& replace : kReplaces) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(replace.name) + ", " + c.name);
            farsail::testing::TempDir dir;
            const fs::path folder = dir / "user";
            fs::create_directories(folder);
            ASSERT_EQ(::chown(folder.c_str(), kUser, kUser), 0);
            const fs::path path = folder / "points.txt";
            ASSERT_TRUE(WriteFileAtomic(path, "old").ok());
            ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
            // The mode follows the owner, because chown may clear the set-id bits that 06750
            // carries.
            ASSERT_EQ(::chmod(path.c_str(), c.bits), 0);
            auto write = [&] { return replace.write(path, "new"); };
            ASSERT_TRUE(c.byUser ? AsUser(kUser, {kTeam}, 022, write) : write());
            EXPECT_EQ(OwnerOf(path), c.keptOwner);
            EXPECT_EQ(ModeOf(path), (FileMode{c.bits, c.group}));
            EXPECT_EQ(ReadFileBytes(path).value_or(""), "new");
        }
    }
}

// A replace keeps the access ACL (entries and mask) and the extended attributes of the old
// file, and of the folder's default ACL takes nothing into a file that had no ACL.
TEST(FileUtil, AReplacedFileKeepsItsAccessAclAndExtendedAttributes) {
    struct Case {
        const char* name;
        std::optional<std::string> acl;
        // The kernel gives a folder's default ACL to the files made in it. The temporary therefore
        // starts with entries the old file may not have had, and these have to be replaced or
        // taken off.
        std::optional<std::string> folderDefault;
    };
    const Case cases[] = {
        {"a named user who may write",
         Acl({{kTagOwner, 6}, {kTagUser, 6, kNobody}, {kTagGroupObj, 4}, {kTagMask, 6}, {kTagOther, 0}}),
         std::nullopt},
        {"a named user denied",
         Acl({{kTagOwner, 6}, {kTagUser, 0, kNobody}, {kTagGroupObj, 4}, {kTagMask, 4}, {kTagOther, 4}}),
         std::nullopt},
        {"a named group, over the folder's default",
         Acl({{kTagOwner, 6}, {kTagGroupObj, 6}, {kTagGroup, 4, kNamedGroup}, {kTagMask, 6}, {kTagOther, 0}}),
         Acl({{kTagOwner, 7}, {kTagUser, 7, kNobody}, {kTagGroupObj, 7}, {kTagMask, 7}, {kTagOther, 7}})},
        {"none, in a folder whose default names a user", std::nullopt,
         Acl({{kTagOwner, 7}, {kTagUser, 7, kNobody}, {kTagGroupObj, 5}, {kTagMask, 7}, {kTagOther, 5}})},
    };
    UmaskScope mask(022);
    for (const Replace& replace : kReplaces) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(replace.name) + ", ACL: " + c.name);
            farsail::testing::TempDir dir;
            if (const std::string refused = AttributesRefused(dir.path()); !refused.empty()) {
                GTEST_SKIP() << refused;
            }
            const fs::path path = dir / "points.txt";
            ASSERT_TRUE(WriteFileAtomic(path, "old").ok());
            // Set before the ACL: a later chmod would change the ACL's mask and so the entries
            // compared at the end.
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            ASSERT_TRUE(!c.acl || SetAttribute(path, kAccessAcl, *c.acl));
            ASSERT_TRUE(SetAttribute(path, "user.origin", "https://example.test/points"));
            // Set after the old file was made, so that file has not inherited the default itself.
            ASSERT_TRUE(!c.folderDefault || SetAttribute(dir.path(), kDefaultAcl, *c.folderDefault));
            // Read back and not assumed to be 0640, because the ACL's mask has replaced the group
            // bits: the first case's mask 6 makes it 0660.
            const FileMode before = ModeOf(path);
            ASSERT_TRUE(replace.write(path, "new"));
            EXPECT_EQ(Attribute(path, kAccessAcl), c.acl);
            EXPECT_EQ(ModeOf(path), before);
            EXPECT_EQ(Attribute(path, "user.origin"), "https://example.test/points");
            EXPECT_EQ(ReadFileBytes(path).value_or(""), "new");
        }
    }
}

// Where the new file cannot be given the old one's ACL, it has none, and its mode grants no
// one more than the ACL did: not the owning group past its entry and the mask, not a named
// user or group past its entry.
TEST(FileUtil, AnAclTheNewFileCannotHaveLeavesAModeThatGrantsNoOneMore) {
    struct Case {
        const char* name;
        std::string acl;
        // A named group's entry limits only the others. Its members keep what the owning group
        // grants them if they are in both, so a denied named group turns 6 and 4 into 6 and 0,
        // that is 0660.
        mode_t narrowed;
    };
    // Once the ACL is gone, a named user counts as group or others, so both are cut to that user's
    // entry under the mask. An entry of 0 turns 4 and 4 into 0600, and an entry of 4 turns 6 and 4
    // into 0644. An entry of 6 under a mask of 4 counts as 4, so the others' 6 drops to 4.
    const Case cases[] = {
        {"a named user who may write, the group may read",
         Acl({{kTagOwner, 6}, {kTagUser, 6, kNobody}, {kTagGroupObj, 4}, {kTagMask, 6}, {kTagOther, 0}}),
         0640},
        {"a named user denied, all others may read",
         Acl({{kTagOwner, 6}, {kTagUser, 0, kNobody}, {kTagGroupObj, 4}, {kTagMask, 4}, {kTagOther, 4}}),
         0600},
        {"a named user who may read, the group may write",
         Acl({{kTagOwner, 6}, {kTagUser, 4, kNobody}, {kTagGroupObj, 6}, {kTagMask, 6}, {kTagOther, 4}}),
         0644},
        {"a named group denied",
         Acl({{kTagOwner, 6}, {kTagGroupObj, 6}, {kTagGroup, 0, kNamedGroup}, {kTagMask, 6}, {kTagOther, 4}}),
         0660},
        {"a mask below the owning group's entry",
         Acl({{kTagOwner, 7}, {kTagUser, 7, kNobody}, {kTagGroupObj, 7}, {kTagMask, 5}, {kTagOther, 5}}),
         0755},
        {"a named user whose write the mask takes, the others may write",
         Acl({{kTagOwner, 6}, {kTagUser, 6, kNobody}, {kTagGroupObj, 4}, {kTagMask, 4}, {kTagOther, 6}}),
         0644},
        {"a named group whose write the mask takes, the others may write",
         Acl({{kTagOwner, 6}, {kTagGroupObj, 4}, {kTagGroup, 6, kNamedGroup}, {kTagMask, 4}, {kTagOther, 6}}),
         0644},
    };
    for (const Replace& replace : kReplaces) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(replace.name) + ", ACL: " + c.name);
            farsail::testing::TempDir dir;
            if (const std::string refused = AttributesRefused(dir.path()); !refused.empty()) {
                GTEST_SKIP() << refused;
            }
            const fs::path path = dir / "points.txt";
            ASSERT_TRUE(WriteFileAtomic(path, "old").ok());
            // The ACL goes onto the old file before the failing service is installed; afterwards
            // setting attributes through that service is refused.
            ASSERT_TRUE(SetAttribute(path, kAccessAcl, c.acl));
            const gid_t group = ModeOf(path).group;
            auto calls = CallsScope::Make();
            calls->fail = Fail::SetAttribute;
            calls->error = EOPNOTSUPP;
            ASSERT_TRUE(replace.write(path, "new"));
            EXPECT_EQ(Attribute(path, kAccessAcl), std::nullopt);
            EXPECT_EQ(ModeOf(path), (FileMode{c.narrowed, group}));
            EXPECT_EQ(calls->modeAtFirstWrite, c.narrowed) << "set before the first byte";
        }
    }
}

namespace {

// The calls of a file system whose mode or owner calls fail with the chosen errno (0: they do
// not), as one that has no modes of its own answers them.
class ModelessCalls : public FailingCalls {
public:
    int modeError = 0;
    int ownerError = 0;

    // A refused call does not reach the file, which keeps the mode it was created with. That is
    // the situation the replace has to judge.
    int SetMode(int fd, mode_t mode) override {
        return Refuse(modeError) ? -1 : FailingCalls::SetMode(fd, mode);
    }
    int SetOwner(int fd, uid_t owner, gid_t group) override {
        return Refuse(ownerError) ? -1 : FailingCalls::SetOwner(fd, owner, group);
    }

private:
    static bool Refuse(int error) {
        // errno is written in both cases; an error of 0 lets the real call run, which sets errno
        // itself if it fails.
        errno = error;
        return error != 0;
    }
};

using ModelessScope = farsail::PlatformServiceScope<farsail::FileSystemCalls, ModelessCalls>;

}  // namespace

// A mode or owner call the file system does not implement fails no replace whose new file, as
// the file system reports it, grants no one more than the mode it was to have (here a new
// file's 0644 under the umask 022); a new file that would grant more, or any other refusal,
// fails the replace and keeps the old file.
TEST(FileUtil, AModeOrOwnerCallTheFileSystemLacksFailsOnlyAReplaceThatWouldGrantMore) {
    const gid_t other = OtherGroup();
    struct Case {
        const char* name;
        mode_t bits;
        bool otherGroup;  // the old file's group is one the new file is not made with
        int modeError;
        int ownerError;
        // A value is the mode of a successful replace. Without one, the replace must fail and
        // leave the old file's bytes, mode and group as they were.
        std::optional<mode_t> saved;  // else the error names the cause
        const char* said;
    };
    // The temporary is made with 0644, and without a mode call that is what stays. Against an old
    // 0664 it grants less and is accepted; against 0600 it would let others read and is refused.
    // EPERM is a refusal and not a missing call, so it fails even though 0644 was wanted.
    const Case cases[] = {
        {"no mode call, the old mode", 0644, false, ENOSYS, 0, 0644, nullptr},
        {"no mode call, a mode narrower than the old", 0664, false, EOPNOTSUPP, 0, 0644, nullptr},
        {"no mode call, a mode wider than the old", 0600, false, ENOSYS, 0, std::nullopt,
         "Function not implemented"},
        {"a mode call refused", 0644, false, EPERM, 0, std::nullopt, "Operation not permitted"},
        {"no owner call, the mode narrowed for the group", 0640, true, 0, ENOSYS, 0600, nullptr},
        {"no owner call and no mode call, everyone may read", 0644, true, ENOSYS, EOPNOTSUPP, 0644, nullptr},
        {"no owner call and no mode call, the group would gain", 0640, true, ENOSYS, ENOSYS, std::nullopt,
         "Function not implemented"},
        {"an owner call refused otherwise", 0640, true, 0, EIO, std::nullopt, "Input/output error"},
    };
    UmaskScope mask(022);
    for (const Replace& replace : kReplaces) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(replace.name) + ", " + c.name);
            if (c.otherGroup && other == ::getegid()) {
                continue;  // the user has no other group to give a file
            }
            farsail::testing::TempDir dir;
            const fs::path path = dir / "points.txt";
            ASSERT_TRUE(WriteFileAtomic(path, "old").ok());
            // For cases with another group the new file starts in the user's own group, so an
            // owner call is needed and its error comes into play.
            const gid_t group = c.otherGroup ? other : ::getegid();
            ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
            ASSERT_EQ(::chmod(path.c_str(), c.bits), 0);
            auto calls = ModelessScope::Make();
            calls->modeError = c.modeError;
            calls->ownerError = c.ownerError;
            EXPECT_EQ(replace.write(path, "new"), c.saved.has_value());
            EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"points.txt"});
            if (c.saved) {
                // The group is the user's own in each successful case: either the old file had it
                // already or the owner call was missing.
                EXPECT_EQ(ModeOf(path), (FileMode{*c.saved, ::getegid()}));
                EXPECT_EQ(ReadFileBytes(path).value_or(""), "new");
            } else {
                EXPECT_EQ(ModeOf(path), (FileMode{c.bits, group}));
                EXPECT_EQ(ReadFileBytes(path).value_or(""), "old");
                // The entry in kReplaces gives just a bool, so the save is repeated directly to
                // read its error. The failed replace changed nothing, so the same refusal is met
                // again.
                const auto refused = WriteFileAtomic(path, "new");
                ASSERT_FALSE(refused.ok());
                EXPECT_NE(refused.error().find("cannot set the mode of"), std::string::npos)
                    << refused.error();
                EXPECT_NE(refused.error().find(c.said), std::string::npos) << refused.error();
            }
        }
    }
    // An exact mode likewise: the temporary is made with it, and the file system reports no more.
    farsail::testing::TempDir dir;
    auto calls = ModelessScope::Make();
    calls->modeError = ENOSYS;
    ASSERT_TRUE(WriteFileAtomic(dir / "credentials.json", "secret", 0600).ok());
    // 022 takes nothing from 0600, so creation alone gives the exact mode and the missing mode
    // call costs nothing.
    EXPECT_EQ(ModeOf(dir / "credentials.json").bits, 0600u);
}

TEST(FileUtil, StaleTemporariesOfTheTargetAreRemovedAndNothingElse) {
    farsail::testing::TempDir dir;
    const std::string dead = std::to_string(DeadPid());
    const std::string self = std::to_string(::getpid());
    // A temporary is named after its target, the writer's process id and a number. It is stale
    // when that process is gone, or when it is this process but no write with that number is under
    // way, as with 999999.
    const std::vector<std::string> stale = {".store.txt.tmp-" + dead + "-0", ".store.txt.tmp-" + dead + "-17",
                                            ".store.txt.tmp-" + self + "-999999"};
    const std::vector<std::string> kept = {
        ".other.txt.tmp-" + dead + "-0",      // another target
        ".store.txt.tmp-1-0",                 // a live process may still be writing it
        ".store.txt.tmp-" + dead + "-0.bak",  // not the pattern
        ".store.txt.tmp-" + dead,             // not the pattern
        ".store.txt.tmp--3",                  // not the pattern
        "store.txt.tmp-" + dead + "-0",       // not hidden: not ours
        ".store.txt.tmp-x-1",
    };
    for (const auto& name : stale) {
        ASSERT_TRUE(farsail::WriteFileAtomic(dir / "seed", "password and token").ok());
        fs::rename(dir / "seed", dir / name);
    }
    for (const auto& name : kept) {
        ASSERT_TRUE(farsail::WriteFileAtomic(dir / "seed", "x").ok());
        fs::rename(dir / "seed", dir / name);
    }
    // Gives the number of files removed, here the three stale ones.
    EXPECT_EQ(farsail::RemoveStaleTemporaries(dir / "store.txt"), stale.size());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);

    // The next save of the target clears them too.
    for (const auto& name : stale) {
        ASSERT_TRUE(farsail::WriteFileAtomic(dir / name, "left by a killed save").ok());
    }
    // The save sweeps its own target's leftovers, so a temporary from a killed process does not
    // stay longer than until the next save.
    ASSERT_TRUE(WriteFileAtomic(dir / "store.txt", "new").ok());
    expected.push_back("store.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
}

TEST(FileUtil, TemporaryBeingWrittenIsNotStale) {
    farsail::testing::TempDir dir;
    auto path = dir / "store.txt";
    // Starts at a value that cannot pass for the expected 0, so a writer that was not called would
    // be noticed.
    size_t removedDuringWrite = 99;
    std::vector<std::string> seen;
    ASSERT_TRUE(WriteFileAtomic(path, [&](std::ostream& out) {
                    seen = Names(dir.path());
                    // Called from inside the writer: the temporary carries this process's id, and
                    // only its being under way keeps it from counting as stale.
                    removedDuringWrite = farsail::RemoveStaleTemporaries(path);
                    out << "body";
                    return true;
                }).ok());
    EXPECT_EQ(removedDuringWrite, 0u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind(".store.txt.tmp-" + std::to_string(::getpid()) + "-", 0), 0u) << seen[0];
    EXPECT_EQ(*ReadFileBytes(path), "body");
}

namespace {

// Records the order of the syncs, renames and folder syncs of a batch; can refuse the
// rename onto one target name, the n-th sync (from 1) or every hard link.
class BatchCalls : public FailingCalls {
public:
    // Calls are recorded before they may be refused, so a failed attempt is in the list too. There
    // is no lock here; CountingCalls adds one for syncs that come from several threads.
    std::vector<std::string> events;
    std::string refuseRenameOnto;
    // 0 refuses none, because the counter is raised before the comparison and so starts at 1.
    int refuseSync = 0;
    bool refuseLinks = false;

    int Fsync(int fd) override {
        events.push_back("sync");
        if (++m_syncs == refuseSync) {
            errno = EIO;
            return -1;
        }
        return FailingCalls::Fsync(fd);
    }
    int Rename(const char* from, const char* to) override {
        // Only the last part of the target path is compared and recorded, so the lists do not
        // depend on the name of the temporary folder.
        const std::string name = fs::path(to).filename().string();
        events.push_back("rename " + name);
        if (name == refuseRenameOnto) {
            errno = EACCES;
            return -1;
        }
        return FailingCalls::Rename(from, to);
    }
    int Link(const char* from, const char* to) override {
        if (refuseLinks) {
            // What Linux reports for a file system without hard links. Links are not added to the
            // events, so the expected lists show no trace of them.
            errno = EPERM;
            return -1;
        }
        return FailingCalls::Link(from, to);
    }
    int SyncFolder(const char* folder) override {
        events.push_back("folder " + fs::path(folder).filename().string());
        return FailingCalls::SyncFolder(folder);
    }

private:
    int m_syncs = 0;
};

using BatchScope = farsail::PlatformServiceScope<farsail::FileSystemCalls, BatchCalls>;

std::string Text(const fs::path& path) {
    auto bytes = ReadFileBytes(path);
    // A file that cannot be read gives a text of its own, which lets a case table tell a missing
    // file from an empty one.
    return bytes ? *bytes : "<none>";
}

}  // namespace

TEST(FileUtilBatch, NothingChangesBeforeCommitThenEverySyncPrecedesEveryRenameAndEachFolderSyncsOnce) {
    farsail::testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "a/one.txt", "old one").ok());
    ASSERT_TRUE(WriteFileAtomic(dir / "b/three.txt", "old three").ok());
    auto calls = BatchScope::Make();
    {
        farsail::AtomicWriteBatch batch;
        ASSERT_TRUE(batch.Add(dir / "a/one.txt", "new one").ok());
        ASSERT_TRUE(batch.Add(dir / "a/two.txt", std::string(150000, '2')).ok());
        ASSERT_TRUE(batch.Add(dir / "b/three.txt", "new three").ok());
        EXPECT_EQ(batch.size(), 3u);
        EXPECT_EQ(Text(dir / "a/one.txt"), "old one");
        EXPECT_FALSE(fs::exists(dir / "a/two.txt"));
        EXPECT_EQ(Text(dir / "b/three.txt"), "old three");
        EXPECT_EQ(Names(dir / "a").size(), 3u) << "one file and two temporaries";
        // For a batch this small Add just writes temporaries; the syncs, renames and folder syncs
        // all wait for Commit.
        EXPECT_TRUE(calls->events.empty());

        EXPECT_TRUE(batch.Commit().empty());
        // Commit leaves the batch empty, so its destructor has no temporaries to remove.
        EXPECT_EQ(batch.size(), 0u);
    }
    EXPECT_EQ(Text(dir / "a/one.txt"), "new one");
    EXPECT_EQ(Text(dir / "a/two.txt"), std::string(150000, '2'));
    EXPECT_EQ(Text(dir / "b/three.txt"), "new three");
    EXPECT_EQ(Names(dir / "a"), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(Names(dir / "b"), std::vector<std::string>{"three.txt"});
    // The order is what protects the files in a crash: the bytes of all three are on disk before
    // the first name points to new ones. Folder a has two renames but is synced once, after both.
    const std::vector<std::string> expected = {"sync",           "sync",           "sync",
                                               "rename one.txt", "rename two.txt", "rename three.txt",
                                               "folder a",       "folder b"};
    EXPECT_EQ(calls->events, expected);
}

TEST(FileUtilBatch, AFailedReplaceKeepsTheOldFileOfItsTargetAndNamesIt) {
    struct Case {
        const char* name;
        Fail fail;
        std::string refuseRenameOnto;
        // For a failed sync the order tells the cause: the target whose sync failed comes first
        // and those dropped with it follow, so failing the second sync gives two.txt, then
        // one.txt.
        std::vector<std::string> failed;    // target names reported, in order
        std::vector<std::string> contents;  // of one.txt, two.txt afterwards
        const char* said;
        bool replaced = false;  // the failures report the target as replaced
        int refuseSync = 0;
    };
    const Case cases[] = {
        {"sync", Fail::Fsync, "", {"one.txt", "two.txt"}, {"old", "old"}, "cannot sync"},
        {"close", Fail::Close, "", {"one.txt", "two.txt"}, {"old", "old"}, "cannot close"},
        // One failed sync drops the whole batch, before any rename.
        {"one sync of two", Fail::None, "", {"two.txt", "one.txt"}, {"old", "old"}, "cannot sync", false, 2},
        {"first sync of two",
         Fail::None,
         "",
         {"one.txt", "two.txt"},
         {"old", "old"},
         "cannot sync",
         false,
         1},
        // A refused rename puts back the file the earlier rename replaced.
        {"rename of two", Fail::None, "two.txt", {"one.txt", "two.txt"}, {"old", "old"}, "cannot replace"},
        {"rename of one", Fail::None, "one.txt", {"one.txt", "two.txt"}, {"old", "old"}, "cannot replace"},
        {"folder sync",
         Fail::SyncFolder,
         "",
         {"one.txt", "two.txt"},
         {"new one", "new two"},
         "cannot sync its folder",
         true},
    };
    for (const Case& c : cases) {
        farsail::testing::TempDir dir;
        ASSERT_TRUE(WriteFileAtomic(dir / "one.txt", "old").ok());
        ASSERT_TRUE(WriteFileAtomic(dir / "two.txt", "old").ok());
        auto calls = BatchScope::Make();
        calls->fail = c.fail;
        calls->refuseRenameOnto = c.refuseRenameOnto;
        calls->refuseSync = c.refuseSync;
        farsail::AtomicWriteBatch batch;
        ASSERT_TRUE(batch.Add(dir / "one.txt", "new one").ok());
        ASSERT_TRUE(batch.Add(dir / "two.txt", "new two").ok());
        const auto failures = batch.Commit();
        // Covers the cases that fail before the renames start; a file renamed despite them would
        // point to bytes that may not be on disk.
        if (c.refuseSync != 0 || c.fail == Fail::Fsync || c.fail == Fail::Close) {
            EXPECT_EQ(std::count_if(calls->events.begin(), calls->events.end(),
                                    [](const std::string& e) { return e.rfind("rename ", 0) == 0; }),
                      0)
                << c.name << ": no rename after a failed sync";
        }
        std::vector<std::string> failed;
        for (const auto& failure : failures) {
            failed.push_back(failure.path.filename().string());
            EXPECT_NE(failure.error.find(c.said), std::string::npos) << c.name << ": " << failure.error;
            // True only for the folder sync, the one failure after all the renames have taken
            // effect. There the new bytes are in place although the target is reported.
            EXPECT_EQ(failure.replaced, c.replaced) << c.name;
        }
        EXPECT_EQ(failed, c.failed) << c.name;
        EXPECT_EQ(Text(dir / "one.txt"), c.contents[0]) << c.name;
        EXPECT_EQ(Text(dir / "two.txt"), c.contents[1]) << c.name;
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"one.txt", "two.txt"}))
            << c.name << ": no temporary left";
        EXPECT_EQ(calls->closes, 2) << c.name << ": each temporary closed once";
    }
}

// A rename refused halfway: every target renamed before it gets its old file back, one
// that had none is removed again; where no second name could keep the old file, the
// target keeps its new bytes and is reported as replaced.
TEST(FileUtilBatch, AFailedRenamePutsBackWhatTheBatchHadReplaced) {
    struct Case {
        const char* name;
        bool refuseLinks;
        std::vector<std::string> contents;  // of a, b, c, d afterwards
        std::vector<bool> replaced;         // as reported, for a, b, c, d
    };
    // The rename onto c is refused. By then a and b have been renamed: a gets its old file back
    // from the link, b had none and is removed. c keeps its old file and d was not reached.
    // Without links there is nothing to restore a from, so it stays "new a" and is the one
    // reported as replaced.
    const Case cases[] = {
        {"old files kept by a link",
         false,
         {"old a", "<none>", "old c", "<none>"},
         {false, false, false, false}},
        {"the file system refuses links",
         true,
         {"new a", "<none>", "old c", "<none>"},
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        farsail::testing::TempDir dir;
        ASSERT_TRUE(WriteFileAtomic(dir / "a", "old a").ok());
        ASSERT_TRUE(WriteFileAtomic(dir / "c", "old c").ok());
        auto calls = BatchScope::Make();
        calls->refuseRenameOnto = "c";
        calls->refuseLinks = c.refuseLinks;
        farsail::AtomicWriteBatch batch;
        for (const char* name : {"a", "b", "c", "d"}) {
            ASSERT_TRUE(batch.Add(dir / name, std::string("new ") + name).ok());
        }
        const auto failures = batch.Commit();
        ASSERT_EQ(failures.size(), 4u) << c.name;
        const char* const names[] = {"a", "b", "c", "d"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(failures[i].path.filename().string(), names[i]) << c.name;
            // All four failures give the refused target c as the cause, so a caller that logs any
            // one of them sees which rename stopped the batch.
            EXPECT_NE(failures[i].error.find("cannot replace " + (dir / "c").string()), std::string::npos)
                << c.name << ": " << failures[i].error;
            EXPECT_EQ(failures[i].replaced, c.replaced[i]) << c.name << ": " << names[i];
            EXPECT_EQ(Text(dir / names[i]), c.contents[i]) << c.name << ": " << names[i];
        }
        std::vector<std::string> left;
        for (size_t i = 0; i < 4; ++i) {
            if (c.contents[i] != "<none>") {
                left.push_back(names[i]);
            }
        }
        EXPECT_EQ(Names(dir.path()), left) << c.name << ": no temporary or kept old file left";
    }
}

// Files that stand on their own: a failed sync or rename costs only its own target.
TEST(FileUtilBatch, ABatchOfIndependentFilesReplacesEveryTargetThatDidNotFail) {
    struct Case {
        const char* name;
        int refuseSync;
        std::string refuseRenameOnto;
        std::vector<std::string> contents;  // of one, two, three afterwards
    };
    // Files are synced in the order they were added, so the second sync is that of "two". The two
    // cases therefore hit the same target at different steps and must leave the same result.
    const Case cases[] = {
        {"the second sync fails", 2, "", {"new one", "old", "new three"}},
        {"the rename of two is refused", 0, "two", {"new one", "old", "new three"}},
    };
    for (const Case& c : cases) {
        farsail::testing::TempDir dir;
        for (const char* name : {"one", "two", "three"}) {
            ASSERT_TRUE(WriteFileAtomic(dir / name, "old").ok());
        }
        auto calls = BatchScope::Make();
        calls->refuseSync = c.refuseSync;
        calls->refuseRenameOnto = c.refuseRenameOnto;
        farsail::AtomicWriteBatch batch(farsail::AtomicWriteBatch::Independence::EachOnItsOwn);
        for (const char* name : {"one", "two", "three"}) {
            ASSERT_TRUE(batch.Add(dir / name, std::string("new ") + name).ok());
        }
        const auto failures = batch.Commit();
        ASSERT_EQ(failures.size(), 1u) << c.name;
        EXPECT_EQ(failures[0].path.filename(), "two") << c.name;
        // The target that failed still has its old file, while the files before and after it are
        // new.
        EXPECT_FALSE(failures[0].replaced) << c.name;
        EXPECT_EQ(Text(dir / "one"), c.contents[0]) << c.name;
        EXPECT_EQ(Text(dir / "two"), c.contents[1]) << c.name;
        EXPECT_EQ(Text(dir / "three"), c.contents[2]) << c.name;
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"one", "three", "two"})) << c.name;
    }
}

TEST(FileUtilBatch, AFailedWriteLeavesNothingAndTheBatchGoesOn) {
    farsail::testing::TempDir dir;
    auto calls = BatchScope::Make();
    farsail::AtomicWriteBatch batch;
    // The failure is switched on after the batch is made and off again below, so the same batch
    // meets one failed Add and one good one.
    calls->fail = Fail::Write;
    calls->error = ENOSPC;
    auto added = batch.Add(dir / "sub/full.txt", "bytes");
    ASSERT_FALSE(added.ok());
    EXPECT_NE(added.error().find("No space left"), std::string::npos) << added.error();
    // The folder made for the target stays, but the temporary in it is removed by the failed Add
    // itself and not left for Commit.
    EXPECT_TRUE(Names(dir / "sub").empty());
    calls->fail = Fail::None;
    ASSERT_TRUE(batch.Add(dir / "sub/fine.txt", "fine").ok());
    // A failed Add is not counted and so is not reported again by Commit.
    EXPECT_EQ(batch.size(), 1u);
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(Names(dir / "sub"), std::vector<std::string>{"fine.txt"});
}

TEST(FileUtilBatch, ABatchNotCommittedRemovesItsTemporariesAndChangesNoTarget) {
    farsail::testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "kept.txt", "old").ok());
    {
        farsail::AtomicWriteBatch batch;
        ASSERT_TRUE(batch.Add(dir / "kept.txt", "new").ok());
        ASSERT_TRUE(batch.Add(dir / "never.txt", "new").ok());
        // The old kept.txt and two temporaries. When the block ends, the batch's destructor
        // removes both, and no target was touched.
        EXPECT_EQ(Names(dir.path()).size(), 3u);
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(Text(dir / "kept.txt"), "old");
}

// The owner of a batch may swap or drop the file-system service once the batch is done
// with it (a saver's caller told that the saves are done): a batch with no temporary left
// ends without it; one with temporaries closes them through it.
TEST(FileUtilBatch, ABatchEndsWithoutTheServiceUnlessItHasTemporariesToRemove) {
    using Service = farsail::PlatformService<farsail::FileSystemCalls>;
    struct Case {
        const char* name;
        // Gets the calls object as well, so that a case can switch on a failure before it adds a
        // file.
        std::function<void(farsail::AtomicWriteBatch&, const fs::path&, FailingCalls&)> fill;
        bool takesService;
    };
    const Case cases[] = {
        {"nothing added", [](farsail::AtomicWriteBatch&, const fs::path&, FailingCalls&) {}, false},
        {"committed",
         [](farsail::AtomicWriteBatch& batch, const fs::path& dir, FailingCalls&) {
             ASSERT_TRUE(batch.Add(dir / "one.txt", "one").ok());
             ASSERT_TRUE(batch.Commit().empty());
         },
         false},
        {"every add failed",
         [](farsail::AtomicWriteBatch& batch, const fs::path& dir, FailingCalls& calls) {
             calls.fail = Fail::Write;
             ASSERT_FALSE(batch.Add(dir / "one.txt", "one").ok());
         },
         false},
        {"not committed",
         [](farsail::AtomicWriteBatch& batch, const fs::path& dir, FailingCalls&) {
             ASSERT_TRUE(batch.Add(dir / "one.txt", "one").ok());
         },
         true},
    };
    // Whatever was installed is kept and put back at the end, because the cases replace the
    // service for the whole process.
    const std::shared_ptr<farsail::FileSystemCalls> previous = Service::Installed();
    for (const Case& c : cases) {
        farsail::testing::TempDir dir;
        auto calls = std::make_shared<FailingCalls>();
        Service::Install(calls);
        // The optional lets the test end the batch at a chosen moment, after the service has been
        // taken away.
        std::optional<farsail::AtomicWriteBatch> batch(std::in_place);
        c.fill(*batch, dir.path(), *calls);
        // The service goes; a batch that still reaches for it builds the default afresh.
        Service::Reset();
        // The test drops its own reference too, so it does not keep the calls object alive itself.
        calls.reset();
        batch.reset();
        // Nothing is installed at this point unless the batch's end asked for the service and so
        // had the default built. That makes a non-null result the sign that it was needed.
        EXPECT_EQ(Service::Installed() != nullptr, c.takesService) << c.name;
        for (const std::string& name : Names(dir.path())) {
            // Temporaries start with a dot and the targets here do not, so the first character is
            // enough to spot one that was left.
            EXPECT_NE(name.front(), '.') << c.name << ": a temporary is left: " << name;
        }
    }
    Service::Install(previous);
}

// A batch given its file-system service uses it for every step and keeps it while it lives,
// whatever is installed meanwhile: a worker's batch may outlive the holder of the installed
// one (at the process's exit).
TEST(FileUtilBatch, ABatchGivenItsServiceKeepsItWhateverIsInstalledMeanwhile) {
    using Service = farsail::PlatformService<farsail::FileSystemCalls>;
    const std::shared_ptr<farsail::FileSystemCalls> previous = Service::Installed();
    farsail::testing::TempDir dir;
    auto given = std::make_shared<FailingCalls>();
    // Watches the service without owning it, which shows when the last owner lets go.
    const std::weak_ptr<FailingCalls> watched = given;
    auto failing = std::make_shared<FailingCalls>();
    failing->fail = Fail::Fsync;
    {
        farsail::AtomicWriteBatch batch(farsail::AtomicWriteBatch::Independence::EachOnItsOwn, given);
        // From here the batch is the owner that keeps the service alive.
        given.reset();
        // Installed now: a service whose every sync fails.
        Service::Install(failing);
        ASSERT_TRUE(batch.Add(dir / "one.txt", "one").ok());
        // Between Add and Commit the installed service goes as well, so the commit can work only
        // through the one the batch was given.
        Service::Reset();
        EXPECT_TRUE(batch.Commit().empty());
        ASSERT_FALSE(watched.expired());
        EXPECT_EQ(watched.lock()->closes, 1);
    }
    // The end of the batch releases its service, and the count of 0 closes below shows that the
    // installed one did not handle the temporary.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(failing->closes, 0);
    EXPECT_EQ(Text(dir / "one.txt"), "one");
    Service::Install(previous);
}

TEST(FileUtilBatch, CommitClearsTheStaleTemporariesOfItsTargetsOnly) {
    farsail::testing::TempDir dir;
    const std::string dead = std::to_string(DeadPid());
    // One leftover for each of the two targets and one for a file that is not in the batch. The
    // third has to stay, although its process is gone too.
    const std::vector<std::string> seeds = {".one.txt.tmp-" + dead + "-4", ".two.txt.tmp-" + dead + "-5",
                                            ".other.txt.tmp-" + dead + "-6"};
    for (const auto& name : seeds) {
        ASSERT_TRUE(WriteFileAtomic(dir / "seed", "left by a killed save").ok());
        fs::rename(dir / "seed", dir / name);
    }
    farsail::AtomicWriteBatch batch;
    ASSERT_TRUE(batch.Add(dir / "one.txt", "1").ok());
    ASSERT_TRUE(batch.Add(dir / "two.txt", "2").ok());
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{".other.txt.tmp-" + dead + "-6", "one.txt", "two.txt"}));
}

namespace {

// Counts the temporaries open at once and fails the folder sync of one folder name
// while `refuseFolder` is set. The syncs of a large batch come from several threads.
class CountingCalls : public BatchCalls {
public:
    int open = 0;
    // The highest number of temporaries open at any moment, kept because the current number is
    // back at 0 after Commit.
    int mostOpen = 0;
    std::string refuseFolder;

    int Open(const char* path, int flags, mode_t mode) override {
        // The real open runs outside the lock, and only a successful one is counted, so that each
        // count is matched by a close.
        const int fd = FailingCalls::Open(path, flags, mode);
        std::lock_guard lock(m_mutex);
        if (fd >= 0)
            mostOpen = std::max(mostOpen, ++open);
        return fd;
    }
    int Fsync(int fd) override {
        // Goes straight to the real sync, past the parents' counters and failures, since several
        // threads may be here at once. Neither refuseSync nor a chosen sync failure has an effect
        // in this class. Only the event list needs the lock.
        const int synced = FileSystemCalls::Fsync(fd);
        std::lock_guard lock(m_mutex);
        events.push_back("sync");
        return synced;
    }
    int Close(int fd) override {
        std::lock_guard lock(m_mutex);
        --open;
        return FailingCalls::Close(fd);
    }
    int SyncFolder(const char* folder) override {
        const bool refuse = !refuseFolder.empty() && fs::path(folder).filename() == refuseFolder;
        // Records the attempt before the refusal is returned, so a folder whose sync failed still
        // appears in the events.
        BatchCalls::SyncFolder(folder);
        if (refuse) {
            errno = EIO;
            return -1;
        }
        return 0;
    }

private:
    std::mutex m_mutex;
};

using CountingScope = farsail::PlatformServiceScope<farsail::FileSystemCalls, CountingCalls>;

}  // namespace

TEST(FileUtilBatch, ALargeBatchKeepsFewTemporariesOpenSyncsEachOnceAndRenamesOnlyAtCommit) {
    farsail::testing::TempDir dir;
    auto calls = CountingScope::Make();
    // Three full rounds of the cap and 7 over, so the last group is not a full one.
    const size_t files = 3 * farsail::AtomicWriteBatch::kMaxOpenTemporaries + 7;
    farsail::AtomicWriteBatch batch;
    for (size_t i = 0; i < files; ++i) {
        ASSERT_TRUE(batch.Add(dir / ("f" + std::to_string(i)), std::to_string(i)).ok());
    }
    // The limit holds while files are being added, with room for one temporary above the cap.
    EXPECT_LE(calls->mostOpen, static_cast<int>(farsail::AtomicWriteBatch::kMaxOpenTemporaries) + 1);
    EXPECT_FALSE(fs::exists(dir / "f0")) << "no target changes before Commit";
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(calls->open, 0);
    // One sync for each file, no matter whether it was made early to free a descriptor or at
    // Commit.
    EXPECT_EQ(std::count(calls->events.begin(), calls->events.end(), "sync"), static_cast<long>(files));
    EXPECT_EQ(
        std::count(calls->events.begin(), calls->events.end(), "folder " + dir.path().filename().string()),
        1);
    // Every sync precedes every rename.
    const auto firstRename = std::find_if(calls->events.begin(), calls->events.end(),
                                          [](const std::string& e) { return e.rfind("rename ", 0) == 0; });
    // Counts from the first rename to the end, so one sync after it would show.
    EXPECT_EQ(std::count(firstRename, calls->events.end(), "sync"), 0);
    EXPECT_EQ(Text(dir / ("f" + std::to_string(files - 1))), std::to_string(files - 1));
}

TEST(FileUtilBatch, AFolderLeftUnsyncedIsSyncedAgainByTheNextSaveBeforeItsRename) {
    farsail::testing::TempDir dir;
    auto calls = CountingScope::Make();
    calls->refuseFolder = "a";
    {
        farsail::AtomicWriteBatch batch;
        ASSERT_TRUE(batch.Add(dir / "a/one.txt", "1").ok());
        const auto failures = batch.Commit();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(failures[0].replaced);
    }
    // The folder whose sync failed is remembered beyond the life of the batch. The call tries it
    // again and returns how many are still not synced.
    EXPECT_EQ(farsail::SyncPendingFolders(), 1u) << "still failing";
    calls->refuseFolder.clear();
    calls->events.clear();
    ASSERT_TRUE(WriteFileAtomic(dir / "b/two.txt", "2").ok());
    // The order matters: the new temporary is synced, then the folder still owed, and only then
    // does the rename take place. Folder b comes last, as in a save with nothing owed.
    EXPECT_EQ(calls->events, (std::vector<std::string>{"sync", "folder a", "rename two.txt", "folder b"}));
    // Synced now: the next save does not sync it again.
    calls->events.clear();
    ASSERT_TRUE(WriteFileAtomic(dir / "b/two.txt", "3").ok());
    EXPECT_EQ(calls->events, (std::vector<std::string>{"sync", "rename two.txt", "folder b"}));
    // Nothing is owed any more, so no later save has folder a to sync.
    EXPECT_EQ(farsail::SyncPendingFolders(), 0u);
}

// A read with spare room gives the same bytes as a plain read, with the room as blanks
// past the end; files of no stated size (a pipe-like special file) are read to their end.
TEST(FileUtil, ReadWithSpareRoomGivesTheSameBytes) {
    farsail::testing::TempDir dir;
    for (const std::string& bytes :
         {std::string(), std::string("{\"a\":2}"), std::string(70000, 'x') + "\n"}) {
        auto path = dir / "file.txt";
        ASSERT_TRUE(WriteFileAtomic(path, bytes).ok());
        for (std::size_t spare : {std::size_t{0}, std::size_t{1}, std::size_t{64}, std::size_t{5000}}) {
            auto read = ReadFileBytes(path, spare);
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(*read, bytes) << spare;
            EXPECT_EQ(*read, *ReadFileBytes(path));
            // The room lies beyond size(), so a parser may read past the end of the text without
            // another copy being made.
            ASSERT_GE(read->capacity(), read->size() + spare);
            // Starts at 1 because the byte at size() is the string's own terminating NUL; the
            // blanks begin after it.
            for (std::size_t i = 1; i < spare; ++i) {
                ASSERT_EQ(read->data()[read->size() + i], ' ') << i;
            }
        }
    }
    // Files under /proc report a size of 0, so a read that trusted the stated size would come back
    // empty.
    auto proc = ReadFileBytes("/proc/self/status", 64);
    ASSERT_TRUE(proc.ok());
    EXPECT_NE(proc->find("Name:"), std::string::npos);
    // The 64 bytes of spare room must not turn up as part of the text.
    EXPECT_EQ(proc->find(std::string(64, ' ')), std::string::npos);
}

namespace {

// Every path below `folder`, relative to it, sorted.
std::vector<std::string> AllNames(const fs::path& folder) {
    // Folders are listed as well as files, so a folder that should have been removed shows in the
    // comparison.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// What the handler of a stop signal calls: every temporary being written goes (the batch's
// and the replace's), no target changes, and a replace that is over is no longer named.
TEST(FileUtil, RemoveTemporariesNowRemovesTheTemporariesBeingWrittenAndNoTarget) {
    farsail::testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "a.txt", "old a").ok());
    ASSERT_TRUE(WriteFileAtomic(dir / "sub/b.txt", "old b").ok());
    std::string finished;
    ASSERT_TRUE(WriteFileAtomic(dir / "done.txt", [&](std::ostream& out) {
                    // The dot sorts before letters, so the first name is the temporary of the
                    // write in progress.
                    finished = Names(dir.path()).front();
                    return static_cast<bool>(out << "done");
                }).ok());
    ASSERT_EQ(finished.rfind(".done.txt.tmp-", 0), 0u) << finished;

    farsail::AtomicWriteBatch batch;
    ASSERT_TRUE(batch.Add(dir / "a.txt", "new a").ok());
    ASSERT_TRUE(batch.Add(dir / "sub/b.txt", "new b").ok());
    ASSERT_TRUE(batch.Add(dir / "sub/c.txt", "new c").ok());
    // A file that only bears the name of the finished replace's temporary.
    ASSERT_TRUE(WriteFileAtomic(dir / "seed", "not a temporary of a replace under way").ok());
    // Gives an ordinary file the name the finished temporary had. It must survive, which shows
    // that a replace drops its name from the removal list once it is over.
    fs::rename(dir / "seed", dir / finished);
    std::vector<std::string> during;
    std::vector<std::string> after;
    auto replaced = WriteFileAtomic(dir / "d.txt", [&](std::ostream& out) {
        out << "new d" << std::flush;
        during = AllNames(dir.path());
        // Called from within a writer, when the batch's three temporaries and this replace's own
        // exist at the same time.
        farsail::RemoveTemporariesNow();
        after = AllNames(dir.path());
        return true;
    });
    EXPECT_EQ(std::count_if(during.begin(), during.end(),
                            [](const std::string& name) { return name.find(".tmp-") != std::string::npos; }),
              5)
        << "the batch's three, the replace's and the name of the finished one";
    EXPECT_EQ(after, (std::vector<std::string>{finished, "a.txt", "done.txt", "sub", "sub/b.txt"}));
    EXPECT_FALSE(replaced.ok()) << "its temporary is gone";
    // All three targets are reported, since the temporaries that would have been renamed onto them
    // are gone.
    EXPECT_EQ(batch.Commit().size(), 3u);
    EXPECT_EQ(ReadFileBytes(dir / "a.txt").value_or(""), "old a");
    EXPECT_EQ(ReadFileBytes(dir / "sub/b.txt").value_or(""), "old b");
    EXPECT_EQ(AllNames(dir.path()),
              (std::vector<std::string>{finished, "a.txt", "done.txt", "sub", "sub/b.txt"}));
}

// A scratch folder and the files named in it go with the replaces' temporaries: the files
// first, whatever order they were named in, then each folder left empty; a folder holding
// something else stays, and so does a path no longer named.
TEST(FileUtil, RemoveTemporariesNowRemovesTheNamedFilesThenTheFoldersLeftEmpty) {
    farsail::testing::TempDir dir;
    using Kind = farsail::RemovedAtStop::Kind;
    ASSERT_TRUE(WriteFileAtomic(dir / "scratch/a.pem", "a").ok());
    ASSERT_TRUE(WriteFileAtomic(dir / "scratch/b.pem", "b").ok());
    ASSERT_TRUE(WriteFileAtomic(dir / "shared/mine.pem", "mine").ok());
    ASSERT_TRUE(WriteFileAtomic(dir / "shared/theirs.txt", "theirs").ok());
    ASSERT_TRUE(WriteFileAtomic(dir / "done.pem", "done").ok());
    // A path is named for as long as its object lives, so the list has to last until the removal
    // is called.
    std::vector<std::unique_ptr<farsail::RemovedAtStop>> named;
    for (const char* file : {"scratch/a.pem", "scratch/b.pem", "shared/mine.pem"}) {
        named.push_back(std::make_unique<farsail::RemovedAtStop>((dir / file).string(), Kind::kFile));
    }
    // The folders named after their files: a walk in the order named would find them full.
    named.push_back(std::make_unique<farsail::RemovedAtStop>((dir / "scratch").string(), Kind::kFolder));
    // This folder also holds theirs.txt, which nobody named, so it is not empty after mine.pem is
    // gone and must stay.
    named.push_back(std::make_unique<farsail::RemovedAtStop>((dir / "shared").string(), Kind::kFolder));
    { farsail::RemovedAtStop over((dir / "done.pem").string(), Kind::kFile); }
    farsail::RemoveTemporariesNow();
    // done.pem is still there because its object ended before the call and the path was no longer
    // named.
    EXPECT_EQ(AllNames(dir.path()), (std::vector<std::string>{"done.pem", "shared", "shared/theirs.txt"}));
}

// TMPDIR when it names a folder, /tmp when it is unset or empty; otherwise an error naming it.
TEST(FileUtil, TheTemporaryFolderIsTmpdirWhenSetAndNotEmptyElseTmp) {
    farsail::testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "a-file", "not a folder").ok());
    // TMPDIR as it was, once the test is over.
    struct Restore {
        const char* before = std::getenv("TMPDIR");
        // The value is copied at once, because the pointer from getenv may not hold after the
        // variable is changed.
        std::optional<std::string> value =
            before != nullptr ? std::optional<std::string>(before) : std::nullopt;
        // A destructor puts the variable back even when a failed assertion leaves the test early.
        // A variable that was unset is unset again and not left empty.
        ~Restore() {
            if (value) {
                ::setenv("TMPDIR", value->c_str(), 1);
            } else {
                ::unsetenv("TMPDIR");
            }
        }
    } restore;
    struct Case {
        std::optional<std::string> tmpdir;
        std::string folder;  // "" when it fails
        std::string error;
    };
    const Case cases[] = {
        {dir.path().string(), dir.path().string(), ""},
        {std::nullopt, "/tmp", ""},
        {std::string(), "/tmp", ""},
        {(dir / "missing").string(), "",
         "TMPDIR " + (dir / "missing").string() + ": No such file or directory"},
        {(dir / "a-file").string(), "", "TMPDIR " + (dir / "a-file").string() + ": Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir.value_or("(unset)"));
        // Without a value the variable is removed, which is a different case from one that is set
        // but empty.
        if (c.tmpdir) {
            ::setenv("TMPDIR", c.tmpdir->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        const farsail::Result<fs::path> folder = farsail::TemporaryFolder();
        if (c.folder.empty()) {
            ASSERT_FALSE(folder);
            // Compared in full: the message has to name the variable, the path and the system's
            // reason.
            EXPECT_EQ(folder.error(), c.error);
        } else {
            ASSERT_TRUE(folder) << folder.error();
            EXPECT_EQ(folder->string(), c.folder);
        }
    }
}
