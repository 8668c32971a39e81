#pragma once
// Hero: one unit of a battle result, as the battle result keeps it per unit key.
#include <cstdint>

struct Hero {
    int32_t position = 0;
    int32_t heroId = 0;
    int64_t hp = 0;
    int64_t maxHp = 0;
    int32_t mp = 0;
    int32_t maxMp = 0;
    int32_t Lv = 0;
    int32_t Star = 0;
    int32_t Qua = 0;
    int64_t Power = 0;
    int64_t attack = 0;
    int64_t defend = 0;
    int64_t mDefend = 0;
    int32_t speed = 0;
};
