#pragma once
// ArrayLoop<T>: a ring of Len slots; items come out in the order they went in, across
// any number of wraps. A full ring that is given one more item drops its oldest waiting
// item to make room, so it always holds the newest Len items in order. Out takes the
// oldest item and clears its slot. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"

template <class T>
class ArrayLoop {
public:
    static constexpr int32_t kMaxLen = 4096;

    // A ring of len slots; a len outside 1..kMaxLen logs an error and is brought into range.
    explicit ArrayLoop(int32_t len) : Len(ClampLen(len)) { InitEmpty(); }

    void Add(T t) {
        if (m_count == Len) {
            // Full: the oldest waiting item gives way.
            Ts[static_cast<size_t>(NextOut())] = T{};
            outindex = NextOut();
            --m_count;
        }
        Ts[static_cast<size_t>(addindex)] = std::move(t);
        addindex = addindex + 1 == Len ? 0 : addindex + 1;
        ++m_count;
    }

    // The oldest waiting item. Precondition: !isEmpty(); an empty ring gives the default.
    T Out() {
        if (m_count == 0) {
            farsail::engine::Log::Error("ArrayLoop.Out: the ring is empty");
            return T{};
        }
        outindex = NextOut();
        --m_count;
        return std::exchange(Ts[static_cast<size_t>(outindex)], T{});
    }

    bool isEmpty() const { return m_count == 0; }
    int32_t Count() const { return m_count; }

    // Back to the constructed state.
    void Clear() { InitEmpty(); }
    // Every slot empty, positions at their start.
    void InitEmpty() {
        Ts.assign(static_cast<size_t>(Len), T{});
        addindex = 0;
        outindex = -1;
        m_count = 0;
    }

    std::vector<T> Ts;
    const int32_t Len;
    // Slot the next Add writes.
    int32_t addindex = 0;
    // Slot the last Out read (-1 before the first).
    int32_t outindex = -1;

private:
    int32_t NextOut() const { return outindex + 1 >= Len ? 0 : outindex + 1; }
    static int32_t ClampLen(int32_t len) {
        if (len >= 1 && len <= kMaxLen) {
            return len;
        }
        farsail::engine::Log::Error("ArrayLoop: length " + farsail::Format(len) + " outside 1.." +
                                    farsail::Format(kMaxLen));
        return len < 1 ? 1 : kMaxLen;
    }
    int32_t m_count = 0;
};
