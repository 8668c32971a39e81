// How the packer writes a set: every failed write ends the run with the file and the
// system's reason, and no failure or stop leaves a version file beside bundles it does
// not describe.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FileAccess.h"
#include "common/TempDir.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/BundlePacker.h"

namespace farsail::engine {
namespace {

namespace fs = std::filesystem;
using farsail::testing::Temporaries;

// Packed directly as version 1; version 2 comes from a changed copy, so the fixture itself keeps
// its bytes.
const fs::path kFixtureSet = fs::path(FARSAIL_TEST_DATA_DIR) / "bundles" / "source";

std::string Contents(const fs::path& p) {
    // A file that does not open reads as empty, so callers cannot tell a missing file from an
    // empty one and check existence separately where it matters.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What is wrong with the set in `folder`: "" when it has no version file (no set) or when
// every line of its version file matches the bundle file beside it.
std::string SetProblems(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder / "version.txt", ec)) {
        return "";
    }
    std::istringstream lines(Contents(folder / "version.txt"));
    std::string line;
    std::string problems;
    // The first two lines are the header and are skipped; the lines after them have the form name,
    // digest, size.
    int header = 2;
    int bundles = 0;
    while (std::getline(lines, line)) {
        if (header > 0) {
            --header;
            continue;
        }
        // The name ends at the first comma, the size starts after the last, and the digest is what
        // lies between. For "a/b,D,120" the commas are at 3 and 5, so the digest is the one
        // character from position 4.
        const size_t first = line.find(',');
        const size_t second = line.rfind(',');
        // True for a line with no comma or just one, which cannot hold three fields.
        if (first == std::string::npos || first == second) {
            problems += "bad line \"" + line + "\"; ";
            continue;
        }
        ++bundles;
        const std::string name = line.substr(0, first);
        const std::string bytes = Contents(folder / name);
        // A bundle that is missing reads as empty and so fails here against a line that describes
        // a file with content.
        if (Md5Hex(bytes) != line.substr(first + 1, second - first - 1) ||
            std::to_string(bytes.size()) != line.substr(second + 1)) {
            problems += name + " is not the file its line describes; ";
        }
    }
    // Without this, a version file cut off after its header would have no line to fail and would
    // pass as a good set.
    if (bundles == 0) {
        problems += "a version file without bundles";
    }
    return problems;
}

// The fixture's source with every asset file changed, so each bundle of its set differs
// from the fixture's.
void ChangedSource(const fs::path& to) {
    fs::copy(kFixtureSet, to, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        const std::string name = entry.path().filename().string();
        // The bundle list and the meta files stay as they are; the other files grow by one
        // newline, enough to change their digests.
        if (entry.is_regular_file() && name != "bundles.json" &&
            name.find(".meta.json") == std::string::npos) {
            std::ofstream(entry.path(), std::ios::binary | std::ios::app) << "\n";
        }
    }
}

// Fails or stops at one file-system call of one target's write: the open, write, sync or
// close of its temporary, or its rename; or at the syncs of the folder of that name.
// `error` 0 stops the process (SIGKILL), before the call or, with `after`, once it is done.
enum class WriteCall { Open, Write, Fsync, Close, Rename, SyncFolder };

// Open and Rename carry paths, but Write, Fsync and Close see a bare descriptor. Open therefore
// remembers the descriptors of the target's temporaries, and the later calls are matched against
// that set. Calls that do not match go on to the real file system.
class PackFaults : public FileSystemCalls {
public:
    PackFaults(WriteCall call, std::string name, int error, bool after = false)
        : m_call(call), m_name(std::move(name)), m_error(error), m_after(after) {}

