// Placement over world objects, depth and layer helpers, lengths and small tests.
#include <string>

#include "features/tasks/TaskType.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/ColorUtil.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "resources/SkelLoad.h"
#include "ui/BaseBehaviour.h"
#include "ui/UIDepth.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::ui::RectTransform;

namespace {

constexpr const char* kCamerasMissing = "相机未初始化!";
// Layer name that SetDepthTop hands to UIDepth::SetDepthLayout.
constexpr const char* kTopLayer = "msg";

// Interface mode shared by both forms.
TranTool::Vec2 PlaceOnInterface(TranTool::Transform* hud, TranTool::Transform* follow,
                                TranTool::Vec3 modify) {
    // With nothing to follow, the hud is taken off its parent and its anchored position is zeroed.
    // The {0, 0} returned is the same value that PlaceHud gives for a missing hud, so a caller
    // can't tell the cases apart by the result.
    if (TranTool::IsMissing(follow)) {
        hud->SetParent(nullptr, true);
        if (RectTransform* rt = RectTransform::Of(hud)) {
            rt->SetAnchoredPosition3D({0, 0, 0});
        }
        return {0, 0};
    }
    TranTool::SetParentOverride(hud, follow);
    if (RectTransform* rt = RectTransform::Of(hud)) {
        rt->SetAnchoredPosition3D(rt->AnchoredPosition3D() + modify);
    }
    // The result is the followed object's world position plus modify, with z dropped. It is not
    // read back from the hud, whose own offset was applied to its anchored position above.
    TranTool::Vec3 p = follow->Position() + modify;
    return {p.x, p.y};
}

// World mode after the world point is known.
TranTool::Vec2 PlaceOverWorld(TranTool::Transform* hud, TranTool::Vec3 world) {
    farsail::engine::ui::Camera* main = UIManager::MainCamera.Get();
    farsail::engine::ui::Camera* ui = UIManager::UICamera.Get();
    farsail::engine::SceneObject* root = UIManager::Root.Get();
    // The root's rectangle is the space in which the final point is expressed, so without it there
    // is nothing to convert into and the hud stays where it was.
    RectTransform* rootRect = root != nullptr ? RectTransform::Of(root) : nullptr;
    if (rootRect == nullptr) {
        Log::Error("TranTool.SetBattleHUD: the interface root is missing");
        return {0, 0};
    }
    // Two conversions with two cameras: the main camera turns the world point into a screen point,
    // then the UI camera turns that into a point local to the root rectangle. Swapping the cameras
    // would put the hud in the wrong place.
    TranTool::Vec2 screen = farsail::engine::ui::rect_util::WorldToScreenPoint(main, world);
    auto local = farsail::engine::ui::rect_util::ScreenPointToLocalPointInRectangle(*rootRect, screen, ui);
    // When the screen point can't be mapped onto the rectangle, the hud is still moved, to the
    // local origin, and {0, 0} is returned.
    TranTool::Vec2 point = local.value_or(TranTool::Vec2{0, 0});
    // The value set is local to the hud's parent but was computed in the root's space, so the two
    // agree only when the parent shares the root's origin and scale. z is set to 0, so any earlier
    // local depth is lost.
    hud->SetLocalPosition({point.x, point.y, 0});
    return point;
}

bool CamerasReady() {
    if (!UIManager::MainCamera || !UIManager::UICamera) {
        Log::Error(kCamerasMissing);
        return false;
    }
    return true;
}

}  // namespace

namespace {

// Both forms; `worldPoint` gives the world point of a live follow.
template <class WorldPoint>
TranTool::Vec2 PlaceHud(TranTool::Transform* hud, TranTool::Transform* follow, TranTool::Vec3 modify,
                        bool isUI, WorldPoint worldPoint) {
    // The checks run from the cheapest need to the largest: the hud for both modes, then cameras
    // and follow for world mode only. Interface mode must branch off before the camera test,
    // because it uses no camera and handles a missing follow itself.
    if (TranTool::IsMissing(hud)) {
        return {0, 0};
    }
    if (isUI) {
        return PlaceOnInterface(hud, follow, modify);
    }
    // Missing cameras are logged even when follow is missing too; a missing follow alone returns
    // without a message.
    if (!CamerasReady() || TranTool::IsMissing(follow)) {
        return {0, 0};
    }
    // worldPoint is called only here, after follow has been checked. The callers' lambdas
    // dereference follow, so computing the point earlier would read a missing object.
    return PlaceOverWorld(hud, worldPoint());
}

}  // namespace

// In world mode modify goes through follow's TransformPoint, so the rotation and scale of follow
// act on the offset. In interface mode the lambda is not called and modify is added as it is.
TranTool::Vec2 TranTool::SetBattleHUD(Transform* hud, Transform* follow, Vec3 modify, bool isUI) {
    return PlaceHud(hud, follow, modify, isUI,
                    [&] { return follow->TransformPoint(follow->LocalPosition() + modify); });
}

