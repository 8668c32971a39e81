#pragma once
// SceneMove: the drum component of a world scene, the one live instance reached
// through Instance (null while no world scene is set up). So far it holds what the
// placement of the player uses: the facing of the player's figure and the scene
// camera's node.
#include "platform/engine/Object.h"

class SceneMove : public farsail::engine::Behaviour {
public:
    SceneMove() = default;

    // The live drum component, or null.
    static SceneMove* Instance() { return s_instance.Get(); }

    // The scene camera's node.
    farsail::engine::Ref<farsail::engine::SceneObject> CameraTran;
    // The player's figure faces right (true) or left.
    bool faceRight = true;

    void SetAniRunRight() { faceRight = true; }
    void SetAniRunLeft() { faceRight = false; }

protected:
    void OnCreate() override { s_instance = this; }

private:
    static inline farsail::engine::Ref<SceneMove> s_instance;
};
