#pragma once
// A fresh engine, asset source and skill singletons per test, with helpers that
// build curves, nodes and scene units.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "scene/SceneMainData.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/curve/CurveMgr.h"
#include "triggers/skill/SkillAsset.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/SkillTriggerMgr.h"
#include "util/GameTools.h"
#include "util/SerializeHelper1.h"

namespace farsail::testing {

class TriggersFixture : public EngineFixture {
protected:
    void SetUp() override {
        assets = std::make_shared<MemoryAssetSource>();
        PlatformService<AssetSource>::Install(assets);
        CurveMgr::Instance().clear();
        SkillSystem::Instance().clear();
        SceneMainData::runingFun.clear();
        SceneMainData::ItemPoses.clear();
        GameTools::RunLog.clear();
    }
    void TearDown() override {
        SceneMainData::runingFun.clear();
        SkillSystem::Instance().clear();
        CurveMgr::Instance().clear();
        PlatformService<AssetSource>::Reset();
    }

    // A curve through (time, value) keys with the same in and out tangent on each.
    static std::shared_ptr<CurveAsset> MakeCurve(const std::vector<std::pair<float, float>>& keys,
                                                 float tangent) {
        auto curve = std::make_shared<CurveAsset>();
        for (const auto& [t, v] : keys) {
            curve->times.push_back(t);
            curve->values.push_back(v);
            curve->inTangents.push_back(tangent);
            curve->outTangents.push_back(tangent);
            curve->inWeights.push_back(0);
            curve->outWeights.push_back(0);
        }
        return curve;
    }
    // The identity curve on 0..1 (value = time).
    static std::shared_ptr<CurveAsset> Identity() { return MakeCurve({{0, 0}, {1, 1}}, 1); }

    // A completion handler that counts the reports (never with isAniEvent).
    static ISkillTrigger::Callback Counter(int& count) {
        return [&count](const ISkillTrigger::Ptr&, bool isAniEvent) {
            EXPECT_FALSE(isAniEvent);
            ++count;
        };
    }

    template <class T>
    void Store(const std::string& path, const T& value) {
        assets->assets[path] = SerializeHelper1::FormatInstanceToMemory(value);
    }

    engine::SceneObject* Unit(const std::string& name, engine::Vec3 pos,
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject* object = Make(name, parent);
        object->GetTransform().SetPosition(pos);
        return object;
    }

    std::shared_ptr<MemoryAssetSource> assets;
    ConfigScope config;
};

}  // namespace farsail::testing
