/*
 * Runs MyZip's packing and unpacking on real archives in temporary folders, in the background form
 * started from a path and in the form that unpacks a stream within the call. Archives are built
 * with libzip, in some tests patched byte by byte afterwards, and the results are read from the
 * flags, the error text, the log and the files on disk. A background job is started, then awaited
 * with Wait, and only then inspected; under the engine fixture one frame must also run before the
 * finish callback is seen. The last tests replace the file system calls to count syncs and renames
 * or to make a chosen one fail.
 */
#include "util/MyZip.h"

#include <gtest/gtest.h>

#include <zip.h>
#include <sstream>

#include <sys/stat.h>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "common/EngineFixture.h"
#include "common/FailingFileCalls.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"

namespace fs = std::filesystem;
using farsail::engine::LogLevel;
using farsail::testing::LogCapture;
using farsail::testing::TempDir;

namespace {

// Filled by position in the tests, so the order of the fields matters: {"link", "/etc/passwd",
// true} is a symbolic link.
struct EntrySpec {
    std::string name;
    // For a symbolic link these bytes are the path it points to, as Unix zip tools store it.
    std::string content;
    bool symlink = false;
    // Zero leaves the entry with the time libzip gives it.
    time_t mtime = 0;
};

// Writes an archive holding the entries exactly as named (libzip does not clean names).
void MakeZip(const fs::path& path, const std::vector<EntrySpec>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed assertion returns only from this helper; the calling test goes on without a usable
    // archive.
    ASSERT_NE(archive, nullptr);
    for (const EntrySpec& entry : entries) {
        // The last argument 0 leaves the bytes with the caller. libzip keeps the pointer and reads
        // it in zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        ASSERT_NE(source, nullptr);
        // With the overwrite flag a repeated name replaces the earlier entry instead of failing.
        zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        if (entry.symlink) {
            // The Unix file mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is
            // 0xA1FF, which becomes 0xA1FF0000.
            ASSERT_EQ(
                zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16),
                0);
        }
        if (entry.mtime != 0) {
            ASSERT_EQ(zip_file_set_mtime(archive, index, entry.mtime, 0), 0);
        }
    }
    // The archive is written only here; the calls above merely queued the changes.
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// A file that cannot be read gives a fixed text, so a comparison fails with a readable message
// rather than ending the test early.
std::string Read(const fs::path& path) {
    return farsail::ReadFileBytes(path).value_or("<missing>");
}

// Every file below root, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& root) {
    std::vector<std::string> out;
    // The iterator throws when root does not exist, so a test that calls this also relies on the
    // folder being there.
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        // Folders are left out, so an empty result means no files, not an empty tree.
        if (!item.is_directory()) {
            out.push_back(item.path().lexically_relative(root).generic_string());
        }
    }
    // The iterator's order is unspecified; sorting gives byte order, in which "图/d.txt" comes
    // after "res/b.bin".
    std::sort(out.begin(), out.end());
    return out;
}

// Records whether, with what result and on which thread a job reported its end. The callback keeps
// a pointer to this object, so it must stay in place until the callback has run. There is no lock:
// tests read it after Wait or after a frame.
struct JobEnd {
    // Stays empty until the callback runs, which tells "not called yet" from "called with a
    // failure".
    std::optional<farsail::Result<void>> outcome;
    std::thread::id thread;
    MyZip::Finish Callback() {
        return [this](const farsail::Result<void>& result) {
            outcome = result;
            thread = std::this_thread::get_id();
        };
    }
};

// Background jobs hand their finish callback to the main thread through the engine.
using MyZipJobs = farsail::testing::EngineFixture;

}  // namespace

