/*
 * Runs a scene of objects and components frame by frame, with their callbacks, coroutines and
 * scene loads. Objects live in a slot table and are found by slot and serial, so a handle gives
 * null once its target is retired, while the memory waits in m_graveyard until the end of Step.
 * Step runs the phases in a fixed order, and callbacks may create, destroy or reparent objects in
 * the middle of one, so loops work on copies, handles or indexes. Changes to the set of runnable
 * behaviours raise m_behaviourEpoch, which makes the cached update lists rebuild.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/engine/Log.h"

namespace farsail::engine {

Engine* Engine::s_current = nullptr;

namespace {
// Serials are never reused in the process, so a handle from an earlier engine or an
// earlier occupant of a slot never matches.
uint64_t g_nextSerial = 1;

// Names the host in log messages: an object called hero gives "hero" with its quotes, and a
// behaviour without an owner gives (no object).
std::string Describe(const Behaviour& host) {
    return host.Owner() != nullptr ? "\"" + host.Owner()->Name() + "\"" : std::string("(no object)");
}

// For broken internal state, where going on would retire the wrong object. It does not return, so
// callers need no path after it.
[[noreturn]] void Fatal(const char* what) {
    std::fprintf(stderr, "engine: fatal: %s\n", what);
    std::abort();
}
}  // namespace

// With no engine alive the answer is null, so a handle that outlives its engine can still be
// asked.
EngineObject* detail::LookupObject(uint32_t slot, uint64_t serial) {
    Engine* engine = Engine::s_current;
    return engine != nullptr ? engine->Lookup(slot, serial) : nullptr;
}

bool RoutineHandle::Running() const {
    Engine* engine = Engine::Current();
    return engine != nullptr && engine->RoutineRunning(*this);
}

// ================================================================ lifetime

Engine::Engine() {
    assert(s_current == nullptr && "only one engine may exist at a time");
    s_current = this;
}

Engine::~Engine() {
    // Callbacks run during the teardown may change m_roots, so the loop walks a copy. A root that
    // a callback has already destroyed is turned away at the start of DestroyObjectNow.
    std::vector<SceneObject*> roots = m_roots;
    for (SceneObject* root : roots) {
        DestroyObjectNow(*root, false);
    }
    m_roots.clear();
    // Coroutine frames do not free themselves, so those still suspended are destroyed here. Dead
    // records gave up their frame in EndRoutine.
    for (RoutineRecord& record : m_routines) {
        if (!record.dead && record.coroutine) {
            record.coroutine.destroy();
        }
    }
    m_routines.clear();
    m_graveyard.clear();
    m_slots.clear();
    // Cleared last, so callbacks and destructors that run during the steps above can still reach
    // the engine and resolve handles.
    s_current = nullptr;
}

Engine& Engine::Get() {
    assert(s_current != nullptr && "no engine");
    return *s_current;
}

Engine* Engine::Current() {
    return s_current;
}

// Takes ownership and gives the object its identity. The slot freed last is reused first: if slot
// 1 held serial 5 and is free, the next object gets slot 1 with a new serial, and an old handle
// (1, 5) no longer matches. The serial counts across the process, the id within this engine.
void Engine::Register(std::unique_ptr<EngineObject> object) {
    uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    EngineObject* raw = object.get();
    raw->m_slot = index;
    raw->m_serial = g_nextSerial++;
    raw->m_id = m_nextId++;
    m_slots[index].serial = raw->m_serial;
    m_slots[index].owner = std::move(object);
}

// Ends the object's identity but not its memory: ownership moves to m_graveyard, so code further
// up the call stack that still holds a raw pointer can finish. It calls no callbacks; those are
// the callers' job, before this.
void Engine::Retire(EngineObject* object) {
    // Serial 0 means not registered or already retired, which makes a second call do nothing.
    if (object->m_serial == 0) {
        return;
    }
    ++m_behaviourEpoch;
    Slot& slot = m_slots[object->m_slot];
    if (slot.serial != object->m_serial) {
        Fatal("slot table out of step with its objects");
    }
    if (dynamic_cast<SceneObject*>(object) != nullptr) {
        --m_liveObjects;
    }
    slot.serial = 0;
    object->m_serial = 0;
    m_graveyard.push_back(std::move(slot.owner));
    m_freeSlots.push_back(object->m_slot);
}

// A freed slot has serial 0 and an empty owner, so an old handle fails the comparison, and even
// one with serial 0 gets null.
EngineObject* Engine::Lookup(uint32_t slot, uint64_t serial) const {
    if (slot >= m_slots.size() || m_slots[slot].serial != serial) {
        return nullptr;
    }
    return m_slots[slot].owner.get();
}

// Deletes the retired objects for good. Step calls it last, when none of its own loops still holds
// a pointer to one.
void Engine::CollectGarbage() {
    m_graveyard.clear();
}

// ================================================================ objects

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject());
    SceneObject* raw = object.get();
    raw->m_name = std::move(name);
    Register(std::move(object));
    ++m_liveObjects;
    if (parent != nullptr) {
        parent->m_children.push_back(&raw->m_transform);
        raw->m_transform.m_parent = parent;
        // The new object has no components yet, so the active flag can be copied from the parent
        // without running callbacks.
        raw->m_activeInHierarchy = parent->m_owner->m_activeInHierarchy;
    } else {
        m_roots.push_back(raw);
    }
    return raw;
}

// Leaves the object in neither a parent's list nor m_roots; the caller must link it again or
// retire it. A child must be present in its parent's list, since the erase there has no check for
// a missing entry.
void Engine::DetachFromParent(SceneObject& object) {
    Transform& t = object.m_transform;
    if (t.m_parent != nullptr) {
        auto& siblings = t.m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        t.m_parent = nullptr;
        t.Changed(Transform::kAll);
    } else {
        auto it = std::find(m_roots.begin(), m_roots.end(), &object);
        if (it != m_roots.end()) {
            m_roots.erase(it);
        }
    }
}

void Engine::Reparent(Transform& child, Transform* parent) {
    SceneObject& object = *child.m_owner;
    // Read while the old parent chain is still linked, so an object moved out to the top level
    // stays kept if it was kept where it came from.
    bool kept = object.KeptAcrossLoads();
    DetachFromParent(object);
    if (parent != nullptr) {
        parent->m_children.push_back(&child);
        child.m_parent = parent;
        child.Changed(Transform::kAll);
        // Only roots are tested for m_keep when a scene changes, so a child drops its own flag.
        object.m_keep = false;
    } else {
        m_roots.push_back(&object);
        object.m_keep = kept;
    }
    // Comes after the new links are in place, because the active state is worked out from the new
    // parent.
    ActivationChanged(object);
}

// Searches the roots in list order and stops at the first match, so of two objects with the same
// name the one under the earlier root is returned. No match gives null.
SceneObject* Engine::FindActive(std::string_view name) const {
    SceneObject* found = nullptr;
    for (SceneObject* root : m_roots) {
        root->VisitSubtree(false, [&](const SceneObject& o) {
            if (o.m_name == name) {
                found = const_cast<SceneObject*>(&o);
                return false;
            }
            return true;
        });
        if (found != nullptr) {
            break;
        }
    }
    return found;
}

// Copies one object, then its children by recursion. The caller must have set m_suspendCreate, so
// that no component is created before the whole tree stands.
SceneObject* Engine::CloneTree(const SceneObject& original, Transform* parent) {
    SceneObject* copy = CreateObject(original.m_name, parent);
    copy->m_layer = original.m_layer;
    copy->m_activeSelf = original.m_activeSelf;
    // Set directly rather than through ActivationChanged, which would start callbacks on a
    // half-built copy.
    copy->m_activeInHierarchy =
        original.m_activeSelf && (parent == nullptr || parent->m_owner->m_activeInHierarchy);
    copy->m_transform.m_localPosition = original.m_transform.m_localPosition;
    copy->m_transform.m_localRotation = original.m_transform.m_localRotation;
    copy->m_transform.m_localScale = original.m_transform.m_localScale;
    copy->m_transform.Changed(Transform::kAll);
    for (Component* component : original.m_components) {
        // A component whose MakeCopy returns null is left out of the copy. The others are marked
        // as not created, so that the copy gets an OnCreate of its own.
        if (std::unique_ptr<Component> dup = component->MakeCopy()) {
            dup->m_created = false;
            copy->Attach(std::move(dup));
        }
    }
    for (Transform* child : original.m_transform.m_children) {
        CloneTree(*child->m_owner, &copy->m_transform);
    }
    return copy;
}

SceneObject* Engine::Clone(const SceneObject& original, Transform* parent) {
    // The earlier value is kept for nested use: when creation was already suspended, this call
    // leaves it suspended and does not awaken the copy.
    bool wasSuspended = m_suspendCreate;
    m_suspendCreate = true;
    // A copy put inside the original's own subtree is built apart first, so the walk over
    // the original never meets the copy growing inside it.
    const bool intoItself = parent != nullptr && parent->IsChildOf(&original.m_transform);
    SceneObject* copy = CloneTree(original, intoItself ? nullptr : parent);
    if (intoItself) {
        Reparent(copy->m_transform, parent);
    }
    m_suspendCreate = wasSuspended;
    copy->m_name += "(Clone)";
    // A copy without a parent takes the original's Position() and Rotation() as its local values,
    // since it has no parent to be relative to. The scale stays the original's local scale. With a
    // parent, the copied local values stand.
    if (parent == nullptr) {
        copy->m_transform.m_localPosition = original.m_transform.Position();
        copy->m_transform.m_localRotation = original.m_transform.Rotation();
        copy->m_transform.Changed(Transform::kAll);
    }
    // Hooks may add or remove hooks while they run, so copies are called. One removed during the
    // loop still runs this time.
    std::vector<std::function<void(const SceneObject&, SceneObject&)>> hooks;
    for (const auto& [id, hook] : m_cloneHooks) {
        hooks.push_back(hook);
    }
    for (auto& hook : hooks) {
        hook(original, *copy);
    }
    // Comes after the hooks, so they see the copied components before any OnCreate made by Awaken.
    if (!wasSuspended) {
        std::vector<SceneObject*> tree;
        copy->VisitSubtree(false, [&](const SceneObject& o) {
            tree.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
        Awaken(tree);
    }
    return copy;
}

int Engine::AddCloneHook(std::function<void(const SceneObject&, SceneObject&)> hook) {
    // The id counter is shared with the frame hooks, so an id from one list never matches an entry
    // in the other.
    int id = m_nextHookId++;
    m_cloneHooks.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveCloneHook(int id) {
    std::erase_if(m_cloneHooks, [id](const auto& entry) { return entry.first == id; });
}

// Only queues the target; Step destroys it near the end of the frame. The queue holds handles, so
// a target queued twice, or destroyed earlier by other means, is null by the time its later entry
// is reached.
void Engine::Destroy(EngineObject* target) {
    if (target != nullptr && target->Alive() && !target->m_dying) {
        m_deferredDestroys.emplace_back(target);
    }
}

// An object takes its whole subtree with it, a component goes alone, and anything else is retired
// without callbacks.
void Engine::DestroyImmediate(EngineObject* target) {
    if (target == nullptr || !target->Alive()) {
        return;
    }
    ++m_behaviourEpoch;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        DestroyObjectNow(*object, true);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(*component, true);
    } else if (!target->m_dying) {
        target->m_dying = true;
        Retire(target);
    }
}

void Engine::DestroyComponentNow(Component& component, bool detach) {
    if (!component.Alive() || component.m_dying) {
        return;
    }
    ++m_behaviourEpoch;
    // Set before the callbacks, so a callback that destroys the same component again returns at
    // the top.
    component.m_dying = true;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        StopRoutines(*behaviour, nullptr);
        if (behaviour->m_live) {
            // Cleared before OnDisable, so StartRoutine refuses this host from here on and
            // OnDisable cannot leave a new routine behind.
            behaviour->m_live = false;
            behaviour->OnDisable();
        }
        m_behaviourDied = true;
    }
    // OnDestroyed is paired with OnCreate: a component that was never active is retired without
    // either.
    if (component.m_created) {
        component.OnDestroyed();
    }
    if (detach && component.m_owner != nullptr) {
        auto& list = component.m_owner->m_components;
        list.erase(std::find(list.begin(), list.end(), &component));
    }
    Retire(&component);
}

// Works in passes over the whole subtree: mark, disable, notify, unlink, then retire. With detach
// false the pointer stays in its list, and the caller has to clear it, as ActivateScene and the
// destructor do for m_roots.
void Engine::DestroyObjectNow(SceneObject& object, bool detach) {
    if (!object.Alive() || object.m_dying) {
        return;
    }
    ++m_behaviourEpoch;
    std::vector<SceneObject*> tree;
    object.VisitSubtree(true, [&](const SceneObject& o) {
        tree.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    // The whole tree is marked before the first callback, so a callback that destroys another
    // object of the tree does not start a second teardown inside this one.
    for (SceneObject* o : tree) {
        o->m_dying = true;
    }
    // Routines end and behaviours hear OnDisable before anything hears OnDestroyed.
    for (SceneObject* o : tree) {
        // A copy, because OnDisable may destroy or add components. Those destroyed meanwhile fail
        // the Alive() test and are skipped.
        std::vector<Component*> components = o->m_components;
        for (Component* c : components) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (b == nullptr || !b->Alive()) {
                continue;
            }
            StopRoutines(*b, nullptr);
            if (b->m_live) {
                b->m_live = false;
                b->OnDisable();
            }
        }
    }
    for (SceneObject* o : tree) {
        std::vector<Component*> components = o->m_components;
        for (Component* c : components) {
            if (c->Alive() && !c->m_dying) {
                c->m_dying = true;
                if (c->m_created) {
                    c->OnDestroyed();
                }
            }
        }
    }
    if (detach) {
        DetachFromParent(object);
    }
    // Collect again: hooks may have added children or components to the dying tree.
    tree.clear();
    object.VisitSubtree(true, [&](const SceneObject& o) {
        tree.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    for (SceneObject* o : tree) {
        for (Component* c : o->m_components) {
            // An earlier callback may have started routines after the first pass had already
            // stopped them.
            if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && b->m_routineCount > 0) {
                StopRoutines(*b, nullptr);
            }
            if (dynamic_cast<Behaviour*>(c) != nullptr) {
                m_behaviourDied = true;
            }
            c->m_dying = true;
            Retire(c);
        }
        o->m_dying = true;
        Retire(o);
    }
}

// ================================================================ activation

void Engine::ComponentAttached(Component* component) {
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (behaviour != nullptr) {
        m_behaviours.emplace_back(behaviour);
        ++m_behaviourEpoch;
    }
    // Creation is put off while a clone is being built or the object is inactive. Awaken does it
    // later, when the clone is finished or the object becomes active.
    if (m_suspendCreate || !component->m_owner->m_activeInHierarchy) {
        return;
    }
    // OnCreate may destroy the component, so the handle is checked before the raw pointer is used
    // again.
    Ref<Component> alive(component);
    component->m_created = true;
    component->OnCreate();
    if (behaviour != nullptr && alive != nullptr) {
        Refresh(*behaviour);
    }
}

// Brings m_live in line with the current state and calls OnEnable or OnDisable only on a change,
// so repeated calls are harmless. m_live changes before the callback, so a nested call sees the
// change as done.
void Engine::Refresh(Behaviour& b) {
    bool shouldLive = b.m_created && b.IsActiveAndEnabled();
    if (shouldLive && !b.m_live) {
        ++m_behaviourEpoch;
        b.m_live = true;
        // Queued once: a behaviour switched off and on again before the next Step has one entry
        // and gets one OnStart.
        if (!b.m_started && !b.m_pendingStart) {
            b.m_pendingStart = true;
            m_pendingStart.emplace_back(&b);
        }
        b.OnEnable();
    } else if (!shouldLive && b.m_live) {
        ++m_behaviourEpoch;
        b.m_live = false;
        StopRoutines(b, nullptr);
        b.OnDisable();
    }
}

// Updates the flags of the whole subtree first and runs callbacks afterwards, so they see the
// final state.
void Engine::ActivationChanged(SceneObject& object) {
    std::vector<SceneObject*> changed;
    Transform* parent = object.m_transform.m_parent;
    bool parentActive = parent == nullptr || parent->m_owner->m_activeInHierarchy;
    struct Walk {
        static void Run(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed) {
            bool now = o.m_activeSelf && parentActive;
            // The walk stops where nothing changes, because the children depend on this value
            // alone. An object with m_activeSelf false under a parent being switched on stays
            // false, and its children are not visited.
            if (now == o.m_activeInHierarchy) {
                return;
            }
            o.m_activeInHierarchy = now;
            changed.push_back(&o);
            for (Transform* child : o.m_transform.m_children) {
                Run(*child->m_owner, now, changed);
            }
        }
    };
    Walk::Run(object, parentActive, changed);
    Awaken(changed);
}

// Handles are used because a callback may destroy objects or components further down the list. It
// serves both directions: Refresh enables or disables according to the flags at that moment.
// Components are finished one by one, so the first one's OnEnable comes before the second one's
// OnCreate.
void Engine::Awaken(const std::vector<SceneObject*>& objects) {
    std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
    for (const Ref<SceneObject>& ref : refs) {
        SceneObject* o = ref.Get();
        if (o == nullptr || o->m_dying) {
            continue;
        }
        std::vector<Ref<Component>> components(o->m_components.begin(), o->m_components.end());
        for (const Ref<Component>& cref : components) {
            Component* c = cref.Get();
            if (c == nullptr || c->m_dying) {
                continue;
            }
            if (o->m_activeInHierarchy && !c->m_created) {
                c->m_created = true;
                c->OnCreate();
                if (cref == nullptr) {
                    continue;
                }
            }
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                Refresh(*b);
            }
        }
    }
}

// ================================================================ routines

RoutineHandle Engine::StartRoutine(Behaviour& host, Routine routine, std::string name) {
    // Runs the routine up to its first wait before returning, so the handle may already belong to
    // a finished one. A refused routine gives an empty handle.
    if (!routine.Valid()) {
        return {};
    }
    if (!host.IsActiveAndEnabled() || !host.m_live) {
        kEngineLog.Error("cannot start routine \"" + name + "\": its host on " + Describe(host) +
                         " is inactive");
        return {};
    }
    RoutineRecord& record = m_routines.emplace_back();
    record.id = m_nextRoutineId++;
    record.host = &host;
    record.coroutine = routine.Release();
    record.name = std::move(name);
    ++host.m_routineCount;
    // Made before the first step, since that step may start other routines and move the record.
    RoutineHandle handle(record.id);
    ResumeRoutine(m_routines.size() - 1);
    return handle;
}

Engine::RoutineRecord* Engine::FindRoutine(uint64_t id) {
    // Records stay in the order of their ids (added at the end, compacted in order).
    auto it = std::lower_bound(m_routines.begin(), m_routines.end(), id,
                               [](const RoutineRecord& r, uint64_t wanted) { return r.id < wanted; });
    // A dead record counts as not found, even while it still waits to be compacted.
    return it != m_routines.end() && it->id == id && !it->dead ? &*it : nullptr;
}

void Engine::ResumeRoutine(size_t index) {
    // While this is set, EndRoutine only notes the request, because destroying a coroutine that is
    // not suspended is undefined behaviour.
    m_routines[index].running = true;
    m_routines[index].coroutine.resume();
    // The step may have started routines, which moves the records: the record is found again.
    RoutineRecord& record = m_routines[index];
    record.running = false;
    Routine::promise_type& promise = record.coroutine.promise();
    if (promise.error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        promise.error = nullptr;
        kEngineLog.Exception("routine \"" + record.name + "\" on " +
                             (record.host != nullptr ? Describe(*record.host) : std::string("(gone)")) +
                             " failed: " + what);
        EndRoutine(m_routines[index]);  // found again: whatever the log runs may start routines
        return;
    }
    if (record.coroutine.done() || record.stopRequested) {
        EndRoutine(record);
        return;
    }
    // The old wait leaves the count before the new one is stored. A routine that ended above kept
    // its old wait, and EndRoutine took it off the count.
    if (record.wait == RoutineWait::EndOfFrame) {
        --m_endOfFrameWaits;
    }
    record.wait = promise.wait;
    promise.wait = RoutineWait::None;
    int frame = m_time.frameCount;
    switch (record.wait) {
        case RoutineWait::EndOfFrame:
            // A wait begun in Update of frame 7 gets minFrame 7 and ends that same frame. Begun
            // between steps, or once the end-of-frame phase has started, it gets 8. The comparison
            // needs the phase enum to follow the order in Step.
            record.minFrame =
                (m_phase != FramePhase::Idle && m_phase < FramePhase::EndOfFrame) ? frame : frame + 1;
            break;
        case RoutineWait::Seconds:
            // Measured in scaled time: at 10.0 a wait of 0.5 ends once m_scaledTime reaches 10.5,
            // and a time scale of 0 holds it up. Even a wait of 0 seconds lasts until the next
            // frame.
            record.deadline = m_scaledTime + static_cast<double>(promise.seconds);
            record.minFrame = frame + 1;
            break;
        case RoutineWait::Until:
            record.until = std::move(promise.until);
            record.minFrame = frame + 1;
            break;
        default:
            record.wait = RoutineWait::NextFrame;
            record.minFrame = frame + 1;
            break;
    }
    if (record.wait == RoutineWait::EndOfFrame) {
        ++m_endOfFrameWaits;
    }
}

// Ending twice does nothing. A routine in the middle of its own step is only marked, and
// ResumeRoutine ends it when the step returns.
void Engine::EndRoutine(RoutineRecord& record) {
    if (record.dead) {
        return;
    }
    if (record.running) {
        record.stopRequested = true;
        return;
    }
    record.dead = true;
    m_routineDied = true;
    if (record.wait == RoutineWait::EndOfFrame) {
        --m_endOfFrameWaits;
    }
    if (record.host != nullptr) {
        --record.host->m_routineCount;
        record.host = nullptr;
    }
    record.until = nullptr;
    // The frame is taken out of the record and destroyed last: destructors of its locals may call
    // the engine, and by then the record is dead and off its host's count.
    Routine::Handle coroutine = std::exchange(record.coroutine, {});
    if (coroutine) {
        coroutine.destroy();
    }
}

bool Engine::RoutineRunning(RoutineHandle handle) const {
    const RoutineRecord* record = const_cast<Engine*>(this)->FindRoutine(handle.Id());
    // A routine that was told to stop during its own step already counts as not running.
    return record != nullptr && !record->stopRequested;
}

void Engine::StopRoutine(Behaviour& host, RoutineHandle handle) {
    RoutineRecord* record = FindRoutine(handle.Id());
    // A handle to another host's routine is ignored.
    if (record == nullptr || record->host != &host) {
        return;
    }
    EndRoutine(*record);
}

// A null name stops all of the host's routines. The loop goes by index and reads the size again
// each time, since destroying a frame may run code that adds records.
void Engine::StopRoutines(Behaviour& host, const std::string_view* name) {
    if (host.m_routineCount == 0) {
        return;
    }
    for (size_t i = 0; i < m_routines.size(); ++i) {
        RoutineRecord& record = m_routines[i];
        if (!record.dead && record.host == &host && (name == nullptr || record.name == *name)) {
            EndRoutine(record);
        }
    }
}

void Engine::RunRoutinePhase(bool endOfFrame) {
    if (endOfFrame && m_endOfFrameWaits == 0) {
        return;  // no live routine waits for the end of the frame
    }
    int frame = m_time.frameCount;
    // Fixed before the loop, so routines started during this phase, which have already run their
    // first step, are not visited in it.
    size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord& record = m_routines[i];
        if (record.dead || record.stopRequested || record.minFrame > frame) {
            continue;
        }
        bool ready = false;
        if (endOfFrame) {
            ready = record.wait == RoutineWait::EndOfFrame;
        } else if (record.wait == RoutineWait::NextFrame) {
            ready = true;
        } else if (record.wait == RoutineWait::Seconds) {
            ready = m_scaledTime >= record.deadline;
        } else if (record.wait == RoutineWait::Until) {
            // The predicate may start routines, which moves the records: each use finds it again.
            try {
                ready = !record.until || record.until();
            } catch (const std::exception& e) {
                kEngineLog.Exception("routine \"" + m_routines[i].name +
                                     "\" wait condition failed: " + e.what());
                EndRoutine(m_routines[i]);
                continue;
            }
        }
        // The wait condition may have stopped its own routine, so the record is looked at once
        // more.
        if (ready && !m_routines[i].dead) {
            ResumeRoutine(i);
        }
    }
}

// Must not run during a phase, whose loops go by index. The order is kept, as FindRoutine needs:
// ids 3, 4, 5 with 4 dead become 3, 5.
void Engine::CompactRoutines() {
    if (!m_routineDied) {
        return;
    }
    m_routineDied = false;
    std::erase_if(m_routines, [](const RoutineRecord& r) { return r.dead; });
}

// ================================================================ frame loop

void Engine::QueueInput(std::function<void()> event) {
    m_input.push_back(std::move(event));
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    assert((phase == FramePhase::Layout || phase == FramePhase::Render) &&
           "frame hooks run in layout or render");
    int id = m_nextHookId++;
    m_hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(m_hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    // Copied first, so a hook may add or remove hooks; changes take effect the next time the phase
    // runs.
    std::vector<std::function<void()>> due;
    for (const Hook& hook : m_hooks) {
        if (hook.phase == phase) {
            due.push_back(hook.fn);
        }
    }
    for (auto& fn : due) {
        fn();
    }
}

// Calls one hook on the live, started behaviours that have the mark, in the order they were
// attached. The raw pointers in the list are used only while the epoch matches, because retiring
// an object raises it.
void Engine::RunBehaviours(RunList& list, uint8_t mark, void (Behaviour::*hook)()) {
    // Behaviours attached during the phase lie beyond this count and wait for a later frame.
    const size_t count = m_behaviours.size();
    if (list.epoch != m_behaviourEpoch) {
        list.entries.clear();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = m_behaviours[i].Get();
            if (b != nullptr && (b->m_hooks & mark) != 0 && b->m_live && b->m_started && !b->m_dying) {
                list.entries.push_back({b, i});
            }
        }
        list.epoch = m_behaviourEpoch;
    }
    // While nothing changes, the list is exactly what checking every handle would run. Once a
    // hook changes any behaviour, the rest of the phase checks each handle as it comes.
    const uint64_t epoch = m_behaviourEpoch;
    size_t next = 0;  // the first place in m_behaviours not yet passed
    for (const RunEntry& entry : list.entries) {
        if (m_behaviourEpoch != epoch) {
            break;
        }
        // Set before the call, so the fallback loop goes on behind the behaviour that caused the
        // change. With entries at 0, 3 and 5 and a change made by 3, it checks the handles from 4
        // on and runs none twice.
        next = entry.index + 1;
        (entry.behaviour->*hook)();
    }
    if (m_behaviourEpoch == epoch) {
        return;
    }
    for (size_t i = next; i < count; ++i) {
        Behaviour* b = m_behaviours[i].Get();
        if (b != nullptr && (b->m_hooks & mark) != 0 && b->m_live && b->m_started && !b->m_dying) {
            (b->*hook)();
        }
    }
}

void Engine::Step(float dt) {
    assert(m_phase == FramePhase::Idle && "Step is not re-entrant");
    m_time.frameCount += 1;
    m_time.unscaledDeltaTime = dt;
    m_time.deltaTime = dt * m_time.timeScale;
    // The totals are kept as doubles and only published as floats, so small steps are not lost in
    // a long session. With dt 0.02 and a time scale of 0.5, scaled time grows by 0.01 and real
    // time by 0.02.
    m_scaledTime += static_cast<double>(m_time.deltaTime);
    m_realtime += static_cast<double>(dt);
    m_time.time = static_cast<float>(m_scaledTime);
    m_time.unscaledTime = static_cast<float>(m_realtime);

    m_phase = FramePhase::SceneActivation;
    if (!m_loads.empty()) {
        // Activating a scene may request another load, which changes m_loads; that one waits for
        // the next Step. A load not yet allowed stays at 0.9 and is tried again each frame.
        std::vector<std::shared_ptr<SceneLoad>> loads = m_loads;
        for (auto& load : loads) {
            load->m_loaded = true;
            if (load->m_allow) {
                ActivateScene(*load);
            } else {
                load->m_progress = 0.9f;
            }
        }
        std::erase_if(m_loads, [](const std::shared_ptr<SceneLoad>& l) { return l->m_done; });
    }

    m_phase = FramePhase::Input;
    std::vector<std::function<void()>> input;
    // Swapped out, so an event queued by an event runs in the next frame instead of extending this
    // loop.
    input.swap(m_input);
    for (auto& event : input) {
        event();
    }

    m_phase = FramePhase::Start;
    std::vector<Ref<Behaviour>> pending;
    pending.swap(m_pendingStart);
    for (const Ref<Behaviour>& ref : pending) {
        Behaviour* b = ref.Get();
        if (b == nullptr) {
            continue;
        }
        b->m_pendingStart = false;
        // One that is not live now drops out of the queue; Refresh queues it again when it comes
        // back.
        if (b->m_started || !b->m_live) {
            continue;
        }
        b->m_started = true;
        // m_started is part of the run lists' filter, so they must be rebuilt for it to get
        // OnUpdate in this same frame.
        ++m_behaviourEpoch;
        b->OnStart();
    }

    m_phase = FramePhase::Update;
    RunBehaviours(m_updateList, Behaviour::kUpdateHook, &Behaviour::OnUpdate);
    m_phase = FramePhase::RoutineWaits;
    RunRoutinePhase(false);
    m_phase = FramePhase::LateUpdate;
    RunBehaviours(m_lateUpdateList, Behaviour::kLateUpdateHook, &Behaviour::OnLateUpdate);
    m_phase = FramePhase::Layout;
    RunHooks(FramePhase::Layout);
    m_phase = FramePhase::Render;
    RunHooks(FramePhase::Render);
    m_phase = FramePhase::EndOfFrame;
    RunRoutinePhase(true);

    m_phase = FramePhase::DeferredDestroys;
    std::vector<Ref<EngineObject>> doomed;
    // Targets queued by callbacks of these destroys go into the emptied list and wait for the next
    // frame.
    doomed.swap(m_deferredDestroys);
    for (const Ref<EngineObject>& ref : doomed) {
        DestroyImmediate(ref.Get());
    }

    m_phase = FramePhase::HandOff;
    m_handOff.Drain();

    m_phase = FramePhase::Idle;
    CompactRoutines();
    if (m_behaviourDied) {
        std::erase_if(m_behaviours, [](const Ref<Behaviour>& r) { return r == nullptr; });
        m_behaviourDied = false;
        // Removing entries shifts the positions stored in the run lists, so they have to be
        // rebuilt.
        ++m_behaviourEpoch;
    }
    CollectGarbage();
}

// ================================================================ scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    m_scenes[std::move(name)] = std::move(builder);
}

// Only queues the load; the scene changes in the activation phase of a later Step. An unknown name
// is logged and returned as an error, with nothing queued.
Result<std::shared_ptr<SceneLoad>> Engine::LoadSceneAsync(const std::string& name) {
    if (m_scenes.find(name) == m_scenes.end()) {
        kEngineLog.Error("scene \"" + name + "\" is not registered; nothing loaded");
        return Error{"unknown scene \"" + name + "\""};
    }
    auto load = std::make_shared<SceneLoad>();
    load->m_name = name;
    m_loads.push_back(load);
    return load;
}

void Engine::ActivateScene(SceneLoad& load) {
    // Destroying one root may destroy or reparent another, so each is looked up and tested again
    // before its turn.
    std::vector<Ref<SceneObject>> roots(m_roots.begin(), m_roots.end());
    for (const Ref<SceneObject>& ref : roots) {
        SceneObject* root = ref.Get();
        if (root != nullptr && root->m_transform.m_parent == nullptr && !root->m_keep) {
            DestroyObjectNow(*root, false);
        }
    }
    // The roots above were destroyed without being unlinked. Their pointers must go before the
    // builder runs and before the garbage is freed.
    std::erase_if(m_roots, [](SceneObject* o) { return !o->Alive(); });
    m_activeScene = load.m_name;
    auto it = m_scenes.find(load.m_name);
    if (it != m_scenes.end() && it->second) {
        it->second(*this);
    }
    load.m_progress = 1.0f;
    load.m_done = true;
    if (load.m_completed) {
        // Moved out before the call, so it runs once and may set a new one. The load already reads
        // as done by then.
        auto completed = std::move(load.m_completed);
        completed();
    }
}

// ================================================================ application notices

void Engine::SendAppPause(bool paused) {
    // A callback may attach or destroy behaviours, so a copy of the handles is walked and each is
    // checked at its turn. Only m_live counts, so a behaviour that has not had OnStart is told
    // too.
    std::vector<Ref<Behaviour>> all = m_behaviours;
    for (const Ref<Behaviour>& ref : all) {
        if (Behaviour* b = ref.Get(); b != nullptr && b->m_live) {
            b->OnAppPause(paused);
        }
    }
}

void Engine::SendAppFocus(bool focused) {
    std::vector<Ref<Behaviour>> all = m_behaviours;
    for (const Ref<Behaviour>& ref : all) {
        if (Behaviour* b = ref.Get(); b != nullptr && b->m_live) {
            b->OnAppFocus(focused);
        }
    }
}

void Engine::SendAppQuit() {
    // Only notifies: nothing is disabled or destroyed here, which is left to the destructor.
    std::vector<Ref<Behaviour>> all = m_behaviours;
    for (const Ref<Behaviour>& ref : all) {
        if (Behaviour* b = ref.Get(); b != nullptr && b->m_live) {
            b->OnAppQuit();
        }
    }
}

}  // namespace farsail::engine
