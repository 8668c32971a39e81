// [fades] Fades, colour, blur and fill tweens, and the chains built from them.
#include <utility>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "util/MonoTool.h"
#include "util/toolbox/AnimationSteps.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::ui::Graphic;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;

namespace anim = farsail::anim;

namespace {

// The component counterpart of IsMissing: a pointer may be non-null while its component is already
// destroyed, so both cases are tested, null first.
bool Gone(const farsail::engine::Component* c) {
    return c == nullptr || !c->Alive();
}

// The real-time wait of the chains: MonoTool.Wait divides by the time scale.
constexpr float kBlackToWhiteWait = 0.3f;

}  // namespace

// The pattern of most starters here: the step is built on the item's scene object and handed to
// GameMono. With a missing item nothing starts and the callback is not run, so callers must not
// count on it.
void TranTool::AlphaShow(Transform* item, float speed, Action callback) {
    if (!IsMissing(item)) {
        GameMono::Start(anim::AlphaShow(item->Owner(), speed, std::move(callback)));
    }
}

void TranTool::ShowByAlphBig(Transform* item, float speed, Action callback) {
    if (!IsMissing(item)) {
        GameMono::Start(anim::ShowByAlphBig(item->Owner(), speed, std::move(callback)));
    }
}

void TranTool::ShowByAlphaSmall(Transform* item, float speed, Action callback) {
    if (!IsMissing(item)) {
        GameMono::Start(anim::ShowByAlphaSmall(item->Owner(), speed, std::move(callback)));
    }
}

// Returns the handle, so the caller can refer to this fade later. A missing item gives an empty
// handle.
TranTool::RoutineHandle TranTool::DisAlph(Transform* item, float speed, Action callback) {
    if (IsMissing(item)) {
        return {};
    }
    return GameMono::Start(anim::DisAlph(item->Owner(), speed, std::move(callback)));
}

void TranTool::HideByAlpha11(Transform* item, float speed, Action callback) {
    if (!IsMissing(item)) {
        GameMono::Start(anim::HideByAlpha11(item->Owner(), speed, std::move(callback)));
    }
}

void TranTool::DisSomeOneByAlpha(Transform* item, float speed, Action callback) {
    if (!IsMissing(item)) {
        GameMono::Start(anim::DisSomeOneByAlpha(item->Owner(), speed, std::move(callback)));
    }
}

// Takes a RectTransform, which is a component, so the test is Gone and the step gets its owner
// object.
void TranTool::ShowByAlphToTarget(RectTransform* item, Vec2 targetPos, float speed, Action callback) {
    if (!Gone(item)) {
        GameMono::Start(anim::ShowByAlphToTarget(*item->Owner(), targetPos, speed, std::move(callback)));
    }
}

// Besides the final callback, runingCall is handed to the step and takes a float. Both are moved,
// so the step holds them after this call returns.
TranTool::RoutineHandle TranTool::ChangeAlpha(Transform* item, bool isAdd, float speed,
                                              std::function<void(float)> runingCall, Action callback) {
    if (IsMissing(item)) {
        return {};
    }
    return GameMono::Start(
        anim::ChangeAlpha(item->Owner(), isAdd, speed, std::move(runingCall), std::move(callback)));
}

TranTool::RoutineHandle TranTool::DisTranAndSkelAlph(Transform* item,
                                                     farsail::skeleton::SkeletonAnimation* ske, float speed,
                                                     Action callback) {
    if (IsMissing(item)) {
        return {};
    }
    return GameMono::Start(anim::DisTranAndSkelAlph(item->Owner(), ske, speed, std::move(callback)));
}

TranTool::RoutineHandle TranTool::ShowTranAndSkelAlph(Transform* item,
                                                      farsail::skeleton::SkeletonAnimation* ske, float speed,
                                                      Action callback) {
    if (IsMissing(item)) {
        return {};
    }
    return GameMono::Start(anim::ShowTranAndSkelAlph(item->Owner(), ske, speed, std::move(callback)));
}

// The skeleton graphic must sit on the item's own object; children are not searched. Without one
// nothing starts and the callback is dropped.
void TranTool::ShowSkelAlpha(Transform* item, float speed, Action callback) {
    if (IsMissing(item)) {
        return;
    }
    if (auto* graphic = item->Owner().GetComponent<farsail::skeleton::SkeletonGraphic>()) {
        GameMono::Start(anim::ShowSkelAlpha(*graphic, speed, std::move(callback)));
    }
}

// Takes no callback and returns no handle, so the caller gets nothing back to follow this loop
// with.
void TranTool::LoopAlph(Image* image, float rangsmall, float speed) {
    if (!Gone(image)) {
        GameMono::Start(anim::LoopAlph(*image, rangsmall, speed));
    }
}

// Differs from ChangeImageWhite in running its callback for a missing image, so a sequence that
// starts with the darkening still moves on.
void TranTool::ChangeImageBlack(Graphic* image, float speed, Action callback) {
    if (Gone(image)) {
        // The darkening calls back when its image is gone.
        if (callback) {
            callback();
        }
        return;
    }
    GameMono::Start(anim::ChangeImageBlack(*image, speed, std::move(callback)));
}

