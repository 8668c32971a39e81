/*
 * Compares the hero formulas with fixed results and checks the id lists they are used beside. Each
 * formula call sits in a table as a deferred function returning double, so integer, 64-bit and
 * float results pass through one loop and one exact comparison. The id lists are checked by size,
 * both ends and known gaps, and one of them in full because its order is unusual.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "features/heroes/GameMath.h"

namespace {

// Inputs sit on both sides of each step where a formula changes, such as 59 and 60 or 300 and 301,
// so a comparison that is off by one fails here.
TEST(GameMathTest, FormulasAtTheirCapsAndBoundaries) {
    struct Case {
        // Printed on failure. The GetBuyNeedScore labels name the second argument first: "1/2" is
        // the call with (2, 1).
        const char* formula;
        // Each result widens to double. That is exact for float and for 32-bit integers, which is
        // why the loop can compare without a tolerance.
        std::function<double()> value;
        // Float formulas need float literals here: 0.1f widened to double is not equal to 0.1. For
        // the same reason specialeventpro repeats the formula's own float sum.
        double expected;
    };
    // Worked values: 2592000 seconds cost 150, which is 17280 seconds per unit, and 1 second
    // already costs 1, so part units round up. warArtcompleteneed gives 5 up to 300 and 6 at 301,
    // again rounding up, in steps of 60 with a floor of 5. dailydinnertime never drops below 3,
    // even for -40. specialeventpro with 1000 talent would add 0.5 and is held at 0.1.
    // intval(-1.2f) is -2, where a plain cast would give -1, and the unsigned max uses 2^40 to
    // show that no bits above 32 are lost.
    const Case cases[] = {
        {"openseatneed 0", [] { return GameMath::openseatneed(0); }, 0},
        {"openseatneed 2", [] { return GameMath::openseatneed(2); }, 600},
        {"openseatneed 3", [] { return GameMath::openseatneed(3); }, 1000},
        {"openseatneed 4", [] { return GameMath::openseatneed(4); }, 2000},
        {"openseatneed 6", [] { return GameMath::openseatneed(6); }, 4000},
        {"openseatneed 7", [] { return GameMath::openseatneed(7); }, 5000},
        {"openseatneed 100", [] { return GameMath::openseatneed(100); }, 5000},
        {"visitconsumefoodorsilver 0", [] { return GameMath::visitconsumefoodorsilver(0); }, 20000},
        {"visitconsumefoodorsilver 3", [] { return GameMath::visitconsumefoodorsilver(3); }, 80000},
        {"visitconsumegold 59", [] { return GameMath::visitconsumegold(59); }, 10},
        {"visitconsumegold 60", [] { return GameMath::visitconsumegold(60); }, 30},
        {"visitconsumegold 79", [] { return GameMath::visitconsumegold(79); }, 30},
        {"visitconsumegold 80", [] { return GameMath::visitconsumegold(80); }, 50},
        {"battlemodulus", [] { return GameMath::battlemodulus(70, 35); }, 20},
        {"battlemodulus max", [] { return GameMath::battlemodulus(7, 3500); }, 1000},
        {"debaterecallheroneedgold 0", [] { return GameMath::debaterecallheroneedgold(0); }, 0},
        {"debaterecallheroneedgold 30 days", [] { return GameMath::debaterecallheroneedgold(2592000); }, 150},
        {"debaterecallheroneedgold 1 s", [] { return GameMath::debaterecallheroneedgold(1); }, 1},
        {"feastshoprefreshneed", [] { return GameMath::feastshoprefreshneed(7); }, 70},
        {"dailydinnertime -40", [] { return GameMath::dailydinnertime(-40); }, 3},
        {"dailydinnertime 19", [] { return GameMath::dailydinnertime(19); }, 3},
        {"dailydinnertime 20", [] { return GameMath::dailydinnertime(20); }, 4},
        {"dailydinnertime 24", [] { return GameMath::dailydinnertime(24); }, 4},
        {"dailydinnertime 25", [] { return GameMath::dailydinnertime(25); }, 5},
        {"dailydinnertime 30", [] { return GameMath::dailydinnertime(30); }, 6},
        {"warArtcompleteneed 0", [] { return GameMath::warArtcompleteneed(0); }, 5},
        {"warArtcompleteneed 300", [] { return GameMath::warArtcompleteneed(300); }, 5},
        {"warArtcompleteneed 301", [] { return GameMath::warArtcompleteneed(301); }, 6},
        {"feasttimeaddneedgold", [] { return GameMath::feasttimeaddneedgold(3); }, 300},
        {"areabuyactivityneed", [] { return GameMath::areabuyactivityneed(4); }, 400},
        {"GetBuyNeedScore 1/2", [] { return GameMath::GetBuyNeedScore(2, 1); }, 300},
        {"GetBuyNeedScore 3/5", [] { return GameMath::GetBuyNeedScore(5, 3); }, 750},
        {"GetBuyNeedScore 4/2", [] { return GameMath::GetBuyNeedScore(2, 4); }, 120},
        {"GetBuyNeedScore 8/3", [] { return GameMath::GetBuyNeedScore(3, 8); }, 150},
        {"GetBuyNeedScore 5/0", [] { return GameMath::GetBuyNeedScore(0, 5); }, 160},
        {"GetBuyNeedScore 5/1", [] { return GameMath::GetBuyNeedScore(1, 5); }, 200},
        {"GetBuyNeedScore 5/2", [] { return GameMath::GetBuyNeedScore(2, 5); }, 240},
        {"GetBuyNeedScore 5/3", [] { return GameMath::GetBuyNeedScore(3, 5); }, 300},
        {"GetBuyNeedScore 9/3", [] { return GameMath::GetBuyNeedScore(3, 9); }, 0},
        {"GetBuyNeedScore 0/3", [] { return GameMath::GetBuyNeedScore(3, 0); }, 0},
        {"specialeventpro", [] { return GameMath::specialeventpro(2, 10, 100); },
         2 * 0.005f + 10 * 0.0002f + 100 * 0.0005f},
        {"specialeventpro talent cap", [] { return GameMath::specialeventpro(0, 0, 1000); }, 0.1f},
        {"ceil 1.2", [] { return GameMath::ceil(1.2f); }, 2},
        {"ceil -1.2", [] { return GameMath::ceil(-1.2f); }, -1},
        {"ceil 3", [] { return GameMath::ceil(3.0f); }, 3},
        {"intval -1.2", [] { return GameMath::intval(-1.2f); }, -2},
        {"intval 1.9", [] { return GameMath::intval(1.9f); }, 1},
        {"min", [] { return GameMath::min(-3, 2); }, -3},
        {"max", [] { return GameMath::max(-3, 2); }, 2},
        {"max unsigned", [] { return static_cast<double>(GameMath::max(uint64_t{1} << 40, uint64_t{5})); },
         static_cast<double>(uint64_t{1} << 40)},
        {"min float", [] { return GameMath::min(0.5f, -0.25f); }, -0.25},
        {"max float", [] { return GameMath::max(0.5f, -0.25f); }, 0.5},
    };
    // The formulas run here, not while the table is built, so a failure names the formula that
    // caused it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.value(), c.expected) << c.formula;
    }
}

TEST(GameMathTest, IdLists) {
    struct Case {
        // Points at the list inside GameMath, so the check sees the real object without copying
        // it.
        const std::vector<uint32_t>* list;
        size_t size;
        uint32_t first, last;
        // Ids missing from inside the range. For beauty, 11000 to 11014 spans 15 numbers, and 13
        // entries plus the two gaps account for them all; minster adds up the same way with 33
        // entries and 4 gaps over 37 numbers.
        std::vector<uint32_t> absent;
    };
    const Case cases[] = {
        {&GameMath::beauty, 13, 11000, 11014, {11008, 11010}},
        {&GameMath::king, 10, 0, 4, {5, 99}},
        {&GameMath::minster, 33, 10000, 10036, {10011, 10013, 10014, 10023}},
        {&GameMath::npc, 9, 12000, 12100, {12008}},
        {&GameMath::sexbeauty, 11, 11000, 11014, {11005, 11008, 11009, 11010}},
    };
    for (const Case& c : cases) {
        // Must stop the test on a mismatch, because front() and back() on an empty list are
        // undefined.
        ASSERT_EQ(c.list->size(), c.size) << c.first;
        EXPECT_EQ(c.list->front(), c.first);
        EXPECT_EQ(c.list->back(), c.last);
        for (uint32_t id : c.absent) {
            EXPECT_EQ(std::count(c.list->begin(), c.list->end(), id), 0) << id;
        }
    }
    // The order is that of the ids as text, with "100" before "2", so size and end checks alone
    // would not pin it down. Sorting the list by number would break this.
    EXPECT_EQ(GameMath::king, (std::vector<uint32_t>{0, 1, 100, 101, 102, 103, 104, 2, 3, 4}));
}

}  // namespace
