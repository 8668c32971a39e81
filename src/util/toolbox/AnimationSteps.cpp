/*
 * Builds frame-stepped animations for transforms, canvas groups, skeletons, graphics and grids.
 * Each builder returns an Animation whose step lambda makes one increment and answers whether the
 * run is over, and whose finish lambda settles the end state and runs the callback. Both lambdas
 * share one heap state that refers to its targets through Ref handles, checked at every use
 * because a target may vanish in between. Steps built for Runner::Mono answer true to go on; the
 * others answer true when done. Speeds are amounts per step, not per second.
 */
#include "util/toolbox/AnimationSteps.h"

#include <cassert>
#include <memory>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "util/GameTools.h"
#include "util/StringTool.h"

namespace farsail::anim {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

// Sets all three axes alike. The scale animations read only the x scale as their start, so an
// unevenly scaled object turns uniform at the first step.
void SetScale(Transform& t, float s) {
    t.SetLocalScale({s, s, s});
}

// The live transform behind a handle, or null.
Transform* Live(const Ref<SceneObject>& ref) {
    SceneObject* o = ref.Get();
    return o == nullptr ? nullptr : &o->GetTransform();
}

// Lets a builder take an empty callback, which must not be invoked.
void Call(const Callback& callback) {
    if (callback) {
        callback();
    }
}

// Shrink-to-zero with a world-space move of d per step, going on while scan > until.
Animation ShrinkMoving(Transform& item, Vec3 d, float speed, float until, Callback callback) {
    struct State {
        Ref<SceneObject> item;
        float scan;
        Vec3 d;
        float speed, until;
    };
    // The state sits behind a shared_ptr so that step and finish work on the same values, and it
    // lives as long as either lambda does.
    auto s = std::make_shared<State>(State{&item.Owner(), item.LocalScale().x, d, speed, until});
    Animation a;
    a.step = [s] {
        Transform* t = Live(s->item);
        if (t == nullptr) {
            return true;
        }
        s->scan -= s->speed;
        SetScale(*t, s->scan);
        t->SetPosition(t->Position() + s->d);
        // Negating the comparison, rather than writing <=, also ends the run if the scale ever
        // becomes NaN.
        return !(s->scan > s->until);
    };
    a.finish = [s, callback = std::move(callback)] {
        // With the item gone the callback is skipped too, so nothing that must happen in every
        // case may hang on it.
        if (Transform* t = Live(s->item)) {
            SetScale(*t, 0);
            Call(callback);
        }
    };
    return a;
}

// A running value moved by delta per step, going on while goesOn(sum); finish sets endScale.
template <class GoesOn>
Animation ScaleRun(Transform& target, float start, float delta, GoesOn goesOn, float endScale,
                   Callback callback) {
    struct State {
        Ref<SceneObject> target;
        float sum;
    };
    auto s = std::make_shared<State>(State{&target.Owner(), start});
    Animation a;
    a.step = [s, delta, goesOn] {
        Transform* t = Live(s->target);
        if (t == nullptr) {
            return true;
        }
        s->sum += delta;
        // The new scale is applied before the end test, so an overshooting value is visible until
        // finish puts endScale in place.
        SetScale(*t, s->sum);
        return !goesOn(s->sum);
    };
    a.finish = [s, endScale, callback = std::move(callback)] {
        if (Transform* t = Live(s->target)) {
            SetScale(*t, endScale);
            Call(callback);
        }
    };
    return a;
}

// Two-phase pulse: first phase moves by first until the turn test holds, then by -first
// while back() holds; answers in the polarity of `runner`.
Animation Pulse(Transform& target, float scan, float speed, bool grow, Runner runner, Callback callback) {
    struct State {
        Ref<SceneObject> target;
        // old keeps the scale from before the pulse; it is both the end mark of the second phase
        // and the value finish restores.
        float sum, old;
        bool second = false;
    };
    float start = target.LocalScale().x;
    auto s = std::make_shared<State>(State{&target.Owner(), start, start});
    Animation a;
    // Must be the same runner the step lambda captured, since it decides how the step's answer is
    // read.
    a.runner = runner;
    a.step = [s, scan, speed, grow, runner] {
        Transform* t = Live(s->target);
        bool goesOn;
        if (t == nullptr) {
            goesOn = false;
        } else if (!s->second) {
            s->sum += grow ? speed : -speed;
            SetScale(*t, s->sum);
            // Reaching the turn only switches the phase; this step still answers that the run goes
            // on. Growing from 1 to 1.5 by 0.25 gives 1.25 and 1.5, then 1.25 and 1, and ends
            // there after four steps.
            s->second = grow ? s->sum >= scan : s->sum <= scan;
            goesOn = true;
        } else {
            s->sum += grow ? -speed : speed;
            SetScale(*t, s->sum);
            goesOn = grow ? s->sum > s->old : s->sum < s->old;
        }
        // The same goesOn is turned round for the runner that takes true as done, so a lost target
        // ends the run under either one.
        return runner == Runner::Mono ? goesOn : !goesOn;
    };
    a.finish = [s, callback = std::move(callback)] {
        if (Transform* t = Live(s->target)) {
            SetScale(*t, s->old);
            Call(callback);
        }
    };
    return a;
}

}  // namespace

