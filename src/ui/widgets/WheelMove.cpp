/*
 * Runs the highlight with two routines that share isMoving, StopIndex and the alphas in chooses.
 * MoveIE steps the lit cell round the ring, and SetAlpha dims the cells behind it; SetAlpha, not
 * MoveIE, finishes a run by calling MoveEndCallback once the trail is gone. MoveNum strings runs
 * together through MoveLoop, which reports a stop and then waits before the next. Init must have
 * built the ring first, because ItemLen and chooses come from it.
 */
#include "ui/widgets/WheelMove.h"

#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::RectTransform;

// ================================================================ [building the ring]

std::vector<WheelMove::Transform*> WheelMove::Init() {
    Init(WidthNum, HighNum, Grid ? &Grid->GetTransform() : nullptr);
    return Items;
}

void WheelMove::Init(int32_t widthNum, int32_t highNum, Transform* grid) {
    // Both checks come before the settings are stored, so a refused call leaves the earlier ring
    // and its sizes in place.
    if (widthNum < 2 || highNum < 2) {
        Log::Warning("WheelMove: a " + farsail::Format(widthNum) + " x " + farsail::Format(highNum) +
                     " grid has no ring; nothing built");
        return;
    }
    if (grid == nullptr || grid->ChildCount() == 0) {
        Log::Warning("WheelMove: the grid is missing or has no cell template; nothing built");
        return;
    }
    WidthNum = widthNum;
    HighNum = highNum;
    Grid = &grid->Owner();
    SetItemPos();
}

std::vector<Vec2> WheelMove::CalculationsPos(int32_t widthNum, int32_t highNum, Vec2 cell) {
    std::vector<Vec2> pos;
    if (widthNum < 2 || highNum < 2) {
        return pos;
    }
    auto at = [&](int32_t c, int32_t r) {
        // Centres the ring on the origin with y upwards. In a 3 x 3 grid of 100 x 100 cells,
        // column 0, row 0 lands at (-100, 100).
        pos.push_back({(static_cast<float>(c) - static_cast<float>(widthNum - 1) / 2) * cell.x,
                       (static_cast<float>(highNum - 1) / 2 - static_cast<float>(r)) * cell.y});
    };
    for (int32_t c = 0; c < widthNum; ++c) {
        at(c, 0);
    }
    // Each further side starts one past the corner already placed, so no cell appears twice: 4 x 3
    // gives 4 + 2 + 3 + 1 = 10 cells.
    for (int32_t r = 1; r < highNum; ++r) {
        at(widthNum - 1, r);
    }
    for (int32_t c = widthNum - 2; c >= 0; --c) {
        at(c, highNum - 1);
    }
    for (int32_t r = highNum - 2; r >= 1; --r) {
        at(0, r);
    }
    return pos;
}

void WheelMove::SetItemPos() {
    Transform* grid = &Grid->GetTransform();
    Vec2 cell{static_cast<float>(modifyX), static_cast<float>(modifyY)};
    if (RectTransform* tpl = RectTransform::Of(grid->Child(0))) {
        farsail::engine::Rect r = tpl->GetRect();
        cell.x += r.width;
        cell.y += r.height;
    }
    std::vector<Vec2> pos = CalculationsPos(WidthNum, HighNum, cell);
    ItemLen = static_cast<int32_t>(pos.size());
    Items = GameTools::AddChildsUseFalse(ItemLen, grid);
    chooses.assign(Items.size(), nullptr);
    for (size_t i = 0; i < Items.size(); ++i) {
        if (RectTransform* rt = RectTransform::Of(Items[i])) {
            rt->SetAnchoredPosition(pos[i]);
        }
        TranTool::SetActive(Items[i], true);
        // A cell without this child keeps a null entry, which the highlight code skips.
        if (Transform* choose = Items[i]->Find("choose")) {
            chooses[i] = choose->Owner().GetComponent<CanvasGroup>();
        }
    }
}

// ================================================================ [a draw]

