#pragma once
// Per-frame steps of the interface animations.
//
// Each animation family sets up a small state record and hands a runner two actions:
// a step, run once at once (inside the starting call) and then once per frame (or per
// wait of the timed runner), and a finish action, run once when the animation ends.
// Two runners exist and answer opposite questions:
//   Runner::Mono   (MonoTool.StartRoutine)   goes on while the step answers true;
//   Runner::Game   (GameMono.StartRoutine)   goes on until the step answers true.
// Every family is written for the runner that starts it; `runner` says which, and
// GoesOn() reads any step's answer the same way. GameMono::Start(animation) starts one
// on the runner it names.
//
// Speeds are amounts per step, never scaled by the frame time. A step first checks
// that its target still exists; when it is gone the animation ends at once, and the
// finish action then leaves the target alone and calls no callback. Scale changes set
// the same value on all three axes. A step does a fixed amount of work and allocates
// nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "util/GameTools.h"

namespace farsail::engine::ui {
class Graphic;
class Image;
}  // namespace farsail::engine::ui

namespace farsail::skeleton {
class SkeletonAnimation;
class SkeletonGraphic;
}  // namespace farsail::skeleton

namespace farsail::anim {

enum class Runner { Mono, Game };

struct Animation {
    std::function<bool()> step;
    std::function<void()> finish;
    Runner runner = Runner::Game;
    // Seconds between steps for the timed runner; 0 for one step per frame.
    float waitSeconds = 0;

