#pragma once
// FollowMt: the walking troop. So far only what the doors ask of it: the live troop
// (Instance, missing while there is none) and its leader's view (father).
#include <memory>

#include "platform/engine/Object.h"

class ItemPosData;

class FollowMt : public farsail::engine::Copyable<FollowMt, farsail::engine::Behaviour> {
public:
    static inline farsail::engine::Ref<FollowMt> Instance;
    std::shared_ptr<ItemPosData> father;
};
