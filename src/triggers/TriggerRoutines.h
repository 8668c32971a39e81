#pragma once
// The two routines that fire the triggers of a story or skill graph (run on MonoTool):
// - FireOnFrameClock: one trigger, on a single-precision clock that advances `step` per
//   frame whatever the frame time; a start time the clock already reaches fires within
//   the call that starts the routine.
// - FireByGameTime: a list of children, each firing once the game time since the list
//   started reaches its start time; one pass per frame in list order, ending in the pass
//   that fires the last. Each fired trigger leaves its trace in GameTools::RunLog.
// `fire` does the firing (the trigger's Execute with its completion).
#include <utility>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "util/GameTools.h"

namespace farsail::triggers {

template <class Ptr, class Fire>
engine::Routine FireOnFrameClock(Ptr trigger, float step, Fire fire) {
    if (!trigger) {
        co_return;
    }
    float clock = 0;
    for (;;) {
        if (clock >= trigger->GetStartTime()) {
            fire(trigger);
            co_return;
        }
        clock += step;
        co_await engine::NextFrame{};
    }
}

template <class Ptr, class Fire>
engine::Routine FireByGameTime(std::vector<Ptr> triggers, Ptr father, Fire fire) {
    if (triggers.empty()) {
        co_return;
    }
    float elapsed = 0;
    const float begin = engine::Engine::Get().Time().time;
    std::vector<bool> fired(triggers.size(), false);
    size_t left = triggers.size();
    for (;;) {
        for (size_t i = 0; i < triggers.size(); ++i) {
            const Ptr& trigger = triggers[i];
            if (fired[i] || trigger->GetStartTime() > elapsed) {
                continue;
            }
            fired[i] = true;
            --left;
            GameTools::AppendRunLog("\n开始时间:" + Format(trigger->GetStartTime()));
            if (father) {
                GameTools::AppendRunLog("\n" + trigger->GetTypeName() +
                                        ":FatherTrigger:" + father->GetTypeName());
            } else {
                GameTools::AppendRunLog("\n" + trigger->GetTypeName() + ":NoFather:");
            }
            fire(trigger);
        }
        if (left == 0) {
            co_return;
        }
        co_await engine::NextFrame{};
        elapsed = engine::Engine::Get().Time().time - begin;
    }
}

}  // namespace farsail::triggers
