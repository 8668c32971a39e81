/*
 * Keeps a list of shared functions and runs them in passes, under one process-wide lock. OnCreate
 * publishes the live runner, AddToLive reaches it without an instance, and OnDestroyed withdraws
 * it. OnUpdate drives Pass and turns an exception into a log entry.
 */
#include "sdk/cross/RunOnMainThread.h"

#include <algorithm>
#include <exception>

#include "platform/base/Redact.h"
#include "platform/engine/Log.h"
#include "sdk/cross/Errors.h"

namespace Kestrin::Platform {
namespace {

// The runner that takes adds from other threads; guarded by the runner lock.
RunOnMainThread* s_live = nullptr;

void RemoveFirst(std::vector<RunOnMainThread::Func>& list, const RunOnMainThread::Func& func) {
    auto it = std::find(list.begin(), list.end(), func);
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

std::recursive_mutex& RunOnMainThread::Lock() {
    static std::recursive_mutex lock;
    return lock;
}

void RunOnMainThread::Add(const Func& func) {
    std::lock_guard lock(Lock());
    (_isConsuming ? _addList : _updateFuncList).push_back(func);
}

void RunOnMainThread::Remove(const Func& func) {
    std::lock_guard lock(Lock());
    if (_isConsuming) {
        // The update list stays untouched during a pass, so a function removed before its turn
        // still runs in this pass.
        _removeList.push_back(func);
    } else {
        RemoveFirst(_updateFuncList, func);
    }
}

bool RunOnMainThread::AddToLive(const Func& func) {
    std::lock_guard lock(Lock());
    if (s_live == nullptr) {
        return false;
    }
    s_live->Add(func);
    return true;
}

void RunOnMainThread::Pass() {
    std::lock_guard lock(Lock());
    _isConsuming = true;
    // The destructor clears the flag on a throw too; left set, an Add between passes would wait
    // for the end of the next pass.
    struct EndPass {
        bool& consuming;
        ~EndPass() { consuming = false; }
    } endPass{_isConsuming};
    // Going backwards keeps erasure simple: with three functions registered once each, dropping
    // index 1 moves index 2 down, and index 0 is still next.
    for (int i = static_cast<int>(_updateFuncList.size()) - 1; i >= 0; --i) {
        // The lock is re-entrant, so a function can run a nested pass that shortens the list below
        // this index.
        if (i >= static_cast<int>(_updateFuncList.size())) {
            continue;
        }
        // The copy keeps the function alive while it runs, even if its entry is erased.
        Func func = _updateFuncList[static_cast<size_t>(i)];
        if ((*func)()) {
            RemoveFirst(_updateFuncList, func);
        }
    }
    _updateFuncList.insert(_updateFuncList.end(), _addList.begin(), _addList.end());
    _addList.clear();
    // Removes follow the adds, so a function added and then removed within one pass does not stay.
    for (const Func& func : _removeList) {
        RemoveFirst(_updateFuncList, func);
    }
    _removeList.clear();
}

size_t RunOnMainThread::Registered() const {
    std::lock_guard lock(Lock());
    return _updateFuncList.size();
}

size_t RunOnMainThread::Deferred() const {
    std::lock_guard lock(Lock());
    return _addList.size();
}

void RunOnMainThread::OnCreate() {
    MonoSingleton<RunOnMainThread>::OnCreate();
    std::lock_guard lock(Lock());
    if (Existing() == this) {
        s_live = this;
    }
}

void RunOnMainThread::OnDestroyed() {
    std::lock_guard lock(Lock());
    // Destroying another instance leaves the live runner in place.
    if (s_live == this) {
        s_live = nullptr;
    }
}

void RunOnMainThread::OnUpdate() {
    try {
        Pass();
    } catch (...) {
        farsail::engine::Log::Exception(farsail::Redact(
            "RunOnMainThread: pass failed: " + Kestrin::Cross::DescribeException(std::current_exception())));
    }
}

}  // namespace Kestrin::Platform