    int Open(const char* path, int flags, mode_t mode) override {
        const bool target = IsTemporaryOf(path);
        if (target && m_call == WriteCall::Open) {
            return Hit();
        }
        const int fd = FileSystemCalls::Open(path, flags, mode);
        if (target && fd >= 0) {
            std::lock_guard lock(m_mutex);
            m_fds.insert(fd);
        }
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return Faulted(WriteCall::Write, fd) ? Hit() : FileSystemCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override { return Faulted(WriteCall::Fsync, fd) ? Hit() : FileSystemCalls::Fsync(fd); }
    int Close(int fd) override {
        // The descriptor is really closed before the failure is reported, as a failing close on
        // Linux also releases it, so a faulted run leaks none.
        const bool faulted = Faulted(WriteCall::Close, fd);
        const int closed = FileSystemCalls::Close(fd);
        return faulted ? Hit() : closed;
    }
    int Rename(const char* from, const char* to) override {
        // Matched by the destination's last path component, because the source still has its
        // temporary name.
        if (m_call != WriteCall::Rename || fs::path(to).filename() != m_name) {
            return FileSystemCalls::Rename(from, to);
        }
        // The real rename is done first, so the stop that follows finds the new file already in
        // place.
        if (m_after) {
            FileSystemCalls::Rename(from, to);
        }
        return Hit();
    }
    int SyncFolder(const char* folder) override {
        const bool faulted = m_call == WriteCall::SyncFolder && fs::path(folder).filename() == m_name;
        return faulted ? Hit() : FileSystemCalls::SyncFolder(folder);
    }

private:
    bool IsTemporaryOf(const char* path) const {
        // For the target hero this takes names starting with ".hero.tmp-" and passes over
        // ".hero2.tmp-", so a bundle with a longer name is not hit by mistake.
        return fs::path(path).filename().string().rfind("." + m_name + ".tmp-", 0) == 0;
    }
    bool Faulted(WriteCall call, int fd) {
        std::lock_guard lock(m_mutex);
        return m_call == call && m_fds.count(fd) != 0;
    }
    int Hit() const {
        if (m_error == 0) {
            // SIGKILL cannot be caught, so no destructor or clean-up runs and the folder stays
            // just as the stop found it.
            std::raise(SIGKILL);
        }
        // Reports the failure as a system call does, with -1 and the reason in errno.
        errno = m_error;
        return -1;
    }

    WriteCall m_call;
    // A bare file or folder name without directories, since it is compared with last path
    // components; callers strip a bundle's folders first.
    std::string m_name;
    int m_error;
    // Consulted by Rename alone; at the other calls the fault comes the same way whatever this
    // holds.
    bool m_after;
    std::mutex m_mutex;
    std::set<int> m_fds;
};

using FaultsScope = PlatformServiceScope<FileSystemCalls, PackFaults>;

// An output folder that holds the fixture's set (version 1); the runs under test pack the
// changed source over it (version 2).
class BundlePackerWrites : public ::testing::Test {
protected:
    void SetUp() override {
        ChangedSource(changed.path() / "source");
        auto old = PackFolder({kFixtureSet.string(), out.path().string(), 1, "1"});
        ASSERT_TRUE(old.ok()) << old.error();
        oldVersion = Contents(out / "version.txt");
        // The new set in a folder of its own, to compare with.
        auto fresh = PackFolder({newSource(), reference.path().string(), 2, "2"});
        ASSERT_TRUE(fresh.ok()) << fresh.error();
        newVersion = Contents(reference / "version.txt");
        bundles = *fresh;
        // The tests take the second and third bundle by index, so a smaller fixture has to fail
        // here.
        ASSERT_GE(bundles.size(), 3u);
        // If both version files had the same text, no test could tell a kept old set from a new
        // one.
        ASSERT_NE(oldVersion, newVersion);
    }
    std::string newSource() const { return (changed.path() / "source").string(); }
    Result<std::vector<std::string>> PackNew() {
        return PackFolder({newSource(), out.path().string(), 2, "2"});
    }
    // Every bundle of the new set holds the bytes of the reference folder's.
    bool HoldsNewBundles() const {
        for (const std::string& name : bundles) {
            if (Contents(out / name) != Contents(reference / name)) {
                return false;
            }
        }
        return true;
    }

