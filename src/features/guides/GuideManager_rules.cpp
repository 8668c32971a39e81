/*
 * Answers whether a special behaviour applies to a named guide at a given step by scanning one
 * constant table. Each row pairs a guide name and a rule with an inclusive step range, and a guide
 * or rule may fill several rows. The table is fixed at compile time and no state is kept, so calls
 * may come in any order.
 */
#include "features/guides/GuideManager_rules.h"

#include <array>

namespace guide_rules {
namespace {

constexpr int32_t kAny = -1;

struct Entry {
    std::string_view guide;
    Rule rule;
    int32_t firstStep;  // kAny: from step 0
    int32_t lastStep;   // kAny: no upper bound
};

// Steps are counted from 0; for the two release rules the step is the one that follows.
constexpr std::array kRules{
    Entry{"eptshipendGuide", Rule::FitDescription, kAny, kAny},
    Entry{"eptshipbossendGuide", Rule::FitDescription, kAny, kAny},
    Entry{"firstskillGuide", Rule::FitDescription, kAny, kAny},
    Entry{"pvpGuide", Rule::FitDescription, kAny, kAny},
    Entry{"firstGuide", Rule::CopyFirstChild, 1, 1},
    Entry{"getlevelGuide", Rule::RecordLayers, kAny, kAny},
    Entry{"unionGuide", Rule::NoTargetRelease, kAny, kAny},
    Entry{"firstGuide", Rule::FirstStepPresses, 0, 0},
    Entry{"firstGuide", Rule::HandSlide, 0, 0},
    Entry{"firstsidetaskGuide", Rule::AnyPressReleases, 1, kAny},
    Entry{"firstactiveGuide", Rule::AnyPressReleases, kAny, kAny},
    Entry{"teamGuide", Rule::TeamChildWhite, 1, 1},
    Entry{"teamGuide", Rule::TeamChildWhite, 3, 3},
    Entry{"teamGuide", Rule::TeamChildClear, 2, 2},
    Entry{"teamGuide", Rule::TeamChildClear, 4, 4},
    Entry{"unionGuide", Rule::UnionTipLayer, 1, 1},
    Entry{"pubtaskGuide1", Rule::ScrollToOtherItem, 0, 0},
    Entry{"pubtaskGuide", Rule::SceneDelay, kAny, kAny},
    Entry{"activesiegepirateGuide", Rule::SiegeNpcChild, kAny, kAny},
    Entry{"activesiegepirateGuide", Rule::SiegeDescFixed, 3, 3},
    Entry{"unionGuide", Rule::ContinueAfter, kAny, kAny},
    Entry{"pvpGuide", Rule::ContinueAfter, kAny, kAny},
    Entry{"pubtaskGuide", Rule::ContinueAfter, kAny, kAny},
};

}  // namespace

// Rows are alternatives: one match is enough, and unknown names or steps outside each range give
// false. For "teamGuide" and TeamChildWhite, step 3 fails the 1 to 1 row, matches the 3 to 3 row
// and returns true.
bool Has(std::string_view guide, int32_t step, Rule rule) {
    for (const Entry& e : kRules) {
        if (e.rule != rule || e.guide != guide)
            continue;
        // kAny must be tested first, since -1 means no limit here.
        if (e.firstStep != kAny && step < e.firstStep)
            continue;
        if (e.lastStep != kAny && step > e.lastStep)
            continue;
        return true;
    }
    return false;
}

}  // namespace guide_rules
