#pragma once
// Behaviours that move or follow something every frame:
// - UISkelMove: a skeleton figure shown as an interface graphic wandering inside a
//   panel: it rests (three times in four) or runs to a random point around its home,
//   playing "idle" or its run animation and facing the way it walks. Init starts it.
// - Hud: name labels over skeleton figures. Every child of its object holds a figure
//   ("parent/spine") and a label ("name"), read once when the Hud is created; each frame
//   the label goes to the main camera's screen point of the figure plus `offset`.
// - drawLine: draws the path its object travelled with the line renderer on it, a
//   point every tenth of a second; the path is never trimmed.
// Random draws use the engine's random source. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::engine {
class LineRenderer;
}
namespace farsail::skeleton {
class AnimationState;
class SkeletonGraphic;
}  // namespace farsail::skeleton

class UISkelMove : public farsail::engine::Copyable<UISkelMove> {
public:
    using Transform = farsail::engine::Transform;
    using Vec2 = farsail::engine::Vec2;
    template <class T>
    using Ref = farsail::engine::Ref<T>;

    Ref<farsail::engine::SceneObject> beginPos;  // two corners of the wandering area
    Ref<farsail::engine::SceneObject> EndPos;
    Vec2 range;       // half the area's size
    Vec2 oldPos;      // home
    Vec2 currentPos;  // where the figure is
    Vec2 endPos;      // current target
    float speed = 1;  // units a second; 0 while resting
    float beginSpeed = 0;
    float endSpeed = 0;
    int32_t num = 400;  // at 400 the next move is decided
    Ref<farsail::engine::SceneObject> skel;
    Ref<farsail::skeleton::SkeletonGraphic> ani;  // the skeleton graphic on skel, whose state plays
    std::string AniName;
    std::string runName;
    bool isDifDir = false;
    bool isInit = false;

    // Sets the figure up at _currentPos and starts the wandering; may be called again.
    void Init(Vec2 _currentPos, Transform* _skel, float _speed, std::string _runName, bool _isDiffDir);
    // Start the run or the "idle" animation on track 0, looping, unless it already plays.
    void SetAniRun();
    void SetAniIdle();

protected:
    void OnUpdate() override;

private:
    void Play(const std::string& name);
    void Decide();
};

class Hud : public farsail::engine::Copyable<Hud> {
public:
    farsail::engine::Vec3 offset;
    // Figure -> label, in child order.
    std::vector<std::pair<farsail::engine::Ref<farsail::engine::SceneObject>,
                          farsail::engine::Ref<farsail::engine::SceneObject>>>
        hudDatas;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

class drawLine : public farsail::engine::Copyable<drawLine> {
public:
    std::vector<farsail::engine::Vec3> pos;  // every point so far
    float time = 0;                          // seconds since the last point
    farsail::engine::Ref<farsail::engine::LineRenderer> line;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};