// From 1 to 1.5 by 0.25 the steps give 1.25 and 1.5; the second is no longer below scan and ends
// the run.
Animation ToBig(Transform& target, float scan, float speed, Callback callback) {
    return ScaleRun(
        target, target.LocalScale().x, speed, [scan](float sum) { return sum < scan; }, scan,
        std::move(callback));
}

Animation ChopEffect(Transform& item, float maxScan, float targetScan, float speed, Callback callback) {
    // Activation and the jump to maxScan happen when the animation is built, before any step has
    // run.
    item.Owner().SetActive(true);
    SetScale(item, maxScan);
    return ScaleRun(
        item, maxScan, -speed, [targetScan](float sum) { return sum > targetScan; }, targetScan,
        std::move(callback));
}

Animation MoveAndDis(Transform& item, Vec3 tarPos, float speed, Callback callback) {
    float scan = item.LocalScale().x;
    // scan / speed is the number of steps until the scale reaches zero, so the move ends together
    // with the shrinking. Scale 1, speed 0.25 and a distance of 8 make four steps of 2.
    Vec3 d = (tarPos - item.Position()) / (scan / speed);
    return ShrinkMoving(item, d, speed, 0.0f, std::move(callback));
}

Animation MoveAndDisToTargetScan(Transform& item, Vec3 tarPos, float speed, float targetScan,
                                 Callback callback) {
    float scan = item.LocalScale().x;
    // Only the shrink down to targetScan is spread over the path: from 1 to 0.5 by 0.25 takes two
    // steps of half the distance each. Finish then still sets the scale to zero.
    Vec3 d = (tarPos - item.Position()) / ((scan - targetScan) / speed);
    return ShrinkMoving(item, d, speed, targetScan, std::move(callback));
}

Animation DisSomeOne(Transform& item, float speed, Callback callback) {
    return ScaleRun(
        item, item.LocalScale().x, -speed, [](float sum) { return sum > 0; }, 0.0f, std::move(callback));
}

// The test includes the target itself, so a step landing on it is followed by one more: from 0 to
// 1 by 0.25 takes five steps, the last at 1.25, and finish brings it back to 1.
Animation BigAndShow(Transform& item, float beginScan, float targeScan, float speed, Callback callback) {
    SetScale(item, beginScan);
    return ScaleRun(
        item, beginScan, speed, [targeScan](float sum) { return sum <= targeScan; }, targeScan,
        std::move(callback));
}

Animation BigToSmallOne(Transform& target, float scan, float speed, Callback callback) {
    return Pulse(target, scan, speed, true, Runner::Mono, std::move(callback));
}

Animation SmallToBig(Transform& target, float scan, float speed, Callback callback) {
    return Pulse(target, scan, speed, false, Runner::Game, std::move(callback));
}

// One round is times moving steps and ten resting ones. With times = 3, indexes 0 to 2 move and 3
// to 12 rest; index 13 jumps back to the start and moves again as index 0. The loop never ends by
// itself, only when the item is gone.
Animation MoveLoop(Transform& item, engine::Vec2 dir, int32_t times) {
    struct State {
        Ref<SceneObject> item;
        int32_t index = -1;
        int32_t max;
        engine::Vec2 start;
    };
    Vec3 p = item.Position();
    auto s = std::make_shared<State>(State{&item.Owner(), -1, times + 10, {p.x, p.y}});
    Animation a;
    a.step = [s, dir, times] {
        Transform* t = Live(s->item);
        if (t == nullptr) {
            return true;
        }
        s->index += 1;
        if (s->index >= s->max) {
            t->SetPosition({s->start.x, s->start.y, 0});
            s->index = 0;
        }
        if (s->index < times) {
            t->Translate({dir.x, dir.y, 0}, true);
        }
        return false;
    };
    // There is no end state to settle, and the loop takes no callback.
    a.finish = [] {};
    return a;
}

