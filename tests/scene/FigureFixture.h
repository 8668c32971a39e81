#pragma once
// A skeleton figure for the mover and follower tests: an object with a world skeleton
// that knows idle, walk, run, spc and taunt (each 1 s long), at a given local scale.
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/skeleton/Skeleton.h"

namespace farsail::testing {

// dataName: the skeleton data's name ("<id>_SkeletonData" lets the skeleton loader keep it
// for the path "middle/<id>").
inline skeleton::SkeletonAnimation* AddFigure(engine::SceneObject* spine, engine::Vec3 scale,
                                              const std::string& dataName = {}) {
    spine->GetTransform().SetLocalScale(scale);
    auto* data = engine::NewAsset<skeleton::SkeletonDataAsset>(
        dataName.empty() ? spine->Name() + "_SkeletonData" : dataName);
    data->skins = {"default"};
    data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
    data->animations = {
        {"idle", 1.0f, {}}, {"walk", 1.0f, {}}, {"run", 1.0f, {}}, {"spc", 1.0f, {}}, {"taunt", 1.0f, {}}};
    auto* anim = spine->AddComponent<skeleton::SkeletonAnimation>();
    anim->skeletonDataAsset = data;
    anim->Initialize(false);
    return anim;
}

// The names started on the figure's animation state, in order.
inline std::vector<std::string> PlayedNames(skeleton::SkeletonAnimation* anim) {
    std::vector<std::string> names;
    for (const auto& play : anim->State()->Plays()) {
        names.push_back(play.name);
    }
    return names;
}

}  // namespace farsail::testing