TEST_F(MyZipJobs, PackAndUnpackRoundTrip) {
    TempDir dir;
    const fs::path source = dir / "streaming";
    ASSERT_TRUE(farsail::WriteFileAtomic(source / "a.txt", "alpha").ok());
    // The length is given because the text starts with a zero byte and would otherwise be taken as
    // empty.
    ASSERT_TRUE(farsail::WriteFileAtomic(source / "res/b.bin", std::string("\0\x01\x02", 3)).ok());
    ASSERT_TRUE(farsail::WriteFileAtomic(source / "res/deep/c.txt", std::string(300000, 'c')).ok());
    ASSERT_TRUE(farsail::WriteFileAtomic(source / "图/d.txt", "航海").ok());
    // Files in nested folders count, the folders themselves do not. The archive does not exist
    // yet, so it is not part of the four.
    EXPECT_EQ(MyZip::FileCount(source.string()), 4);

    MyZip packer;
    // The archive goes into the folder being packed and must not pack itself.
    const std::string archive = source.string() + "/assetbundle.zip";
    // An ok result only says that the job was started; how it ended is known after Wait.
    ASSERT_TRUE(packer.ZipFolder(source.string(), archive).ok());
    packer.Wait();
    EXPECT_FALSE(packer.failed) << packer.LastError();
    EXPECT_FLOAT_EQ(packer.progressOverall, 1.0f);
    // The two progress fields have different scales: this one ends at 100, progressOverall at 1.
    EXPECT_FLOAT_EQ(packer.progress, 100.0f);

    MyZip unpacker;
    JobEnd end;
    unpacker.UnZipFile(archive, (dir / "out").string(), end.Callback());
    unpacker.Wait();
    EXPECT_TRUE(unpacker.completed) << unpacker.LastError();
    EXPECT_FALSE(unpacker.failed);
    // Progress counts the archive's own entries: all four files done is 1.
    EXPECT_FLOAT_EQ(unpacker.progressOverall, 1.0f);
    EXPECT_FALSE(end.outcome.has_value());  // not before the main thread's next frame
    // Wait ends the job but leaves the callback queued; running a frame delivers it on this
    // thread, as the thread check below confirms.
    RunFrames(1);
    ASSERT_TRUE(end.outcome.has_value());
    EXPECT_TRUE(end.outcome->ok());
    EXPECT_EQ(end.thread, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains(LogLevel::Info, (dir / "out").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "done"));

    // An exact list also proves that assetbundle.zip, which lay in the packed folder, did not
    // become an entry.
    EXPECT_EQ(FilesBelow(dir / "out"),
              (std::vector<std::string>{"a.txt", "res/b.bin", "res/deep/c.txt", "图/d.txt"}));
    EXPECT_EQ(Read(dir / "out/res/b.bin"), std::string("\0\x01\x02", 3));
    EXPECT_EQ(Read(dir / "out/res/deep/c.txt"), std::string(300000, 'c'));
    EXPECT_EQ(Read(dir / "out/图/d.txt"), "航海");
}

// An empty folder must still leave a file at the archive path, since unpacking a path with no file
// fails.
TEST(MyZip, PackingEmptyFolderGivesEmptyArchive) {
    TempDir dir;
    fs::create_directories(dir / "empty");
    MyZip packer;
    ASSERT_TRUE(packer.ZipFolder((dir / "empty").string(), (dir / "e.zip").string()).ok());
    packer.Wait();
    EXPECT_FLOAT_EQ(packer.progressOverall, 1.0f);

    MyZip unpacker;
    unpacker.UnZipFile((dir / "e.zip").string(), (dir / "out").string());
    unpacker.Wait();
    EXPECT_TRUE(unpacker.completed) << unpacker.LastError();
    // The walk throws on a missing folder, so this also needs the unpacking to have made "out"
    // although there was nothing to put in it.
    EXPECT_TRUE(FilesBelow(dir / "out").empty());
}

