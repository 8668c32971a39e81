#pragma once
// ItemPosData: the view of one character on the world scene (the player, other
// players, NPC and story walkers). So far it holds what the floors, the platforms
// and the end of a route walk read and write.
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class ItemPosData {
public:
    ItemPosData() = default;

    // The character's floor index.
    std::int32_t Floor = 0;
    // (x, angle) on the drum.
    farsail::engine::Vec2 currentPos;
    // The character's scene node; its child "scale" holds the figure.
    farsail::engine::Ref<farsail::engine::SceneObject> item;
    // The player's own view.
    bool isMe = false;
    // The figure rides a mount.
    bool showmount = false;
    // Index of the idle task the character walks to; 0 when none.
    std::int32_t idleTaskIndex = 0;
    // A pending move-to-near task (a routine of the main-thread scheduler); empty when none.
    farsail::engine::RoutineHandle MoveToNear;
};
