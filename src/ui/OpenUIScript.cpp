/*
 * Starts windows from objects placed in a scene. OpenUIScript readies the camera and Launch, then
 * opens its window through UIManager, while the other two bind the object they sit on directly
 * with Launch::InitUI. LoadUIScript100 does not call Launch's Init itself and binds only in scene
 * 100.
 */
#include "ui/OpenUIScript.h"

#include "boot/Launch.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "ui/UIManager.h"
#include "util/toolbox/TranTool.h"

void OpenUIScript::OnCreate() {
    UIManager::SetUICamera();
    Launch::Instance().Init();
    if (SceneMainData::GotoSceneName == "Battle") {
        farsail::engine::SceneObject* root = UIManager::Root.Get();
        farsail::engine::Transform* parent = root != nullptr ? root->GetTransform().Parent() : nullptr;
        farsail::engine::Transform* bg = parent != nullptr ? parent->Find("world/bg") : nullptr;
        if (bg != nullptr) {
            TranTool::SetRawImage(
                bg, SceneMainData::GetBattleBg(SceneMainData::OldNameInt, "battlebg/", true), {}, false);
        }
    }
    // The callback waits for the window to be revealed, and this behaviour may be gone by then, so
    // it holds a Ref to the object and its own copy of the name instead of `this`.
    farsail::engine::Ref<farsail::engine::SceneObject> self = Owner();
    const std::string name = uiName;
    UIManager::OpenUI(uiName, "", [self, name] {
        if (name != "UIActiveSiegePirate") {
            return;
        }
        farsail::engine::SceneObject* o = self.Get();
        farsail::engine::Transform* editor =
            o != nullptr ? o->GetTransform().Find("UIActiveSiegePirateEditor") : nullptr;
        if (editor != nullptr) {
            Launch::InitUI(&editor->Owner(), "UIActiveSiegePirateEditor", "", nullptr);
        }
    });
}

void LoadUIScript::OnStart() {
    Launch::Instance().Init();
    Launch::InitUI(Owner(), uiName, "", nullptr);
}

void LoadUIScript100::OnStart() {
    if (SceneMainData::CurrentSceneNameInt() == 100) {
        Launch::InitUI(Owner(), uiName, "", nullptr);
    }
}

void LoadUIScript100::OnUpdate() {
    if (SceneMove* view = SceneMove::Instance()) {
        view->RotaBuilding(SceneMainData::FloorIndex(), false);
    }
}
