#pragma once
// SceneCollectData: a collectable of the current scene: the scripts fill `trans` with one
// live copy per point index and call Init; a click hides the picked copy for 15 seconds
// and hands the award (a count drawn from awardMin to awardMax inclusive) to OutClick.
// A range whose awardMin exceeds awardMax reports awardMin (logged). Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Object.h"
#include "scene/SceneLayout.gen.h"

class SceneCollectData : public SceneCollectDataFields {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    // (the picked copy's "scale/click", the copy's x, collectable id, award item, count).
    using Click =
        std::function<void(farsail::engine::SceneObject*, float, std::int32_t, std::int32_t, std::int64_t)>;

    SceneCollectData() = default;

    farsail::OrderedMap<std::int32_t, Node> trans;
    Click OutClick;

    void Init(Click outClick);
    // A shown copy of "Res/Prefab/Scene/caijiwu/" + itemName (the default collectable for an
    // empty name or a missing template) under item's "scale/pic".
    void LoadPrefab(const std::string& itemName, farsail::engine::SceneObject* item);
    // The skeleton "middle/" + skelId (140038 for 0) on item's "scale/spine".
    void LoadSkel(farsail::engine::SceneObject* item);
    void ClickItem(farsail::engine::SceneObject* tran);
};
