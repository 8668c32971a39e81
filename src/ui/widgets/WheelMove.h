#pragma once
// WheelMove: the lottery board. Prize cells sit on the border of a W x H grid (a ring
// listed clockwise from the top-left cell and centred on the grid's origin), and a
// highlight runs round the ring leaving a fading trail until it stops on a prize. A
// draw may stop several times; each stop is reported by its position in the stop list,
// and stops are half a second apart. Each cell's child "choose" (a canvas group) is its
// highlight. Window logic builds the ring, fills the cells and calls MoveNum.
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace farsail::engine::ui {
class CanvasGroup;
}

class WheelMove : public farsail::engine::Copyable<WheelMove> {
public:
    using Transform = farsail::engine::Transform;
    template <class T>
    using Ref = farsail::engine::Ref<T>;

    // ---- settings
    Ref<farsail::engine::SceneObject> Grid;  // parent of the cells; child 0 is the template
    int32_t WidthNum = 0;
    int32_t HighNum = 0;
    int32_t modifyX = 0;  // added to the template's width
    int32_t modifyY = 0;  // added to the template's height

    // ---- state
    float waitTime = 0.04f;  // game seconds between steps of the highlight and of the fade
    std::vector<Transform*> Items;
    int32_t ItemLen = 0;
    std::vector<Ref<farsail::engine::ui::CanvasGroup>> chooses;
    int32_t ChooseIndex = 0;
    int32_t StopIndex = 0;
    std::vector<int32_t> StopIndexs;
    std::function<void(int32_t)> GetAwardEvent;
    bool isMoving = false;
    std::function<void()> MoveEndCallback;
    farsail::engine::RoutineHandle Co;

    // Builds the ring from the settings; returns the cells.
    std::vector<Transform*> Init();
    // Builds the ring when both counts are at least 2 and the grid has a template child;
    // otherwise builds nothing and logs why.
    void Init(int32_t widthNum, int32_t highNum, Transform* grid);
    // The anchored positions of the ring cells of a widthNum x highNum grid, clockwise from
    // the top-left cell, for cells of the given size.
    static std::vector<farsail::engine::Vec2> CalculationsPos(int32_t widthNum, int32_t highNum,
                                                              farsail::engine::Vec2 cell);

    // Plays a whole draw: one run per stop cell, getAward(position in the list) when it has
    // settled, the next run 0.5 s later, callback after the last. A list naming a cell outside
    // the ring is refused as a whole (logged) and callback runs at once.
    void MoveNum(std::vector<int32_t> stopIndexs, std::function<void(int32_t)> getAward,
                 std::function<void()> callback);
    void MoveLoop(int32_t index, int32_t loopNum, std::function<void()> callback);
    // One run of the highlight from the current cell: loopNum + 1 wraps through cell 0,
    // then on to stopIndex; callback once the trail has faded.
    void MoveOnce(int32_t stopIndex, int32_t loopNum, std::function<void()> callback);
    void GetAward(int32_t index);
    // Lights the cell and starts the fade when none runs.
    void SetHight(int32_t index);

private:
    void SetItemPos();
    void SetChooseAlpha(int32_t index, float alpha);
    farsail::engine::Routine MoveIE(int32_t stopIndex, int32_t loopnum, std::function<void()> callback);
    farsail::engine::Routine SetAlpha();
};