TEST(MyZip, PackingOnAFullDiskFailsAndLeavesNoCutArchive) {
    TempDir dir;
    ASSERT_TRUE(farsail::WriteFileAtomic(dir / "src/a.txt", "alpha").ok());
    const fs::path archive = dir / "out/a.zip";
    // The content need not be a zip; it only shows whether the earlier file was removed.
    ASSERT_TRUE(farsail::WriteFileAtomic(archive, "old archive").ok());
    LogCapture log;
    MyZip packer;
    {
        // The simulated full disk lasts until the end of this block, so Wait has to be inside it.
        // The source and the old archive are written before, while writes still work.
        farsail::testing::DiskFull full;
        ASSERT_TRUE(packer.ZipFolder((dir / "src").string(), archive.string()).ok());
        packer.Wait();
    }
    EXPECT_TRUE(packer.failed);
    EXPECT_NE(packer.LastError().find("No space left on device"), std::string::npos) << packer.LastError();
    EXPECT_LT(packer.progressOverall, 1.0f);
    // The old archive goes before the pack starts; nothing, not even a temporary, takes its place.
    EXPECT_TRUE(FilesBelow(dir / "out").empty());
}

TEST(MyZip, PackingRefusesArchivePathWithoutFolderAndReportsFailures) {
    MyZip zip;
    // A bare file name has no folder part and is refused in the call itself, through the returned
    // result.
    farsail::Result<void> refused = zip.ZipFolder("/tmp", "assetbundle.zip");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("assetbundle.zip"), std::string::npos);

    TempDir dir;
    LogCapture log;
    // A missing source folder is found only by the job, so the call succeeds and the failure shows
    // up in the flag, the error text and the log.
    ASSERT_TRUE(zip.ZipFolder((dir / "missing").string(), (dir / "x.zip").string()).ok());
    zip.Wait();
    EXPECT_TRUE(zip.failed);
    EXPECT_LT(zip.progressOverall, 1.0f);
    EXPECT_NE(zip.LastError().find("missing"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing"));
    EXPECT_FALSE(fs::exists(dir / "x.zip"));
}

// Archives that must be refused as a whole: nothing is written in or outside the folder.
TEST_F(MyZipJobs, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
    // Empty limits in a case mean the defaults of ZipLimits. The reason must occur in the error
    // text, so a case cannot pass by being refused for something else.
    struct Case {
        const char* label;
        std::vector<EntrySpec> entries;
        farsail::ZipLimits limits;
        const char* why;
    };
    // Limits low enough to cross with little data: 2 entries, 1 MiB for one entry and 1.5 MiB for
    // all together.
    farsail::ZipLimits small;
    small.maxEntries = 2;
    small.maxEntryBytes = 1024 * 1024;
    small.maxTotalBytes = 1024 * 1024 + 512 * 1024;
    const std::string megabyte(1024 * 1024, '\0');
    // Each case starts with a harmless entry, which would be left on disk if checking and writing
    // were interleaved. The size cases each cross one limit: "bomb" has 1048577 bytes against
    // 1048576, while the total case has 1048576 + 614400 = 1662976 against 1572864 with each entry
    // within its own limit. Three entries exceed the limit of two.
    const std::vector<Case> cases = {
        {"zip-slip", {{"ok.txt", "fine"}, {"../evil", "x"}}, {}, "leaving its folder"},
        {"nested zip-slip", {{"ok.txt", "fine"}, {"a/../../evil", "x"}}, {}, "leaving its folder"},
        {"backslash zip-slip", {{"ok.txt", "fine"}, {"..\\evil", "x"}}, {}, "leaving its folder"},
        {"absolute", {{"ok.txt", "fine"}, {"/tmp/farsail_evil_abs", "x"}}, {}, "absolute"},
        {"drive letter", {{"ok.txt", "fine"}, {"C:\\evil", "x"}}, {}, "absolute"},
        {"symlink", {{"ok.txt", "fine"}, {"link", "/etc/passwd", true}}, {}, "symbolic link"},
        {"size bomb", {{"ok.txt", "fine"}, {"bomb", megabyte + "!"}}, small, "more than the limit"},
        {"total size",
         {{"ok.txt", megabyte}, {"more", std::string(600 * 1024, '\0')}},
         small,
         "more than the limit"},
        {"entry count", {{"ok.txt", "1"}, {"b", "2"}, {"c", "3"}}, small, "entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        MakeZip(dir / "in.zip", c.entries);
        // The output folder lies one level down, so that "../evil" would land in "area" and be
        // found by the walk over it.
        fs::create_directories(dir / "area/out");

        MyZip zip;
        zip.limits = c.limits;
        JobEnd end;
        // The fixture's log runs through all cases; without clearing it, a line of an earlier case
        // could satisfy the checks below.
        log.Clear();
        zip.UnZipFile((dir / "in.zip").string(), (dir / "area/out").string(), end.Callback());
        zip.Wait();
        RunFrames(1);
        EXPECT_FALSE(zip.completed);
        EXPECT_TRUE(zip.failed);
        EXPECT_NE(zip.LastError().find(c.why), std::string::npos) << zip.LastError();
        ASSERT_TRUE(end.outcome.has_value());
        EXPECT_FALSE(end.outcome->ok());
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.why));
        // "done" is logged after a failure too, so it marks the end of a job and not its success.
        EXPECT_TRUE(log.Contains(LogLevel::Info, "done"));
        EXPECT_TRUE(FilesBelow(dir / "area").empty());
        EXPECT_EQ(FilesBelow(dir.path()), std::vector<std::string>{"in.zip"});
        EXPECT_FALSE(fs::exists("/tmp/farsail_evil_abs"));

        // The stream form refuses the same archives and leaves `completed` as it was.
        std::ifstream stream(dir / "in.zip", std::ios::binary);
        // Set by hand because the job above left it false; only a true value can show that the
        // stream form does not clear it.
        zip.completed = true;
        farsail::Result<void> streamed = zip.UnZipFile(stream, (dir / "area/out").string());
        EXPECT_FALSE(streamed.ok());
        EXPECT_TRUE(zip.completed);
        EXPECT_TRUE(FilesBelow(dir / "area").empty());
    }
}

