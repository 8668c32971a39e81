/*
 * Builds the JSON record that stands for an engine-side object: Engine fills in the id and type
 * mark, and ToJson writes the members that JsonMembers lists.
 */
#pragma once
// The reference text of an engine-side object: {"__ref":id,"__type":"engine"}.
#include <cstdint>
#include <string>
#include <tuple>

#include "platform/base/JsonMapper.h"
#include "sdk/cross/Api.h"

namespace Kestrin::Cross::Bean {

class RefObject {
public:
    int64_t __ref = Api::GlobalDefine::REF_DEFAULT;
    std::string __type;

    static RefObject Engine(int64_t id) {
        RefObject ref;
        ref.__ref = id;
        ref.__type = std::string(Api::GlobalDefine::TYPE_ENGINE);
        return ref;
    }
    std::string ToJson() const { return farsail::json::ToJson(*this); }

    // These strings are the JSON keys, so changing one changes the reference text.
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("__ref", &RefObject::__ref),
                               farsail::json::Field("__type", &RefObject::__type));
    }
};

}  // namespace Kestrin::Cross::Bean