// Differs from SetBattleHUD only in world mode: modify is added along the world axes, so turning
// or scaling follow doesn't change the offset.
TranTool::Vec2 TranTool::SetBattleHUDWorld(Transform* hud, Transform* follow, Vec3 modify, bool isUI) {
    return PlaceHud(hud, follow, modify, isUI, [&] { return follow->Position() + modify; });
}

void TranTool::HeroUseBig(Transform* tran, int32_t heroId) {
    if (IsMissing(tran)) {
        return;
    }
    // The id becomes part of the resource path, so heroId 12 loads "big/12".
    SkelLoad::LoadMeshSkel(tran, "big/" + farsail::Format(heroId), 1, BossState::none);
    constexpr float kBigScale = 0.01875f;
    tran->SetLocalScale({kBigScale, kBigScale, kBigScale});
    // The delayed step holds a Ref and not the raw transform, since the figure may be destroyed
    // during the two frames; Get() then gives null and the step does nothing.
    farsail::engine::Ref<farsail::engine::SceneObject> figure(&tran->Owner());
    MonoTool::Instance().WaitTwoFrame([figure] {
        farsail::engine::SceneObject* live = figure.Get();
        if (live == nullptr) {
            return;
        }
        if (auto* renderer = live->GetComponent<farsail::engine::Renderer>()) {
            if (farsail::engine::Material* material = renderer->GetMaterial()) {
                material->SetRenderQueue(3001);
            }
        }
    });
}

void TranTool::SetDepth(Transform* tran, int32_t depth) {
    if (IsMissing(tran)) {
        return;
    }
    tran->Owner().GetOrAddComponent<UIDepth>()->SetDepth(depth);
}

void TranTool::SetAllDepth(Transform* tran, int32_t depth) {
    if (IsMissing(tran)) {
        return;
    }
    // Makes sure that tran itself has a UIDepth with this depth. The loop below only touches
    // components that already exist, so children without a UIDepth are left without one.
    SetDepth(tran, depth);
    for (UIDepth* one : tran->Owner().GetComponentsInChildren<UIDepth>()) {
        one->SetDepth(depth);
    }
}

void TranTool::SetDepthTop(Transform* tran) {
    if (IsMissing(tran)) {
        return;
    }
    tran->Owner().GetOrAddComponent<UIDepth>()->SetDepthLayout(std::string(kTopLayer));
}

void TranTool::SetTranLayer(Transform* tran, int32_t layer) {
    if (IsMissing(tran)) {
        return;
    }
    // Recursion carries the layer to the whole subtree, not just to the direct children; a node
    // without children ends it.
    tran->Owner().SetLayer(layer);
    for (int i = 0; i < tran->ChildCount(); ++i) {
        SetTranLayer(tran->Child(i), layer);
    }
}

// The length is in GB2312 bytes, not characters: an ASCII letter counts 1 and a Chinese character
// 2, so two letters followed by one Chinese character give 4.
int32_t TranTool::GetStringLength(std::string_view str) {
    return static_cast<int32_t>(farsail::engine::ui::Gb2312ByteLength(str));
}

// The limit itself still fits: with length 10, a string of 10 bytes gives false and one of 11
// gives true.
bool TranTool::StringOutLength(std::string_view str, int32_t length) {
    return GetStringLength(str) > length;
}

bool TranTool::IsNull(const BaseBehaviour* behaviour) {
    return behaviour != nullptr && farsail::boot::Exists(behaviour->transform);
}

bool TranTool::IsNull(const farsail::engine::Behaviour* behaviour) {
    return behaviour != nullptr && behaviour->Alive() && behaviour->Owner() != nullptr &&
           behaviour->Owner()->Alive();
}

std::string TranTool::GetTaskTypeName(TaskType type) {
    switch (type) {
        case TaskType::main:
            return "main";
        case TaskType::side:
            return "side";
        case TaskType::pub:
            return "pub";
        case TaskType::systemside:
            return "systemside";
        case TaskType::unionBuild:
            return "unionBuild";
        case TaskType::unionManage:
            return "unionManage";
        case TaskType::day:
            return "day";
    }
    // Reached for a value outside the cases above; the caller gets an empty string, not an error.
    return {};
}

void TranTool::SliderAddListener(farsail::engine::ui::Slider* slider, Action callback) {
    if (slider == nullptr || !slider->Alive()) {
        return;
    }
    // Each call adds one more listener, so calling this twice runs callbacks twice per change. The
    // slider's new value is dropped because Action takes no argument, and an empty callback is
    // tested at each event, not at registration.
    slider->onValueChanged.AddListener([callback](float) {
        if (callback) {
            callback();
        }
    });
}

void TranTool::SliderRemoveAllListener(farsail::engine::ui::Slider* slider) {
    if (slider == nullptr || !slider->Alive()) {
        return;
    }
    // Clears the whole event, including listeners that were not added through SliderAddListener.
    slider->onValueChanged.RemoveAllListeners();
}

// A missing transform gives zero angles, the same result as one without rotation.
TranTool::Vec3 TranTool::GetInspectorRotationValueMethod(Transform* tran) {
    return IsMissing(tran) ? Vec3{0, 0, 0} : tran->LocalEulerAngles();
}