// ---------------------------------------------------------------- stop flags

std::unordered_map<int32_t, bool>& StopFlags::Flags() {
    // One table for the whole process, keyed by object id and created at first use. It has no
    // lock, so its users must stay on one thread.
    static std::unordered_map<int32_t, bool> flags;
    return flags;
}

void StopFlags::Stop(const SceneObject& target) {
    // Only a running stoppable animation has a flag; one entered for nothing would never go.
    auto it = Flags().find(target.Id());
    if (it != Flags().end()) {
        it->second = true;
    }
}

// Keeps apart two cases that IsSet() merges: nullopt means the object has no flag entered, false
// means it has one that nobody has stopped.
std::optional<bool> StopFlags::Get(const SceneObject& target) {
    auto it = Flags().find(target.Id());
    return it == Flags().end() ? std::nullopt : std::optional<bool>(it->second);
}

bool StopFlags::IsSet(int32_t id) {
    auto it = Flags().find(id);
    return it != Flags().end() && it->second;
}

// ---------------------------------------------------------------- generic helpers

std::vector<SceneObject*> CopyEngineObject(SceneObject& t, int32_t num) {
    std::vector<SceneObject*> out;
    // Has to come before the reserve, where a negative num cast to size_t would become an enormous
    // size.
    if (num <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(num));
    // The original counts as the first of the num objects, so num = 3 makes two clones.
    out.push_back(&t);
    for (int32_t i = 1; i < num; ++i) {
        out.push_back(engine::Engine::Get().Clone(t));
    }
    return out;
}

}  // namespace farsail::anim

// ================================================================ interface families

namespace farsail::anim {

using engine::ui::CanvasGroup;
using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// A fade's target: the item and its canvas group, both checked at every step.
struct FadeTarget {
    Ref<SceneObject> item;
    Ref<CanvasGroup> group;

    // An item without a canvas group gets one here, and it stays on the item after the fade.
    explicit FadeTarget(SceneObject& o) : item(&o), group(o.GetOrAddComponent<CanvasGroup>()) {}
    // An item that lives on but has lost its group counts as gone as well, which ends the fade.
    CanvasGroup* Live() const { return item.Get() == nullptr ? nullptr : group.Get(); }
};

// A fade of sum by delta per step, going on while goesOn(sum), with perStep(item, sum)
// after each change; finish sets endAlpha and runs after(item). Answers for `runner`.
using PerStep = std::function<void(SceneObject&, float)>;

template <class GoesOn>
Animation Fade(SceneObject& item, float start, float delta, GoesOn goesOn, float endAlpha, PerStep perStep,
               std::function<void(SceneObject&)> after, Callback callback, Runner runner = Runner::Game) {
    struct State {
        FadeTarget target;
        float sum;
    };
    auto s = std::make_shared<State>(State{FadeTarget(item), start});
    // Applied while building, so the item does not show its old alpha until the first step.
    s->target.Live()->alpha = start;
    Animation a;
    a.runner = runner;
    a.step = [s, delta, goesOn, runner, perStep = std::move(perStep)] {
        CanvasGroup* g = s->target.Live();
        bool on = false;
        if (g != nullptr) {
            s->sum += delta;
            g->alpha = s->sum;
            if (perStep) {
                // Runs before the end test and gets the raw sum, which can leave the range 0 to 1:
                // from 0 by 0.4 the third call sees 1.2.
                perStep(*s->target.item.Get(), s->sum);
            }
            on = goesOn(s->sum);
        }
        return runner == Runner::Mono ? on : !on;
    };
    a.finish = [s, endAlpha, after = std::move(after), callback = std::move(callback)] {
        CanvasGroup* g = s->target.Live();
        if (g == nullptr) {
            return;
        }
        // The order matters to callers: alpha and after() are settled first, so the callback finds
        // the item in its final state.
        g->alpha = endAlpha;
        if (after) {
            after(*s->target.item.Get());
        }
        Call(callback);
    };
    return a;
}

}  // namespace

