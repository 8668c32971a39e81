#pragma once
// The headless engine: owns every scene object and component, runs the frame loop,
// the routines, the clocks and the scene loads, and keeps the application and device
// facts. One engine is current per process (tests make a fresh one per case); it is
// driven by Step(dt) on the main thread and never renders, opens a window or sleeps.
//
// Phase order of one Step(dt):
//   1. scene activation   a released scene load replaces the scene (see LoadSceneAsync)
//   2. input              queued input events (QueueInput), in order
//   3. start              OnStart of components added since, before their first update
//   4. update             OnUpdate of every active, enabled, started behaviour
//   5. routine waits      routines waiting for the next frame, seconds or a predicate
//   6. late update        OnLateUpdate
//   7. layout             layout hooks (AddFrameHook(FramePhase::Layout, ...))
//   8. render             render hooks
//   9. end of frame       routines waiting for the end of the frame
//  10. deferred destroys  objects and components passed to Destroy this frame
//  11. hand-off           actions posted from other threads (HandOff().Post), in order
// Within each phase behaviours and routines run in the order they were added/started;
// what is added during a phase waits for that phase of the next frame.
//
// Destroy forms: Destroy() marks for phase 10; DestroyImmediate() takes the object (and
// its children, components and their routines) out at once: handles read as missing and
// the parent's child count drops before it returns. Memory is reclaimed after the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/Result.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"

namespace farsail::engine {

// The phases of one Step, in order (see the top of this file); Idle between steps.
enum class FramePhase {
    Idle,
    SceneActivation,
    Input,
    Start,
    Update,
    RoutineWaits,
    LateUpdate,
    Layout,
    Render,
    EndOfFrame,
    DeferredDestroys,
    HandOff,
};

// The clocks of the current frame, set at the start of each Step.
struct FrameTime {
    float deltaTime = 0;          // scaled seconds of the current frame
    float unscaledDeltaTime = 0;  // real seconds of the current frame
    float time = 0;               // scaled seconds since the engine started, at this frame
    float unscaledTime = 0;       // real seconds since the engine started, at this frame
    float timeScale = 1;          // set through Engine::SetTimeScale
    int frameCount = 0;           // frames stepped so far
    int targetFrameRate = -1;     // requested by the game; read by the host that drives Step
};

// A scene load in progress. progress runs 0 -> 0.9 (loaded, waiting for activation)
// -> 1 (activated, isDone).
class SceneLoad {
public:
    // 0 until loaded, 0.9 while activation waits, 1 once active.
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    // While false a loaded scene waits at 0.9; true by default.
    bool AllowActivation() const { return m_allow; }
    void SetAllowActivation(bool allow) { m_allow = allow; }
    const std::string& SceneName() const { return m_name; }
    // Runs once when the scene is active.
    void OnCompleted(std::function<void()> callback) { m_completed = std::move(callback); }

private:
    friend class Engine;
    std::string m_name;
    float m_progress = 0;
    bool m_done = false;
    bool m_allow = true;
    bool m_loaded = false;
    std::function<void()> m_completed;
};

class Engine {
public:
    // Becomes the current engine. Precondition: no other engine exists.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Precondition: an engine exists.
    static Engine& Get();
    // The current engine, or null.
    static Engine* Current();

    // ---- frame loop
    // Runs one frame of dt real seconds through every phase, in order.
    void Step(float dt);
    // The phase running now; Idle outside Step.
    FramePhase Phase() const { return m_phase; }
    const FrameTime& Time() const { return m_time; }
    // Scaled clocks advance by dt x scale; below 0 counts as 0.
    void SetTimeScale(float scale) { m_time.timeScale = scale < 0 ? 0 : scale; }
    // Recorded for the host that drives Step; the engine itself never waits.
    void SetTargetFrameRate(int fps) { m_time.targetFrameRate = fps; }
    // Real seconds since the engine started, advanced by Step only (deterministic).
    double RealtimeSinceStartup() const { return m_realtime; }

