#pragma once
// The forced guide's behaviour that depends on the guide's name and step, in one table
// (GuideManager_rules.cpp). Private to the forced guide.
#include <cstdint>
#include <string_view>

namespace guide_rules {

enum class Rule {
    FitDescription,     // fit the description into the screen at the end of the frame
    CopyFirstChild,     // a copied target becomes the first child of its parent
    RecordLayers,       // record and give back every canvas and renderer layer below the target
    NoTargetRelease,    // the target's own press does not release the step
    FirstStepPresses,   // only "UIControl" releases; the images stop catching presses
    HandSlide,          // the hand slides right instead of playing its animation
    AnyPressReleases,   // any press releases the step
    TeamChildWhite,     // child 4 of the target becomes opaque white while shown
    TeamChildClear,     // released before this step: child 4's image transparent again
    UnionTipLayer,      // released before this step: child 3's depth onto "Tip2"
    ScrollToOtherItem,  // the first target is the starter's element, scrolled into view
    SceneDelay,         // a scene step places its pointers 0.3 s later
    SiegeNpcChild,      // the NPC figure is child 4 of "world/other/npc"
    SiegeDescFixed,     // the description of a scene step sits at (780, 208)
    ContinueAfter,      // finishing sets continueGuide
};

// Whether `rule` applies to `guide` at `step`.
bool Has(std::string_view guide, int32_t step, Rule rule);

}  // namespace guide_rules