// Patches the declared unpacked size of the entry `name` (local and central header) to `size`.
void PatchDeclaredSize(const fs::path& path, const std::string& name, uint32_t size) {
    // Overwrites four bytes in place, so the length of the archive and every offset in it stay
    // valid.
    std::string bytes = farsail::ReadFileBytes(path).value();
    // Patches the first header whose name begins with `name`; an earlier entry with a longer name
    // of the same beginning would be taken instead. The search length of 4 is explicit because the
    // signature is raw bytes.
    auto patch = [&](const char* signature, size_t nameAt, size_t sizeAt) {
        for (size_t at = bytes.find(signature, 0, 4); at != std::string::npos;
             at = bytes.find(signature, at + 4, 4)) {
            if (bytes.compare(at + nameAt, name.size(), name) == 0) {
                std::memcpy(&bytes[at + sizeAt], &size, 4);
                return;
            }
        }
        FAIL() << "no header for " << name;
    };
    // In a local header the name starts at byte 30 and the unpacked size at byte 22; in a central
    // directory header they are at 46 and 24.
    patch("PK\x03\x04", 30, 22);
    patch("PK\x01\x02", 46, 24);
    ASSERT_TRUE(farsail::WriteFileAtomic(path, bytes).ok());
}

TEST(MyZip, EntryLargerThanItDeclaresEndsTheJobWithoutTornFile) {
    TempDir dir;
    MakeZip(dir / "lie.zip", {{"a", "1"}, {"b", "2"}, {"big", std::string(200000, '\0')}, {"d", "4"}});
    // The entry now declares 10 bytes but unpacks to 200000. A check of declared sizes lets it
    // through, so the mismatch comes to light only while its data is unpacked.
    PatchDeclaredSize(dir / "lie.zip", "big", 10);

    MyZip zip;
    JobEnd end;
    LogCapture log;
    zip.UnZipFile((dir / "lie.zip").string(), (dir / "out").string(), end.Callback());
    zip.Wait();
    // Without an engine the callback runs on the job's own thread.
    ASSERT_TRUE(end.outcome.has_value());
    EXPECT_NE(end.thread, std::this_thread::get_id());
    EXPECT_FALSE(zip.completed);
    EXPECT_TRUE(zip.failed);
    EXPECT_NE(zip.LastError().find("\"big\""), std::string::npos) << zip.LastError();
    // All or nothing: the files before it are not replaced either (progress counted over
    // the four entries); no partial or temporary file.
    EXPECT_FLOAT_EQ(zip.progressOverall, 0.5f);
    EXPECT_EQ(FilesBelow(dir / "out"), std::vector<std::string>{});
}

