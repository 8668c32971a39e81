/*
 * Finds the two children on start, then runs a routine that shifts them in opposite directions,
 * one curve key at a time.
 */
#include "scene/OneClashOne.h"

#include <vector>

using farsail::engine::Transform;
using farsail::engine::Vec3;

void OneClashOne::OnStart() {
    Transform& self = GetTransform();
    One = self.ChildCount() > 0 ? &self.Child(0)->Owner() : nullptr;
    Two = self.ChildCount() > 1 ? &self.Child(1)->Owner() : nullptr;
    BeginClash();
}

void OneClashOne::BeginClash() {
    StartRoutine(MoveToOther(), "MoveToOther");
}

farsail::engine::Routine OneClashOne::MoveToOther() {
    // The keys as they are now; a curve changed during the clash affects the next one.
    std::vector<farsail::engine::CurveKey> keys = animationCurve.Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Steps add up, as each is applied to the current position: keys of 0.2 and 0.4 move One
        // by 35 and then 70, 105 in all.
        Vec3 step{keys[i].value * kDistance, 0, 0};
        // Looked up again for each key, since either object may disappear during a pause.
        if (farsail::engine::SceneObject* one = One.Get()) {
            Transform& t = one->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + step);
        }
        if (farsail::engine::SceneObject* two = Two.Get()) {
            Transform& u = two->GetTransform();
            u.SetLocalPosition(u.LocalPosition() - step);
        }
        if (i + 1 < keys.size()) {
            co_await farsail::engine::WaitSeconds{kPause};
        }
    }
}
