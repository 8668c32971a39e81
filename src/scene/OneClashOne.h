#pragma once
// OneClashOne: pushes its two children towards each other in steps read from an
// animation curve. On start it takes its first and second child and runs "MoveToOther":
// for each key in order, One moves by (value x 175, 0, 0) in its local space and Two by
// the opposite, with 0.2 s between keys. A curve without keys moves nothing.
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class OneClashOne : public farsail::engine::Behaviour {
public:
    static constexpr float kDistance = 175.0f;
    static constexpr float kPause = 0.2f;

    farsail::engine::Ref<farsail::engine::SceneObject> One;  // first child
    farsail::engine::Ref<farsail::engine::SceneObject> Two;  // second child
    farsail::engine::AnimationCurve animationCurve;

    // Runs the clash routine again from the first key.
    void BeginClash();

protected:
    void OnStart() override;

private:
    farsail::engine::Routine MoveToOther();
};