TEST(MyZip, EntriesSharingBytesAreRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string body(100000, 'x');
    MakeZip(dir / "shared.zip", {{"a", body}, {"b", body}, {"c", body}});
    // Point the directory entries of "b" and "c" at the local header of "a": three names, one range.
    std::string bytes = farsail::ReadFileBytes(dir / "shared.zip").value();
    // Byte 42 of a central directory header holds the offset of the local header, and the name
    // starts at byte 46. "a" was added first and its local header is at offset 0, so four zero
    // bytes make the other two entries point to it.
    for (size_t at = bytes.find("PK\x01\x02", 0, 4); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4, 4)) {
        if (bytes[at + 46] != 'a') {
            std::memset(&bytes[at + 42], 0, 4);
        }
    }
    ASSERT_TRUE(farsail::WriteFileAtomic(dir / "shared.zip", bytes).ok());

    {
        MyZip zip;
        // A null callback is accepted; the outcome is then read from the object.
        zip.UnZipFile((dir / "shared.zip").string(), (dir / "out").string(), nullptr);
        zip.Wait();
        EXPECT_TRUE(zip.failed);
        EXPECT_NE(zip.LastError().find("overlapping entries"), std::string::npos) << zip.LastError();
    }
    {
        MyZip zip;
        // The stream form gets the same patched bytes from memory and reports the refusal through
        // its return value.
        std::istringstream stream(bytes);
        auto outcome = zip.UnZipFile(stream, (dir / "out").string(), nullptr);
        ASSERT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error().find("overlapping entries"), std::string::npos) << outcome.error();
    }
    EXPECT_FALSE(fs::exists(dir / "out")) << "refused before the output folder is made";
}

TEST(MyZip, LinkInsideOutputFolderCannotLeadOutside) {
    TempDir dir;
    fs::create_directories(dir / "outside");
    fs::create_directories(dir / "out");
    // The entry names below are plain relative paths and pass a check of the names alone. Only the
    // link already on disk leads them out of the folder.
    fs::create_directory_symlink(dir / "outside", dir / "out/link");
    MakeZip(dir / "in.zip", {{"link/evil.txt", "x"}, {"link/sub/evil.txt", "y"}});

    MyZip zip;
    LogCapture log;
    zip.UnZipFile((dir / "in.zip").string(), (dir / "out").string());
    zip.Wait();
    EXPECT_TRUE(zip.failed);
    EXPECT_NE(zip.LastError().find("outside the output folder"), std::string::npos) << zip.LastError();
    EXPECT_TRUE(FilesBelow(dir / "outside").empty());
}