void WheelMove::MoveNum(std::vector<int32_t> stopIndexs, std::function<void(int32_t)> getAward,
                        std::function<void()> callback) {
    // The whole list is checked before any state changes, because MoveIE would circle for ever
    // looking for a cell that is not on the ring.
    for (int32_t stop : stopIndexs) {
        if (stop < 0 || stop >= ItemLen) {
            Log::Error("WheelMove: stop cell " + farsail::Format(stop) + " is not on the ring of " +
                       farsail::Format(ItemLen) + " cells; the draw is refused");
            if (callback) {
                callback();
            }
            return;
        }
    }
    StopIndexs = std::move(stopIndexs);
    GetAwardEvent = std::move(getAward);
    isMoving = true;
    MoveLoop(0, 3, std::move(callback));
}

void WheelMove::MoveLoop(int32_t index, int32_t loopNum, std::function<void()> callback) {
    if (index >= static_cast<int32_t>(StopIndexs.size())) {
        if (callback) {
            callback();
        }
        return;
    }
    int32_t laps = index == 0 ? 3 : 1;
    // The callbacks below may run after the board is destroyed, so they hold a handle and test it
    // rather than capture this.
    Ref<WheelMove> self = this;
    MoveOnce(StopIndexs[index], laps, [self, index, loopNum, callback] {
        if (!self) {
            return;
        }
        self->GetAward(index);
        MonoTool::Instance().Wait(0.5f, [self, index, loopNum, callback] {
            if (self) {
                self->MoveLoop(index + 1, loopNum, callback);
            }
        });
    });
}

void WheelMove::MoveOnce(int32_t stopIndex, int32_t loopNum, std::function<void()> callback) {
    StartRoutine(MoveIE(stopIndex, loopNum, std::move(callback)), "MoveIE");
}

void WheelMove::GetAward(int32_t index) {
    if (GetAwardEvent) {
        GetAwardEvent(index);
    }
}

farsail::engine::Routine WheelMove::MoveIE(int32_t stopIndex, int32_t loopnum,
                                           std::function<void()> callback) {
    MoveEndCallback = std::move(callback);
    isMoving = true;
    int32_t laps = 0;
    // SetAlpha leaves the last stop cell lit, so it is darkened here, before StopIndex is
    // overwritten and the cell's number is lost.
    SetChooseAlpha(StopIndex, 0);
    StopIndex = stopIndex;
    for (;;) {
        ++ChooseIndex;
        if (ChooseIndex >= ItemLen) {
            ChooseIndex = 0;
            ++laps;
        }
        SetHight(ChooseIndex);
        // From cell 0 of a 10-cell ring with loopnum 3 and stop 4, the fourth wrap comes at step
        // 40 and the run ends at step 44. isMoving is already false on this last stretch, which
        // lets SetAlpha spare the stop cell.
        if (laps > loopnum) {
            isMoving = false;
            if (ChooseIndex == StopIndex) {
                co_return;
            }
        }
        co_await farsail::engine::WaitSeconds{waitTime};
    }
}

// ================================================================ [highlight and trail]

void WheelMove::SetChooseAlpha(int32_t index, float alpha) {
    if (index >= 0 && index < static_cast<int32_t>(chooses.size())) {
        if (CanvasGroup* g = chooses[index].Get()) {
            g->alpha = alpha;
        }
    }
}

void WheelMove::SetHight(int32_t index) {
    SetChooseAlpha(index, 1);
    if (!Co.Running()) {
        Co = StartRoutine(SetAlpha(), "SetAlpha");
    }
}

farsail::engine::Routine WheelMove::SetAlpha() {
    for (;;) {
        bool othersOut = true;
        for (int32_t i = 0; i < static_cast<int32_t>(chooses.size()); ++i) {
            CanvasGroup* g = chooses[i].Get();
            if (g == nullptr || (!isMoving && i == StopIndex)) {
                continue;
            }
            // A cell lit at 1 goes 0.7, 0.4, 0.1, 0, so it is dark after four passes.
            g->alpha = g->alpha > 0.3f ? g->alpha - 0.3f : 0.0f;
            if (g->alpha > 0) {
                othersOut = false;
            }
        }
        if (!isMoving && othersOut) {
            // Cleared before the callback so that a run started from it gets a new fade routine;
            // the callback is copied because such a run can replace MoveEndCallback while it is
            // still executing.
            Co = {};
            if (MoveEndCallback) {
                std::function<void()> end = MoveEndCallback;
                end();
            }
            co_return;
        }
        co_await farsail::engine::WaitSeconds{waitTime};
    }
}
