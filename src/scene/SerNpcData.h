#pragma once
// SerNpcData: a scene object placed by the server. So far it holds where it stands and
// its view, which is what a walk up to it needs.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class SerNpcData {
public:
    farsail::engine::Vec2 currentPos;  // (x, angle)
    // The object's view; reads as missing once destroyed.
    farsail::engine::Ref<farsail::engine::SceneObject> item;
};
