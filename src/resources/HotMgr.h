#pragma once
// GameVersionSpace::HotMgr: the resource update manager. Holds the resource
// address the version check returned and the current resource version id, which
// the bundle records compose their download addresses from.
#include <cstdint>
#include <string>

#include "boot/Single2.h"

namespace GameVersionSpace {

class HotMgr : public Single2<HotMgr> {
public:
    // Resource address of the version reply (ends in '/'); empty: the build's address.
    std::string HotResURL;
    // Resource version id of the version file in use.
    int32_t VersionId = 0;
};

}  // namespace GameVersionSpace
