/*
 * Polls a predicate from an engine coroutine, waiting a frame or some seconds between calls, and
 * runs the callback once the answer ends the loop. The StartRoutine overloads hand such a loop to
 * the engine under one shared routine name, while Start unpacks an Animation record and picks host
 * and overload from it.
 */
#include "util/toolbox/GameMono.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/toolbox/AnimationSteps.h"

using farsail::engine::NextFrame;
using farsail::engine::WaitSeconds;

GameMono* GameMono::Find() {
    farsail::engine::SceneObject* carrier = GameTools::SingleGo.Get();
    return carrier != nullptr ? carrier->GetComponent<GameMono>() : nullptr;
}

GameMono::RoutineHandle GameMono::StartRoutine(CallRoutine call, Action callback) {
    return Behaviour::StartRoutine(IEFun(std::move(call), std::move(callback)), "StartRoutine");
}

GameMono::RoutineHandle GameMono::StartRoutine(float time, CallRoutine call, Action callback) {
    return Behaviour::StartRoutine(IEFun(time, std::move(call), std::move(callback)), "StartRoutine");
}

// Both functions are taken by value so that they live in the coroutine frame; references could
// dangle once the starting call has returned.
GameMono::Routine GameMono::IEFun(CallRoutine call, Action callback) {
    while (!call()) {
        co_await NextFrame{};
    }
    if (callback) {
        callback();
    }
}

GameMono::Routine GameMono::IEFun(float time, CallRoutine call, Action callback) {
    while (!call()) {
        co_await WaitSeconds{time};
    }
    if (callback) {
        callback();
    }
}

// Loops on true, unlike IEFun: with time 0.5 and answers true, true, false, the callback runs
// after two waits, about 1 second in.
GameMono::Routine GameMono::IE(CallRoutine fun, float time, Action callback) {
    while (fun()) {
        co_await WaitSeconds{time};
    }
    if (callback) {
        callback();
    }
}

void GameMono::StopRoutineOwn(RoutineHandle co) {
    if (co.Empty()) {
        return;
    }
    StopRoutine(co);
}

GameMono::RoutineHandle GameMono::Start(farsail::anim::Animation animation) {
    using farsail::anim::Runner;
    // The handle returned from this branch belongs to MonoTool, so StopRoutineOwn on this host
    // does not end that animation.
    if (animation.runner == Runner::Mono) {
        MonoTool& host = MonoTool::Instance();
        if (animation.waitSeconds > 0) {
            return host.StartRoutine(animation.waitSeconds, std::move(animation.step),
                                     std::move(animation.finish));
        }
        return host.StartRoutine(DelegateCenter::CallRoutine(std::move(animation.step)),
                                 std::move(animation.finish));
    }
    GameMono& host = Instance();
    if (animation.waitSeconds > 0) {
        return host.StartRoutine(animation.waitSeconds, std::move(animation.step),
                                 std::move(animation.finish));
    }
    return host.StartRoutine(std::move(animation.step), std::move(animation.finish));
}
