#pragma once
// A file system that is full: every write through the atomic replace (FileSystemCalls)
// fails with ENOSPC, or another errno, while the scope lives; reads are untouched.
#include <cerrno>
#include <memory>

#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"

namespace farsail::testing {

class FullDiskCalls : public FileSystemCalls {
public:
    explicit FullDiskCalls(int error = ENOSPC) : m_error(error) {}
    ssize_t Write(int, const void*, size_t) override {
        errno = m_error;
        return -1;
    }

private:
    int m_error;
};

class DiskFull {
public:
    explicit DiskFull(int error = ENOSPC) : m_scope(std::make_shared<FullDiskCalls>(error)) {}

private:
    PlatformServiceScope<FileSystemCalls, FullDiskCalls> m_scope;
};

}  // namespace farsail::testing
