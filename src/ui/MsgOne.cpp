/*
 * Shows short text lines that rise or fade and then go back to a pool. The constructor builds the
 * pool from a holder and its first child; Show and ShowEffect check their guards and hand a
 * coroutine to the shared scheduler. Each coroutine holds its own data and a share of the pool, so
 * it can finish after the MsgOne that started it is gone. After a wait it looks its line up again,
 * and a line destroyed meanwhile ends the routine without a return to the pool or a call of
 * `over`.
 */
#include "ui/MsgOne.h"

#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/widgets/NewImage.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Behaviour;
using farsail::engine::Engine;
using farsail::engine::NextFrame;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;
using farsail::engine::WaitSeconds;
using farsail::engine::ui::CanvasGroup;

namespace {

constexpr const char* kPowerMark = "**********";
constexpr const char* kEnhanceMark = "^^";
constexpr Vec3 kRiseStep{0, 1.5f, 0};
constexpr float kRiseFade = 0.01f;

void SetAlpha(SceneObject& o, float alpha) {
    o.GetOrAddComponent<CanvasGroup>()->alpha = alpha;
}

// The search resumes where a mark was cut out, so marks standing side by side all go. `mark` must
// not be empty, as it would then match at the same place forever.
void EraseAll(std::string& text, std::string_view mark) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.erase(at, mark.size());
    }
}

// Fills a power line: the label and the signed amount, the enhancement parts.
void FillPower(SceneObject& line, std::string text) {
    Transform* t = &line.GetTransform();
    const bool enhance = text.find(kEnhanceMark) != std::string::npos;
    EraseAll(text, kPowerMark);
    EraseAll(text, kEnhanceMark);
    // A plus anywhere wins over a minus: "A-B+5" splits at the plus into label "A-B" and amount
    // "5". Both number texts then get "+5", and only "font/add" is shown.
    const char sign = text.find('+') != std::string::npos ? '+' : '-';
    const size_t at = text.find(sign);
    const std::string label = at == std::string::npos ? text : text.substr(0, at);
    const std::string amount = at == std::string::npos ? std::string() : text.substr(at + 1);
    if (NewImage* own = line.GetComponent<NewImage>()) {
        own->SetEnabled(!enhance);
    }
    // Both states are written on each fill, because a pooled line still carries those of its last
    // toast.
    TranTool::SetActive(t, enhance, "qianghua");
    TranTool::SetActive(t, enhance, "font/title");
    TranTool::SetActive(t, enhance, "font/icon");
    TranTool::SetActive(t, !enhance, "image");
    TranTool::SetText(t, label, "font/text");
    const std::string signedAmount = std::string(1, sign) + amount;
    TranTool::SetText(t, signedAmount, "font/add");
    TranTool::SetText(t, signedAmount, "font/reduce");
    TranTool::SetActive(t, sign == '+', "font/add");
    TranTool::SetActive(t, sign == '-', "font/reduce");
}

Routine RiseIE(std::shared_ptr<MsgOne::LinePool> pool, WarnOne data, int32_t maxNum, bool needwait,
               std::function<void()> over) {
    Ref<SceneObject> go = pool->GetOne();
    if (go == nullptr) {
        co_return;
    }
    Transform* t = &go->GetTransform();
    if (data.msc.find(kPowerMark) == std::string::npos) {
        TranTool::SetText(t, data.msc, "text");
        if (data.award != nullptr) {
            TranTool::SetImage(t, data.iconPath, "text/icon", false, 1);
        }
    } else {
        FillPower(*go, data.msc);
    }
    // The pool hands lines out at alpha 0; without this the line would rise unseen.
    SetAlpha(*go, 1);
    if (needwait) {
        co_await WaitSeconds{1};
    }
    for (int32_t count = 1;; ++count) {
        SceneObject* o = go.Get();
        if (o == nullptr) {
            co_return;
        }
        Transform& tran = o->GetTransform();
        tran.SetLocalPosition(tran.LocalPosition() + kRiseStep);
        CanvasGroup* group = o->GetOrAddComponent<CanvasGroup>();
        group->alpha -= kRiseFade;
        // The test follows the step, so even a `maxNum` of 0 moves the line once. With 60 it
        // climbs 60 * 1.5 = 90 units while its alpha falls to about 0.4.
        if (count >= maxNum) {
            pool->Free(go);
            // Set after Free has hidden the line, so the jump to full alpha is not seen.
            group->alpha = 1;
            if (over) {
                over();
            }
            co_return;
        }
        co_await NextFrame{};
    }
}

