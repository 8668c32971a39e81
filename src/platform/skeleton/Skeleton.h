#pragma once
// The 2D skeletal animation stand-in: skeletons built from skeleton data assets
// (engine/Asset.h), animation states that play named animations on tracks, world
// skeleton components, bone followers and the bone hierarchy utility.
//
// Theory of operation. A SkeletonInstance is what a skeleton component owns once it is
// initialised from its data: the skeleton (bones in their setup pose, skin, colour)
// and its AnimationState. The component's update advances the state by the frame's
// scaled time times the component's time scale (times the state's and the entry's).
// Advancing an entry fires, in time order, the events it passes (an event at time t
// fires in the update that moves the entry's time from at most t to past t; a
// non-looping entry that reaches its end also fires events lying exactly at the end),
// then its completion when it reaches the end of the animation: once for a
// non-looping entry (which then holds its last pose and stays current), at every
// loop for a looping one. Entry listeners run before state listeners. A listener may
// start another animation: the replaced entry gets no further notices.
//
// Playing an unknown animation name starts nothing and hands back no entry; the track
// keeps what it played. The play lock: an Ordinary play is ignored while the state is
// locked; a Lock play does nothing when it is locked and otherwise locks and plays;
// an OpenLock play locks and plays whatever the lock was; an Open play unlocks and
// plays. All four play on track 0.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"

namespace farsail::skeleton {

using engine::SkeletonDataAsset;

// An event as an entry passes it.
struct Event {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class AnimationState;
class TrackEntry;

using CompleteHandler = std::function<void(AnimationState&, TrackEntry&)>;
using EventHandler = std::function<void(AnimationState&, TrackEntry&, const Event&)>;

// Listeners with ids, safe to add and remove while they are being told.
template <class F>
class Listeners {
public:
    int Add(F f) {
        m_items.push_back({++m_next, std::make_shared<F>(std::move(f))});
        return m_next;
    }
    void Remove(int id) {
        std::erase_if(m_items, [id](const Item& i) { return i.id == id; });
    }
    size_t Count() const { return m_items.size(); }
    template <class... A>
    void Tell(A&&... args) {
        std::vector<Item> snapshot = m_items;
        for (const Item& item : snapshot) {
            if (Has(item.id)) {
                (*item.fn)(args...);
            }
        }
    }

private:
    struct Item {
        int id;
        std::shared_ptr<F> fn;
    };
    bool Has(int id) const {
        for (const Item& i : m_items) {
            if (i.id == id) {
                return true;
            }
        }
        return false;
    }
    std::vector<Item> m_items;
    int m_next = 0;
};

// One animation playing on one track.
class TrackEntry {
public:
    const std::string& AnimationName() const { return m_animation.name; }
    // Seconds the animation lasts.
    float AnimationEnd() const { return m_animation.duration; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    int TrackIndex() const { return m_track; }
    // Who started it (the caller's object name), or "".
    const std::string& Owner() const { return m_owner; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
    // Seconds since it started, scaled.
    double TrackTime() const { return m_time; }
    // Seconds into the animation: wrapped while looping, held at the end otherwise.
    float AnimationTime() const;
    // Reached the end of its animation at least once.
    bool IsComplete() const { return m_completions > 0; }
    int Completions() const { return m_completions; }
    // Still current on its track and not a finished one-shot.
    bool StillPlaying() const { return m_current && (m_loop || !IsComplete()); }

    Listeners<CompleteHandler> complete;
    Listeners<EventHandler> event;

private:
    friend class AnimationState;
    engine::SkeletonAnimationData m_animation;  // a copy: entries outlive unloaded data
    int m_track = 0;
    bool m_loop = false;
    bool m_current = true;
    std::string m_owner;
    float m_timeScale = 1;
    double m_time = 0;
    int m_completions = 0;
};

enum class PlayKind { Ordinary, Lock, OpenLock, Open };

class AnimationState {
public:
    explicit AnimationState(SkeletonDataAsset* data) : m_data(data) {}
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Starts `name` on the track, replacing what it played; null when the data has no
    // such animation (nothing changes then).
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop,
                                             std::string owner = {});
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    // Advances every track by delta seconds (times the state's time scale).
    void Update(float delta);

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    // The play lock (see the top of this file).
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    std::shared_ptr<TrackEntry> Play(PlayKind kind, std::string_view name, bool loop, std::string owner = {});

    // Starts asked of this state, in order, with whether an entry was made.
    struct PlayRecord {
        std::string name;
        bool loop;
        bool started;
    };
    const std::vector<PlayRecord>& Plays() const { return m_plays; }

    Listeners<CompleteHandler> complete;
    Listeners<EventHandler> event;

private:
    void Advance(const std::shared_ptr<TrackEntry>& entry, double delta);
    void Fire(const std::shared_ptr<TrackEntry>& entry, const engine::SkeletonEventData& data);
    void Complete(const std::shared_ptr<TrackEntry>& entry);
    bool Replaced(const std::shared_ptr<TrackEntry>& entry) const;

    engine::Ref<SkeletonDataAsset> m_data;
    std::vector<std::shared_ptr<TrackEntry>> m_tracks;
    float m_timeScale = 1;
    bool m_locked = false;
    std::vector<PlayRecord> m_plays;
};

struct Bone {
    std::string name;
    int parent = -1;
    // Local placement, set to the setup pose by SetToSetupPose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // In the skeleton's space, after UpdateWorldTransform.
    float worldX = 0, worldY = 0, worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonDataAsset& data);
    const std::vector<Bone>& Bones() const { return m_bones; }
    Bone* FindBone(std::string_view name);
    const Bone* RootBone() const { return m_bones.empty() ? nullptr : &m_bones[0]; }
    void SetToSetupPose();
    void UpdateWorldTransform();
    // False (the skin stays) when the data has no such skin.
    bool SetSkin(std::string_view name);
    const std::string& Skin() const { return m_skin; }
    engine::Color color{1, 1, 1, 1};

private:
    std::vector<engine::SkeletonBoneData> m_setup;
    std::vector<std::string> m_skins;
    std::vector<Bone> m_bones;
    std::string m_skin;
};

// A skeleton and its state made from data; what skeleton components hold.
class SkeletonInstance {
public:
    // Null state and skeleton without data.
    void Build(SkeletonDataAsset* data, const std::string& skin);
    void Clear();
    Skeleton* GetSkeleton() const { return m_skeleton.get(); }
    AnimationState* State() const { return m_state.get(); }
    const SkeletonDataAsset* Data() const { return m_data.Get(); }

private:
    engine::Ref<SkeletonDataAsset> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
};

// A skeleton in the world. Set its data, then Initialize (or let it initialise when
// it is created with data already set, as templates do).
class SkeletonAnimation : public engine::Copyable<SkeletonAnimation> {
public:
    SkeletonAnimation() = default;
    // A copy takes the fields; it builds its own skeleton when it is created.
    SkeletonAnimation(const SkeletonAnimation& other);