void TranTool::ChangeImageWhite(Graphic* image, float speed, Action callback) {
    if (!Gone(image)) {
        GameMono::Start(anim::ChangeImageWhite(*image, speed, std::move(callback)));
    }
}

// The blur is applied to the Image on the item itself. An item without one is left alone and its
// callback is not run.
void TranTool::ChaneGauss(Transform* item, float target, float speed, Action callback) {
    if (IsMissing(item)) {
        return;
    }
    if (Image* image = item->Owner().GetComponent<Image>()) {
        GameMono::Start(anim::ChaneGauss(*image, target, speed, std::move(callback)));
    }
}

void TranTool::MoveSlider(Image* image, double value, double moveTimes,
                          std::function<void(const std::string&)> exp, Action callback) {
    if (!Gone(image)) {
        GameMono::Start(anim::MoveSlider(*image, value, moveTimes, std::move(exp), std::move(callback)));
    }
}

// Same shape as MoveSlider, but exp receives a number here and a string there.
void TranTool::MoveSliderWorld(Image* image, double value, double moveTimes, std::function<void(double)> exp,
                               Action callback) {
    if (!Gone(image)) {
        GameMono::Start(anim::MoveSliderWorld(*image, value, moveTimes, std::move(exp), std::move(callback)));
    }
}

// ---------------------------------------------------------------- chains

void TranTool::ChangeImageBlackToWhite(Graphic* image, float speed, Action callback) {
    // The image may be destroyed during the darkening or the wait. The Ref is resolved only when
    // the whitening starts, so ChangeImageWhite sees null instead of a stale pointer, and then
    // ends without running the callback.
    farsail::engine::Ref<Graphic> ref(image);
    ChangeImageBlack(image, speed, [ref, speed, callback = std::move(callback)] {
        MonoTool::Instance().Wait(kBlackToWhiteWait,
                                  [ref, speed, callback] { ChangeImageWhite(ref.Get(), speed, callback); });
    });
}

// Runs ShowByAlphBig at smallspeed, holds for wait, then runs ShowByAlphaSmall at bigSpeed, which
// gets the callback. Each stage starts from the end of the previous one, so an object destroyed in
// between ends the chain without the callback.
void TranTool::ShowByAlphaOnce(Transform* item, float smallspeed, float bigSpeed, float wait,
                               Action callback) {
    if (IsMissing(item)) {
        return;
    }
    farsail::engine::Ref<farsail::engine::SceneObject> ref(&item->Owner());
    ShowByAlphBig(item, smallspeed, [ref, bigSpeed, wait, callback = std::move(callback)] {
        // The outer lambda is not mutable, so its callback is const and the inner lambda copies
        // it. Keep these captures by value, because this function has returned long before they
        // run.
        MonoTool::Instance().Wait(wait, [ref, bigSpeed, callback] {
            if (auto* o = ref.Get()) {
                ShowByAlphaSmall(&o->GetTransform(), bigSpeed, callback);
            }
        });
    });
}

// Adds a third stage to the sequence of ShowByAlphaOnce: ShowByAlphBig once more, at smallspeed.
// The callback belongs to that last stage only.
void TranTool::ShowByAlphaOnceBig(Transform* item, float smallspeed, float bigSpeed, float wait,
                                  Action callback) {
    if (IsMissing(item)) {
        return;
    }
    farsail::engine::Ref<farsail::engine::SceneObject> ref(&item->Owner());
    ShowByAlphBig(item, smallspeed, [ref, smallspeed, bigSpeed, wait, callback = std::move(callback)] {
        MonoTool::Instance().Wait(wait, [ref, smallspeed, bigSpeed, callback] {
            // The object is looked up again after each delay, here after the hold and below after
            // the second fade. One lookup for both would miss an object destroyed during that
            // fade.
            auto* o = ref.Get();
            if (o == nullptr) {
                return;
            }
            ShowByAlphaSmall(&o->GetTransform(), bigSpeed, [ref, smallspeed, callback] {
                if (auto* again = ref.Get()) {
                    ShowByAlphBig(&again->GetTransform(), smallspeed, callback);
                }
            });
        });
    });
}

// Has no missing check of its own: ShowByAlphBig starts nothing for a missing item, so the
// callback is not run then either.
void TranTool::HideByAlpha(Transform* item, float smallspeed, float /*bigSpeed*/, float wait,
                           Action callback) {
    // A caller may wait on the callback: it runs once, after the fade in and its hold.
    ShowByAlphBig(item, smallspeed, [wait, callback = std::move(callback)] {
        MonoTool::Instance().Wait(wait, [callback] {
            // Calling an empty std::function throws, so a caller that passes no callback needs
            // this test.
            if (callback) {
                callback();
            }
        });
    });
}

// Stops by scene object and not by handle, so it also serves callers of the starters that return
// nothing.
void TranTool::StopRoutine(Transform* item) {
    if (!IsMissing(item)) {
        YiedFlags::Stop(item->Owner());
    }
}
