#pragma once
// Interface kit fixture: a fresh engine with helpers that build rectangle elements,
// a screen canvas whose units are pixels, and an event system to drive the pointer.
#include <string>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::testing {

// Each channel of a colour, named in the failure message.
inline void ExpectColor(engine::Color actual, engine::Color expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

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
    static engine::SceneObject* Obj(engine::ui::RectTransform& rt) { return rt.Owner(); }

    // An overlay canvas with a raycaster over a screen of the given size, placed at once
    // (one frame runs), and the event system that drives the pointer over it.
    engine::SceneObject* ScreenCanvas(int width = 800, int height = 600) {
        engine.App().screenWidth = width;
        engine.App().screenHeight = height;
        engine::SceneObject* canvas = Make("canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
        if (engine::ui::EventSystem::Current() == nullptr) {
            Make("EventSystem")->AddComponent<engine::ui::EventSystem>();
        }
        RunFrames(1);
        return canvas;
    }
    static engine::ui::EventSystem& Events() { return *engine::ui::EventSystem::Current(); }
};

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
