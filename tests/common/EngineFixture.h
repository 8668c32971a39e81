#pragma once
// A fresh engine per test, stepped with a fixed frame time; the engine log is captured.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "platform/engine/Engine.h"

namespace farsail::testing {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrameTime);
        }
    }
    // Steps whole frames until at least `seconds` of real time have passed.
    void RunFor(float seconds) {
        int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-4f));
        RunFrames(frames);
    }
    engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return engine.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    }

    LogCapture log;
    engine::Engine engine;
};

}  // namespace farsail::testing
