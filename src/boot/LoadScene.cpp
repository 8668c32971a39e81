/*
 * Drives the loading screen frame by frame. Creation closes the open windows, starts the load,
 * then compares the time of day of the scene left and the scene entered to choose between two
 * displays. Each update runs two steps that do not wait for each other: the bar works through
 * curFill, which chases toFill, and the dial works through BeginRotaZ, from which the three alphas
 * are computed.
 */
#include "boot/LoadScene.h"

#include <cmath>

#include "boot/Launch.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "scene/SceneFading.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "ui/widgets/ScreenTool.h"
#include "util/GameTools.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Color;
using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

namespace {

// Scene references may be unset; these helpers turn a missing one into a null or a no-op, so
// callers need no test.
Transform* T(const LoadScene::Node& node) {
    return node != nullptr ? &node->GetTransform() : nullptr;
}

void SetActive(const LoadScene::Node& node, bool active) {
    if (node != nullptr) {
        node->SetActive(active);
    }
}

void SetZ(const LoadScene::Node& node, float z) {
    if (node != nullptr) {
        node->GetTransform().SetLocalEulerAngles({0, 0, z});
    }
}

void SetAlphaOf(const LoadScene::Ref<LoadScene::Image>& image, float alpha) {
    if (image != nullptr) {
        image->SetColor(Color{1, 1, 1, alpha});
    }
}

// The time of day of a scene row; -1 without the row.
int SceneTime(int sceneId) {
    auto table = TableCache::Instance().sceneTable();
    if (table == nullptr) {
        return -1;
    }
    auto row = table->Get(sceneId);
    return row != nullptr ? row->time : -1;
}

std::string RandomTip() {
    auto table = TableCache::Instance().systemTable();
    auto row = table != nullptr ? table->Get(1) : nullptr;
    if (row == nullptr) {
        return {};
    }
    const std::string tips = row->tips();
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty pieces are kept: "a||b" gives three tips, the middle one empty. An empty string still
    // gives one part, so the random pick below never faces an empty list.
    while (true) {
        size_t bar = tips.find('|', start);
        parts.push_back(tips.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    return parts[static_cast<size_t>(Engine::Get().Random().Range(0, static_cast<int>(parts.size())))];
}

}  // namespace

void LoadScene::OnCreate() {
    ScreenTool::Init();
    UIManager::InitNavigations(Owner(), true, -1);
    if (!SceneMainData::isGoingToStoryScene) {
        SetActive(Mask, false);
    }
    Launch::CloseAllUI();
    Transform* wait = GetTransform().Find("CanvasWarn/wait");
    UIManager::wait = wait != nullptr ? &wait->Owner() : nullptr;
    TimeTool::Stop(SceneMainData::NpcTalkIE);

    // Taken before the ship first moves, since its start position sets the length of the course: a
    // start at x = -400 gives 800, and BarStep then runs it from -400 at fill 0 towards 384 at
    // 0.98.
    fillSum = ship != nullptr ? -2 * ship->GetTransform().LocalPosition().x : 0;
    StartLoad();
    EventTriggerListener::IsSceneChanging = false;

    begin = SceneTime(SceneMainData::OldNameInt);
    end = SceneTime(SceneMainData::GotoSceneId);
    // A missing time borrows the other scene's, which makes the two equal and selects the dial: -1
    // and 2 become 2 and 2. If both are missing, both become 0.
    if (begin == -1) {
        begin = end;
    }
    if (end == -1) {
        end = begin;
    }
    if (begin == -1 && end == -1) {
        begin = end = 0;
    }
    if (TalkText != nullptr) {
        TalkText->SetText(RandomTip());
    }

    isUseTime = begin != end;
    if (!isUseTime) {
        changespeed = 0.04f;
        InitBegin(begin, end);
        TranTool::SetRawImage(T(Bg), "loading/" + std::to_string(Engine::Get().Random().Range(1, 14)));
    } else {
        SetActive(timeShow, true);
        TranTool::SetRawImage(T(Bg), "timebg/" + std::to_string(begin));
        TranTool::SetRawImage(T(Bg1), "timebg/" + std::to_string(end));
        if (Bg != nullptr) {
            cangroup = Bg->GetOrAddComponent<farsail::engine::ui::CanvasGroup>();
        }
        TranTool::SetImage(T(timeIcon), "timeIcon/" + std::to_string(begin));
    }
    // Comes last so that it overrides the 0.04 set above. With a step of 1 the bar fills in a
    // single addition.
    if (SceneFading::Instance != nullptr && SceneFading::Instance->isBlack) {
        changespeed = 1;
    }
}

void LoadScene::InitBegin(int beginTime, int endTime) {
    End = endTime;
    SunImage = Sun != nullptr ? Sun->GetComponent<Image>() : nullptr;
    HunImage = Hun != nullptr ? Hun->GetComponent<Image>() : nullptr;
    MoonImage = Moon != nullptr ? Moon->GetComponent<Image>() : nullptr;
    for (size_t i = 0; i < Lights.size(); ++i) {
        SetActive(Lights[i], static_cast<int>(i) == endTime);
    }
    // The start angles 0, 90 and 180 are where SetAlpha shows Sun, Hun and Moon in full. Equal
    // times would give no turn at all, so they get a whole one of 360.
    BeginRotaZ = static_cast<float>(beginTime * 90);
    needRota = beginTime == endTime ? 360.0f : static_cast<float>(std::abs(endTime - beginTime) * 90);
    rotaSpeed = 4;
    SetAlpha();
    if (sceneImage != nullptr) {
        TranTool::SetImage(
            &sceneImage->GetTransform(),
            "minscenename/" + std::to_string(SceneMainData::ModifySceneNameInt(GameTools::GotoSceneName)));
    }
}

void LoadScene::StartLoad() {
    std::string name = GameTools::GotoSceneName;
    if (name == "0") {
        Log::Error("场景load出错.显示GameTools.GotoSceneName0");
        Log::Error(name);
        name = "Battle";
    }
    auto load = Engine::Get().LoadSceneAsync(name);
    if (load) {
        GameTools::mAsyncOperation = *load;
        GameTools::mAsyncOperation->SetAllowActivation(false);
    } else {
        // Clears the handle of an earlier load, whose progress BarStep would otherwise read as
        // this one's.
        GameTools::mAsyncOperation = nullptr;
        Log::Error("找不到场景:" + name);
    }
    isStart = true;
}

void LoadScene::OnUpdate() {
    if (isStart && !isOver) {
        BarStep();
    }
    if (!isUseTime && !isRotaOver) {
        DialStep();
    }
}

// Moves curFill by at most one changespeed a frame, so the bar does not jump with the load. Below
// 0.9 the target is the load's own progress; from 0.9 on the target grows by itself each frame,
// which carries the bar to 1 without the load.
void LoadScene::BarStep() {
    if (curFill < toFill) {
        curFill += changespeed;
    }
    if (slider != nullptr) {
        slider->SetFillAmount(curFill);
    }
    if (LoadingText != nullptr) {
        LoadingText->SetText(curFill > 1 ? "100%" : StringTool::ModifyToPercent(curFill));
    }
    if (curFill < 0.98f && ship != nullptr) {
        Transform& t = ship->GetTransform();
        t.SetLocalPosition({(curFill - 0.5f) * fillSum, t.LocalPosition().y, 0});
    }
    if (curFill >= 1) {
        isOver = true;
        Launch::InitUI(farsail::boot::TransformRef(Owner()), "LoadSceneBaseMono", "", {});
    } else if (curFill >= 0.9f) {
        toFill += changespeed;
    } else {
        if (isUseTime) {
            SetTimeShow(curFill / 0.9f);
        }
        // With no load (the scene could not be found) the bar stays where it is.
        toFill = GameTools::mAsyncOperation != nullptr ? GameTools::mAsyncOperation->Progress() : toFill;
    }
}

void LoadScene::DialStep() {
    sumRota += rotaSpeed;
    BeginRotaZ += rotaSpeed;
    BeginPointZ += 2 * rotaSpeed;
    SetZ(Box, -BeginRotaZ);
    SetZ(Point, -BeginPointZ);
    SetAlpha();
    // Equal times need 360, and at 4 degrees a frame the sum first passes that on step 91, at 364.
    // Because of this overshoot the angles are then snapped to the exact value for End.
    if (sumRota <= needRota) {
        return;
    }
    isRotaOver = true;
    Node shown;
    float angle = 0;
    if (End == 0) {
        shown = Sun;
        SetAlphaOf(SunImage, 1);
        SetAlphaOf(HunImage, 0);
        SetAlphaOf(MoonImage, 0);
        angle = 0;
    } else if (End == 1) {
        shown = Hun;
        SetAlphaOf(SunImage, 0);
        SetAlphaOf(HunImage, 1);
        SetAlphaOf(MoonImage, 0);
        angle = -90;
    } else if (End == 2) {
        shown = Moon;
        SetAlphaOf(SunImage, 0);
        SetAlphaOf(HunImage, 0);
        SetAlphaOf(MoonImage, 1);
        if (Moon != nullptr) {
            Moon->GetTransform().SetEulerAngles({0, 0, 0});
        }
        angle = -180;
    } else {
        return;
    }
    SetZ(Box, angle);
    SetZ(Point, angle);
    TranTool::BigToSmall(T(shown), 1.2f, 0.02f);
}

// Wraps the angle first, as the bands below start again at 0. Sun fades over 0 to 90, Hun over 90
// to 180 and Moon over the longer 180 to 360: Hun has 0.5 at 135, Moon has 0.5 at 270.
void LoadScene::SetAlpha() {
    if (BeginRotaZ >= 360) {
        BeginRotaZ -= 360;
    }
    const float angle = BeginRotaZ;
    if (angle < 90) {
        SetAlphaOf(SunImage, (90 - angle) / 90);
        SetAlphaOf(HunImage, 0);
        SetAlphaOf(MoonImage, 0);
    } else if (angle < 180) {
        SetAlphaOf(SunImage, 0);
        SetAlphaOf(HunImage, (90 - (angle - 90)) / 90);
        SetAlphaOf(MoonImage, 0);
    } else {
        SetAlphaOf(SunImage, 0);
        SetAlphaOf(HunImage, 0);
        SetAlphaOf(MoonImage, (180 - (angle - 180)) / 180);
        if (Moon != nullptr) {
            Moon->GetTransform().SetEulerAngles({0, 0, 0});
        }
    }
}

void LoadScene::SetTimeShow(float fill) {
    if (cangroup != nullptr) {
        cangroup->alpha = 1 - fill;
    }
    // At fill 0.5 the angle is -90 with modify still 0; the icon is then swapped and modify
    // becomes 180, so later calls are half a turn further on: fill 0.6 gives -108 - 180 = -288.
    // The flag keeps the swap to one time.
    rotaz = fill * 0.5f * -360 - modify;
    SetZ(RotaTimeTran, rotaz);
    SetZ(RotaTimeTran1, rotaz);
    if (!isSetedTimeIcon && fill >= 0.5f) {
        isSetedTimeIcon = true;
        modify = 180;
        TranTool::SetImage(T(timeIcon), "timeIcon/" + std::to_string(end));
    }
}

void loading::OnStart() {
    Transform& t = GetTransform();
    if (t.ChildCount() > 1) {
        text = t.Child(1)->Owner().GetComponent<farsail::engine::ui::Text>();
    }
}

void loading::OnUpdate() {
    ++sum;
    if (sum < 51) {
        return;
    }
    sum = 0;
    if (text != nullptr) {
        text->SetText(strs[static_cast<size_t>(index)]);
    }
    // Advances after the text is set, so the first entry is shown first. The wrap at 2 is fixed: a
    // longer strs would still show three entries.
    index = index >= 2 ? 0 : index + 1;
}
