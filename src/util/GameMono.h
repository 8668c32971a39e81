#pragma once
// GameMono: the interface's routine host.
//
// Theory of operation
// - One component on the carrier "Single" (SingleMono2). It runs the toolbox's timed
//   native work as engine routines: the tweens and the step-by-step grid builds of
//   TranTool, and later the toasts, movers, fades and the typewriter, whose fields are
//   declared here with their initial values.
// - Its runner repeats a predicate until it answers finished (true), once per frame
//   or every `time` game seconds; the first call runs inside StartRoutine, so a
//   predicate that is finished at once has run its callback when StartRoutine returns.
//   MonoTool's runner answers the opposite question (go on = true).
// - StopRoutineOwn(handle) ends a routine where it waits: its callback never runs.
//   Clear() (the re-login reset) destroys the component at once, which ends every
//   routine on it the same way; the next Instance() is a fresh component with the
//   initial values and no pools.
// - A predicate or callback that throws ends its own routine only (the engine logs it).
// - The component does no work of its own per frame. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Canvas.h"
#include "util/BuffPool.h"
#include "util/DateTime.h"

namespace farsail::anim {
struct Animation;
}

// A running routine and what to call when whoever tracks it clears it.
struct RoutineAndCallBack {
    std::function<void(bool)> callback;  // may be empty
    farsail::engine::RoutineHandle co;   // may be empty
};

class GameMono : public SingleMono2<GameMono> {
public:
    using RoutineHandle = farsail::engine::RoutineHandle;
    using Routine = farsail::engine::Routine;
    using Action = std::function<void()>;
    using ObjectPool = BuffPool<farsail::engine::Ref<farsail::engine::SceneObject>>;
    // A polled step: true means finished.
    using CallRoutine = std::function<bool()>;

    // The host when it exists (never creates it; Instance() does).
    static GameMono* Find();

    // ---- fields, in declaration order, with their initial values
    int32_t index312 = 0;
    std::shared_ptr<ObjectPool> MscPool;      // message toasts; none until supplied
    std::shared_ptr<ObjectPool> ItemAddPool;  // added-item notices
    std::shared_ptr<ObjectPool> SuccPool;     // success pops
    std::shared_ptr<ObjectPool> FailPool;     // failure pops
    std::vector<std::string> Warns;           // queued notices, oldest first
    bool isWarning = false;
    int32_t chance = 100;
    bool isCanPk = true;
    bool IsForward = true;
    farsail::engine::Ref<farsail::engine::ui::CanvasGroup> canvas;
    Action fadeCallback;
    farsail::DateTime oldTime{};  // the zero date-time
    int32_t OnelineHaveLen = 11;
    bool StopTalk = false;
    bool isOutTime = false;

    // ---- runner
    // `call` now and once per frame until it answers true; then `callback` (may be empty).
    RoutineHandle StartRoutine(CallRoutine call, Action callback = {});
    // The same with `time` game seconds between two calls.
    RoutineHandle StartRoutine(float time, CallRoutine call, Action callback = {});
    // The two routines above, not started.
    static Routine IEFun(CallRoutine call, Action callback);
    static Routine IEFun(float time, CallRoutine call, Action callback);
    // Ends a routine of this host without its callback; an empty or foreign handle is ignored.
    void StopRoutineOwn(RoutineHandle co);

    // Starts `animation` on the host its runner names: Game here (timed when its
    // waitSeconds is above 0), Mono on MonoTool. Its finish runs when the step says the
    // animation is over; a stopped animation never finishes.
    static RoutineHandle Start(farsail::anim::Animation animation);

protected:
    void OnCreate() override { RecordInstance(this); }

private:
    // `fun` now and, while it answers true, again every `time` game seconds; then `callback`.
    static Routine IE(CallRoutine fun, float time, Action callback);
};
