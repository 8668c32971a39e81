/*
 * Drives small scene effects from engine hooks: start hooks capture or prepare state, and update
 * hooks turn it into per-frame changes. Work that finishes later, such as a timed call or a
 * particle stop, goes through a Ref to the component that is resolved when the callback runs, so a
 * component destroyed meanwhile is skipped. Objects and components looked up nearby are tested for
 * null, and the step that needs them is passed over.
 */
#include "scene/SceneBehaviours.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Particles.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/EventTriggerListener.h"
#include "util/MonoTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::ui::Image;

namespace {

// Reaches the object and its direct children only; grandchildren keep their own active flag.
void ShowTree(SceneObject& object, bool shown) {
    object.SetActive(shown);
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        t.Child(i)->Owner().SetActive(shown);
    }
}

}  // namespace

// ---------------------------------------------------------------- Delay

void Delay::OnStart() {
    ShowTree(*Owner(), false);
    // The delayed call outlives the hidden object's routines; it asks after the component.
    farsail::engine::Ref<Delay> self(this);
    // delayTime is read once here, so changing it after start does not move the moment of showing.
    MonoTool::Instance().Wait(delayTime, [self] {
        if (Delay* delay = self.Get()) {
            delay->DelayFunc();
        }
    });
}

void Delay::DelayFunc() {
    ShowTree(*Owner(), true);
}

// ---------------------------------------------------------------- SoundFadeIn

void SoundFadeIn::OnStart() {
    if (auto* source = Owner()->GetComponent<farsail::engine::AudioSource>()) {
        soundVolume = source->Volume();
    }
}

void SoundFadeIn::OnUpdate() {
    float now = Engine::Get().Time().time;
    // The time > 0 test keeps a zero fade length out of the division. With time 4, a game time of
    // 1 gives 0.25; past 4 the last written level stays.
    if (now <= time && time > 0) {
        soundVolume = now / time;
    }
}

// ---------------------------------------------------------------- SetAmount

void SetAmount::OnUpdate() {
    Transform& t = Owner()->GetTransform();
    Transform* parent = t.Parent();
    Image* from = parent != nullptr ? parent->Owner().GetComponent<Image>() : nullptr;
    if (from == nullptr) {
        return;
    }
    // Stored before the child is looked up, so parentAmount follows the parent even when there is
    // no child image.
    parentAmount = from->FillAmount();
    Image* to = t.ChildCount() > 0 ? t.Child(0)->Owner().GetComponent<Image>() : nullptr;
    if (to != nullptr) {
        to->SetFillAmount(parentAmount);
    }
}

// ---------------------------------------------------------------- RoundRota

void RoundRota::OnStart() {
    Transform& t = Owner()->GetTransform();
    farsail::engine::RandomSource& random = Engine::Get().Random();
    // Both lists are filled in step, index i pairing a child with its rotation step; clearing them
    // first keeps a repeated start from doubling the entries. Children added later are not picked
    // up.
    myTrans.clear();
    rotaVecs.clear();
    for (int i = 0; i < t.ChildCount(); ++i) {
        myTrans.emplace_back(&t.Child(i)->Owner());
        rotaVecs.push_back(
            {random.Range(X_Rot.x, X_Rot.y), random.Range(Y_Rot.x, Y_Rot.y), random.Range(Z_Rot.x, Z_Rot.y)});
    }
}

void RoundRota::OnUpdate() {
    for (size_t i = 0; i < myTrans.size() && i < rotaVecs.size(); ++i) {
        // A destroyed child resolves to null and is skipped, but its slot stays, so the remaining
        // children keep their own steps.
        if (SceneObject* child = myTrans[i].Get()) {
            child->GetTransform().Rotate(rotaVecs[i], true);
        }
    }
}

// ---------------------------------------------------------------- ParticleCallback

void ParticleCallback::OnStart() {
    farsail::engine::ParticleSystem* system = ps.Get();
    if (system == nullptr) {
        return;
    }
    system->stopAction = farsail::engine::ParticleStopAction::Callback;
    farsail::engine::Ref<ParticleCallback> self(this);
    system->SetStoppedCallback([self] {
        Log::Error("触发了");
        ParticleCallback* owner = self.Get();
        // particleCallback is looked up at the moment of the stop, so it can be assigned after
        // OnStart.
        if (owner != nullptr && owner->particleCallback) {
            owner->particleCallback();
        }
    });
}

void ParticleCallback::OnDestroyed() {
    particleCallback = nullptr;
}

// ---------------------------------------------------------------- LittleSceneMove

void LittleSceneMove::OnStart() {
    SceneObject* first = CanMoves.empty() ? nullptr : CanMoves.front().Get();
    if (first != nullptr && Player.Get() != nullptr) {
        Player.Get()->GetTransform().SetPosition(first->GetTransform().Position());
    }
    for (const auto& cell : CanMoves) {
        SceneObject* o = cell.Get();
        if (o == nullptr) {
            continue;
        }
        farsail::engine::Vec3 at = o->GetTransform().Position();
        // Keeps its default value for an object without a RectTransform, and that is what gets
        // logged.
        farsail::engine::Rect r;
        if (auto* rect = farsail::engine::ui::RectTransform::Of(o)) {
            r = rect->GetRect();
        }
        Log::Error("x:" + farsail::Format(at.x) + "y:" + farsail::Format(at.y) + " rect : weihgt:" +
                   farsail::Format(r.width) + " rect : height:" + farsail::Format(r.height));
    }
    if (first != nullptr) {
        EventTriggerListener::Get(first)->onClick = [](SceneObject*) {
            farsail::engine::Vec2 pointer = farsail::engine::ui::input::MousePosition();
            Log::Info("x:" + farsail::Format(pointer.x));
            Log::Info("y:" + farsail::Format(pointer.y));
        };
    }
}