TEST(MyZip, FileFormReplacesExistingFilesStreamFormKeepsThemAndRestoresDates) {
    TempDir dir;
    const time_t stamp = 1600000000;
    // Both entries carry a fixed time in the past, so a file that merely got the time of writing
    // would differ clearly.
    MakeZip(dir / "in.zip", {{"a.txt", "new", false, stamp}, {"sub/b.txt", "fresh", false, stamp}});

    ASSERT_TRUE(farsail::WriteFileAtomic(dir / "byFile/a.txt", "old").ok());
    MyZip zip;
    zip.UnZipFile((dir / "in.zip").string(), (dir / "byFile").string());
    zip.Wait();
    ASSERT_TRUE(zip.completed) << zip.LastError();
    EXPECT_EQ(Read(dir / "byFile/a.txt"), "new");
    EXPECT_EQ(Read(dir / "byFile/sub/b.txt"), "fresh");

    ASSERT_TRUE(farsail::WriteFileAtomic(dir / "byStream/a.txt", "old").ok());
    std::ifstream stream(dir / "in.zip", std::ios::binary);
    JobEnd end;
    LogCapture log;
    // The stream form does its work within the call: neither Wait nor a frame is needed, and the
    // callback has already run when it returns.
    ASSERT_TRUE(zip.UnZipFile(stream, (dir / "byStream").string(), end.Callback()).ok());
    EXPECT_TRUE(zip.completed);
    // The kept "a.txt" counts as done as well, otherwise progress would stop at one of two
    // entries.
    EXPECT_FLOAT_EQ(zip.progressOverall, 1.0f);
    ASSERT_TRUE(end.outcome.has_value());
    EXPECT_TRUE(end.outcome->ok());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "done"));
    EXPECT_EQ(Read(dir / "byStream/a.txt"), "old");
    EXPECT_EQ(Read(dir / "byStream/sub/b.txt"), "fresh");
    // last_write_time uses the file clock, whose epoch may differ from the system clock's, so it
    // is converted before the comparison.
    auto written = std::chrono::file_clock::to_sys(fs::last_write_time(dir / "byStream/sub/b.txt"));
    // The tolerance matches the two-second steps in which the zip format's basic time field
    // counts.
    EXPECT_NEAR(static_cast<double>(std::chrono::system_clock::to_time_t(written)),
                static_cast<double>(stamp), 2.0);
    EXPECT_TRUE(stream.good() || stream.eof());  // the caller's stream is left open
}

TEST_F(MyZipJobs, MissingArchiveLogsFailureAndDone) {
    TempDir dir;
    MyZip zip;
    // Preset to true so that the check below proves the job clears it, unlike the stream form.
    zip.completed = true;
    JobEnd end;
    // The call returns nothing, so a missing archive is reported only through the callback, the
    // flags and the log.
    zip.UnZipFile((dir / "nothing.zip").string(), (dir / "out").string(), end.Callback());
    zip.Wait();
    RunFrames(1);
    EXPECT_FALSE(zip.completed);
    EXPECT_TRUE(zip.failed);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "nothing.zip"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "done"));
    ASSERT_TRUE(end.outcome.has_value());
    EXPECT_NE(end.outcome->error().find("nothing.zip"), std::string::npos);
}

TEST_F(MyZipJobs, FolderFormsUseTheApplicationFolders) {
    TempDir dir;
    // Moves the application's folders into the temporary one, so the forms without a path work on
    // "streaming" and "persistent" below it.
    engine.App().SetDataRoot(dir.path().string());
    ASSERT_TRUE(farsail::WriteFileAtomic(dir / "streaming/bundles/ui.ab", "bundle").ok());

    MyZip zip;
    // Packs "streaming" into assetbundle.zip inside that same folder.
    ASSERT_TRUE(zip.ZipFolder().ok());
    zip.Wait();
    ASSERT_FALSE(zip.failed) << zip.LastError();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "beginZip"));

    const std::string archive = (dir / "streaming/assetbundle.zip").string();
    zip.UnZipFolder(archive);
    zip.Wait();
    EXPECT_TRUE(zip.completed) << zip.LastError();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "beginUnZip"));
    EXPECT_EQ(Read(dir / "persistent/asset/bundles/ui.ab"), "bundle");

    // The stream form keeps existing files, so without this removal the last check would pass on
    // what the first unpacking left behind.
    fs::remove_all(dir / "persistent");
    std::ifstream stream(archive, std::ios::binary);
    ASSERT_TRUE(zip.UnZipFolder(stream).ok());
    EXPECT_EQ(Read(dir / "persistent/asset/bundles/ui.ab"), "bundle");
}

