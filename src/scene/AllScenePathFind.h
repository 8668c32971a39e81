#pragma once
// AllScenePathFind: route finding between scenes. Only where things stand is here so
// far (AllScenePos: kind 0 NPCs, kind 1 buildings and task find positions, each
// map id -> scene id); the scene graph and its routes come with the world scene.
// A process-wide singleton dropped at re-login. Main thread only.
#include <cstdint>

#include "boot/Single2.h"
#include "util/OrderedMap.h"

class AllScenePathFind : public Single2<AllScenePathFind> {
public:
    using ScenePos = farsail::OrderedMap<std::int32_t, std::int32_t>;
    // kind -> (map id -> scene id)
    farsail::OrderedMap<std::int32_t, ScenePos> AllScenePos;

    // Acts at the end of a leg of a trip; run at the end of every player walk. Nothing
    // while no trip runs (SceneMainData::IsFindScene false); trips are not built yet.
    void FindingClickPortal() {}
};
