// Zip jobs over libzip.
//
// Sections:
//   [jobs]       file counting, job thread and outcome
//   [packing]    ZipFolder: one libzip source per file, reporting progress as it is read
//   [unpacking]  the shared checked extraction, the file and the stream forms
#include "util/MyZip.h"

#include <zip.h>

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <set>
#include <vector>

#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using farsail::Error;
using farsail::Ok;
using farsail::Result;
using farsail::engine::Log;

namespace {
std::string Text(uint64_t value) {
    return farsail::Format(value);
}
}  // namespace

// ============================================================================
// [jobs]
// ============================================================================

int MyZip::FileCount(const std::string& path) {
    // If the folder cannot be opened the loop does not start and the count is 0; if the walk
    // breaks off midway, the files counted so far are returned. Both cases only log a warning, so
    // the result alone does not tell an empty folder from an unreadable one.
    int count = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A separate code, because `ec` steers the loop: an entry whose type cannot be read is
        // skipped without ending the walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            ++count;
        }
    }
    if (ec) {
        Log::Warning("MyZip: cannot list " + path + ": " + ec.message());
    }
    return count;
}

// The job holds a plain `this`, so the object must not go away before the thread ends. Destroying
// a std::thread that is still joinable would also terminate the program.
MyZip::~MyZip() {
    Wait();
}

void MyZip::Wait() {
    // Does nothing when no job was started or the last one is already joined. The id test keeps
    // the job's own thread from joining itself, which would deadlock.
    if (m_job.joinable() && m_job.get_id() != std::this_thread::get_id()) {
        m_job.join();
    }
}

std::string MyZip::LastError() const {
    std::lock_guard lock(m_errorMutex);
    return m_error;
}

void MyZip::SetFailure(const std::string& error) {
    {
        // The text is stored before `failed` is raised, so code that polls the flag and then asks
        // LastError finds the matching text.
        std::lock_guard lock(m_errorMutex);
        m_error = error;
    }
    failed = true;
}

void MyZip::ResetOutcome() {
    // Callers run Wait() first; otherwise a job still running could report its failure after this
    // reset and spoil the new outcome.
    std::lock_guard lock(m_errorMutex);
    m_error.clear();
    failed = false;
}

void MyZip::StartJob(std::function<void()> job) {
    // The previous thread must be joined by now: assigning to a joinable std::thread terminates
    // the program. This is one reason why the starting methods call Wait().
    m_job = std::thread(std::move(job));
}

// ============================================================================
// [packing]
// ============================================================================

namespace {

// Shared by all sources of one pack. It lives on the stack of PackFiles, and the sources point to
// it, so the archive must be closed or discarded before that function returns.
struct PackState {
    MyZip* owner = nullptr;
    size_t done = 0;
    size_t count = 0;
    std::chrono::steady_clock::duration interval{};
    std::chrono::steady_clock::time_point lastReport{};
    std::string failedFile;
};

// One file of the archive; libzip owns it once added and frees it through ZIP_SOURCE_FREE.
struct PackSource {
    PackState* state = nullptr;
    fs::path path;
    // Size as found before packing; the file may have changed by the time it is read.
    uint64_t size = 0;
    time_t mtime = 0;
    std::ifstream in;
    uint64_t read = 0;
    // These two flags make each file count once: a pass that stops before the end does not count,
    // and a second complete pass does not count again.
    bool reachedEnd = false;
    bool counted = false;
    zip_error_t error{};
};

void FileDone(PackState& state) {
    MyZip& zip = *state.owner;
    zip.progress = 100.0f;
    ++state.done;
    // The last file's share is shown once the archive is closed and complete.
    if (state.done < state.count) {
        zip.progressOverall = static_cast<float>(state.done) / static_cast<float>(state.count);
    }
}

zip_int64_t PackCallback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    // libzip drives this callback, and reads the file contents from within zip_close. A result of
    // -1 means failure; libzip then fetches the details through ZIP_SOURCE_ERROR, so `error` has
    // to be filled before returning.
    auto* source = static_cast<PackSource*>(user);
    switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            // The list of commands is variadic and ends at the -1.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        case ZIP_SOURCE_OPEN:
            source->in.open(source->path, std::ios::binary);
            if (!source->in) {
                zip_error_set(&source->error, ZIP_ER_OPEN, errno);
                // libzip's error text does not name the file on disk, so the path is kept here for
                // the message PackFiles builds.
                source->state->failedFile = source->path.string();
                return -1;
            }
            // A source can be opened again, so each pass starts its byte count and end mark
            // afresh.
            source->read = 0;
            source->reachedEnd = false;
            return 0;
        case ZIP_SOURCE_READ: {
            source->in.read(static_cast<char*>(data), static_cast<std::streamsize>(len));
            // The byte count decides, not the stream state: the last, shorter read sets the fail
            // bit although its bytes are good. The read after it gets 0 bytes, and only bad() then
            // tells a device error from the normal end.
            auto got = static_cast<zip_uint64_t>(source->in.gcount());
            if (got == 0) {
                if (source->in.bad()) {
                    zip_error_set(&source->error, ZIP_ER_READ, errno);
                    source->state->failedFile = source->path.string();
                    return -1;
                }
                source->reachedEnd = true;
                return 0;
            }
            source->read += got;
            PackState& state = *source->state;
            auto now = std::chrono::steady_clock::now();
            // Limits how often progress is published. An interval of 0 publishes on every read.
            if (now - state.lastReport >= state.interval) {
                state.lastReport = now;
                // The larger value keeps the percentage at 100 or below when the file grew after
                // its size was taken: size 100 with 150 bytes read gives 100, not 150. As `got` is
                // above 0 here, it also rules out a division by zero.
                uint64_t size = std::max<uint64_t>(source->size, source->read);
                state.owner->progress =
                    static_cast<float>(100.0 * static_cast<double>(source->read) / static_cast<double>(size));
            }
            return static_cast<zip_int64_t>(got);
        }
        case ZIP_SOURCE_CLOSE:
            source->in.close();
            // A close after a failed or broken-off read leaves the file uncounted.
            if (source->reachedEnd && !source->counted) {
                source->counted = true;
                FileDone(*source->state);
            }
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            st->size = source->size;
            st->mtime = source->mtime;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->error, data, len);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source->error);
            // This is the matching delete for the `new` in PackFiles; once libzip has sent this
            // command the object is gone.
            delete source;
            return 0;
        default:
            zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