    testing::TempDir changed;
    testing::TempDir out;
    testing::TempDir reference;
    std::string oldVersion;
    std::string newVersion;
    std::vector<std::string> bundles;
};

TEST_F(BundlePackerWrites, AFailedWriteEndsTheRunNamingTheFileAndTheReason) {
    struct Case {
        const char* what;
        WriteCall call;
        std::string target;  // the bundle name or "version.txt"
        int error;
        const char* reason;
        bool oldSetKept;  // else the folder has no version file
    };
    const std::string second = bundles[1];
    const std::string third = bundles[2];
    // The rows follow the order of a run. Failures while the temporaries are opened and filled
    // leave the old version file in place; from the bundle sync onwards the folder has none,
    // because bundles may already have been replaced.
    const Case cases[] = {
        {"full disk at the second bundle", WriteCall::Write, second, ENOSPC, "No space left on device", true},
        {"bundle folder not writable", WriteCall::Open, third, EACCES, "Permission denied", true},
        {"bundle sync", WriteCall::Fsync, second, EIO, "Input/output error", false},
        {"bundle rename", WriteCall::Rename, third, EACCES, "Permission denied", false},
        {"full disk at the version file", WriteCall::Write, "version.txt", ENOSPC, "No space left on device",
         false},
        {"version file close", WriteCall::Close, "version.txt", ENOSPC, "No space left on device", false},
        // The output folder's first sync is the one after the old version file is removed.
        {"removal of the old version file", WriteCall::SyncFolder, "version.txt", EIO, "Input/output error",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Packed again for each case, because the one before may have removed the version file or
        // replaced some bundles.
        auto old = PackFolder({kFixtureSet.string(), out.path().string(), 1, "1"});
        ASSERT_TRUE(old.ok()) << old.error();
        const fs::path target = out / c.target;
        // Starts as an error so it can be declared outside the block, which ends the faults before
        // the checks and the next round's packing.
        Result<std::vector<std::string>> packed = Error{"not run"};
        {
            // A folder sync is matched by the folder's name, yet the error is still expected to
            // name the version file whose removal was being synced.
            const fs::path faulted = c.call == WriteCall::SyncFolder ? out.path() : target;
            FaultsScope faults = FaultsScope::Make(c.call, faulted.filename().string(), c.error);
            packed = PackNew();
        }
        ASSERT_FALSE(packed.ok()) << "a failed write reported as success";
        EXPECT_NE(packed.error().find(target.string()), std::string::npos) << packed.error();
        EXPECT_NE(packed.error().find(c.reason), std::string::npos) << packed.error();
        EXPECT_EQ(SetProblems(out.path()), "");
        EXPECT_EQ(Temporaries(out.path()), std::vector<std::string>{});
        if (c.oldSetKept) {
            EXPECT_EQ(Contents(out / "version.txt"), oldVersion);
        } else {
            EXPECT_FALSE(fs::exists(out / "version.txt"));
        }
    }
}

// What a stopped run leaves in the output folder.
enum class LeftBehind { OldSet, NoSet, NewSet };

TEST_F(BundlePackerWrites, ARunStoppedAnywhereLeavesTheOldSetNoSetOrTheNewSet) {
    struct Case {
        const char* what;
        WriteCall call;
        std::string target;
        bool after;
        LeftBehind left;
    };
    // Each row stops at a later point. Once a bundle has been renamed into place, old and new
    // bundles lie side by side, so no version file may exist until the new one arrives by its own
    // rename.
    const Case cases[] = {
        {"writing the second bundle", WriteCall::Write, bundles[1], false, LeftBehind::OldSet},
        {"between two bundles", WriteCall::Rename, bundles[1], true, LeftBehind::NoSet},
        {"before the manifest", WriteCall::Rename, kManifestBundleName, false, LeftBehind::NoSet},
        {"writing the version file", WriteCall::Write, "version.txt", false, LeftBehind::NoSet},
        {"once the version file is in", WriteCall::Rename, "version.txt", true, LeftBehind::NewSet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto old = PackFolder({kFixtureSet.string(), out.path().string(), 1, "1"});
        ASSERT_TRUE(old.ok()) << old.error();
        const std::string name = fs::path(c.target).filename().string();
        // The statement runs in a child process, so the kill ends only the child while its files
        // stay for the checks here. The exit is reached only if the fault was not met, and an exit
        // code of 0 then fails the expectation.
        EXPECT_EXIT(
            {
                FaultsScope faults = FaultsScope::Make(c.call, name, 0, c.after);
                (void)PackNew();
                std::exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(SetProblems(out.path()), "");
        switch (c.left) {
            case LeftBehind::OldSet:
                EXPECT_EQ(Contents(out / "version.txt"), oldVersion);
                break;
            case LeftBehind::NoSet:
                EXPECT_FALSE(fs::exists(out / "version.txt"));
                break;
            case LeftBehind::NewSet:
                EXPECT_EQ(Contents(out / "version.txt"), newVersion);
                EXPECT_TRUE(HoldsNewBundles());
                break;
        }
        // The next run writes the whole new set and clears what the stopped one left.
        auto again = PackNew();
        // Packing over the remains has to succeed without help, as nothing is cleaned between the
        // stop and this run.
        ASSERT_TRUE(again.ok()) << again.error();
        EXPECT_EQ(Contents(out / "version.txt"), newVersion);
        EXPECT_TRUE(HoldsNewBundles());
        EXPECT_EQ(Temporaries(out.path()), std::vector<std::string>{});
    }
}

// Over an earlier set the new version file keeps what the old one had, as a replaced file
// does: its mode, owner and group, its ACL and its extended attributes, whatever the umask.
TEST_F(BundlePackerWrites, TheNewVersionFileKeepsWhatTheOldOneHad) {
    struct Case {
        const char* name;
        mode_t bits;
        std::optional<std::string> acl;
    };
    using testing::Acl;
    using testing::kTagGroupObj, testing::kTagMask, testing::kTagOther, testing::kTagOwner, testing::kTagUser;
    const Case cases[] = {
        {"a file the others may not read", 0640, std::nullopt},
        {"an ACL denying a user what the others may", 0644,
         Acl({{kTagOwner, 6},
              {kTagUser, 0, testing::kNobody},
              {kTagGroupObj, 4},
              {kTagMask, 4},
              {kTagOther, 4}})},
    };
    // Under this umask a file created with 0666 comes out as 0644, so a final mode of 0640 must
    // have been carried over from the old file.
    testing::UmaskScope mask(022);
    const std::string refused = testing::AttributesRefused(out.path());
    const fs::path version = out / "version.txt";
    const gid_t group = testing::OtherGroup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where the file system refuses attributes, the ACL case is left out but the mode, owner
        // and group are still checked.
        if (!refused.empty() && c.acl) {
            continue;
        }
        // Removed first because a replaced file hands on its ACL and attributes, and those of the
        // previous case would otherwise reach this one.
        fs::remove(version);
        auto old = PackFolder({kFixtureSet.string(), out.path().string(), 1, "1"});
        ASSERT_TRUE(old.ok()) << old.error();
        // An owner of -1 leaves the owner as it is, so only the group changes.
        ASSERT_EQ(::chown(version.c_str(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chmod(version.c_str(), c.bits), 0);
        ASSERT_TRUE(!c.acl || testing::SetAttribute(version, testing::kAccessAcl, *c.acl));
        ASSERT_TRUE(!refused.empty() ||
                    testing::SetAttribute(version, "user.origin", "https://example.test/set"));
        struct stat before {};
        ASSERT_EQ(::stat(version.c_str(), &before), 0);
        // With an ACL, the group bits of the mode show its mask. Owner 6, mask 4 and others 4 give
        // 0644 again, so setting the ACL must not have moved the mode.
        ASSERT_EQ(before.st_mode & 07777, c.bits);

        auto packed = PackNew();
        ASSERT_TRUE(packed.ok()) << packed.error();
        EXPECT_EQ(Contents(version), newVersion);
        struct stat after {};
        ASSERT_EQ(::stat(version.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.bits);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, group);
        // For the case without an ACL this also checks that the new file has not gained one.
        EXPECT_EQ(testing::Attribute(version, testing::kAccessAcl), c.acl);
        if (refused.empty()) {
            EXPECT_EQ(testing::Attribute(version, "user.origin"),
                      std::optional<std::string>("https://example.test/set"));
        }
    }
    // Skipped only at the end, so the checks that could run have already counted.
    if (!refused.empty()) {
        GTEST_SKIP() << "the ACL and the attributes left out: " << refused;
    }
}

TEST(WriteBundle, AFailedWriteKeepsTheOldFileAndNamesTheReason) {
    testing::TempDir dir;
    // The folders res and table are not made here, so the first write has to create them.
    const fs::path path = dir / "res/table/hero";
    const std::vector<BundleAssetSource> old = {{"hero", AssetKind::Text, "old", ""}};
    ASSERT_TRUE(WriteBundle(path.string(), "res/table/hero", old).ok());
    const std::string oldBytes = Contents(path);
    const std::vector<BundleAssetSource> changed = {{"hero", AssetKind::Text, "new", ""}};
    Result<void> written = Error{"not run"};
    {
        // The fault is matched by the last component of the path, so the bundle's full name would
        // not be found.
        FaultsScope faults = FaultsScope::Make(WriteCall::Write, "hero", ENOSPC);
        written = WriteBundle(path.string(), "res/table/hero", changed);
    }
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find(path.string()), std::string::npos) << written.error();
    EXPECT_NE(written.error().find("No space left on device"), std::string::npos) << written.error();
    EXPECT_EQ(Contents(path), oldBytes);
    EXPECT_EQ(Temporaries(dir.path()), std::vector<std::string>{});
    // Looks for a leftover under a fixed name too, next to the temporaries checked above.
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
}

}  // namespace
}  // namespace farsail::engine
