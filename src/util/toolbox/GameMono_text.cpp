// The typewriter, the asynchronous scene load and the quit timer of GameMono.
#include <string>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"
#include "util/toolbox/GameMono.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::WaitSeconds;
using farsail::engine::WaitUntil;

namespace {

constexpr int32_t kQuitAfterSeconds = 99;  // the timer ends once its count passes this

// True only if something follows the prefix. The size is compared with `at` first because the
// unsigned subtraction would wrap around for a position past the end.
bool StartsAt(const std::u16string& s, size_t at, std::u16string_view prefix) {
    return s.size() > at && s.size() - at > prefix.size() && s.compare(at, prefix.size(), prefix) == 0;
}

// Length from `at` to one past the next '>' of a tag beginning "<color" / "</colo" at
// `at` with more than six units left; 0 when there is none (no closing '>' either).
size_t TagLengthAt(const std::u16string& s, size_t at, std::u16string_view prefix) {
    if (!StartsAt(s, at, prefix)) {
        return 0;
    }
    // For "<color=red>" at 0 the '>' is at 10, which gives a length of 11.
    size_t close = s.find(u'>', at);
    return close == std::u16string::npos ? 0 : close - at + 1;
}

// Counts UTF-16 units, not characters. A count past the end yields the whole string, since substr
// clamps it.
std::string Head(const std::u16string& s, size_t count) {
    return farsail::utf16::ToUtf8(std::u16string_view(s).substr(0, count));
}

}  // namespace

// Called at the top of each typing pass. A raised stop flag calls back and then shows the whole
// text; a vanished text ends the typing without the callback.
bool GameMono::TypingEnds(const bool& stop, const Ref<Text>& text, const std::string& whole,
                          const Action& callback) {
    if (stop) {
        if (callback) {
            callback();
        }
        // Tested after the callback, which may have destroyed the text.
        if (text) {
            text->SetText(whole);
        }
        return true;
    }
    return !text;
}

// `i` walks the text and `a` marks the next break. Both jump over a colour tag by its length, so
// tags do not count toward the line and `i` never passes `a`. With a step of 3, "abcdefg" becomes
// "abc", "def" and "g" on separate lines.
std::string GameMono::BreakLines(const std::string& str) const {
    std::u16string s = farsail::utf16::FromUtf8(str);
    const size_t step = OnelineHaveLen > 0 ? static_cast<size_t>(OnelineHaveLen) : 1;
    size_t a = step;
    size_t i = 0;
    // Stopping once `a` reaches the end avoids a trailing newline: "abcdef" gets one break, not
    // two.
    while (a < s.size()) {
        if (size_t b = TagLengthAt(s, i, u"<color")) {
            i += b;
            a += b;
        }
        if (size_t b = TagLengthAt(s, i, u"</colo")) {
            i += b;
            a += b;
        }
        if (i == a) {
            s.insert(a, 1, u'\n');
            // One more than the step, to count the newline just inserted.
            a += step + 1;
        }
        ++i;
    }
    return farsail::utf16::ToUtf8(s);
}

void GameMono::ShowTextRes(Text* text, const std::string& str, float disTime, int32_t onelinenum,
                           Action callback, bool /*isNeedInsert*/) {
    // Set before the start, because the routine's first step runs within the call and BreakLines
    // reads it there.
    OnelineHaveLen = onelinenum;
    Behaviour::StartRoutine(TypeRaw(StopTalk.Fresh(), Ref<Text>(text), str, disTime, std::move(callback)),
                            "ShowTextRes");
}

void GameMono::ShowTextResNoHaveBg(Text* text, const std::string& str, float disTime, int32_t onelinenum,
                                   Action callback, bool isNeedInsert) {
    OnelineHaveLen = onelinenum;
    Behaviour::StartRoutine(
        TypeSkippingTags(StopTalk.Fresh(), Ref<Text>(text), str, disTime, std::move(callback), isNeedInsert),
        "ShowTextResNoHaveBg");
}

