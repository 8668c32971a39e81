#pragma once
// MonoTool: the main-thread scheduler.
//
// Theory of operation
// - A component on the carrier "Single" that owns the native system's timed work as
//   engine routines: calls after a delay, at the end of this frame or of the next,
//   calls repeated every frame or every few game seconds, polled steps, and the
//   game-server post. Every start operation runs the routine's first step inside
//   the call and returns its handle; TimeTool::Stop(handle) ends it where it waits,
//   so its end callback never runs. Destroying the component ends all of them.
// - Game seconds are the engine's scaled clock. `Wait` alone divides its time by
//   the global time scale read at the start (at scale 2 a wait of 1 lasts 0.5 game
//   seconds); at scale 0 that division has no meaning, so the wait then runs its
//   time in real seconds and says so in the log. The repeating and polled forms
//   wait their time in game seconds as given.
// - Posts (CallServer) keep their own request from start to callback, so several
//   can be in flight; `www` names only the latest. RequestOf(handle) gives the
//   request of one post, which is what a time-out must abort.
// - The polled runner here goes on while its step answers true (the animation
//   host's runner answers the opposite question).
// Main thread only. A component singleton on "Single" (SingleMono2).
#include <cmath>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "boot/SingleMono2.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "util/DelegateCenter.h"

class MonoTool : public SingleMono2<MonoTool> {
public:
    using RoutineHandle = farsail::engine::RoutineHandle;
    using Routine = farsail::engine::Routine;
    using Action = std::function<void()>;
    using delSDKContentChange =
        std::function<void(MonoTool* sender, const std::string& content, const void* args)>;

    // The scheduler when it exists (never creates it; Instance() does).
    static MonoTool* Find();

    // The request of the most recently started post; null until the first.
    std::shared_ptr<farsail::WebRequest> www;

    // ---- scheduling (each returns the routine handle)
    // time 0: `call` runs at once and the handle is empty.
    RoutineHandle Wait(float time, Action call);
    // The same wait, also for 0 (then `call` runs in the next frame).
    RoutineHandle Wait(float time, int index, std::function<void(int)> call);
    RoutineHandle WaitEndFrame(Action call);
    RoutineHandle WaitTwoFrame(Action call);
    // `callback` at once, then once every frame until stopped.
    RoutineHandle UpdateCall(Action callback);
    // `callback` at once, then every `time` game seconds until stopped.
    RoutineHandle UpdateCall(float time, Action callback);
    RoutineHandle UpdateCallHaveTime(float time, Action callback);
    // `call` at once; while it answers true, again after `time` game seconds; then `callback`.
    RoutineHandle StartRoutine(float time, DelegateCenter::CallRoutine call, Action callback);
    // A step that answers bool picks the polled form (not the timed one below).
    template <class F>
    requires std::same_as < std::invoke_result_t<F&>,
    bool > RoutineHandle StartRoutine(float time, F&& call, Action callback) {
        return StartRoutine(time, DelegateCenter::CallRoutine(std::forward<F>(call)), std::move(callback));
    }
    // `call` at once; while it answers true, again next frame; then `over`.
    RoutineHandle StartRoutine(DelegateCenter::CallRoutine call, Action over);
    // The same with a record handed to both callbacks.
    template <class PosData>
    RoutineHandle StartRoutine(std::function<bool(PosData)> call, PosData posData,
                               std::function<void(PosData)> over) {
        return Behaviour::StartRoutine(
            IEFunPos<PosData>(std::move(call), std::move(posData), std::move(over)), "StartRoutine");
    }
    // Every frame, the first at once: `over` and end once `time` game seconds have
    // passed since the start, else `call`. Both required.
    RoutineHandle StartRoutine(float time, Action call, Action over);
    using Behaviour::StartRoutine;

    // Eases the camera's field of view toward `target` (critically damped, smoothing
    // time `time`), one step now and one per frame, until it is within 0.01 of it;
    // the last eased value stays (no snap). Cam is the engine's camera (any component
    // with a float `fieldOfView` serves); a destroyed camera ends the routine.
    template <class Cam>
    RoutineHandle MoveFieldSlow(farsail::engine::Ref<Cam> cam, float target, float time) {
        return Behaviour::StartRoutine(MoveFieldSlowIE(std::move(cam), target, time), "MoveFieldSlow");
    }

    // One POST of `data` with the game's headers (util/ServerPost.h); `callback` gets
    // this post's own request in the step after it completes, whatever the outcome.
    // The transfer has its own connect and idle time-outs, above the senders' frame
    // time-outs, so a stalled server never holds the worker for ever. A stopped post
    // never calls back.
    RoutineHandle CallServer(const std::string& url, const std::string& data, const std::string& token,
                             std::function<void(std::shared_ptr<farsail::WebRequest>)> callback);
    // The request of a post started by CallServer while that post runs; else null.
    std::shared_ptr<farsail::WebRequest> RequestOf(RoutineHandle handle) const;

    // ---- routine bodies, not started
    static Routine UpdateCallIE(Action callback);
    static Routine UpdateCallIETime(float time, Action callback);
    static Routine UpdateCallIEHaveTime(float time, Action callback);
    static Routine IEFun(float time, DelegateCenter::CallRoutine call, Action callback);
    static Routine IEFun(DelegateCenter::CallRoutine call, Action over);
    template <class PosData>
    static Routine IEFunPos(std::function<bool(PosData)> call, PosData posData,
                            std::function<void(PosData)> over) {
        while (call(posData)) {
            co_await farsail::engine::NextFrame{};
        }
        if (over) {
            over(posData);
        }
    }

    template <class Cam>
    static Routine MoveFieldSlowIE(farsail::engine::Ref<Cam> cam, float target, float time) {
        float velocity = 0;
        for (;;) {
            Cam* camera = cam.Get();
            if (camera == nullptr) {
                co_return;
            }
            const float dt = FrameDeltaTime();
            camera->fieldOfView =
                farsail::engine::math::SmoothDamp(camera->fieldOfView, target, velocity, time, dt);
            if (std::fabs(camera->fieldOfView - target) < 0.01f) {
                co_return;
            }
            co_await farsail::engine::NextFrame{};
        }
    }

    void AddComponentDragUI(farsail::engine::SceneObject* go) {}

    // ---- SDK content slot
    const std::string& sdkcontent() const { return _sdkcontent; }
    void set_sdkcontent(std::string content);
    void TarvoCallback(std::string cont) { set_sdkcontent(std::move(cont)); }
    void WhenSDKContentChange();
    // Subscribes to OnSDKContentChanged; the id unsubscribes.
    int AddOnSDKContentChanged(delSDKContentChange handler);
    void RemoveOnSDKContentChanged(int id);

private:
    // The engine's scaled seconds of the current frame.
    static float FrameDeltaTime();
    void RaiseSDKContentChanged();

    std::string _sdkcontent;
    std::map<int, delSDKContentChange> m_sdkHandlers;
    int m_nextSdkHandler = 1;
    std::map<uint64_t, std::weak_ptr<farsail::WebRequest>> m_posts;
};
