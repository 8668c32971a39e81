#pragma once
// ExploreLogic: the exploration record prepared at build time: which
// explore_pirate row a scene, NPC type and level stands for, the level curves
// of the spawn points and the power table the script assembly reads. The game
// only reads it: Read() loads "Res/table/explore/pretreatment/" +
// "ExploreLogic" (".bytes"); a missing asset, or one that does not decode
// (logged), gives a record with four empty maps. The build tooling writes it
// with SaveToFile() under the data folder (checked, atomic replace).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "util/ReadAndSaveTool1.h"

class ExploreLogic : public ReadAndSaveTool1<ExploreLogic> {
public:
    template <typename V>
    using IntMap = farsail::OrderedMap<int32_t, V>;

    static constexpr std::string_view readPath = "Res/table/explore/pretreatment/";
    static constexpr std::string_view name = "ExploreLogic";

    // scene id -> explore scene NPC type -> level -> explore_pirate key
    IntMap<IntMap<IntMap<int32_t>>> ExploreLvPirate;
    // scene id -> NPC type -> stage index -> levels
    IntMap<IntMap<IntMap<std::vector<int32_t>>>> ExplorNorLvCur;
    // scene id -> NPC type -> levels
    IntMap<IntMap<std::vector<int32_t>>> ExplorNorLastMax;
    // scene id -> NPC type -> power -> value
    IntMap<IntMap<farsail::OrderedMap<int64_t, int32_t>>> ExplorePowerPirate;

    ExploreLogic() = default;

    static std::shared_ptr<ExploreLogic> Read();
    // Writes the record to the data folder + "/Res/table/explore/pretreatment/ExploreLogic.bytes";
    // on failure the old file stays as it was.
    [[nodiscard]] farsail::Result<void> SaveToFile() const;

    static constexpr std::string_view kAssetTag = "ExploreLogic";
    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
};
