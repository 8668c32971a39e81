#pragma once
// Small helpers of the task data's files: the tree's top nodes read afresh at
// every use (null while there is no tree), the decimal text of an id, progress
// dictionary reads, and 32/64-bit arithmetic that wraps instead of overflowing.
#include <cstdint>
#include <memory>
#include <string>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "platform/base/NumberFormat.h"

namespace farsail::tasks {

inline TreeData::Root* Root() {
    return AllValueData::Instance().rootData.get();
}
inline TreeData::Our* Our() {
    TreeData::Root* root = Root();
    return root ? root->Our().get() : nullptr;
}
inline TreeData::All* All() {
    TreeData::Root* root = Root();
    return root ? root->All().get() : nullptr;
}
inline TreeData::Local* Local() {
    TreeData::Root* root = Root();
    return root ? root->Local().get() : nullptr;
}

inline std::string Decimal(std::int64_t id) {
    return farsail::Format(id);
}

inline bool Fits32(std::int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// dic[key], 0 for a missing key, a key beyond 32 bits or no dictionary.
inline std::int64_t DicValue(const TaskData::Dic* dic, std::int64_t key) {
    if (!dic || !Fits32(key)) {
        return 0;
    }
    auto it = dic->find(static_cast<std::int32_t>(key));
    return it == dic->end() ? 0 : it->second;
}

inline std::int64_t Sub64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace farsail::tasks
