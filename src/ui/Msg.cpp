/*
 * Collects toasts in one static list and lets a single canvas play them at a fixed pace. The Show
 * functions only add to the list, so they work without a canvas; OnUpdate takes the oldest entry
 * and hands it to one of three line pools. Starting a canvas empties the list, so toasts queued
 * before that are lost.
 */
#include "ui/Msg.h"

#include <algorithm>
#include <utility>

#include "scene/SceneMainData.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Ref;
using farsail::engine::Transform;

namespace {

constexpr int32_t kFramesApart = 30;
constexpr int32_t kRiseFrames = 35;
constexpr const char* kPowerMark = "**********";

Transform* ChildOf(Transform& canvas, int index) {
    // An index past the last child gives null instead of reaching Child.
    return index < canvas.ChildCount() ? canvas.Child(index) : nullptr;
}

}  // namespace

Ref<Msg> Msg::Instance;
std::vector<WarnOne> Msg::allNeedShows;

void Msg::Show(std::string_view msc) {
    Queue(StringTool::ChangeTextStr(msc));
}

void Msg::Show1(std::string_view msc, const farsail::FormatArg& a) {
    Queue(StringTool::ChangeTextStr1(msc, a));
}

void Msg::Show2(std::string_view msc, const farsail::FormatArg& a, const farsail::FormatArg& b) {
    Queue(StringTool::ChangeTextStr2(msc, a, b));
}

void Msg::ShowPower(std::string_view msc) {
    // The caption changes at once, not when the toast plays, and is skipped without a canvas; the
    // toast is queued either way.
    if (Msg* msg = Instance.Get()) {
        TranTool::SetText(ChildOf(msg->GetTransform(), 5), StringTool::ChangeTextStr("战力:"),
                          "0/font/title");
    }
    Show(msc);
}

void Msg::ShowItem(std::shared_ptr<AwardData> data, std::string iconPath) {
    allNeedShows.emplace_back(std::move(data), std::move(iconPath));
}

void Msg::Queue(std::string text) {
    WarnOne one(std::move(text));
    // Only waiting toasts are compared, so a text may be queued again once its earlier toast has
    // started.
    if (std::find(allNeedShows.begin(), allNeedShows.end(), one) != allNeedShows.end()) {
        return;
    }
    allNeedShows.push_back(std::move(one));
}

void Msg::Clear() {
    allNeedShows.clear();
}

void Msg::OnStart() {
    Instance = this;
    Transform& canvas = GetTransform();
    WarnText = std::make_shared<MsgOne>(ChildOf(canvas, 0));
    WarnItem = std::make_shared<MsgOne>(ChildOf(canvas, 1));
    WarnPower = std::make_shared<MsgOne>(ChildOf(canvas, 5));
    allNeedShows.clear();
    if (SceneMainData::ShowMountsOverdue) {
        // Queued after the clear above, which would otherwise drop it; resetting the flag keeps
        // the next canvas from repeating it.
        Show("您的坐骑已过有效期，相关属性加成及技能将失效，战力将下降");
        SceneMainData::ShowMountsOverdue = false;
    }
}

void Msg::OnUpdate() {
    if (Instance.Get() != this) {
        return;  // a newer toast canvas plays the queue
    }
    if (allNeedShows.empty()) {
        // From 30 the next count is 31, so a toast arriving at an idle queue plays on the next
        // update; one behind it waits 30 updates, counted from 0.
        sum = kFramesApart;
        return;
    }
    ++sum;
    if (sum < kFramesApart) {
        return;
    }
    sum = 0;
    WarnOne entry = std::move(allNeedShows.front());
    allNeedShows.erase(allNeedShows.begin());
    // The mark is tested first, so a text that contains it goes to the power pool whatever isText
    // says.
    MsgOne* pool = entry.msc.find(kPowerMark) != std::string::npos ? WarnPower.get()
                   : entry.isText                                  ? WarnText.get()
                                                                   : WarnItem.get();
    pool->Show(entry, kRiseFrames, true, nullptr);
}