std::string ArchiveError(zip_t* archive) {
    // Copies the text, because libzip's string belongs to the archive. Callers must ask before
    // zip_discard, which frees it.
    return zip_strerror(archive);
}

// The bytes a closed archive left in its memory source.
Result<std::string> BufferBytes(zip_source_t* buffer) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(buffer) < 0) {
        return Error{std::string("cannot read the made archive: ") +
                     zip_error_strerror(zip_source_error(buffer))};
    }
    std::string bytes;
    zip_int64_t got = 0;
    // If the size is unknown, `bytes` stays empty and the test below turns that into an error.
    if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0) {
        bytes.resize(static_cast<size_t>(st.size));
        got = bytes.empty() ? 0 : zip_source_read(buffer, bytes.data(), st.size);
    }
    zip_source_close(buffer);
    // Covers a read error, a short read and an empty result at once. Empty counts as failure
    // because this path runs only with at least one file to pack.
    if (got < 0 || static_cast<zip_uint64_t>(got) != bytes.size() || bytes.empty()) {
        return Error{"cannot read the made archive"};
    }
    return bytes;
}

// zip_open reports failure as a bare number, with no archive to ask for a text. The message is
// copied before zip_error_fini, which may free it.
std::string OpenError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The end record of an archive without entries (libzip writes no file for an empty archive).
constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};

}  // namespace

Result<void> MyZip::ZipFolder(const std::string& fileFolder, const std::string& outZip) {
    // A return of Ok means only that the job has started. How the packing went shows later in
    // `failed` and LastError(), or in `progressOverall` reaching 1. The call blocks while an
    // earlier job is still running.
    size_t slash = outZip.rfind('/');
    if (slash == std::string::npos) {
        return Error{"MyZip: archive path \"" + outZip + "\" has no folder part"};
    }
    Wait();
    std::error_code ec;
    std::string folderPart = outZip.substr(0, slash);
    // Empty for a path such as /a.zip, whose folder is the root and needs no creating.
    if (!folderPart.empty()) {
        fs::create_directories(folderPart, ec);
        if (ec) {
            return Error{"MyZip: cannot create folder " + folderPart + ": " + ec.message()};
        }
    }
    // With an error code, removing a file that is not there is no failure, so a first pack needs
    // no special case.
    fs::remove(outZip, ec);
    progress = 0.0f;
    progressOverall = 0.0f;
    ResetOutcome();
    // The strings are captured by value, since the caller's references may be gone while the job
    // still runs.
    StartJob([this, fileFolder, outZip] {
        Result<void> outcome = PackFiles(fileFolder, outZip);
        if (!outcome) {
            Log::Error(outcome.error());
            SetFailure(outcome.error());
        }
    });
    return Ok();
}

Result<void> MyZip::ZipFolder() {
    Log::Info("beginZip");
    std::string streaming = farsail::engine::Engine::Get().App().streamingAssetsPath;
    // The archive lands inside the very folder being packed, the case for which PackFiles leaves
    // its own output out.
    return ZipFolder(streaming, streaming + "/assetbundle.zip");
}

