#pragma once
// The main-thread dispatcher of the second publisher's road. Java threads and the
// game meet only in a Handler's queue: Enqueue and TakeAll hold its lock for the
// queue operation alone; Tick, run every frame by the host component, takes the
// whole queue and runs it in order outside the lock, so what is enqueued meanwhile
// waits for the next frame. A failing action is logged and the rest still run.
//
// Handler::Init makes the host once: the scene object "SDKComponent", kept across
// scene loads, whose component owns the Handler. RunOnUiThread may be called from
// any thread; without a host it raises "UI thread does not exist, please call Init first!".
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/engine/Object.h"

namespace Tarvo::Utils {

inline constexpr const char* kNoUiThread = "UI thread does not exist, please call Init first!";

// Raised by RunOnUiThread without a host.
class NoUiThreadError : public std::runtime_error {
public:
    NoUiThreadError() : std::runtime_error(kNoUiThread) {}
};

class Handler;

class IUiHandlerContainer {
public:
    virtual ~IUiHandlerContainer() = default;
    virtual std::shared_ptr<Handler> ProvideUiHandler() = 0;
};

class Handler {
public:
    using Action = std::function<void()>;

    // Makes the host once (main thread); later calls do nothing.
    static void Init();
    // Any thread: queues the action on the host's Handler.
    static void RunOnUiThread(Action runnable);
    // Whether a host is set now (any thread).
    static bool HasHost();

    void Enqueue(Action action);
    // Everything queued, in order, and an empty queue; nothing when it was empty.
    std::optional<std::vector<Action>> TakeAll();
    void Tick();

private:
    friend class SDKComponent;
    static void SetHost(IUiHandlerContainer* host);
    static std::mutex& HostLock();
    static IUiHandlerContainer* _uiHandlerContainer;

    std::mutex m_queueLock;
    std::deque<Action> _eventQueue;
};

// The host: a scene component with its own Handler, ticked every frame.
class SDKComponent : public farsail::engine::Behaviour, public IUiHandlerContainer {
public:
    std::shared_ptr<Handler> ProvideUiHandler() override { return _uiHandler; }

protected:
    void OnCreate() override { _uiHandler = std::make_shared<Handler>(); }
    void OnDestroyed() override;
    void OnUpdate() override { _uiHandler->Tick(); }

private:
    std::shared_ptr<Handler> _uiHandler;
};

}  // namespace Tarvo::Utils
