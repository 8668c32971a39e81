/*
 * Prepares the screen and model camera for whatever scene is current, then branches on the scene
 * number once, at creation.
 */
#include "scene/SceneCtrAdd.h"

#include "boot/Launch.h"
#include "platform/engine/Engine.h"
#include "scene/SceneFading.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "ui/widgets/ScreenTool.h"

void SceneCtrAdd::OnCreate() {
    ScreenTool::Init();
    SceneMainData::AddModelCamera();
    const std::int32_t scene = SceneMainData::CurrentSceneNameInt();
    // Scenes 5300 to 5303, both ends included, stop here and keep this component.
    if (scene >= 5300 && scene <= 5303) {
        return;
    }
    if (scene != 100) {
        farsail::engine::Transform* parent = Owner()->GetTransform().Parent();
        if (parent != nullptr) {
            parent->Owner().AddComponent<SceneMove>();
            Launch::InitUI(&parent->Owner(), "SceneCtr", "", nullptr);
        }
        // Reached with or without a parent, so the component leaves in both cases.
        farsail::engine::Engine::Get().Destroy(this);
        return;
    }
    if (SceneFading* fade = SceneFading::Instance.Get()) {
        fade->AddFadeOut([] {}, 0.02f, false);
    }
}
