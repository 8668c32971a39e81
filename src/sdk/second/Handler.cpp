/*
 * Actions posted from other threads wait in a queue until the host component's next frame runs
 * them. One static lock guards the host pointer, and each Handler has its own lock for its queue.
 * RunOnUiThread finds the host under the first and releases it before queuing under the second.
 * Both are plain mutexes, so code that holds one may not call a function that takes it again.
 */
#include "sdk/second/Handler.h"

#include <exception>

#include "platform/base/Redact.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/cross/Errors.h"

namespace Tarvo::Utils {

IUiHandlerContainer* Handler::_uiHandlerContainer = nullptr;

std::mutex& Handler::HostLock() {
    static std::mutex lock;
    return lock;
}

void Handler::SetHost(IUiHandlerContainer* host) {
    std::lock_guard lock(HostLock());
    _uiHandlerContainer = host;
}

bool Handler::HasHost() {
    std::lock_guard lock(HostLock());
    return _uiHandlerContainer != nullptr;
}

void Handler::Init() {
    if (HasHost()) {
        return;
    }
    farsail::engine::SceneObject* object = farsail::engine::Engine::Get().CreateObject("SDKComponent");
    SDKComponent* host = object->AddComponent<SDKComponent>();
    SetHost(host);
    object->KeepAcrossLoads();
}

void Handler::RunOnUiThread(Action runnable) {
    // Keeps the Handler alive once the lock is released, even if the component is destroyed before
    // Enqueue runs.
    std::shared_ptr<Handler> handler;
    {
        std::lock_guard lock(HostLock());
        if (_uiHandlerContainer == nullptr) {
            throw NoUiThreadError();
        }
        handler = _uiHandlerContainer->ProvideUiHandler();
    }
    handler->Enqueue(std::move(runnable));
}

void Handler::Enqueue(Action action) {
    std::lock_guard lock(m_queueLock);
    _eventQueue.push_back(std::move(action));
}

std::optional<std::vector<Handler::Action>> Handler::TakeAll() {
    std::lock_guard lock(m_queueLock);
    if (_eventQueue.empty()) {
        return std::nullopt;
    }
    std::vector<Action> taken(std::make_move_iterator(_eventQueue.begin()),
                              std::make_move_iterator(_eventQueue.end()));
    _eventQueue.clear();
    return taken;
}

void Handler::Tick() {
    std::optional<std::vector<Action>> batch = TakeAll();
    if (!batch) {
        return;
    }
    // No lock is held here, so an action may itself call RunOnUiThread.
    for (Action& action : *batch) {
        try {
            action();
        } catch (...) {
            farsail::engine::Log::Exception(farsail::Redact(
                "Handler: action failed: " + Kestrin::Cross::DescribeException(std::current_exception())));
        }
    }
}

void SDKComponent::OnDestroyed() {
    std::lock_guard lock(Handler::HostLock());
    // Cleared only while it still points to this component, so a host set later is left in place.
    if (Handler::_uiHandlerContainer == this) {
        Handler::_uiHandlerContainer = nullptr;
    }
}

}  // namespace Tarvo::Utils
