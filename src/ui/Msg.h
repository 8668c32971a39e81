#pragma once
// Msg: the toast queue, the behaviour on the toast canvas.
//
// Everyone queues toasts through the static Show family: texts are translated
// (StringTool::ChangeTextStr and its filled forms) and queued unless an equal toast
// already waits; item toasts are always appended. The queue is the process's one list
// of waiting toasts; the toast canvas that started last (`Instance`) plays it, an
// older one stays idle.
//
// The canvas's first frame makes the three line pools on its children 0 (texts),
// 1 (items) and 5 (power), empties the queue and queues the mount-overdue toast when
// SceneMainData::ShowMountsOverdue is set. Every frame after that: with an empty
// queue the counter goes to 30, so the next toast starts on the frame after it
// arrives; otherwise it counts up and at 30 the oldest toast leaves the queue and its
// line starts rising (lines are not awaited). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "ui/MsgOne.h"
#include "ui/WarnOne.h"
#include "util/StringTool.h"

class Msg : public farsail::engine::Copyable<Msg> {
public:
    // The toast canvas that plays the queue; missing before the first one starts.
    static farsail::engine::Ref<Msg> Instance;

    // Translates `msc` (StringTool::ChangeTextStr) and queues it.
    static void Show(std::string_view msc);
    // The translated template filled with one or two values, queued.
    static void Show1(std::string_view msc, const farsail::FormatArg& a);
    static void Show2(std::string_view msc, const farsail::FormatArg& a, const farsail::FormatArg& b);
    // Sets the power caption (child 5, "0/font/title") to the translated "战力:", then
    // queues `msc` translated.
    static void ShowPower(std::string_view msc);
    // Queues an item toast (always appended).
    static void ShowItem(std::shared_ptr<AwardData> data, std::string iconPath);
    // Queues a finished text; skipped while an equal toast waits.
    static void Queue(std::string text);
    // Empties the queue.
    static void Clear();

    // The waiting toasts, oldest first.
    static std::vector<WarnOne> allNeedShows;

    std::shared_ptr<MsgOne> WarnText;
    std::shared_ptr<MsgOne> WarnItem;
    std::shared_ptr<MsgOne> WarnPower;
    // Frames since the last toast started.
    int32_t sum = 30;

protected:
    void OnStart() override;
    void OnUpdate() override;
};