// Does not activate the item, unlike ShowByAlphBig; an inactive one has to be activated by the
// caller.
Animation AlphaShow(SceneObject& item, float speed, Callback callback) {
    return Fade(
        item, 0.0f, speed, [](float sum) { return sum <= 1; }, 1.0f, nullptr, nullptr, std::move(callback));
}

Animation ShowByAlphBig(SceneObject& item, float speed, Callback callback) {
    item.SetActive(true);
    return Fade(
        item, 0.0f, speed, [](float sum) { return sum <= 1; }, 1.0f,
        [](SceneObject&, float alpha) { engine::Log::Info(farsail::Format(alpha)); }, nullptr,
        std::move(callback));
}

// Goes on at exactly 0, so speed 0.5 takes three steps (0.5, 0, -0.5) where DisAlph takes two;
// finish sets the alpha to 0 in both.
Animation ShowByAlphaSmall(SceneObject& item, float speed, Callback callback) {
    return Fade(
        item, 1.0f, -speed, [](float sum) { return sum >= 0; }, 0.0f, nullptr, nullptr, std::move(callback));
}

Animation DisAlph(SceneObject& item, float speed, Callback callback) {
    item.SetActive(true);
    return Fade(
        item, 1.0f, -speed, [](float sum) { return sum > 0; }, 0.0f, nullptr, nullptr, std::move(callback));
}

// Finish puts the alpha back to 1 and deactivates the item in the same go, so the item is hidden
// by its active state and is opaque when activated again.
Animation HideByAlpha11(SceneObject& item, float speed, Callback callback) {
    item.SetActive(true);
    return Fade(
        item, 1.0f, -speed, [](float sum) { return sum > 0; }, 1.0f, nullptr,
        [](SceneObject& o) { o.SetActive(false); }, std::move(callback));
}

Animation ShowByAlphToTarget(SceneObject& item, engine::Vec2 targetPos, float speed, Callback callback) {
    item.SetActive(true);
    RectTransform& rt = engine::ui::AddRect(item);
    // The fade takes 1 / speed steps, so this share of the distance per step makes position and
    // alpha arrive together: speed 0.25 gives four steps of a quarter each.
    engine::Vec2 d = (targetPos - rt.AnchoredPosition()) * speed;
    return Fade(
        item, 0.0f, speed, [](float sum) { return sum < 1; }, 1.0f,
        [d](SceneObject& o, float) {
            // The rect is taken from the live item at every step instead of being captured, so no
            // reference can outlast the item.
            RectTransform& r = engine::ui::AddRect(o);
            r.SetAnchoredPosition(r.AnchoredPosition() + d);
        },
        [targetPos](SceneObject& o) { engine::ui::AddRect(o).SetAnchoredPosition(targetPos); },
        std::move(callback));
}

Animation ChangeAlpha(SceneObject& item, bool isAdd, float speed, std::function<void(float)> runingCall,
                      Callback callback) {
    PerStep perStep;
    // Wrapped only when set: a lambda around an empty function would look non-empty to Fade and
    // throw once called.
    if (runingCall) {
        perStep = [runingCall = std::move(runingCall)](SceneObject&, float begin) { runingCall(begin); };
    }
    return Fade(
        item, isAdd ? 0.0f : 1.0f, isAdd ? speed : -speed,
        [isAdd](float sum) { return isAdd ? sum < 1 : sum > 0; }, isAdd ? 1.0f : 0.0f, std::move(perStep),
        nullptr, std::move(callback), Runner::Mono);
}

Animation BigAndShow(SceneObject& item, float targeScan, float speed, Callback callback) {
    struct State {
        FadeTarget target;
        float scan = 0;
        float aSpeed;
    };
    // Dividing by targeScan lets alpha reach 1 in the step where the scale reaches its target:
    // targeScan 2 and speed 0.5 give 0.25 alpha per step, both there after four. targeScan must
    // therefore not be 0.
    auto s = std::make_shared<State>(State{FadeTarget(item), 0.0f, speed / targeScan});
    SetScale(item.GetTransform(), 0);
    s->target.Live()->alpha = 0;
    Animation a;
    a.step = [s, speed, targeScan] {
        CanvasGroup* g = s->target.Live();
        if (g == nullptr) {
            return true;
        }
        s->scan += speed;
        SetScale(s->target.item->GetTransform(), s->scan);
        g->alpha = g->alpha + s->aSpeed;
        // The run takes one step beyond the target, so finish has to bring back both scale and
        // alpha.
        return !(s->scan <= targeScan);
    };
    a.finish = [s, targeScan, callback = std::move(callback)] {
        CanvasGroup* g = s->target.Live();
        if (g == nullptr) {
            return;
        }
        SetScale(s->target.item->GetTransform(), targeScan);
        g->alpha = 1;
        Call(callback);
    };
    return a;
}

