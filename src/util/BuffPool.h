#pragma once
// BuffPool<T>: objects kept for reuse. The pool creates objects through its create
// handler, hands them out (new or reused, the earliest freed first) and takes them
// back; it never destroys one. Showing and hiding an object for reuse is the work of
// the two actions. An object's identity inside the pool is its position in `lst`
// (T compared with ==). Main thread only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

template <class T>
class BuffPool {
public:
    using CreateHandle = std::function<T()>;

    // All three handlers are required; a missing one fails (std::bad_function_call) at
    // the first call that needs it.
    BuffPool(CreateHandle create, std::function<void(const T&)> getone, std::function<void(const T&)> free)
        : CreateEvent(std::move(create)), FreeEvent(std::move(free)), getOnEvent(std::move(getone)) {}

    // A free object (the earliest freed) or a new one; getOnEvent runs on it either way.
    T GetOne() {
        if (!freeIds.empty()) {
            int32_t id = freeIds.front();
            freeIds.erase(freeIds.begin());
            getOnEvent(lst[static_cast<size_t>(id)]);
            return lst[static_cast<size_t>(id)];
        }
        lst.push_back(CreateEvent());
        getOnEvent(lst.back());
        return lst.back();
    }

    // Gives t back. An object the pool did not create logs "缓存池释放失败!" and changes nothing.
    void Free(const T& t) {
        auto it = std::find(lst.begin(), lst.end(), t);
        if (it == lst.end()) {
            farsail::engine::Log::Error("缓存池释放失败!");
            return;
        }
        freeIds.push_back(static_cast<int32_t>(it - lst.begin()));
        FreeEvent(t);
    }

    // Gives back every object in use, then forgets every object.
    void FreeAll() {
        for (size_t i = 0; i < lst.size(); ++i) {
            if (!IsFree(i)) {
                freeIds.push_back(static_cast<int32_t>(i));
                FreeEvent(lst[i]);
            }
        }
        lst.clear();
        freeIds.clear();
    }

    // Objects in use, in creation order.
    template <class F>
    void ForEach(F&& callback) const {
        for (size_t i = 0; i < lst.size(); ++i) {
            if (!IsFree(i)) {
                callback(lst[i]);
            }
        }
    }

    std::vector<T> lst;
    std::vector<int32_t> freeIds;
    CreateHandle CreateEvent;
    std::function<void(const T&)> FreeEvent;
    std::function<void(const T&)> getOnEvent;

private:
    bool IsFree(size_t index) const {
        return std::find(freeIds.begin(), freeIds.end(), static_cast<int32_t>(index)) != freeIds.end();
    }
};
