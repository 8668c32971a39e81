/*
 * Carries out the steps that end the prologue and lead into the playable world, and opens role
 * creation. Objects are looked up by path at the moment of each call, so nothing is cached between
 * steps. The hand-over runs in two parts, the second delayed to the end of the frame.
 */
#include "triggers/StoryAniOver.h"

#include <string>

#include "boot/Launch.h"
#include "data/CacheData.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "resources/SkelLoad.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;

namespace {

// Accepts null so that the result of Under can be passed straight in; a missing object has been
// logged by then.
void Show(SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

Transform* ParentOf(Transform* t) {
    return t != nullptr ? t->Parent() : nullptr;
}

}  // namespace

SceneObject* StoryAniOver::Under(Transform* from, const char* path, const char* what) const {
    Transform* found = from != nullptr ? from->Find(path) : nullptr;
    if (found == nullptr) {
        Log::Error(std::string("片头找不到对象:") + what + " (" + Owner()->Name() + ")");
        return nullptr;
    }
    return &found->Owner();
}

void StoryAniOver::Over100SceneStory() {
    isOver100SceneStory = true;
    Show(Under(ParentOf(&GetTransform()), "UICanvas/bgmask", "UICanvas/bgmask"), true);
}

// The flag makes a skip take effect once: the first call shows the mask, later ones answer false.
bool StoryAniOver::Jump100BgMask() {
    if (isOver100SceneStory) {
        return false;
    }
    Over100SceneStory();
    return true;
}

void StoryAniOver::Over100BgMask() {
    Transform* grand = ParentOf(ParentOf(&GetTransform()));
    SceneObject* world = Under(grand, "world", "world");
    Show(Under(grand, "donghua", "donghua"), false);
    // The remaining steps all start from the world root, so none can run without it.
    if (world == nullptr) {
        return;
    }
    Show(Under(&world->GetTransform(), "seaterrain", "world/seaterrain"), false);
    Show(Under(ParentOf(&world->GetTransform()), "citycam1001", "citycam1001"), true);
    // Held as Refs, not raw pointers, because either object may be destroyed before the callback
    // runs.
    const Ref<SceneObject> worldRef = world;
    const Ref<StoryAniOver> self = this;
    MonoTool::Instance().WaitEndFrame([worldRef, self]() {
        SceneObject* root = worldRef.Get();
        if (root == nullptr) {
            Log::Error("片头找不到对象:world");
            return;
        }
        root->AddComponent<SceneMove>();
        // If this component is gone only the terrain step is dropped; the movement and the script
        // window do not depend on it.
        if (StoryAniOver* component = self.Get()) {
            Show(component->Under(&root->GetTransform(), "terrain", "world/terrain"), true);
        }
        Launch::InitUI(root, "SceneCtr", "", nullptr);
    });
}

void StoryAniOver::SetShip() {
    std::shared_ptr<RoleInfoOne> role = SceneMainData::GetUser(farsail::Format(SceneMainData::OurRoleId));
    // An unknown user counts as ship 0.
    const int32_t shipId = StringTool::ModifyShipSkinId(role ? role->Ship : 0);
    SkelLoad::LoadMeshSkel(&GetTransform(), "lihui/" + farsail::Format(shipId), 1, BossState::none);
}

void StoryAniOver::OpenCreateRole() {
    UIManager::OpenTip(
        kCreateRoleWindow, "",
        [](const std::string&) {
            // Runs when the window calls back, not when it opens.
            SceneMainData::IsCreate = true;
            UIManager::CloseTip("0", "", {}, true, true);
        },
        {}, {}, false);
}

void StoryAniOver::FirstView() {
    UIManager::CloseTip("0", "", {}, true, true);
    OpenCreateRole();
}

void StoryAniOver::FirstNoCloseTipView() {
    OpenCreateRole();
}

void DisObjectInStoryScene::OnCreate() {
    // Read once at creation; later changes of the flag do not show or hide the object.
    Owner()->SetActive(!SceneMainData::isGoingToStoryScene);
}
