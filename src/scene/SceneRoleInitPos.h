#pragma once
// SceneRoleInitPos: the start-position rules of a world scene. So far it holds the
// start-position camera node the saved standing is read against.
#include "boot/Single2.h"
#include "platform/engine/Object.h"

class SceneRoleInitPos : public Single2<SceneRoleInitPos> {
public:
    SceneRoleInitPos() = default;

    // The camera node of the start position; may be missing.
    farsail::engine::Ref<farsail::engine::SceneObject> camTran;
};
