#pragma once
// GameMath: fixed economy and balance formulas and five fixed id lists. Everything is
// static and data-free; the singleton base only gives the script side its handle (the
// re-login reset drops it). Integer formulas wrap as 32-bit signed integers unless an
// argument is unsigned; float formulas run in single precision.
#include <cstdint>
#include <vector>

#include "boot/Single2.h"

class GameMath : public Single2<GameMath> {
public:
    GameMath() = default;

    static const std::vector<uint32_t> beauty;
    static const std::vector<uint32_t> king;
    static const std::vector<uint32_t> minster;
    static const std::vector<uint32_t> npc;
    static const std::vector<uint32_t> sexbeauty;

    static int32_t openseatneed(int32_t unlockTimes);
    static int32_t visitconsumefoodorsilver(int32_t disastertime);
    static int32_t visitconsumegold(int32_t luckyValue);
    static float battlemodulus(uint64_t militaryA, uint64_t militaryB);
    static int32_t debaterecallheroneedgold(float remTime);
    static int32_t feastshoprefreshneed(int32_t refreshTime);
    static int32_t dailydinnertime(int32_t heroNum);
    static int32_t warArtcompleteneed(float cTime);
    static int32_t feasttimeaddneedgold(int32_t addTime);
    static int32_t areabuyactivityneed(int32_t buyTime);
    // By key: 1-3 buyTime x 150; 4, 6-8 buyTime x 20 + 80 below 3, else x 50;
    // 5 buyTime x 40 + 160 below 3, else x 100; any other key 0.
    static uint32_t GetBuyNeedScore(uint32_t buyTime, int32_t key);
    static float specialeventpro(int32_t quality, uint32_t lv, uint32_t talent);

    // The smallest integer not below / the largest not above (saturated to 32 bits).
    static int32_t ceil(float value);
    static int32_t intval(float value);
    static int32_t min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t max(int32_t a, int32_t b) { return a > b ? a : b; }
    static uint64_t max(uint64_t a, uint64_t b) { return a > b ? a : b; }
    static float min(float a, float b) { return a < b ? a : b; }
    static float max(float a, float b) { return a > b ? a : b; }
};