Animation DisSomeOneByAlpha(SceneObject& item, float speed, Callback callback) {
    struct State {
        FadeTarget target;
        float sum = 1;
        // Kept apart from the handle so that the flag can still be dropped after the item is gone.
        int32_t id;
    };
    auto s = std::make_shared<State>(State{FadeTarget(item), 1.0f, item.Id()});
    s->target.Live()->alpha = 1;
    // The flag exists from building on, not from the first step, so a stop requested in between is
    // honoured. Finish is what drops it and has to run even for a stopped animation.
    StopFlags::Enter(s->id);
    Animation a;
    a.step = [s, speed] {
        CanvasGroup* g = s->target.Live();
        if (g == nullptr || StopFlags::IsSet(s->id)) {
            return true;
        }
        s->sum -= speed;
        g->alpha = s->sum;
        return !(s->sum > 0);
    };
    a.finish = [s, callback = std::move(callback)] {
        // Read before the drop, after which the id would read as not stopped.
        bool stopped = StopFlags::IsSet(s->id);
        StopFlags::Drop(s->id);
        CanvasGroup* g = s->target.Live();
        // A stopped fade leaves the alpha where it was and does not call back.
        if (stopped || g == nullptr) {
            return;
        }
        g->alpha = 0;
        Call(callback);
    };
    return a;
}

// ---------------------------------------------------------------- skeleton fades

namespace {

// The colour of the skeleton behind a skeleton component, when it has one.
void SetSkeletonAlpha(const Ref<skeleton::SkeletonAnimation>& ske, float alpha) {
    skeleton::SkeletonAnimation* s = ske.Get();
    if (s != nullptr && s->GetSkeleton() != nullptr) {
        // Replaces the whole colour, so a tint on the skeleton is lost and only the alpha varies.
        s->GetSkeleton()->color = {1, 1, 1, alpha};
    }
}

// Fades the item's canvas group and the skeleton side by side. A null ske, or one that vanishes on
// the way, leaves just the canvas group fading. Fading out does not deactivate the item.
Animation SkeletonFade(SceneObject& item, skeleton::SkeletonAnimation* ske, bool in, float speed,
                       Callback callback) {
    item.SetActive(true);
    Ref<skeleton::SkeletonAnimation> skel(ske);
    const float end = in ? 1.0f : 0.0f;
    return Fade(
        item, in ? 0.0f : 1.0f, in ? speed : -speed, [in](float sum) { return in ? sum < 1 : sum > 0; }, end,
        [skel](SceneObject&, float sum) { SetSkeletonAlpha(skel, sum); },
        [skel, end](SceneObject&) { SetSkeletonAlpha(skel, end); }, std::move(callback), Runner::Mono);
}

}  // namespace

Animation DisTranAndSkelAlph(SceneObject& item, skeleton::SkeletonAnimation* ske, float speed,
                             Callback callback) {
    return SkeletonFade(item, ske, false, speed, std::move(callback));
}

Animation ShowTranAndSkelAlph(SceneObject& item, skeleton::SkeletonAnimation* ske, float speed,
                              Callback callback) {
    return SkeletonFade(item, ske, true, speed, std::move(callback));
}

Animation ShowSkelAlpha(skeleton::SkeletonGraphic& graphic, float speed, Callback callback) {
    struct State {
        Ref<skeleton::SkeletonGraphic> graphic;
        float sum = 0;
    };
    // Transparent from building on, and white: the graphic's previous colour is not kept.
    graphic.SetColor({1, 1, 1, 0});
    auto s = std::make_shared<State>(State{&graphic, 0.0f});
    Animation a;
    a.step = [s, speed] {
        skeleton::SkeletonGraphic* g = s->graphic.Get();
        if (g == nullptr) {
            return true;
        }
        s->sum += speed;
        g->SetColor({1, 1, 1, s->sum});
        return !(s->sum < 1);
    };
    a.finish = [s, callback = std::move(callback)] {
        if (skeleton::SkeletonGraphic* g = s->graphic.Get()) {
            g->SetColor({1, 1, 1, 1});
            Call(callback);
        }
    };
    return a;
}

