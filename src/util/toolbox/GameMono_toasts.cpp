// GameMono's toasts: rising notices, the notice queue and lists, added-item notices,
// success and failure pops and the timed message box. Each is one routine on the host
// over an object of window logic's pools; a toast frees its object to the pool it took
// it from. An object destroyed outside its pool ends its toast at the next step,
// untouched and not freed.
#include <memory>
#include <utility>

#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "util/GameTools.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::NextFrame;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::WaitSeconds;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;

namespace {

using Pool = GameMono::ObjectPool;
using Routine = GameMono::Routine;

void SetGroupAlpha(SceneObject& o, float alpha) {
    o.GetOrAddComponent<CanvasGroup>()->alpha = alpha;
}

Text* TextAt(SceneObject& o, std::string_view path) {
    Transform* t = o.GetTransform().Find(path);
    return t != nullptr ? t->Owner().GetComponent<Text>() : nullptr;
}

void PlaceWorld(SceneObject& o, Vec2 pos) {
    o.GetTransform().SetPosition({pos.x, pos.y, 0});
}

// The rise shared by the notices: (0, 2) up and 0.01 less alpha a step, 100 steps, the
// first inside the call (or after `wait` game seconds); then the object goes back to
// its pool at alpha 1.
Routine Rise(std::shared_ptr<Pool> pool, Ref<SceneObject> go, float wait = 0) {
    // The check after this wait matters too, as the object may be destroyed during any wait.
    if (wait > 0) {
        co_await WaitSeconds{wait};
    }
    for (int count = 1;; ++count) {
        SceneObject* o = go.Get();
        if (o == nullptr) {
            co_return;
        }
        if (RectTransform* rt = RectTransform::Of(o)) {
            rt->SetAnchoredPosition(rt->AnchoredPosition() + Vec2{0, 2});
        }
        CanvasGroup* group = o->GetOrAddComponent<CanvasGroup>();
        // Subtracts from the current alpha, so callers set it to 1 before starting the routine:
        // the first step leaves 0.99, the hundredth about 0. The count ends the loop because the
        // float sum need not reach 0 exactly.
        group->alpha -= 0.01f;
        if (count >= 100) {
            break;
        }
        co_await NextFrame{};
    }
    pool->Free(go);
    if (SceneObject* o = go.Get()) {
        SetGroupAlpha(*o, 1);
    }
}

// Adds to the scale it finds, so the object must arrive at scale 0, which SuccFree leaves behind.
// After 17 steps the sum is 0.952; the 18th makes it 1.008, and the scale is then set to exactly 1
// and held for half a second.
Routine PopIE(std::shared_ptr<Pool> pool, Ref<SceneObject> go) {
    float sum = 0;
    for (;;) {
        SceneObject* o = go.Get();
        if (o == nullptr) {
            co_return;
        }
        sum += 0.056f;
        Transform& t = o->GetTransform();
        t.SetLocalScale(t.LocalScale() + Vec3{0.056f, 0.056f, 0.056f});
        if (sum >= 1) {
            t.SetLocalScale({1, 1, 1});
            break;
        }
        co_await NextFrame{};
    }
    co_await WaitSeconds{0.5f};
    if (go.Get() != nullptr) {
        pool->Free(go);
    }
}

// An object from the pool: none without a pool, and none when the pool hands out an
// object destroyed outside it (its get action skipped it).
Ref<SceneObject> Take(const std::shared_ptr<Pool>& pool) {
    return pool != nullptr ? pool->GetOne() : Ref<SceneObject>();
}

}  // namespace

// ---------------------------------------------------------------- pool actions

void GameMono::Used(const Ref<SceneObject>& go) {
    SceneObject* o = go.Get();
    if (o == nullptr) {
        return;
    }
    o->GetTransform().SetAsFirstSibling();
    o->SetActive(true);
    SetGroupAlpha(*o, 0);
}

void GameMono::Free(const Ref<SceneObject>& go) {
    if (SceneObject* o = go.Get()) {
        // A caller without a position, such as StartWarn with a null pos, places nothing itself,
        // so the offset of the last use is cleared here.
        o->GetTransform().SetLocalPosition({0, 0, 0});
        o->SetActive(false);
    }
}

void GameMono::AddUsed(const Ref<SceneObject>& go) {
    if (SceneObject* o = go.Get()) {
        o->GetTransform().SetAsLastSibling();
        o->SetActive(true);
    }
}

void GameMono::AddFree(const Ref<SceneObject>& go) {
    Free(go);
}

void GameMono::SuccUsed(const Ref<SceneObject>& go) {
    AddUsed(go);
}

