/*
 * Turns skeleton data into running animation: entries keep time, a state advances them and tells
 * listeners, and a skeleton holds the bone transforms. Each component update advances its
 * AnimationState first and then recomputes world transforms, which BoneFollower reads in late
 * update to place its object. A TrackEntry's m_current flag links the parts: replacing or clearing
 * an entry drops it, and running loops check it after a notice to know when to stop. Bones must be
 * listed parent before child, since both the transform pass and SpawnHierarchy walk them once in
 * order.
 */
#include "platform/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace farsail::skeleton {

using engine::Engine;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {
// Loops passed in one update are capped, so a huge step cannot stall the frame.
constexpr int kMaxLoopsPerUpdate = 1000;
}  // namespace

// ================================================================ entries

float TrackEntry::AnimationTime() const {
    // The zero check keeps fmod from dividing by zero, which would give NaN. With a duration of 2
    // and a track time of 5, a looping entry reads 1 and a one-shot holds at 2.
    double d = m_animation.duration;
    if (d <= 0) {
        return 0;
    }
    if (m_loop) {
        return static_cast<float>(std::fmod(m_time, d));
    }
    return static_cast<float>(std::min(m_time, d));
}

// ================================================================ state

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop,
                                                         std::string owner) {
    SkeletonDataAsset* data = m_data.Get();
    const engine::SkeletonAnimationData* anim = data != nullptr ? data->FindAnimation(name) : nullptr;
    // The request is recorded before the early return, so an unknown name leaves a record too.
    // Plays refused by the lock in Play never get here and leave none.
    m_plays.push_back({std::string(name), loop, anim != nullptr});
    if (anim == nullptr || track < 0) {
        return nullptr;
    }
    if (static_cast<size_t>(track) >= m_tracks.size()) {
        m_tracks.resize(static_cast<size_t>(track) + 1);
    }
    // Callers and a running Update may still hold the old entry, so dropping the slot's pointer is
    // not enough; clearing m_current is what stops Advance and StillPlaying.
    if (m_tracks[track]) {
        m_tracks[track]->m_current = false;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->m_animation = *anim;
    entry->m_track = track;
    entry->m_loop = loop;
    entry->m_owner = std::move(owner);
    m_tracks[track] = entry;
    return entry;
}

// Null for a negative, unused or cleared track. A finished one-shot is still returned, because
// completion does not empty the slot.
std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    return track >= 0 && static_cast<size_t>(track) < m_tracks.size() ? m_tracks[track] : nullptr;
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < m_tracks.size() && m_tracks[track]) {
        m_tracks[track]->m_current = false;
        m_tracks[track].reset();
    }
}

// Going through ClearTrack marks every entry as no longer current before the slots go. Clearing
// the vector alone would let an Update in progress keep advancing its copied entries.
void AnimationState::ClearTracks() {
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        ClearTrack(static_cast<int>(i));
    }
    m_tracks.clear();
}

// The lock is settled before the name is looked up, so it changes even when SetAnimation then
// finds no such animation. Completion does not release it; that takes an Open play or
// SetLocked(false).
std::shared_ptr<TrackEntry> AnimationState::Play(PlayKind kind, std::string_view name, bool loop,
                                                 std::string owner) {
    switch (kind) {
        case PlayKind::Ordinary:
            if (m_locked) {
                return nullptr;
            }
            break;
        case PlayKind::Lock:
            if (m_locked) {
                return nullptr;
            }
            m_locked = true;
            break;
        case PlayKind::OpenLock:
            m_locked = true;
            break;
        case PlayKind::Open:
            m_locked = false;
            break;
    }
    return SetAnimation(0, name, loop, std::move(owner));
}

bool AnimationState::Replaced(const std::shared_ptr<TrackEntry>& entry) const {
    return !entry->m_current;
}

// Replacement is tested between the two lists: if an entry listener starts another animation, the
// state's listeners are not told. The entry's own remaining listeners still are, as Tell does not
// look at m_current.
void AnimationState::Fire(const std::shared_ptr<TrackEntry>& entry, const engine::SkeletonEventData& data) {
    Event e{data.name, data.time, data.intValue, data.floatValue, data.stringValue};
    entry->event.Tell(*this, *entry, e);
    if (!Replaced(entry)) {
        event.Tell(*this, *entry, e);
    }
}

void AnimationState::Complete(const std::shared_ptr<TrackEntry>& entry) {
    // Counted before anyone is told, so a listener already sees IsComplete() as true.
    ++entry->m_completions;
    entry->complete.Tell(*this, *entry);
    if (!Replaced(entry)) {
        complete.Tell(*this, *entry);
    }
}