    // Runs the event in the input phase of the next Step, after those queued before it.
    void QueueInput(std::function<void()> event);
    // Runs the hook every frame in that phase (Layout or Render only), in the order added; returns its id.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);  // Layout or Render
    // Unknown ids are ignored.
    void RemoveFrameHook(int id);

    // ---- objects
    // A new active object at the origin, a root or the parent's last child.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Copy named "<name>(Clone)" with its children and copyable components. Without a
    // parent it is a root at the original's world placement; with one it keeps the
    // original's local placement and becomes the parent's last child.
    SceneObject* Clone(const SceneObject& original, Transform* parent = nullptr);
    // Runs for every Clone once the copy is built, before its components are created:
    // (original root, copy root). Subsystems re-point references inside the copy here.
    int AddCloneHook(std::function<void(const SceneObject& original, SceneObject& copy)> hook);
    // Unknown ids are ignored.
    void RemoveCloneHook(int id);
    // Marks for the deferred-destroy phase of this frame (see the top); null, dead and dying targets are
    // ignored.
    void Destroy(EngineObject* target);
    // Takes it out now (see the top); null and already destroyed targets are ignored.
    void DestroyImmediate(EngineObject* target);
    // Takes an object that lives outside the scene (a bundle, an asset, a texture made at
    // run time). It lives until Destroy/DestroyImmediate; its handles read as missing then.
    template <class T>
    T* Adopt(std::unique_ptr<T> object) {
        static_assert(std::is_base_of_v<EngineObject, T>);
        T* raw = object.get();
        Register(std::move(object));
        return raw;
    }
    // Objects without a parent, in creation order.
    const std::vector<SceneObject*>& Roots() const { return m_roots; }
    // First object active in the hierarchy with that name, roots first, depth first.
    SceneObject* FindActive(std::string_view name) const;
    // Scene objects alive now (components and adopted assets not counted).
    size_t LiveObjectCount() const { return m_liveObjects; }

    // ---- routines
    // False once the routine finished or was stopped, and for an empty handle.
    bool RoutineRunning(RoutineHandle handle) const;

    // ---- scenes
    using SceneBuilder = std::function<void(Engine&)>;
    // The builder LoadSceneAsync runs for the name; a second one replaces the first.
    void RegisterScene(std::string name, SceneBuilder builder);
    // Single mode: on activation every object not kept across loads is destroyed and the
    // scene's builder runs. Unknown names start nothing and log an error.
    Result<std::shared_ptr<SceneLoad>> LoadSceneAsync(const std::string& name);
    // The last scene activated; empty before the first.
    const std::string& ActiveSceneName() const { return m_activeScene; }

    // ---- application notices, delivered to active enabled behaviours
    void SendAppPause(bool paused);
    void SendAppFocus(bool focused);
    void SendAppQuit();

    // ---- services
    // Application and device facts (Application.h).
    AppFacts& App() { return m_app; }
    // The engine's random source (Random.h).
    RandomSource& Random() { return m_random; }
    // Actions other threads post for the hand-off phase.
    MainThreadQueue& HandOff() { return m_handOff; }

    // Per-engine state of a platform subsystem (the interface kit, polled input), made on
    // first use and destroyed with the engine, after its objects.
    template <class T>
    T& Extension() {
        auto it = m_extensions.find(std::type_index(typeid(T)));
        if (it == m_extensions.end()) {
            it = m_extensions.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        }
        return *static_cast<T*>(it->second.get());
    }

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class Transform;
    friend EngineObject* detail::LookupObject(uint32_t, uint64_t);

    struct Slot {
        std::unique_ptr<EngineObject> owner;
        uint64_t serial = 0;
    };
    struct RoutineRecord {
        uint64_t id = 0;
        Behaviour* host = nullptr;
        Routine::Handle coroutine;
        std::string name;
        RoutineWait wait = RoutineWait::None;
        double deadline = 0;
        int minFrame = 0;
        std::function<bool()> until;
        bool dead = false;
        bool running = false;
        bool stopRequested = false;
    };