// Expects a line already taken, at alpha 0, and a `speed` above zero, or the first loop would not
// end. With 0.3 the alpha goes 0.3, 0.6, 0.9, then 1.2 cut to 1; after the hold it goes 0.7, 0.4,
// 0.1 and below zero, where the line is freed.
Routine FadeIE(std::shared_ptr<MsgOne::LinePool> pool, Ref<SceneObject> go, WarnOne data, float speed,
               bool needwait, std::function<void()> over) {
    Transform* t = &go->GetTransform();
    TranTool::SetText(t, data.msc, "name");
    TranTool::SetText(t, data.msc, "shadow");
    if (needwait) {
        co_await WaitSeconds{1};
    }
    // Refers to the coroutine's own parameter, which lives across the waits. It adds no
    // CanvasGroup and relies on the one SetAlpha added when the line was taken.
    auto group = [&go]() -> CanvasGroup* {
        SceneObject* o = go.Get();
        return o != nullptr ? o->GetComponent<CanvasGroup>() : nullptr;
    };
    for (;;) {
        CanvasGroup* g = group();
        if (g == nullptr) {
            co_return;
        }
        g->alpha += speed;
        if (g->alpha >= 1) {
            g->alpha = 1;
            break;
        }
        co_await NextFrame{};
    }
    co_await WaitSeconds{1};
    for (;;) {
        CanvasGroup* g = group();
        if (g == nullptr) {
            co_return;
        }
        g->alpha -= speed;
        if (g->alpha <= 0) {
            pool->Free(go);
            if (over) {
                over();
            }
            co_return;
        }
        co_await NextFrame{};
    }
}

void StartOnScheduler(Routine routine, const char* name) {
    static_cast<Behaviour&>(MonoTool::Instance()).StartRoutine(std::move(routine), name);
}

}  // namespace

MsgOne::MsgOne(Transform* target) {
    if (target == nullptr) {
        return;
    }
    WarnParent = &target->Owner();
    // The template is picked once, here. Lines taken later move to the front of the holder, so
    // child 0 may then be a pooled line.
    if (target->ChildCount() > 0) {
        WarnOneLine = &target->Child(0)->Owner();
    }
    // The callbacks hold these handles instead of `this`, since running routines can keep the pool
    // alive longer than the MsgOne.
    Ref<SceneObject> parent = WarnParent;
    Ref<SceneObject> line = WarnOneLine;
    MscPool = std::make_shared<LinePool>(
        [parent, line]() -> Ref<SceneObject> {
            SceneObject* holder = parent.Get();
            SceneObject* templ = line.Get();
            if (holder == nullptr || templ == nullptr) {
                return Ref<SceneObject>();
            }
            SceneObject* copy = Engine::Get().Clone(*templ, &holder->GetTransform());
            copy->GetTransform().SetLocalPosition({0, 0, 0});
            copy->GetTransform().SetLocalScale({1, 1, 1});
            return copy;
        },
        [](const Ref<SceneObject>& go) {
            if (SceneObject* o = go.Get()) {
                o->GetTransform().SetAsFirstSibling();
                o->SetActive(true);
                SetAlpha(*o, 0);
            }
        },
        [](const Ref<SceneObject>& go) {
            if (SceneObject* o = go.Get()) {
                o->GetTransform().SetLocalPosition({0, 0, 0});
                o->SetActive(false);
            }
        });
}

void MsgOne::Show(const WarnOne& data, int32_t maxNum, bool needwait, std::function<void()> over) {
    if (GameTools::isInLoginLoading || MscPool == nullptr) {
        return;
    }
    StartOnScheduler(RiseIE(MscPool, data, maxNum, needwait, std::move(over)), "MsgOne.Show");
}

void MsgOne::ShowEffect(const WarnOne& data, float speed, bool needwait, std::function<void()> over) {
    if (GameTools::isInLoginLoading || MscPool == nullptr) {
        return;
    }
    Ref<SceneObject> go = MscPool->GetOne();
    if (go == nullptr) {
        return;
    }
    if (ISFri) {
        ISFri = false;
        return;
    }
    StartOnScheduler(FadeIE(MscPool, go, data, speed, needwait, std::move(over)), "MsgOne.ShowEffect");
}
