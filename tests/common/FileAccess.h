#pragma once
// Helpers of the tests of who may reach a replaced file: a umask for the length of a scope, a
// group the user may give its files, access ACLs as the kernel takes them and extended
// attributes read and set by name.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/FileUtil.h"

namespace farsail::testing {

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_previous); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_previous;
};

// A group, not the user's own, that the user may give its files: any for root, else one of
// its supplementary groups; the user's own when it has none.
inline gid_t OtherGroup() {
    if (::geteuid() == 0) {
        return 4242;
    }
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(
        static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (gid_t group : groups) {
        if (group != ::getegid()) {
            return group;
        }
    }
    return ::getegid();
}

// An access or default ACL in the form the kernel takes it (little-endian, entries sorted by tag
// and id): the owner, any named users and groups, the owning group, the mask, the others.
struct AclEntry {
    uint16_t tag;
    uint16_t perm;
    uint32_t id = 0xffffffffu;
};
constexpr uint16_t kTagOwner = 0x01, kTagUser = 0x02, kTagGroupObj = 0x04, kTagGroup = 0x08, kTagMask = 0x10,
                   kTagOther = 0x20;
constexpr uint32_t kNobody = 65534;

inline std::string Acl(std::initializer_list<AclEntry> entries) {
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    put(2, 4);
    for (const AclEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.perm, 2);
        put(entry.id, 4);
    }
    return bytes;
}

constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

// The attribute's value, or nothing where the file has none.
inline std::optional<std::string> Attribute(const std::filesystem::path& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<size_t>(size));
    return value;
}

inline bool SetAttribute(const std::filesystem::path& path, const char* name, const std::string& value) {
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// Why the file system of `folder` cannot hold the attributes these tests set; empty if it can.
inline std::string AttributesRefused(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "probe";
    if (!WriteFileAtomic(probe, "").ok()) {
        return "cannot write " + probe.string();
    }
    const bool user = SetAttribute(probe, "user.origin", "probe");
    const bool acl = SetAttribute(
        probe, kAccessAcl,
        Acl({{kTagOwner, 6}, {kTagUser, 6, kNobody}, {kTagGroupObj, 4}, {kTagMask, 6}, {kTagOther, 0}}));
    std::filesystem::remove(probe);
    return user ? acl ? "" : "the temp folder's file system refuses access ACLs"
                : "the temp folder's file system refuses user extended attributes";
}

}  // namespace farsail::testing