    // Whether the animation goes on after a step that answered `answer`.
    bool GoesOn(bool answer) const { return runner == Runner::Mono ? answer : !answer; }
};

using Callback = std::function<void()>;

// ---------------------------------------------------------------- scale families (Game)

// Grows from the x scale by speed while below scan; ends at exactly scan.
Animation ToBig(engine::Transform& target, float scan, float speed, Callback callback);
// Shows item at maxScan and shrinks by speed while above targetScan; ends at targetScan.
Animation ChopEffect(engine::Transform& item, float maxScan, float targetScan, float speed,
                     Callback callback);
// Shrinks by speed to 0 while moving in world space towards tarPos, arriving with scale 0.
Animation MoveAndDis(engine::Transform& item, engine::Vec3 tarPos, float speed, Callback callback);
// As MoveAndDis, arriving when the scale reaches targetScan; ends with scale 0.
Animation MoveAndDisToTargetScan(engine::Transform& item, engine::Vec3 tarPos, float speed, float targetScan,
                                 Callback callback);
// Shrinks by speed while above 0; ends with scale 0.
Animation DisSomeOne(engine::Transform& item, float speed, Callback callback);
// From beginScan, grows by speed while not above targeScan; ends at targeScan.
Animation BigAndShow(engine::Transform& item, float beginScan, float targeScan, float speed,
                     Callback callback);

// ---------------------------------------------------------------- pulses

// Mono. Grows by speed until scan is reached, then shrinks back while above the start
// scale; ends at exactly the start scale.
Animation BigToSmallOne(engine::Transform& target, float scan, float speed, Callback callback);
// Game. The mirror: shrinks to scan, then grows back while below the start scale.
Animation SmallToBig(engine::Transform& target, float scan, float speed, Callback callback);

// ---------------------------------------------------------------- endless loops (Game)

// Cycles of times + 10 steps: times moves by dir along the item's own axes, then 10 at
// rest; each new cycle starts back at the start point (x, y of the world position, z 0).
Animation MoveLoop(engine::Transform& item, engine::Vec2 dir, int32_t times);

// ---------------------------------------------------------------- fades
// Every fade changes the alpha of the item's canvas group, added when there is none;
// a destroyed item or group ends the fade without callback.

// Game. Alpha from 0 by speed while not above 1; ends at 1.
Animation AlphaShow(engine::SceneObject& item, float speed, Callback callback);
// Game. Shows item, alpha from 0 by speed while not above 1 (each alpha logged); ends at 1.
Animation ShowByAlphBig(engine::SceneObject& item, float speed, Callback callback);
// Game. Alpha from 1 down by speed while not below 0; ends at 0.
Animation ShowByAlphaSmall(engine::SceneObject& item, float speed, Callback callback);
// Game. Shows item, alpha from 1 down by speed while above 0; ends at 0.
Animation DisAlph(engine::SceneObject& item, float speed, Callback callback);
// Game. As DisAlph, then the alpha goes back to 1 and item is hidden.
Animation HideByAlpha11(engine::SceneObject& item, float speed, Callback callback);
// Game. Shows item and fades it in while moving its anchored position to targetPos
// (a speed-th of the way per step); ends at targetPos with alpha 1.
Animation ShowByAlphToTarget(engine::SceneObject& item, engine::Vec2 targetPos, float speed,
                             Callback callback);
// Mono. Alpha from 0 up (isAdd) or 1 down by speed, runingCall(alpha) after each step;
// ends at 1 or 0.
Animation ChangeAlpha(engine::SceneObject& item, bool isAdd, float speed,
                      std::function<void(float)> runingCall, Callback callback);
// Game. Scale from 0 by speed while not above targeScan, alpha rising with it; ends at
// targeScan and alpha 1.
Animation BigAndShow(engine::SceneObject& item, float targeScan, float speed, Callback callback);
// Game. Alpha from 1 down by speed while above 0; StopFlags::Stop(item) ends it at the
// next step where it stands, without callback. Its stop flag lives while it runs.
Animation DisSomeOneByAlpha(engine::SceneObject& item, float speed, Callback callback);

// ---------------------------------------------------------------- skeleton fades
// The skeleton's colour follows the group alpha as (1, 1, 1, a); a skeleton component
// without a skeleton yet (or none at all) leaves only the group fading.

// Mono. Shows item, alpha from 1 down by speed while above 0; ends at 0.
Animation DisTranAndSkelAlph(engine::SceneObject& item, skeleton::SkeletonAnimation* ske, float speed,
                             Callback callback);
// Mono. Shows item, alpha from 0 up by speed while below 1; ends at 1.
Animation ShowTranAndSkelAlph(engine::SceneObject& item, skeleton::SkeletonAnimation* ske, float speed,
                              Callback callback);
// Game. The UI skeleton graphic's colour (1, 1, 1, a), a from 0 by speed while below 1;
// ends at 1. A gone graphic ends it without callback.
Animation ShowSkelAlpha(skeleton::SkeletonGraphic& graphic, float speed, Callback callback);

// ---------------------------------------------------------------- colours and materials (Game)

// Colour (s, s, s, 1) with s from 1 down by speed while above 0.6; the colour stays.
// Calls back also when the image is gone.
Animation ChangeImageBlack(engine::ui::Graphic& image, float speed, Callback callback);
// Colour (s, s, s, 1) with s from the red component up by speed while below 1; ends white.
Animation ChangeImageWhite(engine::ui::Graphic& image, float speed, Callback callback);
// The float "_BlurSize" of the image's own material from 0 up by speed while below
// target; the blur stays. An image without a material of its own ends at once. Calls
// back while the material exists, also when the image is gone.
Animation ChaneGauss(engine::ui::Graphic& image, float target, float speed, Callback callback);
// Endless: the colour's alpha swings by speed between about rangsmall and 1.
Animation LoopAlph(engine::ui::Graphic& image, float rangsmall, float speed);

// ---------------------------------------------------------------- slider fills (Game)

// Fill amount to value in moveTimes steps when falling (one step when rising); exp gets
// each new amount as the percentage text. exp is required.
Animation MoveSlider(engine::ui::Image& image, double value, double moveTimes,
                     std::function<void(const std::string&)> exp, Callback callback);
// As MoveSlider, exp getting the amount itself.
Animation MoveSliderWorld(engine::ui::Image& image, double value, double moveTimes,
                          std::function<void(double)> exp, Callback callback);

// ---------------------------------------------------------------- grid cells one at a time (Game, timed)

// Makes num hidden cells (GameTools::AddChilds); then each step, waitTime seconds apart,
// places cell i at (space.x * column, space.y * row) (rows of widthNum; widthNum 0 is one
// row), shows it and calls callback(i, cell); endback after the last, or once the
// grid is gone.
Animation AddChildsOneByOne(engine::Transform& grid, int32_t num, int32_t widthNum, engine::Vec2 space,
                            std::function<void(int32_t, engine::Transform*)> callback, Callback endback,
                            float waitTime);

// ---------------------------------------------------------------- stop flags

// Stop flags of the stoppable animations, keyed by the target's identity (engine
// object id). An animation enters its flag when it starts and removes it when it ends.
class StopFlags {
public:
    // Asks the stoppable animation running on target to stop at its next step; nothing
    // when none runs.
    static void Stop(const engine::SceneObject& target);
    static std::optional<bool> Get(const engine::SceneObject& target);
    static size_t Count() { return Flags().size(); }

    // Used by the animations.
    static void Enter(int32_t id) { Flags()[id] = false; }
    static bool IsSet(int32_t id);
    static void Drop(int32_t id) { Flags().erase(id); }

private:
    static std::unordered_map<int32_t, bool>& Flags();
};

// ---------------------------------------------------------------- generic helpers

// num engine objects: t itself first, then num - 1 new clones of it (as roots).
std::vector<engine::SceneObject*> CopyEngineObject(engine::SceneObject& t, int32_t num);

// Makes the grid's cell count that of datas (GameTools::AddChilds), then for each
// element, in order, shows child i and calls callback(i, child i, element).
template <class T, class F>
std::vector<engine::Transform*> AddChildsWith(engine::Transform& grid, const std::vector<T>& datas,
                                              F&& callback) {
    std::vector<engine::Transform*> cells = GameTools::AddChilds(static_cast<int32_t>(datas.size()), &grid);
    for (size_t i = 0; i < datas.size() && i < cells.size(); ++i) {
        cells[i]->Owner().SetActive(true);
        callback(static_cast<int32_t>(i), cells[i], datas[i]);
    }
    return cells;
}

}  // namespace farsail::anim