void AnimationState::Update(float delta) {
    // Listeners may start or clear animations, which can resize m_tracks, so the loop runs over a
    // copy that also keeps entries alive. An entry started by a listener is not in the copy and
    // first advances in the next update; one cleared by an earlier track's listener is skipped.
    std::vector<std::shared_ptr<TrackEntry>> current = m_tracks;
    for (const auto& entry : current) {
        if (entry && !Replaced(entry)) {
            Advance(entry, static_cast<double>(delta) * m_timeScale * entry->m_timeScale);
        }
    }
}

// Moves one entry and sends the notices for the span from t0 to t1. Zero and negative steps are
// ignored, so time does not run backwards.
void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, double delta) {
    if (delta <= 0) {
        return;
    }
    const engine::SkeletonAnimationData& anim = entry->m_animation;
    double d = anim.duration;
    double t0 = entry->m_time;
    double t1 = t0 + delta;
    // Stored before any notice goes out, so listeners read the time at the end of the step, not
    // the time of the event.
    entry->m_time = t1;
    if (!entry->m_loop) {
        // A finished one-shot still accumulates track time but sends nothing more.
        if (entry->IsComplete()) {
            return;
        }
        bool ends = t1 >= d;
        for (const auto& e : anim.events) {
            // The span includes t0 and excludes t1, so an event on a step boundary fires once.
            // With duration 1 and steps of 0.5, an event at 0.5 waits for the second update, while
            // one at 1.0 fires there only through the `ends` case. Events go out in the order the
            // data lists them.
            bool passed = e.time >= t0 && (e.time < t1 || (ends && e.time <= d));
            if (passed) {
                Fire(entry, e);
                if (Replaced(entry)) {
                    return;
                }
            }
        }
        if (ends) {
            Complete(entry);
        }
        return;
    }
    // A looping animation without length would divide by zero below; it completes once per update
    // instead and fires no events.
    if (d <= 0) {
        Complete(entry);
        return;
    }
    // Loop by loop: the events of a loop, then its completion.
    auto first = static_cast<long long>(std::floor(t0 / d));
    // With d = 2, t0 = 1.5 and t1 = 4.5, loops 0 to 2 are visited: the completions fall at 2 and
    // 4, and loop 2 only fires events before 4.5.
    auto last = static_cast<long long>(std::floor(t1 / d));
    // Loops beyond the cap send no notices, yet m_time already stands at t1, so they are not made
    // up later.
    last = std::min(last, first + kMaxLoopsPerUpdate);
    for (long long k = first; k <= last; ++k) {
        double base = static_cast<double>(k) * d;
        for (const auto& e : anim.events) {
            double at = base + e.time;
            if (at >= t0 && at < t1 && e.time < d) {
                Fire(entry, e);
                if (Replaced(entry)) {
                    return;
                }
            }
        }
        double end = base + d;
        // Excludes t0 and includes t1, the reverse of the event test. When a step lands exactly on
        // a loop's end, the completion goes out now and an event at time 0 of the next loop waits
        // for the next update.
        if (end > t0 && end <= t1) {
            Complete(entry);
            if (Replaced(entry)) {
                return;
            }
        }
    }
}

// ================================================================ skeleton

Skeleton::Skeleton(const SkeletonDataAsset& data) : m_setup(data.bones), m_skins(data.skins) {
    for (const auto& b : data.bones) {
        Bone bone;
        bone.name = b.name;
        bone.parent = b.parent;
        m_bones.push_back(bone);
    }
    // Prefers "default", which is also the name used when the data lists no skins; otherwise the
    // first listed skin is taken.
    m_skin = data.HasSkin("default") || data.skins.empty() ? "default" : data.skins.front();
    SetToSetupPose();
}

// Linear search; the first of several bones with the same name wins. The pointer goes into
// m_bones, which does not grow after construction.
Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : m_bones) {
        if (b.name == name) {
            return &b;
        }
    }
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    for (size_t i = 0; i < m_bones.size() && i < m_setup.size(); ++i) {
        const auto& setup = m_setup[i];
        Bone& b = m_bones[i];
        b.x = setup.x;
        b.y = setup.y;
        b.rotation = setup.rotation;
        b.scaleX = setup.scaleX;
        b.scaleY = setup.scaleY;
    }
    // Refreshes the world values at once, so they never lag behind the restored local ones.
    UpdateWorldTransform();
}

