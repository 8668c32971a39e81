// The progress sliders of the world scene: collecting over a character, opening a chest.
#include <memory>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneSer.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::SceneObject;

// A slider lacking this child, or a child without a Text component, is left as it is, so the label
// is optional in the template.
void SetText(SceneObject* slider, std::string_view child, const std::string& text) {
    if (SceneObject* node = TranTool::ChildObject(slider, child)) {
        if (auto* label = node->GetComponent<farsail::engine::ui::Text>()) {
            label->SetText(text);
        }
    }
}

void SearchPose(bool on) {
    if (SceneMove* move = SceneMove::Instance()) {
        move->InSearch = on;
    }
}

// Returns null when the template or the holder is missing. Otherwise the clone belongs to the
// caller, which hands it to PlayerSlider to be destroyed at the end.
SceneObject* CloneSlider(const SceneSer& ser) {
    SceneObject* one = ser.SliderOne.Get();
    SceneObject* parent = ser.SliderParent.Get();
    if (one == nullptr || parent == nullptr) {
        return nullptr;
    }
    return farsail::engine::Engine::Get().Clone(*one, &parent->GetTransform());
}

}  // namespace

void SceneSer::AddOurSlider(const std::shared_ptr<ItemPosData>& data, Action callback,
                            const std::string& kind) {
    if (!data) {
        return;
    }
    // PlayerSlider recognises collecting by a wait time of exactly 10, so changing this number
    // also loses the collecting label.
    const double time = kind == "collect" ? 10 : 5;
    SceneObject* clone = CloneSlider(*this);
    if (clone == nullptr) {
        return;
    }
    if (auto* rect = SliderParent->GetComponent<farsail::engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({0, 35});
    }
    // The handle is overwritten just below, so the earlier search routine has to be stopped while
    // it can still be reached.
    TimeTool::Stop(data->SearchIE);
    const farsail::engine::Vec3 offset = SceneMainData::sceneType == tableMenu::scene_type::Sea
                                             ? farsail::engine::Vec3{0, 170, 0}
                                             : farsail::engine::Vec3{0, 120, 0};
    // The end is counted from server time: started at 1000 for "collect", the slider ends at 1010
    // and so begins with no time elapsed.
    data->SearchIE =
        PlayerSlider(data->child, Node(clone), TimeTool::SerNowUtcTimeInt() + static_cast<int32_t>(time),
                     offset, time, std::move(callback));
}

// If no slider can be made the callback runs at once, so the opening goes on without a progress
// display. AddOurSlider returns without calling back in that case.
void SceneSer::AddOneSlider(std::int32_t endTime, const std::shared_ptr<SerNpcData>& data, const Node& father,
                            Action callback) {
    SceneObject* clone = CloneSlider(*this);
    if (clone == nullptr || !data) {
        if (callback) {
            callback();
        }
        return;
    }
    // Stored in the record before the countdown starts, because StopPicking cancels through this
    // reference.
    data->slider = Node(clone);
    clone->SetActive(true);
    data->sliderCo =
        PlayerSlider(father, data->slider, endTime, {0, 0, 0}, SliderWaitTime, std::move(callback));
}

void SerNpcData::PickOne(std::int32_t endTime, std::function<void()> callback) {
    SceneObject* view = item.Get();
    if (view == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    // If the picture child is not found, the node is empty and PlayerSlider takes its early way
    // out: the new slider is destroyed and the callback runs immediately.
    SceneSer::Instance().AddOneSlider(endTime, shared_from_this(),
                                      Node(TranTool::ChildObject(view, "scale/pic")), std::move(callback));
}

farsail::engine::RoutineHandle SceneSer::PlayerSlider(const Node& father, const Node& slider,
                                                      std::int32_t endTime, farsail::engine::Vec3 modify,
                                                      double waitTime, Action callback) {
    SceneObject* view = slider.Get();
    SceneObject* over = father.Get();
    if (view == nullptr || over == nullptr) {
        // Either of the two may be the missing one, so the slider is tested again before it is
        // destroyed. The empty handle tells the caller that no countdown is running.
        if (SceneObject* gone = slider.Get()) {
            farsail::engine::Engine::Get().Destroy(gone);
        }
        if (callback) {
            callback();
        }
        return {};
    }
    view->SetActive(true);
    TranTool::SetBattleHUD(&view->GetTransform(), &over->GetTransform(), modify);
    if (waitTime == 10) {
        SetText(view, "text", StringTool::ChangeTextStr("采集中..."));
    }
    // Set only after the early return, which therefore has no pose to undo.
    SearchPose(true);

    // Both ways out run once: the time up, or the followed object gone first.
    auto finished = std::make_shared<bool>(false);
    // Shared by the countdown and the watch. The flag is raised before the callback, so a second
    // call, even one made from within the callback, returns at once. The pose is cleared last,
    // after the callback.
    auto finish = [slider, callback, finished] {
        if (*finished) {
            return;
        }
        *finished = true;
        if (SceneObject* gone = slider.Get()) {
            farsail::engine::Engine::Get().Destroy(gone);
        }
        if (callback) {
            callback();
        }
        SearchPose(false);
    };
    // The watch must stop itself, but its handle exists only once UpdateCall has returned. The
    // shared holder lets the lambda read the handle on a later update.
    auto watch = std::make_shared<farsail::engine::RoutineHandle>();
    *watch = MonoTool::Instance().UpdateCall([father, slider, finish, finished, watch] {
        if (*finished || slider.Get() == nullptr) {
            TimeTool::Stop(*watch);  // ended, or stopped with its slider
            return;
        }
        if (father.Get() == nullptr) {
            finish();
            TimeTool::Stop(*watch);
        }
    });
    // Only the countdown's handle is returned. The watch is not tied to it and runs on until the
    // slider ends or is destroyed.
    return TimeTool::CutTimeRuturnLiveTime(
        father, endTime,
        [father, slider, modify, waitTime](double remaining) {
            SceneObject* s = slider.Get();
            SceneObject* f = father.Get();
            if (s == nullptr || f == nullptr) {
                return;
            }
            // Placed again on each tick, so the slider follows a moving `father`.
            TranTool::SetBattleHUD(&s->GetTransform(), &f->GetTransform(), modify);
            // With a wait of 10 and 7.4 s remaining, 2.6 s have elapsed: the label reads "3s" and
            // the bar is filled to 0.26. Halves round to the even number, so 2.5 shows "2s" and
            // 3.5 shows "4s".
            const double elapsed = waitTime - remaining;
            SetText(s, "time",
                    farsail::Format(static_cast<std::int64_t>(farsail::RoundHalfEven(elapsed, 0))) + "s");
            if (SceneObject* fg = TranTool::ChildObject(s, "fg")) {
                if (auto* image = fg->GetComponent<farsail::engine::ui::Image>()) {
                    // A wait time of zero or less shows a full bar and avoids the division.
                    image->SetFillAmount(waitTime > 0 ? static_cast<float>(elapsed / waitTime) : 1.0f);
                }
            }
        },
        [slider, finish] {
            // A slider already destroyed means the wait was cancelled or has ended, so reaching
            // the end time must not run the callback.
            if (slider.Get() != nullptr) {
                finish();
            }
        });
}
