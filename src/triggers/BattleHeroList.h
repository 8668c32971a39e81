#pragma once
// BattleHeroList: one slot of a line-up: the hero (Key) and its slot 0 to 8 (Position).
#include <cstdint>

class BattleHeroList {
public:
    std::int32_t Key = 0;
    std::int32_t Position = 0;
};