void GameMono::SuccFree(const Ref<SceneObject>& go) {
    if (SceneObject* o = go.Get()) {
        o->GetTransform().SetLocalPosition({0, 0, 0});
        // PopIE grows from the current scale; an object left at 1 would swell to 1.952 before
        // snapping back.
        o->GetTransform().SetLocalScale({0, 0, 0});
        o->SetActive(false);
    }
}

void GameMono::FailUsed(const Ref<SceneObject>& go) {
    AddUsed(go);
}

void GameMono::FailFree(const Ref<SceneObject>& go) {
    SuccFree(go);
}

// ---------------------------------------------------------------- rising notices

void GameMono::ShowWarn(const std::string& msc, bool needwait) {
    // Only this overload drops notices during login loading, and with it the queue and ShowTexts,
    // which call it; the overload with a position logs and shows regardless.
    if (GameTools::isInLoginLoading) {
        return;
    }
    StartWarn(msc, nullptr, needwait);
}

void GameMono::ShowWarn(const std::string& msc, Vec2 pos, bool needwait) {
    Log::Info(msc);
    StartWarn(msc, &pos, needwait);
}

void GameMono::StartWarn(const std::string& msc, const Vec2* pos, bool needwait) {
    // The copy travels with the routine, so the object returns to the pool it came from even if
    // MscPool is replaced meanwhile.
    std::shared_ptr<ObjectPool> pool = MscPool;
    Ref<SceneObject> go = Take(pool);
    SceneObject* o = go.Get();
    if (o == nullptr) {
        return;
    }
    // The pulse runs on MonoTool beside the rise and outlives a clear of this host.
    TranTool::BigToSmall(&o->GetTransform(), 1.1f, 0.01f, {}, false, 1);
    if (Text* text = TextAt(*o, "bg/Text")) {
        text->SetText(msc);
    }
    if (pos != nullptr) {
        PlaceWorld(*o, *pos);
    }
    SetGroupAlpha(*o, 1);
    Behaviour::StartRoutine(Rise(pool, go, needwait ? 1.0f : 0.0f), "ShowWarn");
}

// ---------------------------------------------------------------- queue and lists

GameMono::Routine GameMono::ShowWarnsIE() {
    // Set in the first step, inside StartRoutine, so a further ShowWarns call finds the flag up
    // and only appends.
    isWarning = true;
    for (;;) {
        // Tested after the wait, so entries appended during the last half second are still served.
        // Nothing suspends between finding the queue empty and clearing the flag, so no entry is
        // stranded.
        if (Warns.empty()) {
            isWarning = false;
            co_return;
        }
        std::string entry = Warns.front();
        // Each notice holds for 1 second but the next starts after 0.5, so they overlap: three
        // entries appear at 0, 0.5 and 1 and begin to rise at 1, 1.5 and 2.
        ShowWarn(entry, true);
        Warns.erase(Warns.begin());
        co_await WaitSeconds{0.5f};
    }
}

void GameMono::ShowWarns(const std::vector<std::string>& mscs) {
    Warns.insert(Warns.end(), mscs.begin(), mscs.end());
    if (!isWarning) {
        Behaviour::StartRoutine(ShowWarnsIE(), "ShowWarns");
    }
}

// Uses neither Warns nor isWarning, so two calls run side by side instead of queueing.
void GameMono::ShowTexts(const std::vector<std::string>& texts) {
    // A copy: the caller may change its list while the notices run.
    Behaviour::StartRoutine(
        [](std::vector<std::string> list, GameMono* host) -> Routine {
            // The list is a parameter and lives in the coroutine frame, which keeps entry valid
            // across the waits; a capture would die with the temporary lambda.
            for (const std::string& entry : list) {
                host->ShowWarn(entry, true);
                co_await WaitSeconds{0.5f};
            }
        }(texts, this),
        "ShowTexts");
}

// ---------------------------------------------------------------- added-item notices

void GameMono::ShowWarnAdd(const std::string& msc, bool isHaveBg, int32_t fontSize) {
    StartWarnAdd(msc, {0, 0}, isHaveBg, fontSize);
}

void GameMono::ShowWarnAdd(const std::string& msc, Vec2 pos, bool isHaveBg, int32_t fontSize) {
    StartWarnAdd(msc, pos, isHaveBg, fontSize);
}

void GameMono::StartWarnAdd(const std::string& msc, Vec2 pos, bool isHaveBg, int32_t fontSize) {
    std::shared_ptr<ObjectPool> pool = ItemAddPool;
    Ref<SceneObject> go = Take(pool);
    SceneObject* o = go.Get();
    if (o == nullptr) {
        return;
    }
    Text* text = TextAt(*o, "bg/Text");
    if (text != nullptr) {
        // Font size and background are written on each use, as a pooled object may keep those of
        // its last one.
        text->SetFontSize(fontSize);
    }
    PlaceWorld(*o, pos);
    if (Transform* bg = o->GetTransform().Find("bg")) {
        if (auto* image = bg->Owner().GetComponent<farsail::engine::ui::Image>()) {
            image->SetEnabled(isHaveBg);
        }
    }
    if (text != nullptr) {
        text->SetText(msc);
    }
    SetGroupAlpha(*o, 1);
    Behaviour::StartRoutine(Rise(pool, go), "ShowWarnAdd");
}

