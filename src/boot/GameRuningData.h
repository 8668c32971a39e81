#pragma once
// GameRuningData: facts of the running client kept until the re-login reset drops them:
// the design size of the interface canvas (measured by the window manager's first start
// and fixed again at the end of the start-up frame) and the anchor heights of skeleton
// figures. Main thread only; a process-wide singleton.
#include <array>
#include <cstdint>
#include <memory>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class GameRuningData : public Single2<GameRuningData> {
public:
    using SkelHeights = std::array<float, 3>;  // top, middle, down

    // CanvasSize has been fixed for this run.
    bool isSetCanvasSize = false;
    // Design size of the interface canvas; (0, 0) until measured.
    farsail::engine::Vec2 CanvasSize{0, 0};
    // Declared for the script assembly; nothing native reads it.
    farsail::engine::Ref<farsail::engine::SceneObject> Root;
    // Anchor heights by skeleton id; absent until AddSkelPos.
    std::shared_ptr<farsail::OrderedMap<int32_t, SkelHeights>> skelPos;

    // Creates skelPos once and fills it from the table text "spineposcache"
    // ("id:top:middle:down|..."); a bad or repeated entry stops the reading with one
    // logged error, keeping the entries before it (as GameTools reads the same table).
    void AddSkelPos();
    // Places the children "top", "middle" and "down" of item at (0, h, 0) for the
    // heights of id; nothing without skelPos, for an unknown id or without "top".
    void SetSkelPos(int32_t id, farsail::engine::Transform* item);
};
