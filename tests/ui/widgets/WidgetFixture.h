#pragma once
// Shared set-up of the widget tests: a screen canvas of pixels, the client language put
// back after each test, and components created on an inactive object so that template
// fields can be set before the component's creation runs (as a window template does).
#include <string>

#include "boot/Config.h"
#include "common/UiFixture.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Texture.h"

namespace farsail::testing {

class WidgetFixture : public UiFixture {
protected:
    void SetUp() override { canvas = ScreenCanvas(); }
    void TearDown() override { Config::language = m_language; }

    // An element under the canvas, inactive until Activate.
    engine::SceneObject* Pending(const std::string& name, engine::Vec2 size = {100, 100},
                                 engine::Vec2 pivot = {0.5f, 0.5f}) {
        engine::SceneObject* o = Obj(Element(name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, size));
        o->SetActive(false);
        return o;
    }
    static void Activate(engine::SceneObject* o) { o->SetActive(true); }

    // A sprite over `rect` of a new texture of the given size (100 pixels per unit, as the
    // canvas: one pixel per unit); border left, bottom, right, top in pixels.
    static engine::Sprite* MakeSprite(int texW, int texH, engine::Rect rect, engine::Vec4 border = {}) {
        engine::Texture2D* t = engine::NewAsset<engine::Texture2D>("tex", texW, texH);
        return engine::Sprite::Create(t, rect, {0.5f, 0.5f}, "s", border, 100);
    }
    static engine::Sprite* MakeSprite(int w, int h) {
        return MakeSprite(w, h, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    }

    engine::SceneObject* canvas = nullptr;

private:
    Language m_language = Config::language;
};

}  // namespace farsail::testing