Result<void> MyZip::PackFiles(const fs::path& folder, const std::string& outZip) {
    const std::string context = "MyZip: packing " + folder.string() + " into " + outZip;
    std::error_code ec;
    // weakly_canonical accepts a file that does not exist yet and resolves links and dots, so
    // different spellings of the same path compare equal in the loop below.
    const fs::path archivePath = fs::weakly_canonical(fs::absolute(outZip), ec);
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        std::error_code sameError;
        if (fs::weakly_canonical(it->path(), sameError) == archivePath) {
            continue;  // the archive being written is never packed into itself
        }
        files.push_back(it->path());
    }
    if (ec) {
        return Error{context + ": cannot list the folder: " + ec.message()};
    }
    // Directory walks come in no fixed order; sorting gives the same tree the same entry order on
    // each run.
    std::sort(files.begin(), files.end());
    Log::Info(Text(files.size()));

    if (files.empty()) {
        // The explicit length matters: a view made from the pointer alone would stop at the first
        // zero byte and write 4 of the 22 bytes.
        Result<void> written =
            farsail::WriteFileAtomic(outZip, std::string_view(kEmptyArchive, sizeof kEmptyArchive));
        if (!written) {
            return Error{context + ": " + written.error()};
        }
        // No source is read in this case, so nothing else would move the overall progress.
        progressOverall = 1.0f;
        return Ok();
    }

    // The archive is made in memory and saved through the atomic replace: a failed or stopped
    // pack leaves the old archive (or none), never a cut one under its name.
    zip_error_t bufferError;
    zip_error_init(&bufferError);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &bufferError);
    zip_t* archive = buffer == nullptr ? nullptr : zip_open_from_source(buffer, ZIP_TRUNCATE, &bufferError);
    if (archive == nullptr) {
        std::string why = zip_error_strerror(&bufferError);
        zip_error_fini(&bufferError);
        // A failed open does not take over the source, so it is still ours to free.
        if (buffer != nullptr) {
            zip_source_free(buffer);
        }
        return Error{context + ": cannot create the archive: " + why};
    }
    zip_error_fini(&bufferError);
    // The archive now owns the buffer and releases it in zip_close. This extra reference keeps the
    // finished bytes readable for BufferBytes afterwards, and BufferOwner gives it back on every
    // return below.
    zip_source_keep(buffer);
    struct BufferOwner {
        zip_source_t* source;
        ~BufferOwner() { zip_source_free(source); }
    } bufferOwner{buffer};
    PackState state;
    state.owner = this;
    state.count = files.size();
    // A negative setting counts as 0. The cast is needed because fractional seconds do not convert
    // implicitly to the clock's integer ticks.
    state.interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0f, progressUpdateTime)));
    state.lastReport = std::chrono::steady_clock::now();
    for (const fs::path& file : files) {
        auto* source = new PackSource();
        source->state = &state;
        source->path = file;
        zip_error_init(&source->error);
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0) {
            source->size = static_cast<uint64_t>(info.st_size);
            source->mtime = info.st_mtime;
        }
        zip_source_t* zipSource = zip_source_function(archive, PackCallback, source);
        // Ownership is still here when no source could be made, so the object is deleted by hand.
        // After this point libzip frees it through the callback.
        if (zipSource == nullptr) {
            zip_error_fini(&source->error);
            delete source;
            std::string why = ArchiveError(archive);
            zip_discard(archive);
            return Error{context + ": " + why};
        }
        // Names are relative to the packed folder and use forward slashes: /data/in/a/b.txt packed
        // from /data/in becomes a/b.txt. Only regular files are listed, so empty folders leave no
        // trace in the archive.
        std::string name = file.lexically_relative(folder).generic_string();
        if (zip_file_add(archive, name.c_str(), zipSource, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A failed add leaves the source with the caller. Freeing it sends ZIP_SOURCE_FREE,
            // which deletes the PackSource, so there must be no second delete here.
            zip_source_free(zipSource);
            std::string why = ArchiveError(archive);
            zip_discard(archive);
            return Error{context + ": cannot add " + name + ": " + why};
        }
    }
    // The files are read and compressed inside this call, so a file that vanished since the
    // listing shows up here. A failed close keeps the archive open, hence the discard.
    if (zip_close(archive) != 0) {
        std::string why = ArchiveError(archive);
        zip_discard(archive);
        return Error{context + ": " + (state.failedFile.empty() ? "" : state.failedFile + ": ") + why};
    }
    Result<std::string> bytes = BufferBytes(buffer);
    if (!bytes) {
        return Error{context + ": " + bytes.error()};
    }
    if (Result<void> written = farsail::WriteFileAtomic(outZip, *bytes); !written) {
        return Error{context + ": " + written.error()};
    }
    progressOverall = 1.0f;
    return Ok();
}

