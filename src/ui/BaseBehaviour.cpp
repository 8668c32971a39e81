/*
 * Forwards the requests of window logic to two shared services: copying and destroying objects
 * goes to Engine, timed work goes to MonoTool. The state touched here is what BaseInitIL stores
 * and the close callback that CloseBack runs.
 */
#include "ui/BaseBehaviour.h"

#include "platform/engine/Engine.h"
#include "util/MonoTool.h"

void BaseBehaviour::BaseInitIL(farsail::boot::TransformRef tran, std::string _param,
                               std::function<void()> _openCallback) {
    transform = std::move(tran);
    param = std::move(_param);
    OpenCallBack = std::move(_openCallback);
}

void BaseBehaviour::CloseBack(const std::string& str) {
    // Calling an empty std::function throws, so a window without a close callback is passed over.
    if (_CallBack) {
        _CallBack(str);
    }
}

void BaseBehaviour::Destroy(farsail::engine::EngineObject* obj) {
    farsail::engine::Engine::Get().Destroy(obj);
}

void BaseBehaviour::DestroyImmediate(farsail::engine::EngineObject* obj) {
    farsail::engine::Engine::Get().DestroyImmediate(obj);
}

farsail::engine::SceneObject* BaseBehaviour::Instantiate(const farsail::engine::SceneObject& original,
                                                         farsail::engine::Transform* parent) {
    return farsail::engine::Engine::Get().Clone(original, parent);
}

farsail::engine::RoutineHandle BaseBehaviour::StartRoutine(farsail::engine::Routine routine) {
    return MonoTool::Instance().StartRoutine(std::move(routine), "BaseBehaviour");
}

void BaseBehaviour::StopRoutine(farsail::engine::RoutineHandle handle) {
    // Find can give null, and then there is nothing to stop; the starting methods go through
    // Instance instead.
    if (MonoTool* scheduler = MonoTool::Find()) {
        scheduler->StopRoutine(handle);
    }
}

// `finish` is taken by value so that the coroutine frame owns it across the wait; a reference
// could dangle by then.
farsail::engine::Routine BaseBehaviour::EndFrame(std::function<void()> finish) {
    co_await farsail::engine::EndOfFrame{};
    if (finish) {
        finish();
    }
}

farsail::engine::RoutineHandle BaseBehaviour::Wait(float time, std::function<void()> callback) {
    return MonoTool::Instance().Wait(time, std::move(callback));
}

farsail::engine::RoutineHandle BaseBehaviour::WaitEndFrame(std::function<void()> callback) {
    return MonoTool::Instance().WaitEndFrame(std::move(callback));
}