namespace {

// Counts the syncs and renames of the unpacking, per folder; can fail the writes with
// ENOSPC from the n-th temporary on (the disk runs full), fail the n-th sync (from 1) or
// refuse one rename.
class CountingCalls : public farsail::FileSystemCalls {
public:
    // Guards the counters and the marked descriptors, because jobs call in from their own threads.
    // Tests set the switches before a job starts and read the counters after Wait.
    std::mutex mutex;
    int fsyncs = 0;
    int renames = 0;
    std::map<std::string, int> folderSyncs;  // by folder name
    // Negative switches this off. With 150 the first 150 successful opens write normally and each
    // later one is marked as full.
    int fullFromOpen = -1;
    // Zero never matches, because the first sync already has number 1.
    int failSync = 0;
    std::string refuseRenameOnto;

    int Open(const char* path, int flags, mode_t mode) override {
        std::lock_guard lock(mutex);
        const int fd = FileSystemCalls::Open(path, flags, mode);
        // The marked descriptor opens normally and fails only when written to, as on a disk that
        // runs full. Opens are counted only while the switch is on.
        if (fd >= 0 && fullFromOpen >= 0 && m_opens++ >= fullFromOpen)
            m_full.insert(fd);
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        {
            std::lock_guard lock(mutex);
            if (m_full.count(fd) != 0) {
                errno = ENOSPC;
                return -1;
            }
        }
        return FileSystemCalls::Write(fd, data, size);
    }
    int Close(int fd) override {
        {
            std::lock_guard lock(mutex);
            // The mark goes before the descriptor is closed. Afterwards the system may give the
            // same number to another thread's open, whose own mark would then be erased.
            m_full.erase(fd);
        }
        return FileSystemCalls::Close(fd);
    }
    int Fsync(int fd) override {
        {
            std::lock_guard lock(mutex);
            // Exactly one sync fails, and it is counted too. The lock ends before the real sync,
            // so threads do not wait for each other's disk.
            if (++fsyncs == failSync) {
                errno = EIO;
                return -1;
            }
        }
        return FileSystemCalls::Fsync(fd);
    }
    int Rename(const char* from, const char* to) override {
        {
            std::lock_guard lock(mutex);
            // Refused attempts count as well.
            ++renames;
            // Only the last part of the path is compared, as a whole: "f7" matches d3/f7 but not
            // d2/f70.
            if (fs::path(to).filename() == refuseRenameOnto) {
                errno = EACCES;
                return -1;
            }
        }
        return FileSystemCalls::Rename(from, to);
    }
    int SyncFolder(const char* folder) override {
        {
            std::lock_guard lock(mutex);
            // Folders are told apart by their last name only, which suffices for the distinct d0
            // to d3.
            ++folderSyncs[fs::path(folder).filename().string()];
        }
        return FileSystemCalls::SyncFolder(folder);
    }

private:
    int m_opens = 0;
    std::set<int> m_full;
};

using CountingScope = farsail::PlatformServiceScope<farsail::FileSystemCalls, CountingCalls>;

// `count` small entries spread over the folders d0..d3.
std::vector<EntrySpec> SmallEntries(int count) {
    std::vector<EntrySpec> entries;
    // The number alone determines the folder, name and content: 7 gives "d3/f7" with "entry 7", so
    // a mix-up of contents would be noticed.
    for (int i = 0; i < count; ++i) {
        entries.push_back(
            {"d" + std::to_string(i % 4) + "/f" + std::to_string(i), "entry " + std::to_string(i)});
    }
    return entries;
}

}  // namespace