// ---------------------------------------------------------------- colours and materials

namespace {

// The alpha is fixed at 1, so the greying animations make a translucent image opaque and drop its
// tint.
engine::Color Grey(float s) {
    return {s, s, s, 1};
}

}  // namespace

Animation ChangeImageBlack(Graphic& image, float speed, Callback callback) {
    struct State {
        Ref<Graphic> image;
        float sum = 1;
    };
    // Starts from full white whatever colour the image has now, unlike ChangeImageWhite.
    auto s = std::make_shared<State>(State{&image, 1.0f});
    Animation a;
    a.step = [s, speed] {
        Graphic* g = s->image.Get();
        if (g == nullptr) {
            return true;
        }
        s->sum -= speed;
        g->SetColor(Grey(s->sum));
        // Finish sets no colour, so the image keeps the last step's grey, which may lie below 0.6:
        // speed 0.25 gives 0.75, then 0.5, and stays there.
        return !(s->sum > 0.6f);
    };
    // The darkening calls back also when its image is gone.
    a.finish = [callback = std::move(callback)] { Call(callback); };
    return a;
}

Animation ChangeImageWhite(Graphic& image, float speed, Callback callback) {
    struct State {
        Ref<Graphic> image;
        float sum;
    };
    // The red channel stands for the grey level, which fits an image darkened by ChangeImageBlack.
    auto s = std::make_shared<State>(State{&image, image.GetColor().r});
    Animation a;
    a.step = [s, speed] {
        Graphic* g = s->image.Get();
        if (g == nullptr) {
            return true;
        }
        s->sum += speed;
        g->SetColor(Grey(s->sum));
        return !(s->sum < 1);
    };
    a.finish = [s, callback = std::move(callback)] {
        if (Graphic* g = s->image.Get()) {
            g->SetColor({1, 1, 1, 1});
            Call(callback);
        }
    };
    return a;
}

Animation ChaneGauss(Graphic& image, float target, float speed, Callback callback) {
    struct State {
        Ref<Graphic> image;
        // Has a handle of its own because step needs both image and material, while finish asks
        // for the material alone.
        Ref<engine::Material> material;
        float sum = 0;
    };
    auto s = std::make_shared<State>(State{&image, image.GetMaterial(), 0.0f});
    Animation a;
    a.step = [s, target, speed] {
        engine::Material* m = s->material.Get();
        if (s->image.Get() == nullptr || m == nullptr) {
            return true;
        }
        s->sum += speed;
        m->SetFloat("_BlurSize", s->sum);
        s->image->SetMaterialDirty();
        // Finish does not write the target, so the last value stays: target 2 with speed 0.75 runs
        // 0.75, 1.5 and 2.25.
        return !(s->sum < target);
    };
    // The blur calls back while its material exists, also when the image is gone.
    a.finish = [s, callback = std::move(callback)] {
        if (s->material != nullptr) {
            Call(callback);
        }
    };
    return a;
}

Animation LoopAlph(Graphic& image, float rangsmall, float speed) {
    struct State {
        Ref<Graphic> image;
        // Decides the turns by itself and starts at 1 whatever alpha the image has; the image's
        // alpha is only moved by the same amounts.
        float sum = 1;
        bool down = true;
    };
    auto s = std::make_shared<State>(State{&image, 1.0f, true});
    Animation a;
    a.step = [s, rangsmall, speed] {
        Graphic* g = s->image.Get();
        if (g == nullptr) {
            return true;
        }
        engine::Color c = g->GetColor();
        if (s->down) {
            s->sum -= speed;
            c.a -= speed;
        } else {
            s->sum += speed;
            c.a += speed;
        }
        g->SetColor(c);
        if (s->sum >= 1) {
            s->down = true;
        }
        // Strictly below, so the fade dips one step under a bound it hits exactly: rangsmall 0.5
        // with speed 0.25 goes 0.75, 0.5, 0.25 and then rises again.
        if (s->sum < rangsmall) {
            s->down = false;
        }
        return false;
    };
    a.finish = [] {};
    return a;
}

// ---------------------------------------------------------------- slider fills

