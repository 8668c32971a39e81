// GameMath: the balance formulas (see GameMath.h).
#include "features/heroes/GameMath.h"

#include <cmath>
#include <limits>

namespace {

// Both ends of a span belong to the list, so {11000, 11007} yields eight ids; a single id is
// written as a span with equal ends.
std::vector<uint32_t> Range(std::initializer_list<std::pair<uint32_t, uint32_t>> spans) {
    std::vector<uint32_t> out;
    for (auto [from, to] : spans) {
        for (uint32_t id = from; id <= to; ++id) {
            out.push_back(id);
        }
    }
    return out;
}

// Multiplying as unsigned makes overflow wrap modulo 2^32; the same product in signed arithmetic
// would be undefined behaviour.
int32_t Mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// NaN has to be tested first, because it fails both range comparisons and would reach the cast,
// which is undefined for it. As a float, 2147483647.0f is really 2^31, so >= catches the first
// value that no longer fits.
int32_t Saturate(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483647.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

}  // namespace

const std::vector<uint32_t> GameMath::beauty = Range({{11000, 11007}, {11009, 11009}, {11011, 11014}});
const std::vector<uint32_t> GameMath::king = {0, 1, 100, 101, 102, 103, 104, 2, 3, 4};
const std::vector<uint32_t> GameMath::minster =
    Range({{10000, 10010}, {10012, 10012}, {10015, 10022}, {10024, 10036}});
const std::vector<uint32_t> GameMath::npc = Range({{12000, 12007}, {12100, 12100}});
const std::vector<uint32_t> GameMath::sexbeauty = Range({{11000, 11004}, {11006, 11007}, {11011, 11014}});

int32_t GameMath::openseatneed(int32_t unlockTimes) {
    // Both branches rise with the count and the cap stops them: 2 gives 600, 3 gives 1000, 7 and 8
    // both give 5000.
    int32_t need = unlockTimes < 3 ? Mul(unlockTimes, 300) : Add(Mul(unlockTimes, 1000), -2000);
    return min(need, 5000);
}

int32_t GameMath::visitconsumefoodorsilver(int32_t disastertime) {
    return Add(Mul(disastertime, 20000), 20000);
}

int32_t GameMath::visitconsumegold(int32_t luckyValue) {
    if (luckyValue < 60) {
        return 10;
    }
    return luckyValue < 80 ? 30 : 50;
}

float GameMath::battlemodulus(uint64_t militaryA, uint64_t militaryB) {
    float m = static_cast<float>(max(militaryA, militaryB));
    return m * 10.0f / 35.0f;
}

int32_t GameMath::debaterecallheroneedgold(float remTime) {
    // ceil here is the class's own saturating version, not the library's. One gold covers 17280
    // units of remTime, and a started block counts in full: 17281 costs 2.
    return ceil(remTime * 150.0f / 2592000.0f);
}

int32_t GameMath::feastshoprefreshneed(int32_t refreshTime) {
    return Mul(refreshTime, 10);
}

int32_t GameMath::dailydinnertime(int32_t heroNum) {
    // 15 heroes give 3 and 20 give 4; below 15 the quotient is zero or negative and the floor of 3
    // applies.
    int32_t quotient = Add(heroNum, -15) / 5;  // truncates toward zero
    return max(3, Add(3, intval(static_cast<float>(quotient))));
}

int32_t GameMath::warArtcompleteneed(float cTime) {
    return max(ceil(cTime / 60.0f), 5);
}

int32_t GameMath::feasttimeaddneedgold(int32_t addTime) {
    return Mul(addTime, 100);
}

int32_t GameMath::areabuyactivityneed(int32_t buyTime) {
    return Mul(buyTime, 100);
}

namespace {

// Score of a purchase by key: buyTime x lowMul + lowAdd below 3 purchases, else buyTime x highMul.
struct ScoreRule {
    int32_t key;
    uint32_t lowMul;
    uint32_t lowAdd;
    uint32_t highMul;
};
constexpr ScoreRule kScoreRules[] = {
    {1, 150, 0, 150}, {2, 150, 0, 150}, {3, 150, 0, 150}, {4, 20, 80, 50},
    {6, 20, 80, 50},  {7, 20, 80, 50},  {8, 20, 80, 50},  {5, 40, 160, 100},
};

}  // namespace

uint32_t GameMath::GetBuyNeedScore(uint32_t buyTime, int32_t key) {
    for (const ScoreRule& rule : kScoreRules) {
        if (rule.key == key) {
            // Key 4 gives 2 x 20 + 80 = 120 for two purchases and 3 x 50 = 150 for three. A
            // buyTime of 0 still earns lowAdd.
            return buyTime < 3 ? buyTime * rule.lowMul + rule.lowAdd : buyTime * rule.highMul;
        }
    }
    return 0;
}

float GameMath::specialeventpro(int32_t quality, uint32_t lv, uint32_t talent) {
    float first = static_cast<float>(quality) * 0.005f + static_cast<float>(lv) * 0.0002f;
    // Only the talent share is capped; it reaches 0.1 at talent 200.
    return first + min(static_cast<float>(talent) * 0.0005f, 0.1f);
}

int32_t GameMath::ceil(float value) {
    return Saturate(std::ceil(value));
}

int32_t GameMath::intval(float value) {
    // Rounds down, not toward zero: -0.5 becomes -1.
    return Saturate(std::floor(value));
}