    engine::Ref<SkeletonDataAsset> skeletonDataAsset;
    std::string initialSkinName = "default";
    // The default animation, played on track 0 at initialisation.
    std::string animationName;
    bool loop = false;
    float timeScale = 1;

    // Builds skeleton and state from the data; without overwrite a valid component is
    // left as it is.
    void Initialize(bool overwrite);
    // Empties every track and puts the bones in their setup pose.
    void ClearState();
    bool Valid() const { return m_instance.State() != nullptr; }
    AnimationState* State() const { return m_instance.State(); }
    Skeleton* GetSkeleton() const { return m_instance.GetSkeleton(); }
    // Sets the default animation and plays it on track 0 with `loop`.
    void SetAnimationName(std::string name);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    SkeletonInstance m_instance;
};

// Keeps its object on a bone of a skeleton component: position, rotation and scale as
// chosen, applied in late update (and by Apply).
class BoneFollower : public engine::Copyable<BoneFollower> {
public:
    engine::Ref<SkeletonAnimation> skeleton;
    std::string boneName;
    bool followPosition = true;
    bool followRotation = true;
    bool followScale = true;

    // False when the skeleton or the bone is missing.
    bool Apply();

protected:
    void OnLateUpdate() override { (void)Apply(); }
};

// The bone hierarchy of a skeleton component as objects: each bone an object named
// after it under its parent bone's, the root bone's under the skeleton's object, each
// following its bone.
class SkeletonUtility : public engine::Copyable<SkeletonUtility> {
public:
    // Spawns the hierarchy once (later calls return it); null without a valid skeleton.
    engine::SceneObject* SpawnHierarchy(bool followPosition, bool followRotation, bool followScale);
    engine::SceneObject* RootBoneObject() const { return m_root.Get(); }
    // The follower object of a bone path ("root/body/arm") below the root bone's parent.
    engine::SceneObject* FindBoneObject(std::string_view bonePath) const;

private:
    engine::Ref<engine::SceneObject> m_root;
};

// Template factories of "SkeletonAnimation" (initialSkinName, animationName, loop,
// timeScale), "SkeletonGraphic" (initialSkinName, startingAnimation, startingLoop,
// timeScale, color, raycastTarget), "BoneFollower" (skeleton: a child path, boneName,
// followPosition, followRotation, followScale) and "SkeletonUtility". Call once before templates
// that hold them are instantiated.
void RegisterComponentTypes();

}  // namespace farsail::skeleton