// ---------------------------------------------------------------- pops

void GameMono::ShowSucc(Vec2 pos) {
    StartPop(SuccPool, pos);
}

void GameMono::ShowFail(Vec2 pos) {
    StartPop(FailPool, pos);
}

void GameMono::StartPop(const std::shared_ptr<ObjectPool>& pool, Vec2 pos) {
    Ref<SceneObject> go = Take(pool);
    SceneObject* o = go.Get();
    if (o == nullptr) {
        return;
    }
    // Here (0, 0) selects the parent's origin, whereas StartWarnAdd takes it as the world origin.
    if (pos.x == 0 && pos.y == 0) {
        o->GetTransform().SetLocalPosition({0, 0, 0});
    } else {
        PlaceWorld(*o, pos);
    }
    Behaviour::StartRoutine(PopIE(pool, go), "ShowPop");
}

// ---------------------------------------------------------------- timed message box

std::string GameMono::GetEmpty(int32_t index) {
    // The test also keeps a negative count from becoming a huge size_t.
    return index > 0 ? std::string(static_cast<size_t>(index), ' ') : std::string();
}

// The callback runs once the time is up and the object is back in its pool. It does not run when
// the pool gives no object or the object is destroyed early.
void GameMono::ShowMscAsync(float time, const std::string& msc, Action callback) {
    std::shared_ptr<ObjectPool> pool = MscPool;
    Ref<SceneObject> go = Take(pool);
    SceneObject* o = go.Get();
    if (o == nullptr) {
        return;
    }
    Transform* image = o->GetTransform().Find("Image");
    Transform* bgText = o->GetTransform().Find("bg/Text");
    // The pooled object still holds the text of its last use: write this one first and
    // lay it out, so that the box is sized from it.
    for (const char* path : {"bg/Text", "msc"}) {
        if (Text* label = TextAt(*o, path)) {
            label->SetText(msc);
        }
    }
    farsail::engine::ui::Canvas::ForceUpdateCanvases();
    RectTransform* box = RectTransform::Of(image);
    RectTransform* inner = RectTransform::Of(bgText);
    // The box is the text plus a fixed margin: a 200 by 30 text gives 328 by 75. If either
    // rectangle is missing, the box keeps its size.
    if (box != nullptr && inner != nullptr) {
        Vec2 size = inner->Size() + Vec2{128, 45};
        box->SetSizeWithCurrentAnchors(farsail::engine::ui::Axis::Horizontal, size.x);
        box->SetSizeWithCurrentAnchors(farsail::engine::ui::Axis::Vertical, size.y);
    }
    auto body = [](std::shared_ptr<ObjectPool> p, Ref<SceneObject> g, float seconds, std::string text,
                   Action done) -> Routine {
        const bool dots = text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
        if (!dots) {
            co_await WaitSeconds{seconds};
        } else {
            // Counted in UTF-16 units to match Substring, not in bytes. The three closing dots
            // make it at least 3, so subtracting counter, at most 2 by then, cannot wrap.
            const size_t length = farsail::utf16::Length(text);
            int32_t counter = 3;
            float running = 0;
            for (;;) {
                SceneObject* obj = g.Get();
                if (obj == nullptr) {
                    co_return;
                }
                running += 0.4f;
                // Counts the closing dots replaced by spaces: 2, 1, 0, then 2 again. "Load..."
                // shows as "Load." with two spaces, "Load.." with one, then in full, so the length
                // stays 7.
                counter = counter == 0 ? 2 : counter - 1;
                if (Text* label = TextAt(*obj, "msc")) {
                    label->SetText(farsail::utf16::Substring(text, 0, length - static_cast<size_t>(counter)) +
                                   GetEmpty(counter));
                }
                // The step is added before this test: with seconds at 1, the third step reaches
                // 1.2 and ends the loop after two waits.
                if (running >= seconds) {
                    break;
                }
                co_await WaitSeconds{0.4f};
            }
        }
        if (g.Get() == nullptr) {
            co_return;
        }
        // Freed before the callback, so a callback that shows another box can already reuse this
        // object.
        p->Free(g);
        if (done) {
            done();
        }
    };
    Behaviour::StartRoutine(body(pool, go, time, msc, std::move(callback)), "ShowMscAsync");
}
