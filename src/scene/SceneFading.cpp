/*
 * Fades the overlay's alpha through TranTool and locks UI input for the time of a scene change.
 * isBlack ties the two halves together: AddFadeInt sets it when a fade begins, and AddFadeOut
 * fades only when it is set, otherwise giving input back at once.
 */
#include "scene/SceneFading.h"

#include "platform/engine/ui/EventSystem.h"
#include "scene/SceneMainData.h"
#include "util/toolbox/TranTool.h"

namespace {

void SetInput(bool on) {
    if (farsail::engine::ui::EventSystem* events = SceneMainData::eventSystem()) {
        events->SetEnabled(on);
    }
}

}  // namespace

void SceneFading::OnCreate() {
    Instance = this;
}

void SceneFading::AddFadeInt(Action callback) {
    if (isBlack) {
        if (callback) {
            callback();
        }
        return;
    }
    farsail::engine::SceneObject* self = Owner();
    if (self == nullptr) {
        return;
    }
    SetInput(false);
    if (SceneMainData::isGoingToStoryScene) {
        // Set as the fade starts, so a second request during it runs its callback at once.
        isBlack = true;
        TranTool::ChangeAlpha(&self->GetTransform(), true, 0.02f, {}, std::move(callback));
        return;
    }
    if (callback) {
        callback();
    }
}

void SceneFading::AddFadeOut(Action callback, float speed, bool resetB) {
    // resetB forces the fade out even when no fade to black was recorded.
    if (resetB) {
        isBlack = true;
    }
    farsail::engine::SceneObject* self = Owner();
    if (!isBlack || self == nullptr) {
        SetInput(true);
        if (callback) {
            callback();
        }
        return;
    }
    isBlack = false;
    SceneMainData::isGoingToStoryScene = false;
    TranTool::ChangeAlpha(&self->GetTransform(), false, speed, {}, [callback = std::move(callback)] {
        SetInput(true);
        if (callback) {
            callback();
        }
    });
}
