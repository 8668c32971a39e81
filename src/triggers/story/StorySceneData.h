#pragma once
// The story actors: StorySceneData wraps one scene object of a story step (a story actor
// placed by a scene-preparation trigger, or an NPC, building or portal of the world scene)
// with its placement, facing and animation; CacheStorySceneData is its stored form inside
// the actor byte blocks ("spines", "others") of a scene-preparation node, and
// StoryActorBlock is such a block: actor name -> record, in stored order.
//
// Positions are story positions: x along the floor, the angle about the world's
// horizontal axis (degrees), depth z. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "util/MathTool.h"

namespace farsail::asset {
class Writer;
class Node;
}  // namespace farsail::asset
namespace farsail::skeleton {
class SkeletonAnimation;
}
class SceneNpcData;
class SceneBuidingData;
class ScenePortalData;

// A snapshot of an actor's placement: the pair SetItemPos takes.
struct StorySceneDataCache {
    farsail::engine::Vec3 pos;
    bool active = false;
};

class CacheStorySceneData {
public:
    Vector3Asset currentPos3;
    Vector3Asset scale;
    std::string name;
    int32_t skelId = 0;
    std::string buidname;
    bool isLeft = false;
    std::string showName;
    bool namebgActive = false;
    bool skelActive = false;
    bool active = false;

    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
};

// An actor byte block: actor name -> stored actor, in stored order.
class StoryActorBlock {
public:
    static constexpr std::string_view kAssetTag = "StoryActorBlock";

    farsail::OrderedMap<std::string, std::shared_ptr<CacheStorySceneData>> actors;

    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
    // The block of `bytes`; an error naming what does not decode.
    static farsail::Result<std::shared_ptr<StoryActorBlock>> FromBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> ToBytes() const;
};

class StorySceneData {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    StorySceneData() = default;
    explicit StorySceneData(std::shared_ptr<SceneNpcData> npc);
    explicit StorySceneData(std::shared_ptr<SceneBuidingData> building);
    explicit StorySceneData(std::shared_ptr<ScenePortalData> portal);

    std::shared_ptr<SceneNpcData> npcData;
    std::shared_ptr<SceneBuidingData> buildData;
    std::shared_ptr<ScenePortalData> protalData;
    bool isSkel = false;
    Node item;
    Node skel;
    Vector2Asset currentPos;
    Vector3Asset currentPos3;
    Vector3Asset scale;
    std::string name;
    int32_t skelId = 0;
    std::string buidname;
    bool isLeft = false;
    std::string showName;
    bool namebgActive = false;
    bool active = false;
    bool skelActive = false;
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> skeAni;
    Node idleShipEffectTran;
    Node runShipEffectTran;
    Node shipEffect;
    farsail::engine::Vec3 skelscale;
    farsail::engine::Vec3 skelDifscale;
    std::string aniName;
    bool isSetScale = false;
    float changScale = 1;

    // What a dialogue bubble attaches to: the skeleton of a character, else the first
    // child of the object.
    Node InUIPos() const;
    // Shows or hides the object and puts it at (pos.x, 0, pos.z) turned pos.y degrees
    // about x; nothing without an object.
    void SetItemPos(farsail::engine::Vec3 pos, bool active);
    StorySceneDataCache GetData() const;
    // Builds the actor's look on its object: placement, name, plate, building picture or
    // skeleton ("big" variant), facing. ourSkelPath is the player's skeleton path.
    void SetItem(const std::string& ourSkelPath);
    void SetNameActive(bool active);
    // Takes the facing scales of the skeleton once.
    void SetskeAni();
    void SetDir(bool isLeft);
    void SetSkeAniByMoveTo();
    void SetAniIdle();
    void SetAniRun(const std::string& aniName);

    // The stored form of this actor (the ten stored fields), and an actor made from one.
    std::shared_ptr<CacheStorySceneData> ToCache() const;
    static std::shared_ptr<StorySceneData> FromCache(const CacheStorySceneData& cache);

private:
    void Play(const std::string& animation);
    void ShowWaves(bool idle);
};
