#pragma once
// Position copiers placed in the scenes. Follow puts its object where FollowTarget is
// every frame; FollowX follows only the target's x, scaled by FollowScale, and keeps its
// own y and z. Without a target they stand. Main thread only.
#include "platform/engine/Object.h"

class Follow : public farsail::engine::Copyable<Follow> {
public:
    float FollowSpeed = 1;  // not used
    farsail::engine::Ref<farsail::engine::SceneObject> FollowTarget;

protected:
    void OnUpdate() override;
};

class FollowX : public farsail::engine::Copyable<FollowX> {
public:
    float FollowScale = 1;
    farsail::engine::Ref<farsail::engine::SceneObject> FollowTarget;

protected:
    void OnUpdate() override;
};