// ============================================================================
// [unpacking]
// ============================================================================

namespace {

// One archive entry after all checks on its metadata. Extract fills a whole list of these before
// it touches the disk; `size` is the declared size and stays 0 for folders.
struct PlannedEntry {
    zip_uint64_t index = 0;
    std::string name;
    fs::path target;
    bool folder = false;
    uint64_t size = 0;
    bool hasTime = false;
    time_t mtime = 0;
};

// The deepest existing part of `path` must resolve (through any links) inside root.
Result<void> CheckInside(const fs::path& root, const fs::path& path, const std::string& name) {
    fs::path probe = path;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as existing. canonical()
    // then fails on it and the entry is refused, instead of the walk passing on to its parent.
    while (!fs::exists(fs::symlink_status(probe, ec)) && probe.has_relative_path()) {
        probe = probe.parent_path();
    }
    fs::path real = fs::canonical(probe, ec);
    if (ec) {
        return Error{"entry \"" + name + "\": cannot resolve " + probe.string() + ": " + ec.message()};
    }
    // Compares whole path components, not characters, and needs `root` in canonical form. Root
    // /out accepts /out/a, because all of its parts match; /outside/a is refused, as `out` and
    // `outside` are different parts.
    auto [rootEnd, realPos] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end()) {
        return Error{"entry \"" + name + "\" leads outside the output folder (to " + real.string() + ")"};
    }
    return Ok();
}

bool IsSymlinkEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) {
        return false;
    }
    // Archives made on Unix keep the file mode in the upper 16 bits. Attributes 0xA1FF0000 give
    // mode 0xA1FF, whose type bits 0xA000 mean a symbolic link.
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Little-endian fields of the raw archive.
uint64_t Field(const std::string& bytes, size_t at, size_t width) {
    uint64_t value = 0;
    // The bytes 50 4B 05 06 read as 0x06054b50. Bytes past the end count as zero, so a caller that
    // must tell a missing field from a zero one has to check the length or a signature. `width`
    // may be at most 8.
    for (size_t i = 0; i < width && at + i < bytes.size(); ++i) {
        value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

bool ReadAt(std::istream& in, std::streamoff base, uint64_t offset, size_t length, std::string& out) {
    out.assign(length, '\0');
    // An earlier read that hit the end leaves flags set that would make the next read fail.
    in.clear();
    in.seekg(base + static_cast<std::streamoff>(offset));
    // All or nothing: a short read counts as failure, though `out` keeps its full length.
    return length == 0 || static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(length)));
}

