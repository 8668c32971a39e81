/*
 * Runs callbacks later on the engine's main thread and tracks web posts while they are in flight.
 * The coroutines in the unnamed namespace and the static bodies hold the waiting logic; the
 * scheduling methods pick one, move the callbacks into it and start it on this component under a
 * name. CallServer also files its request under the routine's id, where RequestOf looks it up.
 * Apart from that, a text slot keeps the latest SDK content and tells its subscribers when it is
 * set.
 */
#include "util/MonoTool.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "util/GameTools.h"
#include "util/ServerPost.h"

using farsail::engine::EndOfFrame;
using farsail::engine::Engine;
using farsail::engine::NextFrame;
using farsail::engine::WaitSeconds;
using farsail::engine::WaitUntil;

namespace {

using Routine = farsail::engine::Routine;

// Parameters are taken by value here and in the routines below: the coroutine frame outlives the
// call that made it, so a reference could dangle by the time the wait ends.
Routine WaitIE(float gameSeconds, std::function<void()> call) {
    co_await WaitSeconds{gameSeconds};
    call();
}

Routine WaitIndexIE(float gameSeconds, int index, std::function<void(int)> call) {
    co_await WaitSeconds{gameSeconds};
    call(index);
}

// Real seconds, for waits that cannot be counted on a stopped game clock.
Routine WaitRealIE(double seconds, std::function<void()> call) {
    const double due = Engine::Get().RealtimeSinceStartup() + seconds;
    // A named awaiter: a temporary one holding a std::function is mishandled inside
    // co_await by some compilers (destroyed twice).
    WaitUntil untilDue{[due] { return Engine::Get().RealtimeSinceStartup() >= due; }};
    co_await untilDue;
    call();
}

Routine WaitEndFrameIE(std::function<void()> call) {
    co_await EndOfFrame{};
    call();
}

Routine WaitTwoFrameIE(std::function<void()> call) {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    call();
}

Routine ForTimeIE(float time, std::function<void()> call, std::function<void()> over) {
    const float start = Engine::Get().Time().time;
    for (;;) {
        // Elapsed time is tested before `call`, so a time of 0 goes straight to `over`. With time
        // 1 and frames 0.4 apart, `call` runs at 0, 0.4 and 0.8, and `over` at 1.2. While the game
        // clock stands still, `call` repeats each frame.
        if (Engine::Get().Time().time - start >= time) {
            over();
            co_return;
        }
        call();
        co_await NextFrame{};
    }
}

Routine PostIE(std::shared_ptr<farsail::WebRequest> request,
               std::function<void(std::shared_ptr<farsail::WebRequest>)> callback) {
    WaitUntil untilDone{[request] { return request->IsDone(); }};
    co_await untilDone;
    callback(std::move(request));
}

// The wait of `Wait`: time divided by the time scale read now; at scale 0, real seconds.
bool ScaledWait(float time, float& gameSeconds) {
    const float scale = Engine::Get().Time().timeScale;
    // A false return leaves `gameSeconds` untouched, and the caller must take the real-time wait.
    // Otherwise time 3 at scale 0.5 gives 6 game seconds.
    if (scale == 0.0f) {
        farsail::engine::Log::Warning("MonoTool.Wait: time scale is 0, waiting " + farsail::Format(time) +
                                      " real seconds instead");
        return false;
    }
    gameSeconds = time / scale;
    return true;
}

}  // namespace

float MonoTool::FrameDeltaTime() {
    return Engine::Get().Time().deltaTime;
}

MonoTool* MonoTool::Find() {
    farsail::engine::SceneObject* carrier = GameTools::SingleGo.Get();
    return carrier != nullptr ? carrier->GetComponent<MonoTool>() : nullptr;
}

// ---------------------------------------------------------------- scheduling

MonoTool::RoutineHandle MonoTool::Wait(float time, Action call) {
    // Tested before the time scale is read, so a wait of 0 runs `call` inside this function even
    // while the game clock is stopped.
    if (time == 0.0f) {
        call();
        return {};
    }
    float gameSeconds = 0;
    if (!ScaledWait(time, gameSeconds)) {
        return Behaviour::StartRoutine(WaitRealIE(time, std::move(call)), "Wait");
    }
    return Behaviour::StartRoutine(WaitIE(gameSeconds, std::move(call)), "Wait");
}

MonoTool::RoutineHandle MonoTool::Wait(float time, int index, std::function<void(int)> call) {
    float gameSeconds = 0;
    if (!ScaledWait(time, gameSeconds)) {
        return Behaviour::StartRoutine(WaitRealIE(time, [call = std::move(call), index] { call(index); }),
                                       "Wait");
    }
    return Behaviour::StartRoutine(WaitIndexIE(gameSeconds, index, std::move(call)), "Wait");
}

MonoTool::RoutineHandle MonoTool::WaitEndFrame(Action call) {
    return Behaviour::StartRoutine(WaitEndFrameIE(std::move(call)), "WaitEndFrame");
}

