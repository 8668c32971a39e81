/*
 * Isolates story tests from one another and lets them feed assets to the real loader. SetUp puts
 * memory sources behind the platform services and clears the caches, and TearDown takes that down
 * again; ResetStory runs at both ends because the story singletons and SceneMainData statics
 * outlive a test. The static builders create nodes, link them both ways and collect them in an
 * asset. Store then serialises the asset under a path, from where the code under test reads it
 * back.
 */
#pragma once
// A fresh engine (with the interface helpers and cameras of HudFixture), tables and asset
// source in memory, and fresh story singletons and world-scene story state per test, with
// builders of story graph nodes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ConfigScope.h"
#include "common/HudFixture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "tables/manager/LookupFixture.h"
#include "tables/manager/TableMgr.h"
#include "tables/manager/TableMgrFixture.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/StoryAndAITriggerMgr.h"
#include "triggers/curve/CurveMgr.h"
#include "triggers/story/StoryAndAIAsset.h"
#include "util/GameTools.h"
#include "util/SerializeHelper1.h"

namespace farsail::testing {

using tables::testing::RowOf;
using tables::testing::Rows;
using NodePtr = std::shared_ptr<SkillTriggerNode>;

class StoryFixture : public HudFixture {
protected:
    // A derived fixture that sets story state has to call this before doing so, since ResetStory
    // clears that state at the end.
    void SetUp() override {
        texts = std::make_shared<tables::MemoryTableTextSource>();
        assets = std::make_shared<MemoryAssetSource>();
        PlatformService<tables::TableTextSource>::Install(texts);
        PlatformService<AssetSource>::Install(assets);
        TableCache::Instance().clear();
        TableMgr::Instance().clear();
        ResetStory();
    }
    // Story state goes first, while the tables and services are still installed, and the base
    // fixture is taken down last.
    void TearDown() override {
        ResetStory();
        TableMgr::Instance().clear();
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
        PlatformService<AssetSource>::Reset();
        HudFixture::TearDown();
    }
    // Covers the state these tests share through statics. A test that sets another static has to
    // prepare it itself, and a new story static belongs in this list.
    static void ResetStory() {
        StoryAndAISystem::Instance().clear();
        StoryAndAITriggerMgr::Instance().clear();
        MainStoyrMgr::Instance().clear();
        CurveMgr::Instance().clear();
        SceneMainData::runingFun.clear();
        SceneMainData::FollowIEs.clear();
        SceneMainData::storyAndAICore = nullptr;
        SceneMainData::readTrigger = nullptr;
        SceneMainData::HeroPubIds = nullptr;
        SceneMainData::sceneData = nullptr;
        SceneMainData::CacheSceneDatas.clear();
        SceneMainData::StoryNpcParent = nullptr;
        SceneMainData::StoryBuildParent = nullptr;
        SceneMainData::IsUseEditorTool = false;
        SceneMainData::OurRoleLv = 0;
        SceneMainData::sceneType = {};
        GameTools::RunLog.clear();
    }

public:
    // A story node of `kind` with text parameters.
    static NodePtr Node(const std::string& kind, int32_t id,
                        std::initializer_list<std::pair<std::string, std::string>> texts = {}) {
        auto node = std::make_shared<SkillTriggerNode>();
        node->nodeName = kind;
        node->Id = id;
        node->isStory = true;
        for (const auto& [key, text] : texts) {
            // A parameter carries both a number and an optional text. Text parameters get 0 as
            // their number, and those from SetFloat get no text.
            node->values[key] = std::make_shared<TriggerTen>(key, "string", false, 0.0f, text);
        }
        return node;
    }
    // Replaces a parameter already stored under the key, including a text one.
    static void SetFloat(const NodePtr& node, const std::string& key, float value) {
        node->values[key] = std::make_shared<TriggerTen>(key, "float", false, value, std::nullopt);
    }
    // Both sides are updated, because the graph is walked down through childs and checked upwards
    // through parents. Only childs keeps a node alive, so the caller must hold the parent or list
    // it in an asset.
    static void Link(const NodePtr& parent, const NodePtr& child) {
        parent->childs.push_back(child);
        child->parents.push_back(parent);
    }
    // A step root "场景准备"/"画布" with the id text and its "补充" child (node id + 1).
    static NodePtr StepRoot(int32_t id, const std::string& idText) {
        // The child takes id + 1, so roots with neighbouring ids need a child renumbered before
        // Asset collects them.
        NodePtr root = Node("场景准备", id, {{"useType", "画布"}, {"id", idText}});
        Link(root, Node("补充", id + 1));
        return root;
    }
    // Nodes are filed under the id they have now, so ids must be final; of two nodes with the same
    // id, the later one replaces the earlier. Children are not collected by themselves and must be
    // in the list.
    static std::shared_ptr<StoryAndAIAsset> Asset(const std::vector<NodePtr>& nodes,
                                                  std::vector<int32_t> roots) {
        auto asset = std::make_shared<StoryAndAIAsset>();
        for (const NodePtr& node : nodes) {
            asset->AllTriggers[node->Id] = node;
        }
        asset->RootTriggers = std::move(roots);
        return asset;
    }

protected:
    // Takes the bytes at the time of the call, so later changes to the asset do not show unless it
    // is stored again.
    void Store(const std::string& path, const StoryAndAIAsset& asset) {
        assets->assets[path] = SerializeHelper1::FormatInstanceToMemory(asset);
    }

    // The services are given these same objects, so what a test adds after SetUp is visible to the
    // loaders.
    std::shared_ptr<tables::MemoryTableTextSource> texts;
    std::shared_ptr<MemoryAssetSource> assets;
    // As a member it exists before SetUp and until after TearDown, so its folder is there for the
    // whole test.
    ConfigScope config;
};

}  // namespace farsail::testing