// Refuses an archive whose entries share bytes: each entry's local header and data must lie
// apart from every other's, or a small archive could unpack the same deflated bytes again
// and again. Reads the central directory of the `size` bytes of `in` from `base` (zip64
// fields included); the archive has already opened in libzip, so a directory that cannot
// be walked here is refused as damaged.
Result<void> CheckDataRanges(std::istream& in, std::streamoff base, uint64_t size) {
    constexpr size_t kEndRecord = 22;
    if (size < kEndRecord) {
        return Error{"archive too short"};
    }
    // The end record is 22 bytes and may be followed by a comment of up to 65535, so it starts
    // within the last 65557 bytes. A smaller archive is read whole.
    const size_t tail = static_cast<size_t>(std::min<uint64_t>(size, kEndRecord + 0xFFFF));
    std::string end;
    if (!ReadAt(in, base, size - tail, tail, end)) {
        return Error{"archive cannot be read"};
    }
    // Searched from the back, because the end record is the last structure and the same four bytes
    // may also occur in file data.
    size_t at = end.rfind(std::string("PK\x05\x06", 4));
    if (at == std::string::npos || at + kEndRecord > end.size()) {
        return Error{"archive has no end record"};
    }
    uint64_t entries = Field(end, at + 10, 2);
    uint64_t dirSize = Field(end, at + 12, 4);
    uint64_t dirOffset = Field(end, at + 16, 4);
    // A field with all bits set says that its real value is in the zip64 record.
    if (entries == 0xFFFF || dirSize == 0xFFFFFFFF || dirOffset == 0xFFFFFFFF) {
        // The zip64 end record, named by the locator just before the end record.
        if (at < 20 || Field(end, at - 20, 4) != 0x07064b50) {
            return Error{"archive has no zip64 end record locator"};
        }
        std::string record;
        // The locator is 20 bytes and starts at `at - 20`; the record's offset is 8 bytes into it,
        // hence `at - 12`.
        if (!ReadAt(in, base, Field(end, at - 12, 8), 56, record) || Field(record, 0, 4) != 0x06064b50) {
            return Error{"archive has no zip64 end record"};
        }
        entries = Field(record, 32, 8);
        dirSize = Field(record, 40, 8);
        dirOffset = Field(record, 48, 8);
    }
    // Written as a subtraction because a sum could wrap: with size 100 and offset 90, a huge
    // `dirSize` could wrap the sum to a small number, but it is plainly above the 10 bytes left.
    // The last test bounds the memory taken for the directory.
    if (dirOffset > size || dirSize > size - dirOffset || dirSize > farsail::limits::kMaxDownloadBytes) {
        return Error{"archive directory lies outside the archive"};
    }
    std::string dir;
    if (!ReadAt(in, base, dirOffset, static_cast<size_t>(dirSize), dir)) {
        return Error{"archive directory cannot be read"};
    }
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    size_t pos = 0;
    // `entries` comes from the archive and is not used to reserve memory. Each turn needs 46 more
    // directory bytes, so an inflated count ends in an error.
    for (uint64_t i = 0; i < entries; ++i) {
        if (pos + 46 > dir.size() || Field(dir, pos, 4) != 0x02014b50) {
            return Error{"archive directory entry " + Text(i) + " is damaged"};
        }
        uint64_t compressed = Field(dir, pos + 20, 4);
        // Read only because it comes first in the zip64 field and so shifts the place of the other
        // two.
        uint64_t uncompressed = Field(dir, pos + 24, 4);
        const size_t nameLength = static_cast<size_t>(Field(dir, pos + 28, 2));
        const size_t extraLength = static_cast<size_t>(Field(dir, pos + 30, 2));
        const size_t commentLength = static_cast<size_t>(Field(dir, pos + 32, 2));
        uint64_t offset = Field(dir, pos + 42, 4);
        const size_t next = pos + 46 + nameLength + extraLength + commentLength;
        if (next > dir.size()) {
            return Error{"archive directory entry " + Text(i) + " is damaged"};
        }
        // Zip64 extra field: the 8-byte forms of the fields that read all ones, in this order.
        for (size_t e = pos + 46 + nameLength; e + 4 <= pos + 46 + nameLength + extraLength;) {
            const uint64_t tag = Field(dir, e, 2);
            const size_t length = static_cast<size_t>(Field(dir, e + 2, 2));
            if (tag == 0x0001) {
                size_t f = e + 4;
                for (uint64_t* value : {&uncompressed, &compressed, &offset}) {
                    // Only a field with all bits set uses up 8 bytes. If the uncompressed size and
                    // the offset are so marked and the compressed size is 500, the first 8 bytes
                    // go to the size, the next 8 to the offset, and 500 stays.
                    if (*value == 0xFFFFFFFF && f + 8 <= e + 4 + length) {
                        *value = Field(dir, f, 8);
                        f += 8;
                    }
                }
            }
            e += 4 + length;
        }
        std::string local;
        if (offset > size || !ReadAt(in, base, offset, 30, local) || Field(local, 0, 4) != 0x04034b50) {
            return Error{"entry " + Text(i) + " has no local header"};
        }
        // The name and extra lengths come from the local header, since they may differ from those
        // in the directory. With offset 0, a 5-byte name and no extra field, the data starts at
        // 35; 100 compressed bytes give the range 0 to 135.
        const uint64_t dataStart = offset + 30 + Field(local, 26, 2) + Field(local, 28, 2);
        if (dataStart > size || compressed > size - dataStart) {
            return Error{"entry " + Text(i) + " lies outside the archive"};
        }
        ranges.emplace_back(offset, dataStart + compressed);
        pos = next;
    }
    std::sort(ranges.begin(), ranges.end());
    // After sorting by start, comparing neighbours is enough. The end is exclusive: 0 to 135
    // followed by 135 to 300 passes, while a second range starting at 100 is refused.
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first < ranges[i - 1].second) {
            return Error{"entries share bytes of the archive (overlapping entries)"};
        }
    }
    // Without overlaps the last range also has the highest end, so this one test covers all
    // entries.
    if (!ranges.empty() && ranges.back().second > dirOffset) {
        return Error{"an entry runs into the archive directory"};
    }
    return Ok();
}

// Seekable libzip source over a caller's stream, from its current position to its end.
struct StreamSource {
    // Borrowed: the caller's stream and this struct must both outlive the archive that reads
    // through them.
    std::istream* in = nullptr;
    std::streamoff base = 0;
    zip_uint64_t size = 0;
    zip_uint64_t offset = 0;
    zip_error_t error{};
};

