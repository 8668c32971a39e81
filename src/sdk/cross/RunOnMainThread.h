#pragma once
// The per-frame runner of the call layer: functions registered here run once per
// frame on the main thread, from the last registered to the first, until they
// report that they are done.
//
// Add and Remove may come from any thread: they take the runner's process-wide
// lock (re-entrant), which a pass holds from start to end, so from another thread
// they wait for the pass; from inside a pass they go to the deferred lists
// (_addList, _removeList), merged once the update list has run. Functions compare
// by identity (the shared pointer). A failure inside a pass ends that pass: the
// functions not yet run wait for the next one, deferred adds stay deferred, and
// the lock is released on the way out; the error goes to the engine's error log.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "sdk/cross/MonoSingleton.h"

namespace Kestrin::Platform {

class RunOnMainThread : public MonoSingleton<RunOnMainThread> {
public:
    static constexpr const char* kSingletonName = "RunOnMainThread";
    // Returns true when done: it is dropped after that pass.
    using Func = std::shared_ptr<const std::function<bool()>>;
    static Func MakeFunc(std::function<bool()> fn) {
        return std::make_shared<const std::function<bool()>>(std::move(fn));
    }

    void Add(const Func& func);
    void Remove(const Func& func);
    // Any thread: Add on the live runner; false (nothing added) when there is none.
    static bool AddToLive(const Func& func);
    // One pass (the component runs it every frame).
    void Pass();

    static std::recursive_mutex& Lock();
    // For tests: what waits where.
    size_t Registered() const;
    size_t Deferred() const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnUpdate() override;

private:
    std::vector<Func> _addList;
    std::vector<Func> _removeList;
    std::vector<Func> _updateFuncList;
    bool _isConsuming = false;
};

}  // namespace Kestrin::Platform