void Skeleton::UpdateWorldTransform() {
    // Parents come before their children in the data.
    for (Bone& b : m_bones) {
        if (b.parent < 0) {
            b.worldX = b.x;
            b.worldY = b.y;
            b.worldRotation = b.rotation;
            b.worldScaleX = b.scaleX;
            b.worldScaleY = b.scaleY;
            continue;
        }
        const Bone& p = m_bones[static_cast<size_t>(b.parent)];
        // The offset is scaled by the parent, then rotated, then moved. A child at x = 3 under a
        // parent at (10, 0) with rotation 90 and scale 2 lands at (10, 6). Reading p here relies
        // on its world values having been computed earlier in this same pass.
        float r = p.worldRotation * engine::kDeg2Rad;
        float lx = b.x * p.worldScaleX;
        float ly = b.y * p.worldScaleY;
        b.worldX = p.worldX + lx * std::cos(r) - ly * std::sin(r);
        b.worldY = p.worldY + lx * std::sin(r) + ly * std::cos(r);
        b.worldRotation = p.worldRotation + b.rotation;
        b.worldScaleX = p.worldScaleX * b.scaleX;
        b.worldScaleY = p.worldScaleY * b.scaleY;
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    if (std::find(m_skins.begin(), m_skins.end(), name) == m_skins.end()) {
        return false;
    }
    m_skin = std::string(name);
    return true;
}

// Drops the old skeleton and state first, so null data leaves the instance empty. A skin the data
// does not have is ignored and the constructor's choice stays.
void SkeletonInstance::Build(SkeletonDataAsset* data, const std::string& skin) {
    Clear();
    if (data == nullptr) {
        return;
    }
    m_data = data;
    m_skeleton = std::make_unique<Skeleton>(*data);
    if (!skin.empty()) {
        (void)m_skeleton->SetSkin(skin);
    }
    m_state = std::make_unique<AnimationState>(data);
}

void SkeletonInstance::Clear() {
    m_state.reset();
    m_skeleton.reset();
    m_data = nullptr;
}

// ================================================================ components

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : engine::Copyable<SkeletonAnimation>(other),
      skeletonDataAsset(other.skeletonDataAsset),
      initialSkinName(other.initialSkinName),
      animationName(other.animationName),
      loop(other.loop),
      timeScale(other.timeScale) {}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (Valid() && !overwrite) {
        return;
    }
    // Overwriting makes a new AnimationState: listeners, tracks, play lock and play records of the
    // old one are gone.
    m_instance.Build(skeletonDataAsset.Get(), initialSkinName);
    if (Valid() && !animationName.empty()) {
        (void)m_instance.State()->SetAnimation(0, animationName, loop);
    }
}

// Keeps the state object, so its listeners, time scale and play lock survive, as does the skin.
void SkeletonAnimation::ClearState() {
    if (Valid()) {
        m_instance.State()->ClearTracks();
        m_instance.GetSkeleton()->SetToSetupPose();
    }
}

void SkeletonAnimation::SetAnimationName(std::string name) {
    // Stored even while there is no state, so a later Initialize starts it. The start goes
    // straight to SetAnimation and does not consult the play lock.
    animationName = std::move(name);
    if (Valid()) {
        (void)m_instance.State()->SetAnimation(0, animationName, loop);
    }
}

void SkeletonAnimation::OnCreate() {
    if (skeletonDataAsset.Get() != nullptr) {
        Initialize(false);
    }
}

void SkeletonAnimation::OnUpdate() {
    if (m_instance.Data() == nullptr && m_instance.State() != nullptr) {
        // Its data was unloaded: nothing to play from any more.
        m_instance.Clear();
    }
    if (AnimationState* state = m_instance.State()) {
        state->Update(Engine::Get().Time().deltaTime * timeScale);
        // AnimationState does not write to bones; this pass carries changes made to local values,
        // for instance through FindBone, into the world values.
        m_instance.GetSkeleton()->UpdateWorldTransform();
    }
}

bool BoneFollower::Apply() {
    SkeletonAnimation* anim = skeleton.Get();
    if (anim == nullptr || anim->GetSkeleton() == nullptr || Owner() == nullptr) {
        return false;
    }
    const Bone* bone = anim->GetSkeleton()->FindBone(boneName);
    if (bone == nullptr) {
        return false;
    }
    Transform& skelT = anim->GetTransform();
    Transform& t = GetTransform();
    // Bone world values are in the skeleton's space, so position and rotation go through the
    // skeleton object's transform to reach the scene.
    if (followPosition) {
        t.SetPosition(skelT.TransformPoint({bone->worldX, bone->worldY, 0}));
    }
    if (followRotation) {
        t.SetRotation(skelT.Rotation() * engine::Quat::Euler(0, 0, bone->worldRotation));
    }
    if (followScale) {
        // Set as a local scale; the skeleton object's own scale is not multiplied in.
        t.SetLocalScale({bone->worldScaleX, bone->worldScaleY, 1});
    }
    return true;
}