    void Register(std::unique_ptr<EngineObject> object);
    void Retire(EngineObject* object);
    EngineObject* Lookup(uint32_t slot, uint64_t serial) const;

    // Components and activation.
    void ComponentAttached(Component* component);
    void ActivationChanged(SceneObject& object);
    void Refresh(Behaviour& behaviour);
    void DestroyComponentNow(Component& component, bool detach);
    void DestroyObjectNow(SceneObject& object, bool detach);
    void DetachFromParent(SceneObject& object);
    void Reparent(Transform& child, Transform* parent);
    SceneObject* CloneTree(const SceneObject& original, Transform* parent);

    // Routines.
    RoutineHandle StartRoutine(Behaviour& host, Routine routine, std::string name);
    void StopRoutine(Behaviour& host, RoutineHandle handle);
    void StopRoutines(Behaviour& host, const std::string_view* name);
    void ResumeRoutine(size_t index);
    RoutineRecord* FindRoutine(uint64_t id);  // a live record, or null
    void EndRoutine(RoutineRecord& record);
    void RunRoutinePhase(bool endOfFrame);
    void CompactRoutines();

    struct RunList;
    void RunBehaviours(RunList& list, uint8_t mark, void (Behaviour::*hook)());
    void RunHooks(FramePhase phase);
    void ActivateScene(SceneLoad& load);
    void CollectGarbage();
    void Awaken(const std::vector<SceneObject*>& objects);

    static Engine* s_current;

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<std::unique_ptr<EngineObject>> m_graveyard;
    std::vector<SceneObject*> m_roots;
    std::vector<Ref<Behaviour>> m_behaviours;
    // The behaviours an update phase runs (live, started, not dying, overriding the phase's
    // hook), with their place in m_behaviours, as they stood at `epoch`. m_behaviourEpoch
    // moves whenever a behaviour is added, enabled, disabled, started, destroyed or
    // compacted away.
    struct RunEntry {
        Behaviour* behaviour;
        size_t index;
    };
    struct RunList {
        std::vector<RunEntry> entries;
        uint64_t epoch = ~uint64_t{0};
    };
    RunList m_updateList;
    RunList m_lateUpdateList;
    // Live routines whose wait is the end of the frame, and whether any routine ended since
    // the last compaction: the end-of-frame pass and the compaction are skipped without them.
    size_t m_endOfFrameWaits = 0;
    bool m_routineDied = false;
    uint64_t m_behaviourEpoch = 0;
    std::vector<Ref<Behaviour>> m_pendingStart;
    std::vector<Ref<EngineObject>> m_deferredDestroys;
    int32_t m_nextId = 1;
    size_t m_liveObjects = 0;
    bool m_suspendCreate = false;
    bool m_behaviourDied = false;

    // Routine records in one flat list in the order of their ids; places change only when
    // the idle phase compacts the dead away.
    std::vector<RoutineRecord> m_routines;
    uint64_t m_nextRoutineId = 1;

    std::vector<std::function<void()>> m_input;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> m_hooks;
    std::vector<std::pair<int, std::function<void(const SceneObject&, SceneObject&)>>> m_cloneHooks;
    int m_nextHookId = 1;

    std::unordered_map<std::string, SceneBuilder> m_scenes;
    std::vector<std::shared_ptr<SceneLoad>> m_loads;
    std::string m_activeScene;

    // Members outlive the destructor body, so object hooks run there still reach them.
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_extensions;

    FramePhase m_phase = FramePhase::Idle;
    FrameTime m_time;
    double m_scaledTime = 0;
    double m_realtime = 0;
    AppFacts m_app;
    RandomSource m_random;
    MainThreadQueue m_handOff;
};

}  // namespace farsail::engine