TEST(MyZip, TenThousandEntriesUnpackWithOneSyncEachAndOneFolderSyncPerFolder) {
    TempDir dir;
    constexpr int kEntries = 10000;
    MakeZip(dir / "many.zip", SmallEntries(kEntries));
    // From here on file calls go through the counting object, which the test reads through
    // `calls`.
    auto calls = CountingScope::Make();

    MyZip zip;
    JobEnd end;
    zip.UnZipFile((dir / "many.zip").string(), (dir / "out").string(), end.Callback());
    zip.Wait();

    ASSERT_TRUE(end.outcome.has_value());
    ASSERT_TRUE(end.outcome->ok()) << end.outcome->error();
    EXPECT_TRUE(zip.completed);
    EXPECT_EQ(calls->fsyncs, kEntries);
    // The output folder starts empty, so there are no old files to set aside and each entry needs
    // a single rename.
    EXPECT_EQ(calls->renames, kEntries);
    // The whole map is compared: a second sync of a folder, or one of any other folder, would fail
    // this.
    EXPECT_EQ(calls->folderSyncs, (std::map<std::string, int>{{"d0", 1}, {"d1", 1}, {"d2", 1}, {"d3", 1}}));
    EXPECT_EQ(FilesBelow(dir / "out").size(), static_cast<size_t>(kEntries));
    // The last number is 9999, and 9999 % 4 = 3 puts it in d3.
    EXPECT_EQ(Read(dir / "out/d3/f9999"), "entry 9999");
}

TEST(MyZip, AFailureBeforeTheReplaceLeavesEveryTargetAsItWas) {
    // In a case, -1 for fullFromOpen and 0 for failSync switch that failure off, so each case has
    // a single cause.
    struct Case {
        const char* name;
        int fullFromOpen;
        int failSync;
        std::string refuseRenameOnto;
        const char* said;
    };
    // Whatever fails, every target is as it was: the old files keep their bytes and no new
    // file stays.
    const Case cases[] = {
        {"disk full halfway", 150, 0, "", "No space left"},
        // 300 entries: the first syncs run while the temporaries are written, the last at the end.
        {"one early sync fails", -1, 100, "", "cannot sync"},
        {"the last sync fails", -1, 300, "", "cannot sync"},
        // A refused rename comes during the replace: the renames before it are undone.
        {"one rename refused", -1, 0, "f7", "cannot replace"},
        {"the last rename refused", -1, 0, "f299", "cannot replace"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        MakeZip(dir / "a.zip", SmallEntries(300));
        // Three of the 300 targets exist beforehand, and "d3/f7" is also the one whose rename is
        // refused in one case.
        std::vector<EntrySpec> kept = {{"d0/f0", "old"}, {"d1/f1", "old"}, {"d3/f7", "old"}};
        for (const auto& file : kept)
            ASSERT_TRUE(farsail::WriteFileAtomic(dir / "out" / file.name, file.content).ok());
        // Installed after the old files are written, so preparing them can neither add to the
        // counts nor meet the failure.
        auto calls = CountingScope::Make();
        calls->fullFromOpen = c.fullFromOpen;
        calls->failSync = c.failSync;
        calls->refuseRenameOnto = c.refuseRenameOnto;

        MyZip zip;
        JobEnd end;
        zip.UnZipFile((dir / "a.zip").string(), (dir / "out").string(), end.Callback());
        zip.Wait();

        ASSERT_TRUE(end.outcome.has_value()) << c.name;
        ASSERT_FALSE(end.outcome->ok()) << c.name;
        EXPECT_NE(end.outcome->error().find(c.said), std::string::npos)
            << c.name << ": " << end.outcome->error();
        EXPECT_TRUE(zip.failed) << c.name;
        // Built from the old files alone, so any of the other 297 entries left on disk makes the
        // lists differ.
        std::vector<std::string> expected;
        for (const auto& file : kept) {
            EXPECT_EQ(Read(dir / "out" / file.name), "old") << c.name << ": " << file.name;
            expected.push_back(file.name);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesBelow(dir / "out"), expected) << c.name << ": no new file and no temporary left";
        // No temporary is left behind.
        for (const auto& file : FilesBelow(dir / "out")) {
            EXPECT_EQ(file.find(".tmp-"), std::string::npos) << c.name << ": " << file;
        }
    }
}