// Types tags unit by unit like other text. The string is taken by value because the routine
// outlives the call that passed it.
GameMono::Routine GameMono::TypeRaw(std::shared_ptr<bool> stop, Ref<Text> text, std::string str,
                                    float disTime, Action callback) {
    const std::string whole = BreakLines(str);
    const std::u16string units = farsail::utf16::FromUtf8(whole);
    size_t count = 0;
    for (;;) {
        if (TypingEnds(*stop, text, whole, callback)) {
            co_return;
        }
        // The first pass shows zero units, which clears the old text.
        text->SetText(Head(units, count));
        if (count < units.size()) {
            ++count;
            co_await WaitSeconds{disTime};
            continue;
        }
        *stop = true;
        // The flag is raised before this, so whoever shares it already sees the run as finished
        // during the callback.
        if (callback) {
            callback();
        }
        co_return;
    }
}

GameMono::Routine GameMono::TypeSkippingTags(std::shared_ptr<bool> stop, Ref<Text> text, std::string str,
                                             float disTime, Action callback, bool isNeedInsert) {
    const std::string whole = isNeedInsert ? BreakLines(str) : str;
    const std::u16string units = farsail::utf16::FromUtf8(whole);
    size_t count = 0;
    bool inColour = false;
    for (;;) {
        if (TypingEnds(*stop, text, whole, callback)) {
            co_return;
        }
        ++count;
        // A tag is taken in one step, so its raw markup is never typed out. For
        // "a<color=red>b</color>" the first pass jumps from 1 to 12 and the second from 13 to 21,
        // the full length.
        if (size_t b = TagLengthAt(units, count, u"<color")) {
            count += b;
            inColour = true;
        }
        if (size_t b = TagLengthAt(units, count, u"</colo")) {
            count += b;
            inColour = false;
        }
        std::string shown = Head(units, count);
        // The cut falls inside a coloured span, so a closing tag is added to keep the markup
        // balanced.
        if (inColour) {
            shown += "</color>";
        }
        text->SetText(shown);
        // Not a test for equality, since an empty text starts past its end at a count of 1.
        if (count >= units.size()) {
            if (callback) {
                callback();
            }
            co_return;
        }
        co_await WaitSeconds{disTime};
    }
}

void GameMono::GotoScene(const std::string& sceneName, bool isAdd) {
    Behaviour::StartRoutine(GotoSceneIE(sceneName, isAdd), "GotoScene");
}

GameMono::Routine GameMono::GotoSceneIE(std::string sceneName, bool /*isAdd*/) {
    auto started = farsail::engine::Engine::Get().LoadSceneAsync(sceneName);
    if (!started) {
        // The engine has logged its refusal.
        co_return;
    }
    std::shared_ptr<farsail::engine::SceneLoad> load = *started;
    load->SetAllowActivation(true);
    // The lambda holds its own share of the load, which keeps it alive during the wait.
    WaitUntil completed{[load] { return load->IsDone(); }};
    co_await completed;
    if (load->IsDone()) {
        load->SetAllowActivation(true);
    } else {
        Log::Error("로딩" + sceneName + "정경 오류");
    }
}

GameMono::Routine GameMono::WaitToQuitGame() {
    // Starting at -1 makes the first second count as 0; the limit is passed at 100, after 101
    // waits of one second.
    int32_t counter = -1;
    for (;;) {
        co_await WaitSeconds{1};
        ++counter;
        Log::Info(farsail::Format(counter));
        if (counter > kQuitAfterSeconds) {
            isOutTime = true;
            farsail::engine::Engine::Get().App().runInBackground = false;
            Log::Info("over");
            co_return;
        }
    }
}

// Climbs to the nearest ancestor whose name contains "Canvas", which is left out itself, or to the
// root. A button under Canvas and Panel gives "/Panel/Button"; null or a canvas gives an empty
// string.
std::string GameMono::GetTargePath(Transform* myTran) {
    if (myTran == nullptr || myTran->Owner().Name().find("Canvas") != std::string::npos) {
        return {};
    }
    return GetTargePath(myTran->Parent()) + "/" + myTran->Owner().Name();
}
