#pragma once
// Base of every window logic object. Not an engine behaviour: it holds the binding fields the
// script host and the window manager fill in, and empty virtual operations the logic overrides
// (script classes reach them through the host's adaptor). Its short-cuts run timed work on the
// main-thread scheduler (MonoTool), so routines a window starts outlive the window until they end
// or are stopped.
#include <functional>
#include <string>

#include "boot/WindowTransform.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class BaseBehaviour {
public:
    virtual ~BaseBehaviour() = default;

    bool enabled = true;
    farsail::boot::TransformRef transform;  // the root transform of the window
    std::string param;                      // the open parameter
    std::function<void(std::function<void()>)> ConcentAgainEvent;
    std::function<void()> InitFinish;
    std::function<void(const std::string&)> _CallBack;  // the close callback
    std::function<void()> _Refresh;
    std::function<void()> OpenCallBack;

    virtual void BaseInit() {}
    virtual void Update() {}
    virtual void BaseOpenUIName(const std::string& TipName) {}
    virtual void Destory() {}

    // Stores the binding values.
    void BaseInitIL(farsail::boot::TransformRef tran, std::string _param,
                    std::function<void()> _openCallback);
    // Runs the close callback with `str` when it is set.
    void CloseBack(const std::string& str);

    // The scene object of `transform`; null once the window is gone.
    farsail::engine::SceneObject* gameObject() const { return transform.Get(); }
    // Destroys an engine object at the end of the frame, or at once.
    static void Destroy(farsail::engine::EngineObject* obj);
    static void DestroyImmediate(farsail::engine::EngineObject* obj);
    // A copy of `original` under `parent`.
    static farsail::engine::SceneObject* Instantiate(const farsail::engine::SceneObject& original,
                                                     farsail::engine::Transform* parent);
    // Starts a routine on the scheduler's object (not on the window) and returns its handle.
    static farsail::engine::RoutineHandle StartRoutine(farsail::engine::Routine routine);
    // Stops such a routine.
    static void StopRoutine(farsail::engine::RoutineHandle handle);
    // A routine that waits for the end of the frame and then runs `finish`; only when started.
    static farsail::engine::Routine EndFrame(std::function<void()> finish);
    // `callback` after `time` seconds, or at the end of the frame (MonoTool).
    static farsail::engine::RoutineHandle Wait(float time, std::function<void()> callback);
    static farsail::engine::RoutineHandle WaitEndFrame(std::function<void()> callback);
    // Does nothing.
    void FuncUsedOnlyOnce(std::function<void()> finish) {}
};
