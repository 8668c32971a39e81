#pragma once
// FollowPet: the pet that follows a character view (created, placed and removed by
// ItemPosData). Only its interface is here so far: every operation leaves the pet
// without a view, so there is nothing to place or show yet.
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class ItemPosData;

class FollowPet {
public:
    // The pet's view; none until the pet is set up.
    farsail::engine::Ref<farsail::engine::SceneObject> tran;
    bool isSet = false;

    void Init(const farsail::engine::Ref<farsail::engine::SceneObject>&, const std::string&, farsail::engine::Vec2,
              bool, ItemPosData*, bool) {}
    void SetDis(bool) {}
    void SetPos(farsail::engine::Vec2, bool) {}
    void DesPet() { isSet = false; }
};
