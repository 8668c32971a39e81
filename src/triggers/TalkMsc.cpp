// TalkMsc: typing, holding and following of one talk bubble.
#include "triggers/TalkMsc.h"

#include <string_view>
#include <utility>

#include "platform/base/Utf16.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Ref;
using farsail::engine::WaitSeconds;

namespace {

constexpr std::u16string_view kOpenColour = u"<color";
constexpr std::u16string_view kCloseColour = u"</color";
constexpr char16_t kOpenBracket = u'\u3010';   // 【
constexpr char16_t kCloseBracket = u'\u3011';  // 】

// The position must not lie beyond the end of s, or compare throws out_of_range; the caller checks
// p < len first.
bool BeginsWith(const std::u16string& s, size_t at, std::u16string_view prefix) {
    return s.compare(at, prefix.size(), prefix) == 0;
}

}  // namespace

// The coroutine owns a shared pointer to its TalkMsc, so the object lives on while typing is
// suspended.
farsail::engine::Routine TalkMsc::Type(std::shared_ptr<TalkMsc> self, float disTime, Action callback,
                                       bool ShowAllWithClick) {
    // Works in UTF-16 units, so a Chinese character counts as one step, not three bytes.
    const std::u16string units = farsail::utf16::FromUtf8(self->Msc);
    const size_t len = units.size();
    size_t shown = 0;  // p + 1 of the typing rule: the count of units shown
    bool started = false;
    bool inColour = false;
    for (;;) {
        // Fetched again at each step because the text may be destroyed during the wait. In that
        // case typing ends without the callback.
        farsail::engine::ui::Text* text = self->mscText.Get();
        if (text == nullptr) {
            co_return;
        }
        // The mouse is sampled once per step, so a click has to be down when a step begins. It
        // shows the full text and still leads to the callback.
        if (ShowAllWithClick && farsail::engine::ui::input::GetMouseButton(0)) {
            text->SetText(self->Msc);
            break;
        }
        // The first step shows nothing; each later one adds a unit.
        size_t p = started ? shown + 1 : 0;
        started = true;
        // Tags are jumped over whole, so a half-typed tag is never shown. In
        // "a<color=red>b</color>" (21 units) the counts shown are 0, 12 and 21: step two stops
        // behind the opening tag, and step three meets the closing tag at 13 and takes "b" along
        // with it.
        if (p < len && len - p > 6) {
            const bool opens = BeginsWith(units, p, kOpenColour);
            if (opens || BeginsWith(units, p, kCloseColour)) {
                size_t close = units.find(u'>', p);
                if (close != std::u16string::npos) {
                    p = close + 1;
                    inColour = opens;
                }
            }
        }
        // "【x】" appears in one step: when the character this step reveals (the last of
        // the first p) opens such a group, the step reveals the whole group.
        if (p >= 1 && p + 1 < len && units[p - 1] == kOpenBracket && units[p + 1] == kCloseBracket) {
            p += 2;
        }
        shown = p < len ? p : len;
        std::string head = farsail::utf16::ToUtf8(std::u16string_view(units).substr(0, shown));
        // Closes the colour for this partial text only; the real closing tag has not been reached
        // yet.
        if (inColour) {
            head += "</color>";
        }
        text->SetText(head);
        if (p >= len) {
            break;
        }
        co_await WaitSeconds{disTime};
    }
    if (callback) {
        callback();
    }
}

TalkMsc::RoutineHandle TalkMsc::ShowTextResNoHaveBg(farsail::engine::ui::Text* text, const std::string& str,
                                                    float disTime, int32_t onelinenum, Action callback,
                                                    bool ShowAllWithClick) {
    // A running coroutine reads Msc and mscText through self, so it is stopped before they are
    // replaced.
    if (!CO.Empty()) {
        TimeTool::Stop(CO);
    }
    Msc = StringTool::InsertLine(str, onelinenum);
    mscText = text;
    // shared_from_this requires this object to be owned by a shared_ptr already.
    CO = MonoTool::Instance().StartRoutine(
        Type(shared_from_this(), disTime, std::move(callback), ShowAllWithClick), "TalkMsc");
    return CO;
}

void TalkMsc::ShowTextResHaveBg(farsail::engine::ui::Text* text, const std::string& str, float disTime,
                                int32_t onelinenum, Action callback, float time, bool ShowAllWithClick) {
    std::shared_ptr<TalkMsc> self = shared_from_this();
    // Runs when typing completes: keeps the bubble for the given time, then removes it, and only
    // then calls the caller's callback.
    auto hold = [self, time, callback = std::move(callback)]() {
        RoutineHandle wait = MonoTool::Instance().Wait(time, [self, callback]() {
            self->StopTypingAndFollowing();
            self->DestroyBubble();
            if (callback) {
                callback();
            }
        });
        // An empty handle means the wait is already over, leaving nothing to register.
        if (!wait.Empty()) {
            SceneMainData::AddRuning(wait, {});
        }
    };
    RoutineHandle typing =
        ShowTextResNoHaveBg(text, str, disTime, onelinenum, std::move(hold), ShowAllWithClick);
    // If ClearFun cuts the talk short, this removes the bubble without calling the caller's
    // callback.
    SceneMainData::AddRuning(typing, [self](bool) {
        self->StopTypingAndFollowing();
        self->DestroyBubble();
    });
}

void TalkMsc::StopTalk() {
    if (CO.Empty()) {
        return;
    }
    // Typing stopped midway does not reach its callback, so the hold of ShowTextResHaveBg does not
    // begin from here.
    TimeTool::Stop(CO);
    if (farsail::engine::ui::Text* text = mscText.Get()) {
        text->SetText(Msc);
    }
}

void TalkMsc::Follow(farsail::engine::Transform* skel, farsail::engine::Vec2 pos) {
    std::shared_ptr<TalkMsc> self = shared_from_this();
    // Keeps a Ref to the speaker's object, not the raw transform, as the speaker may vanish while
    // the bubble is up.
    Ref<farsail::engine::SceneObject> speaker = skel != nullptr ? &skel->Owner() : nullptr;
    NpcTalkCo = MonoTool::Instance().UpdateCall([self, speaker, pos]() {
        farsail::engine::SceneObject* bubble = self->go.Get();
        if (bubble == nullptr) {
            // With the bubble gone the routine stops itself; otherwise it would keep being called.
            TimeTool::Stop(self->NpcTalkCo);
            return;
        }
        farsail::engine::SceneObject* follow = speaker.Get();
        TranTool::SetBattleHUD(&bubble->GetTransform(), follow != nullptr ? &follow->GetTransform() : nullptr,
                               {pos.x, pos.y, 0}, false);
    });
}

void TalkMsc::StopTypingAndFollowing() {
    TimeTool::Stop(CO);
    TimeTool::Stop(NpcTalkCo);
}

void TalkMsc::DestroyBubble() {
    // Can be reached both from the hold and from a stopped play; once the bubble is gone the Ref
    // gives null and nothing happens.
    if (farsail::engine::SceneObject* bubble = go.Get()) {
        farsail::engine::Engine::Get().DestroyImmediate(bubble);
    }
}