namespace {

// Shared by both slider builders; show adapts the number to whatever argument type exp takes.
template <class Exp, class Show>
Animation Slider(Image& image, double value, double moveTimes, Exp exp, Show show, Callback callback) {
    // Checked only in builds with assertions on. exp is called at each step without a further
    // test, so callers must pass one.
    assert(exp && "a slider fill needs its text");
    struct State {
        Ref<Image> image;
        double sum;
        double speed;
    };
    double fill = image.FillAmount();
    // moveTimes is a count of steps, not a time, and must not be 0. Falling from 0.8 to 0.3 with
    // moveTimes 5 takes off about 0.1 per step.
    auto s = std::make_shared<State>(State{&image, fill, (fill - value) / moveTimes});
    Animation a;
    a.step = [s, value, exp, show] {
        Image* img = s->image.Get();
        if (img == nullptr) {
            return true;
        }
        s->sum -= s->speed;
        show(exp, s->sum);
        img->SetFillAmount(static_cast<float>(s->sum));
        return !(s->sum > value);
    };
    a.finish = [s, value, exp, show, callback = std::move(callback)] {
        Image* img = s->image.Get();
        if (img == nullptr) {
            return;
        }
        img->SetFillAmount(static_cast<float>(value));
        // Shown once more with the exact value, because the last step's text may come from a sum
        // slightly past it.
        show(exp, value);
        Call(callback);
    };
    return a;
}

}  // namespace

Animation MoveSlider(Image& image, double value, double moveTimes,
                     std::function<void(const std::string&)> exp, Callback callback) {
    auto show = [](const std::function<void(const std::string&)>& e, double v) { e(StringTool::ToPTC(v)); };
    return Slider(image, value, moveTimes, std::move(exp), show, std::move(callback));
}

Animation MoveSliderWorld(Image& image, double value, double moveTimes, std::function<void(double)> exp,
                          Callback callback) {
    auto show = [](const std::function<void(double)>& e, double v) { e(v); };
    return Slider(image, value, moveTimes, std::move(exp), show, std::move(callback));
}

// ---------------------------------------------------------------- grid cells one at a time

Animation AddChildsOneByOne(Transform& grid, int32_t num, int32_t widthNum, engine::Vec2 space,
                            std::function<void(int32_t, Transform*)> callback, Callback endback,
                            float waitTime) {
    assert(callback && "the grid steps need their cell callback");
    std::vector<Transform*> cells = GameTools::AddChilds(num, &grid);
    for (Transform* cell : cells) {
        // All cells are made at once but hidden, so that each step only has to place and reveal
        // one.
        cell->Owner().SetActive(false);
    }
    struct State {
        Ref<SceneObject> grid;
        int32_t i = 0;
        int32_t num;
    };
    // Counts the cells actually returned, not the num asked for.
    auto s = std::make_shared<State>(State{&grid.Owner(), 0, static_cast<int32_t>(cells.size())});
    Animation a;
    a.waitSeconds = waitTime;
    a.step = [s, widthNum, space, callback = std::move(callback)] {
        SceneObject* g = s->grid.Get();
        // The child count is asked again at each step because children may have been removed since
        // the build; it keeps the index within range.
        if (g == nullptr || s->i >= s->num || s->i >= g->GetTransform().ChildCount()) {
            return true;
        }
        // widthNum 0 means one endless row. With widthNum 3, cell 4 lands in column 1, row 1, at
        // one space.x and one space.y.
        int32_t column = widthNum == 0 ? s->i : s->i % widthNum;
        int32_t row = widthNum == 0 ? 0 : s->i / widthNum;
        // Looked up by index at each step rather than kept from the build, so no pointer to a
        // destroyed cell is held.
        Transform* cell = g->GetTransform().Child(s->i);
        engine::Vec2 pos{space.x * static_cast<float>(column), space.y * static_cast<float>(row)};
        if (RectTransform* rt = RectTransform::Of(cell)) {
            rt->SetAnchoredPosition(pos);
        } else {
            // A cell without a rect is placed in local space and keeps its own z.
            cell->SetLocalPosition({pos.x, pos.y, cell->LocalPosition().z});
        }
        // Placed first, then shown, then handed to the callback, which therefore gets an active
        // cell at its final position.
        cell->Owner().SetActive(true);
        callback(s->i, cell);
        s->i += 1;
        // Tells the end in the same step as the last cell, so no extra wait precedes endback.
        return !(s->i < s->num);
    };
    // The build also ends (and calls back) when the grid is gone.
    a.finish = [endback = std::move(endback)] { Call(endback); };
    return a;
}

}  // namespace farsail::anim
