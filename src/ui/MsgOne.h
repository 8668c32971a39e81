#pragma once
// MsgOne: a pool of toast lines under one holder. The holder's first child is the line
// template; lines are copies of it made on demand and hidden, never destroyed, between
// toasts. Show starts the rising line and ShowEffect the fading line, each as a routine
// on the shared scheduler (MonoTool), so a line finishes even when the toast canvas is
// replaced. Both drop their toast while GameTools::isInLoginLoading is set.
//
// Line layout: "text" with its child "icon" (text and item toasts); "font/text",
// "font/add", "font/reduce", "font/title", "font/icon", "qianghua", "image" and the
// line's own NewImage (power toasts); "name" and "shadow" (fading lines).
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "ui/WarnOne.h"
#include "util/BuffPool.h"

class MsgOne {
public:
    using LinePool = BuffPool<farsail::engine::Ref<farsail::engine::SceneObject>>;

    // A pool bound to the holder `target` (missing: the pool makes no lines).
    explicit MsgOne(farsail::engine::Transform* target);

    // The rising line: still for 1 s with `needwait`, then up (0, 1.5) and alpha -0.01
    // a frame for `maxNum` frames; back to the pool, then `over`.
    void Show(const WarnOne& data, int32_t maxNum, bool needwait, std::function<void()> over);
    // The fading line: fades in by `speed` a frame, holds 1 s, fades out; back to the
    // pool, then `over`. The first fading line of the run is only taken (it stays
    // hidden at alpha 0) and nothing else happens.
    void ShowEffect(const WarnOne& data, float speed, bool needwait, std::function<void()> over);

    farsail::engine::Ref<farsail::engine::SceneObject> WarnParent;

private:
    farsail::engine::Ref<farsail::engine::SceneObject> WarnOneLine;  // the template
    std::shared_ptr<LinePool> MscPool;
    static inline bool ISFri = true;
};
