#pragma once
// SceneCtrAdd: finishes a world scene's set-up when it is created: screen fitting and the
// guide highlight camera; outside the scenes 5300 to 5303 and 100 it gives its parent the
// drum component, binds the scripts' "SceneCtr" logic to the parent and removes itself
// (at the end of that frame); in scene 100 it fades the screen back in.
#include "platform/engine/Object.h"

class SceneCtrAdd : public farsail::engine::Copyable<SceneCtrAdd, farsail::engine::Behaviour> {
protected:
    void OnCreate() override;
};