SceneObject* SkeletonUtility::SpawnHierarchy(bool followPosition, bool followRotation, bool followScale) {
    // While the first hierarchy's root exists it is returned as it is, and the follow flags of
    // later calls have no effect.
    if (SceneObject* root = m_root.Get()) {
        return root;
    }
    SkeletonAnimation* anim = Owner()->GetComponent<SkeletonAnimation>();
    if (anim == nullptr || anim->GetSkeleton() == nullptr || anim->GetSkeleton()->Bones().empty()) {
        return nullptr;
    }
    Engine& engine = Engine::Get();
    const std::vector<Bone>& bones = anim->GetSkeleton()->Bones();
    std::vector<SceneObject*> made(bones.size(), nullptr);
    for (size_t i = 0; i < bones.size(); ++i) {
        // Dereferences made[parent], so a parent's object must have been created in an earlier
        // round.
        Transform* parent = bones[i].parent < 0 ? &Owner()->GetTransform()
                                                : &made[static_cast<size_t>(bones[i].parent)]->GetTransform();
        SceneObject* o = engine.CreateObject(bones[i].name, parent);
        auto* follower = o->AddComponent<BoneFollower>();
        follower->skeleton = anim;
        follower->boneName = bones[i].name;
        follower->followPosition = followPosition;
        follower->followRotation = followRotation;
        follower->followScale = followScale;
        (void)follower->Apply();
        made[i] = o;
    }
    m_root = made[0];
    return made[0];
}

SceneObject* SkeletonUtility::FindBoneObject(std::string_view bonePath) const {
    SceneObject* root = m_root.Get();
    if (root == nullptr || root->GetTransform().Parent() == nullptr) {
        return nullptr;
    }
    // The search starts at the root bone's parent, so the path has to begin with the root bone's
    // own name.
    Transform* found = root->GetTransform().Parent()->Find(bonePath);
    return found != nullptr ? &found->Owner() : nullptr;
}

// ================================================================ templates

void RegisterComponentTypes() {
    using engine::ComponentTypes;
    using engine::TemplateFields;
    ComponentTypes::Register("SkeletonAnimation", [](SceneObject& o, const TemplateFields& f) {
        auto* a = o.AddComponent<SkeletonAnimation>();
        // The chain stops at the first field that fails; the component has already been added and
        // keeps the values read so far. skeletonDataAsset is not set here.
        return f.String("initialSkinName", a->initialSkinName) &&
               f.String("animationName", a->animationName) && f.Bool("loop", a->loop) &&
               f.Float("timeScale", a->timeScale);
    });
    ComponentTypes::Register("BoneFollower", [](SceneObject& o, const TemplateFields& f) {
        auto* b = o.AddComponent<BoneFollower>();
        SceneObject* target = nullptr;
        if (!f.Object("skeleton", target) || !f.String("boneName", b->boneName) ||
            !f.Bool("followPosition", b->followPosition) || !f.Bool("followRotation", b->followRotation) ||
            !f.Bool("followScale", b->followScale)) {
            return false;
        }
        // Without a target the follower has no skeleton, and Apply returns false until one is
        // assigned.
        if (target != nullptr) {
            b->skeleton = target->GetComponent<SkeletonAnimation>();
        }
        return true;
    });
    ComponentTypes::Register("SkeletonGraphic", [](SceneObject& o, const TemplateFields& f) {
        auto* g = o.AddComponent<SkeletonGraphic>();
        // Colour goes through a local because it is reached by getter and setter; it is applied
        // only after every field has been read.
        engine::Color color = g->GetColor();
        if (!f.String("initialSkinName", g->initialSkinName) ||
            !f.String("startingAnimation", g->startingAnimation) ||
            !f.Bool("startingLoop", g->startingLoop) || !f.Float("timeScale", g->timeScale) ||
            !f.ColorOf("color", color) || !f.Bool("raycastTarget", g->raycastTarget)) {
            return false;
        }
        g->SetColor(color);
        return true;
    });
    ComponentTypes::Register("SkeletonUtility", [](SceneObject& o, const TemplateFields&) {
        o.AddComponent<SkeletonUtility>();
        return true;
    });
}

}  // namespace farsail::skeleton
