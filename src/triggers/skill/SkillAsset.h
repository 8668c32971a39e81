#pragma once
// SkillAsset: the stored graph of one skill, "Res/Skill/" + skill id (the folder
// word "Skill" followed by Config::modifyTabName).
//
// Stored form (AssetCodec, tag "SkillAsset"): RootTriggers, AllTriggers, scrollPos,
// MaxSkillIndex, TargetIds, TargetsLen, LeftHeroId, RightHeroId. AllTriggers is a
// map from id to node record; each node is written once and its parent, parents
// and children are written as ids, so a child shared by two parents and the links
// back to parents read back as the same objects. Reading checks the graph before
// linking it: every linked id must be a node (else the bytes do not decode), and a
// graph with a cycle of children, more than limits::kMaxGraphNodes nodes or a chain
// longer than limits::kMaxGraphDepth is rejected: it reads as an empty asset and the
// reason is logged once by ReadSkill.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "triggers/SkillTriggerNode.h"
#include "util/MathTool.h"
#include "util/ReadAndSaveTool1.h"

class SkillAsset : public ReadAndSaveTool1<SkillAsset> {
public:
    static constexpr std::string_view kAssetTag = "SkillAsset";

    std::vector<int32_t> RootTriggers;
    farsail::OrderedMap<int32_t, std::shared_ptr<SkillTriggerNode>> AllTriggers;
    Vector2Asset scrollPos{5000, 5000};
    int32_t MaxSkillIndex = 0;
    std::optional<std::vector<std::string>> TargetIds;
    int32_t TargetsLen = 0;
    int32_t LeftHeroId = 1001;
    int32_t RightHeroId = 1002;

    // "Res/Skill/" through StringTool::ModifySkillPath.
    static std::string SavePath();
    // The graph of skillId; an empty asset when there is none or when its graph was
    // rejected; an error naming the path when its bytes do not decode.
    static farsail::Result<std::shared_ptr<SkillAsset>> ReadSkill(int32_t skillId);

    // Why the last read graph was rejected (empty when it was not); not stored.
    const std::string& Rejected() const { return m_rejected; }

    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);

private:
    std::string m_rejected;
};

// The node records of a graph, shared by the graph assets: pack the nodes of `nodes`
// (by id) and read them back linked; `Unpack` throws DecodeError for a broken record,
// a repeated id, a node stored under another id than its own or a link to a missing
// id, and answers a reason (nodes left empty) for a graph it refuses.
struct TriggerGraphCodec {
    using Nodes = farsail::OrderedMap<int32_t, std::shared_ptr<SkillTriggerNode>>;
    static void Pack(farsail::asset::Writer& w, const Nodes& nodes);
    static std::string Unpack(const farsail::asset::Node& n, Nodes& nodes, bool allowCycles);

    // The id lists and the optional text lists of the graph assets.
    static void PackIds(farsail::asset::Writer& w, const std::vector<int32_t>& ids);
    static std::vector<int32_t> UnpackIds(const farsail::asset::Node& n);
    static void PackTexts(farsail::asset::Writer& w, const std::optional<std::vector<std::string>>& texts);
    static std::optional<std::vector<std::string>> UnpackTexts(const farsail::asset::Node& n);
};
