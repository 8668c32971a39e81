#pragma once
// ItemPosData: the record of one moving character of the world scene (the player,
// another player, a walker). Only the members read outside the world scene are here
// so far; the movement code adds the rest.
#include <cstdint>

class ItemPosData {
public:
    // Index of the idle task the character walks to; 0 when none.
    std::int32_t idleTaskIndex = 0;
};