zip_int64_t StreamCallback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* source = static_cast<StreamSource*>(user);
    switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
        case ZIP_SOURCE_OPEN:
            source->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // The inner min keeps the subtraction from wrapping when the offset is past the end.
            // With size 100, offset 90 and len 64, 10 bytes are wanted.
            zip_uint64_t want =
                std::min<zip_uint64_t>(len, source->size - std::min(source->offset, source->size));
            if (want == 0) {
                return 0;
            }
            // Seeks before each read, because CheckDataRanges moves the same stream between the
            // opening of the archive and the unpacking.
            source->in->clear();
            source->in->seekg(source->base + static_cast<std::streamoff>(source->offset));
            source->in->read(static_cast<char*>(data), static_cast<std::streamsize>(want));
            auto got = static_cast<zip_uint64_t>(source->in->gcount());
            // Bytes are still due here, so none arriving is an error; returning 0 would look to
            // libzip like a normal end.
            if (got == 0) {
                zip_error_set(&source->error, ZIP_ER_READ, 0);
                return -1;
            }
            source->offset += got;
            return static_cast<zip_int64_t>(got);
        }
        // Nothing to release: the stream belongs to the caller, and the StreamSource lives on the
        // stack of UnZipFile.
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE;
            st->size = source->size;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->error, data, len);
        case ZIP_SOURCE_SEEK: {
            // Handles seeks from the start, the current position and the end, and gives a negative
            // result with `error` filled when the target lies outside the source.
            zip_int64_t to =
                zip_source_seek_compute_offset(source->offset, source->size, data, len, &source->error);
            if (to < 0) {
                return -1;
            }
            source->offset = static_cast<zip_uint64_t>(to);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(source->offset);
        default:
            zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

}  // namespace