MonoTool::RoutineHandle MonoTool::WaitTwoFrame(Action call) {
    return Behaviour::StartRoutine(WaitTwoFrameIE(std::move(call)), "WaitTwoFrame");
}

MonoTool::RoutineHandle MonoTool::UpdateCall(Action callback) {
    return Behaviour::StartRoutine(UpdateCallIE(std::move(callback)), "UpdateCall");
}

MonoTool::RoutineHandle MonoTool::UpdateCall(float time, Action callback) {
    return Behaviour::StartRoutine(UpdateCallIETime(time, std::move(callback)), "UpdateCall");
}

MonoTool::RoutineHandle MonoTool::UpdateCallHaveTime(float time, Action callback) {
    return Behaviour::StartRoutine(UpdateCallIEHaveTime(time, std::move(callback)), "UpdateCallHaveTime");
}

MonoTool::RoutineHandle MonoTool::StartRoutine(float time, DelegateCenter::CallRoutine call,
                                               Action callback) {
    return Behaviour::StartRoutine(IEFun(time, std::move(call), std::move(callback)), "StartRoutine");
}

MonoTool::RoutineHandle MonoTool::StartRoutine(DelegateCenter::CallRoutine call, Action over) {
    return Behaviour::StartRoutine(IEFun(std::move(call), std::move(over)), "StartRoutine");
}

MonoTool::RoutineHandle MonoTool::StartRoutine(float time, Action call, Action over) {
    return Behaviour::StartRoutine(ForTimeIE(time, std::move(call), std::move(over)), "StartRoutine");
}

// ---------------------------------------------------------------- bodies

MonoTool::Routine MonoTool::UpdateCallIE(Action callback) {
    for (;;) {
        callback();
        co_await NextFrame{};
    }
}

MonoTool::Routine MonoTool::UpdateCallIETime(float time, Action callback) {
    for (;;) {
        callback();
        co_await WaitSeconds{time};
    }
}

MonoTool::Routine MonoTool::UpdateCallIEHaveTime(float time, Action callback) {
    return UpdateCallIETime(time, std::move(callback));
}

MonoTool::Routine MonoTool::IEFun(float time, DelegateCenter::CallRoutine call, Action callback) {
    // The step that answers false ends the loop with no further wait. For the answers true, true,
    // false there are two waits and three calls, and `callback` follows the third call directly.
    // `callback` may be empty; `call` may not.
    while (call()) {
        co_await WaitSeconds{time};
    }
    if (callback) {
        callback();
    }
}

MonoTool::Routine MonoTool::IEFun(DelegateCenter::CallRoutine call, Action over) {
    while (call()) {
        co_await NextFrame{};
    }
    if (over) {
        over();
    }
}

// ---------------------------------------------------------------- post

MonoTool::RoutineHandle MonoTool::CallServer(
    const std::string& url, const std::string& data, const std::string& token,
    std::function<void(std::shared_ptr<farsail::WebRequest>)> callback) {
    // Entries of finished posts whose request has been released are dropped here, so the map does
    // not grow with each post.
    std::erase_if(m_posts, [](const auto& entry) { return entry.second.expired(); });
    auto request = farsail::BuildServerPost(url, data, token);
    // Overwriting `www` does not end an earlier post, since its routine holds its own share of the
    // request.
    www = request;
    request->Send();
    RoutineHandle handle = Behaviour::StartRoutine(PostIE(request, std::move(callback)), "CallServer");
    // The routine's first step runs inside StartRoutine, so the post may already be over here;
    // then nothing is filed.
    if (handle.Running()) {
        m_posts[handle.Id()] = request;
    }
    return handle;
}

std::shared_ptr<farsail::WebRequest> MonoTool::RequestOf(RoutineHandle handle) const {
    // Asked first because `www` can keep the latest request alive after its routine ended, and
    // lock() would then still succeed.
    if (!handle.Running()) {
        return nullptr;
    }
    auto it = m_posts.find(handle.Id());
    return it != m_posts.end() ? it->second.lock() : nullptr;
}

// ---------------------------------------------------------------- SDK content slot

void MonoTool::set_sdkcontent(std::string content) {
    _sdkcontent = std::move(content);
    RaiseSDKContentChanged();
}

void MonoTool::WhenSDKContentChange() {
    RaiseSDKContentChanged();
}

int MonoTool::AddOnSDKContentChanged(delSDKContentChange handler) {
    // Ids count up from 1 and are not reused, so a late removal with an old id cannot hit another
    // subscriber.
    int id = m_nextSdkHandler++;
    m_sdkHandlers.emplace(id, std::move(handler));
    return id;
}

void MonoTool::RemoveOnSDKContentChanged(int id) {
    m_sdkHandlers.erase(id);
}

void MonoTool::RaiseSDKContentChanged() {
    // Copy first: a handler may unsubscribe itself.
    auto handlers = m_sdkHandlers;
    // Handlers run in id order, which is the order of subscription. One removed during the round
    // is still called in it; one added waits for the next. The text goes by reference, so content
    // set by a handler is what later handlers see.
    for (auto& [id, handler] : handlers) {
        handler(this, _sdkcontent, nullptr);
    }
}
