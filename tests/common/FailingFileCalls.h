#pragma once
// File-system calls of the atomic replace (FileSystemCalls) that fail one chosen call, for
// every file, with a chosen errno; reads are untouched. DiskFull installs a full disk (every
// write fails with ENOSPC, or another errno) for the life of the object.
#include <cerrno>
#include <memory>

#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"

namespace farsail::testing {

class FailingFileCalls : public FileSystemCalls {
public:
    enum class Call { None, Write, Fsync, Close, Rename, SyncFolder, SetAttribute, SetMode, SetOwner };
    Call fail = Call::None;
    int error = EIO;

    FailingFileCalls() = default;
    FailingFileCalls(Call call, int errorNumber) : fail(call), error(errorNumber) {}

    ssize_t Write(int fd, const void* data, size_t size) override {
        return Refuse(Call::Write) ? -1 : FileSystemCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override { return Refuse(Call::Fsync) ? -1 : FileSystemCalls::Fsync(fd); }
    // The descriptor is closed either way; only the result says it failed.
    int Close(int fd) override {
        const int closed = FileSystemCalls::Close(fd);
        return Refuse(Call::Close) ? -1 : closed;
    }
    int Rename(const char* from, const char* to) override {
        return Refuse(Call::Rename) ? -1 : FileSystemCalls::Rename(from, to);
    }
    int SyncFolder(const char* folder) override {
        return Refuse(Call::SyncFolder) ? -1 : FileSystemCalls::SyncFolder(folder);
    }
    int SetAttribute(int fd, const char* name, const void* value, size_t size) override {
        return Refuse(Call::SetAttribute) ? -1 : FileSystemCalls::SetAttribute(fd, name, value, size);
    }
    int SetMode(int fd, mode_t mode) override {
        return Refuse(Call::SetMode) ? -1 : FileSystemCalls::SetMode(fd, mode);
    }
    int SetOwner(int fd, uid_t owner, gid_t group) override {
        return Refuse(Call::SetOwner) ? -1 : FileSystemCalls::SetOwner(fd, owner, group);
    }

private:
    bool Refuse(Call which) const {
        if (fail != which) {
            return false;
        }
        errno = error;
        return true;
    }
};

class DiskFull {
public:
    explicit DiskFull(int error = ENOSPC)
        : m_scope(std::make_shared<FailingFileCalls>(FailingFileCalls::Call::Write, error)) {}

private:
    PlatformServiceScope<FileSystemCalls, FailingFileCalls> m_scope;
};

}  // namespace farsail::testing