Result<void> MyZip::Extract(void* handle, const fs::path& outFolder, bool overwrite, bool restoreDates) {
    // `handle` must be an open zip_t; it stays open, and the caller discards it. Both callers run
    // CheckDataRanges first. The work goes in three steps: plan and check all entries, write them
    // to temporaries, then replace the targets together.
    auto* archive = static_cast<zip_t*>(handle);
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        return Error{"cannot read the entry list: " + ArchiveError(archive)};
    }
    // Checked before the reserve below, so the entry count cannot ask for unbounded memory.
    if (static_cast<uint64_t>(count) > limits.maxEntries) {
        return Error{"archive holds " + Text(static_cast<uint64_t>(count)) +
                     " entries, more than the limit of " + Text(limits.maxEntries)};
    }

    // Check the whole archive before anything is written.
    std::vector<PlannedEntry> plan;
    plan.reserve(static_cast<size_t>(count));
    uint64_t total = 0;
    size_t fileCount = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, i, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            return Error{"entry " + Text(i) + " is unreadable: " + ArchiveError(archive)};
        }
        PlannedEntry entry;
        entry.index = i;
        entry.name = st.name;
        // One link refuses the whole archive, and as this is still the planning pass, nothing has
        // been written yet.
        if (IsSymlinkEntry(archive, i)) {
            return Error{"entry \"" + entry.name + "\" is a symbolic link"};
        }
        Result<fs::path> target = farsail::SafeJoin(outFolder, entry.name);
        if (!target) {
            return Error{"entry refused: " + target.error()};
        }
        entry.target = *target;
        entry.folder = entry.name.back() == '/' || entry.name.back() == '\\';
        if (!entry.folder) {
            entry.size = st.size;
            if (entry.size > limits.maxEntryBytes) {
                return Error{"entry \"" + entry.name + "\" unpacks to " + Text(entry.size) +
                             " bytes, more than the limit of " + Text(limits.maxEntryBytes)};
            }
            total += entry.size;
            // Tested after each addition, so the first entry past the limit ends the pass: with a
            // limit of 100, sizes 60 and 50 stop at 110. These are declared sizes; the read loop
            // below holds the data to them.
            if (total > limits.maxTotalBytes) {
                return Error{"archive unpacks to more than the limit of " + Text(limits.maxTotalBytes) +
                             " bytes"};
            }
            ++fileCount;
        }
        entry.hasTime = (st.valid & ZIP_STAT_MTIME) != 0;
        entry.mtime = st.mtime;
        plan.push_back(std::move(entry));
    }

    std::error_code ec;
    fs::create_directories(outFolder, ec);
    // CheckInside needs this resolved form. If the folder could not be created, canonical() fails
    // too, so the one test after it serves both calls.
    fs::path root = fs::canonical(outFolder, ec);
    if (ec) {
        return Error{"cannot create the output folder " + outFolder.string() + ": " + ec.message()};
    }

    size_t filesDone = 0;
    // Files that are skipped count as well, otherwise the overall share could not reach 1. It runs
    // only for file entries, so `fileCount` is at least 1 in the division.
    auto fileDone = [&] {
        progress = 100.0f;
        ++filesDone;
        progressOverall = static_cast<float>(filesDone) / static_cast<float>(fileCount);
    };
    // Every entry goes to a temporary first; the batch replaces them together at the end
    // (one sync pass, one folder sync per folder), so a failure before that changes no target.
    farsail::AtomicWriteBatch batch;
    // Targets already staged from this archive. They are not on disk until Commit, so an existence
    // test alone would miss a repeated name.
    std::set<fs::path> added;
    std::vector<const PlannedEntry*> dated;
    std::string bytes;
    std::vector<char> buffer(64 * 1024);
    for (const PlannedEntry& entry : plan) {
        const fs::path folder = entry.folder ? entry.target : entry.target.parent_path();
        // Must come before create_directories, which would otherwise follow an existing link and
        // make folders outside the root.
        if (Result<void> inside = CheckInside(root, folder, entry.name); !inside) {
            return inside;
        }
        fs::create_directories(folder, ec);
        if (ec) {
            return Error{"entry \"" + entry.name + "\": cannot create " + folder.string() + ": " +
                         ec.message()};
        }
        if (entry.folder) {
            continue;
        }
        // Without overwrite, a file already on disk is kept, and of two entries with the same
        // target the first wins.
        if (!overwrite &&
            (added.count(entry.target) != 0 || fs::exists(fs::symlink_status(entry.target, ec)))) {
            fileDone();
            continue;
        }
        progress = 0.0f;
        zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
        if (file == nullptr) {
            return Error{"entry \"" + entry.name + "\": " + ArchiveError(archive)};
        }
        std::string readError;
        bytes.clear();
        // Errors are noted in `readError` instead of returned, so that zip_fclose below runs on
        // each way out of the loop.
        for (;;) {
            zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
            if (got < 0) {
                readError = zip_file_strerror(file);
                break;
            }
            if (got == 0) {
                break;
            }
            // Tested before the append, so `bytes` cannot outgrow the declared size that passed
            // the limits. It also means `entry.size` is above 0 in the division below.
            if (bytes.size() + static_cast<uint64_t>(got) > entry.size) {
                readError = "unpacks to more than the " + Text(entry.size) + " bytes it declares";
                break;
            }
            bytes.append(buffer.data(), static_cast<size_t>(got));
            progress = static_cast<float>(100.0 * static_cast<double>(bytes.size()) /
                                          static_cast<double>(entry.size));
        }
        zip_fclose(file);
        // Too little data is refused as well: a file is staged only when its length matches the
        // declared one exactly.
        if (readError.empty() && bytes.size() != entry.size) {
            readError = "unpacks to " + Text(bytes.size()) + " bytes instead of the " + Text(entry.size) +
                        " it declares";
        }
        if (!readError.empty()) {
            return Error{"entry \"" + entry.name + "\": " + readError};
        }
        if (Result<void> written = batch.Add(entry.target, bytes); !written) {
            return Error{"entry \"" + entry.name + "\": " + written.error()};
        }
        added.insert(entry.target);
        if (restoreDates && entry.hasTime) {
            // Dates have to wait until Commit has put the new files in place. The pointers stay
            // valid because `plan` no longer changes.
            dated.push_back(&entry);
        }
        fileDone();
    }
    std::string failed;
    std::set<fs::path> notReplaced;
    for (const auto& failure : batch.Commit()) {
        if (failure.replaced) {
            // The file holds its bytes; its folder is synced again by the next save.
            farsail::engine::Log::Warning("unzip: " + failure.error);
            continue;
        }
        // All files that were not replaced are counted, but only the first error text is kept for
        // the message.
        notReplaced.insert(failure.path);
        if (failed.empty()) {
            failed = failure.error;
        }
    }
    for (const PlannedEntry* entry : dated) {
        if (notReplaced.count(entry->target) != 0) {
            continue;
        }
        // last_write_time wants the file clock, so the archive's time is converted from the system
        // clock. A date that cannot be set does not fail the unpacking.
        auto stamp = std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(entry->mtime));
        fs::last_write_time(entry->target, stamp, ec);
    }
    if (!notReplaced.empty()) {
        return Error{Text(notReplaced.size()) + " entries not replaced: " + failed};
    }
    // An archive of folders only, or with no entries, does not reach fileDone, so the overall
    // share is set here.
    if (fileCount == 0) {
        progressOverall = 1.0f;
    }
    return Ok();
}

