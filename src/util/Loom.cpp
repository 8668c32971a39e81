/*
 * Carries actions from any thread through the engine's hand-off queue, so that they run on the
 * main thread. A delayed action then waits in the component's list until an update finds it due.
 * That list is touched only on the main thread and needs no lock; other threads read just the two
 * atomics, the clock and the thread id.
 */
#include "util/Loom.h"

#include <exception>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "util/GameTools.h"

using farsail::engine::Engine;
using farsail::engine::Log;

namespace {

// The game clock as the main thread last saw it, and that thread's id, for callers
// on other threads.
std::atomic<float> g_publishedClock{0.0f};
std::atomic<std::thread::id> g_mainThread{};

bool OnMainThread() {
    return std::this_thread::get_id() == g_mainThread.load();
}

}  // namespace

Loom* Loom::Find() {
    farsail::engine::SceneObject* carrier = GameTools::SingleGo.Get();
    return carrier != nullptr ? carrier->GetComponent<Loom>() : nullptr;
}

void Loom::OnCreate() {
    g_mainThread.store(std::this_thread::get_id());
    g_publishedClock.store(Engine::Get().Time().time);
}

void Loom::OnDestroyed() {
    m_delayed.clear();
}

void Loom::RunGuarded(const Action& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Loom: queued action failed: ") + e.what());
    } catch (...) {
        Log::Exception("Loom: queued action failed with an unknown exception");
    }
}

void Loom::QueueOnMainThread(Action action) {
    QueueOnMainThread(std::move(action), 0.0f);
}

void Loom::QueueOnMainThread(Action action, float time) {
    if (time <= 0.0f) {
        Engine::Get().HandOff().Post([action = std::move(action)] { RunGuarded(action); });
        return;
    }
    // The due time is fixed at the call, so time spent in the hand-off queue counts towards the
    // delay: now 10.0 and time 0.5 give 10.5, however late the item joins the list.
    const float now = OnMainThread() ? Engine::Get().Time().time : g_publishedClock.load();
    // The lambda is mutable so that the captured item can be moved into the list.
    Engine::Get().HandOff().Post([item = DelayedItem{now + time, std::move(action)}]() mutable {
        Loom* loom = Find();
        if (loom == nullptr) {
            Log::Warning("Loom: a delayed action was dropped, the component does not exist");
            return;
        }
        loom->m_delayed.push_back(std::move(item));
    });
}

void Loom::OnUpdate() {
    const float now = Engine::Get().Time().time;
    g_publishedClock.store(now);
    m_currentDelayed.clear();
    std::erase_if(m_delayed, [&](DelayedItem& item) {
        if (item.due <= now) {
            m_currentDelayed.push_back(std::move(item));
            return true;
        }
        return false;
    });
    for (const auto& item : m_currentDelayed) {
        RunGuarded(item.action);
    }
    // Frees what the finished actions captured now and not in the next frame.
    m_currentDelayed.clear();
}
