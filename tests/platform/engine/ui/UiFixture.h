/*
 * Builds rectangle elements for the interface tests and compares vectors within a tolerance. A
 * test calls Element for each rectangle and passes Obj of one result as the parent of the next, so
 * a tree is written from the top down.
 */
#pragma once
// Interface kit fixture: a fresh engine with helpers that build rectangle elements.
#include <string>

#include "common/EngineFixture.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::testing {

class UiFixture : public EngineFixture {
protected:
    // An element with the given anchors, pivot, size delta and anchored position.
    engine::ui::RectTransform& Element(const std::string& name, engine::SceneObject* parent,
                                       engine::Vec2 anchorMin = {0.5f, 0.5f},
                                       engine::Vec2 anchorMax = {0.5f, 0.5f},
                                       engine::Vec2 pivot = {0.5f, 0.5f}, engine::Vec2 sizeDelta = {100, 100},
                                       engine::Vec2 anchored = {0, 0}) {
        engine::SceneObject* o = Make(name, parent);
        engine::ui::RectTransform& rt = engine::ui::AddRect(*o);
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(anchored);
        return rt;
    }
    // Leads back from a rectangle to the object that carries it, for adding components or
    // children.
    static engine::SceneObject* Obj(engine::ui::RectTransform& rt) { return rt.Owner(); }
};

// The tolerance is absolute and applies to each component. A failure is reported at the lines in
// here, so callers with several checks need a SCOPED_TRACE to tell them apart.
inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace farsail::testing