void MyZip::UnZipFile(const std::string& zipPath, const std::string& outFolder, Finish finish) {
    Wait();
    completed = false;
    progressOverall = 0.0f;
    ResetOutcome();
    // The queue is looked up on the calling thread, before the job starts. With an engine,
    // `finish` is posted to its main-thread queue; without one, it runs directly on the job
    // thread.
    farsail::engine::Engine* engine = farsail::engine::Engine::Current();
    farsail::engine::MainThreadQueue* handOff = engine != nullptr ? &engine->HandOff() : nullptr;
    StartJob([this, zipPath, outFolder, finish = std::move(finish), handOff] {
        Log::Info(outFolder);
        Result<void> outcome = Ok();
        int openError = 0;
        zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &openError);
        if (archive == nullptr) {
            outcome = Error{"cannot open: " + OpenError(openError)};
        } else {
            std::ifstream raw(zipPath, std::ios::binary);
            std::error_code sizeError;
            const uint64_t size = fs::file_size(zipPath, sizeError);
            // The ranges are checked on the raw bytes through a second stream, and Extract runs
            // only if they pass.
            outcome = sizeError ? Result<void>(Error{"cannot read: " + sizeError.message()})
                                : CheckDataRanges(raw, 0, size);
            if (outcome) {
                // Files on disk are replaced and archive dates are ignored here; the stream form
                // does the opposite on both counts.
                outcome = Extract(archive, outFolder, true, false);
            }
            zip_discard(archive);
        }
        if (!outcome) {
            outcome =
                Error{"MyZip: unpacking " + zipPath + " into " + outFolder + " failed: " + outcome.error()};
            Log::Info(outcome.error());
            SetFailure(outcome.error());
        }
        Log::Info("done");
        // Set before `finish` is called or posted, so the callback already sees it.
        if (outcome) {
            completed = true;
        }
        if (!finish) {
            return;
        }
        if (handOff != nullptr) {
            // Both are copied, because the job's locals are gone by the time the queue runs this.
            handOff->Post([finish, outcome] { finish(outcome); });
        } else {
            finish(outcome);
        }
    });
}

Result<void> MyZip::UnZipFile(std::istream& stream, const std::string& outFolder, Finish finish) {
    // This form works on the calling thread: when it returns, the unpacking is over, `finish` has
    // run and the same outcome is returned. It only waits for an earlier job, since both share the
    // progress and error fields.
    Wait();
    progress = 0.0f;
    progressOverall = 0.0f;
    ResetOutcome();
    Log::Info(outFolder);

    Result<void> outcome = Ok();
    StreamSource source;
    source.in = &stream;
    zip_error_init(&source.error);
    // The archive begins at the current position, so a stream may carry other data before it. A
    // stream that cannot seek gives -1 here or below and is refused.
    source.base = stream.tellg();
    stream.seekg(0, std::ios::end);
    std::streamoff end = stream.tellg();
    if (source.base < 0 || end < source.base) {
        outcome = Error{"the stream cannot seek"};
    } else {
        source.size = static_cast<zip_uint64_t>(end - source.base);
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* zipSource = zip_source_function_create(StreamCallback, &source, &error);
        zip_t* archive = zipSource ? zip_open_from_source(zipSource, ZIP_RDONLY, &error) : nullptr;
        if (archive == nullptr) {
            outcome = Error{std::string("cannot open: ") + zip_error_strerror(&error)};
            // As the open failed, the source was not taken over and is freed here; after a
            // successful open, zip_discard does it.
            if (zipSource != nullptr) {
                zip_source_free(zipSource);
            }
        } else {
            outcome = CheckDataRanges(stream, source.base, source.size);
            if (outcome) {
                outcome = Extract(archive, outFolder, false, true);
            }
            zip_discard(archive);
        }
        zip_error_fini(&error);
    }
    // Comes after the discard, because the callback may use this error object as long as the
    // archive is open.
    zip_error_fini(&source.error);

    if (outcome) {
        Log::Info("done");
        completed = true;
    } else {
        outcome = Error{"MyZip: unpacking a stream into " + outFolder + " failed: " + outcome.error()};
        Log::Info(outcome.error());
        SetFailure(outcome.error());
    }
    if (finish) {
        finish(outcome);
    }
    return outcome;
}

void MyZip::UnZipFolder(const std::string& inFilePath, Finish finish) {
    Log::Info("beginUnZip");
    Log::Info(inFilePath);
    std::string folder = farsail::engine::Engine::Get().App().persistentDataPath + "/asset/";
    std::error_code ec;
    // The result is not looked at: Extract creates the folder again and reports a failure there.
    fs::create_directories(folder, ec);
    UnZipFile(inFilePath, folder, std::move(finish));
}

Result<void> MyZip::UnZipFolder(std::istream& stream, Finish finish) {
    std::string folder = farsail::engine::Engine::Get().App().persistentDataPath + "/asset/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Files already in the folder stay as they are, since the stream form does not overwrite.
    return UnZipFile(stream, folder, std::move(finish));
}
