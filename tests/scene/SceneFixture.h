#pragma once
// Small layouts for the world-scene tests: floors by their bounds, bridges between
// them, and the blackboard put back to its start state around every case.
#include <memory>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/EngineFixture.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneRecords.h"
#include "ui/UIManager.h"

namespace farsail::testing {

struct Bounds {
    float left, right, down, up;  // x range, angle range
};

inline std::shared_ptr<OneFloorData> MakeBounds(Bounds b) {
    auto f = std::make_shared<OneFloorData>();
    f->leftPos->x = b.left;
    f->rightPos->x = b.right;
    f->downPos->x = b.down;
    f->upPos->x = b.up;
    return f;
}

inline std::shared_ptr<SecneFloorData> MakeFloor(Bounds floor, float rotaAngle,
                                                 std::vector<Bounds> bridges = {}, float floorAngle = 0) {
    auto f = std::make_shared<SecneFloorData>();
    f->floor = MakeBounds(floor);
    f->rotaAngle = rotaAngle;
    f->floorAngle = floorAngle;
    f->leftCamPos->x = floor.left + 5;
    f->rigthCamPos->x = floor.right - 5;
    if (!bridges.empty()) {
        f->bridges = std::make_shared<std::vector<std::shared_ptr<OneFloorData>>>();
        for (Bounds b : bridges) {
            f->bridges->push_back(MakeBounds(b));
        }
    }
    return f;
}

using Floors = std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>>;

inline Floors MakeFloors(std::vector<std::shared_ptr<SecneFloorData>> floors) {
    return std::make_shared<std::vector<std::shared_ptr<SecneFloorData>>>(std::move(floors));
}

// The blackboard fields the cases touch, back to their start values.
inline void ResetScene() {
    SceneMainData::floorDatas = nullptr;
    SceneMainData::OnFloorData = nullptr;
    SceneMainData::OurItemPos = std::make_shared<ItemPosData>();
    SceneMainData::posEnmu = SceneMainData::PosEnmu::up;
    SceneMainData::sceneType = {};
    SceneMainData::isEditorTool = true;
    SceneMainData::isInSceneStory = true;
    SceneMainData::IsUseEditorTool = true;
    SceneMainData::isPlayingStoryC = false;
    SceneMainData::isGoToUnionWarIsland = false;
    SceneMainData::ShowPeople = false;
    SceneMainData::ShowMonster = false;
    SceneMainData::CacheSceneDatas.clear();
    SceneMainData::OnSceneTrans.clear();
    SceneMainData::OnSceneTransHaveKey.clear();
    SceneMainData::OnSceneScaleTrans.clear();
    SceneMainData::otherScalePlayers.clear();
    SceneMainData::FloorMats.clear();
    SceneMainData::FloorSkes.clear();
    SceneMainData::TranFloorMats.clear();
    SceneMainData::TranFloorSkes.clear();
    SceneMainData::HideSomeOne =
        std::make_shared<farsail::OrderedMap<std::int32_t, std::vector<std::string>>>();
    SceneMainData::HeroPubIds = std::make_shared<farsail::OrderedMap<std::int32_t, std::int32_t>>();
    SceneMainData::roleInfos.clear();
    SceneMainData::OurRoleId = 0;
    SceneMainData::userInfoTime = 60;
    SceneMainData::dic.clear();
    SceneMainData::isFinding = false;
    SceneMainData::_eventSystem = nullptr;
}

class SceneTest : public EngineFixture {
protected:
    void SetUp() override { ResetScene(); }
    void TearDown() override { ResetScene(); }
    // The view template of a server-placed object: "scale" with "pic", "spine" and "click"
    // (at (1, 2, 3)), and the name plate "fontscale/namebg" with its "lv" and "name" texts.
    engine::SceneObject* ServerObjectView(engine::SceneObject* parent) {
        engine::SceneObject* root = Make("view", parent);
        engine::SceneObject* scale = Make("scale", root);
        Make("pic", scale);
        Make("spine", scale);
        Make("click", scale)->GetTransform().SetLocalPosition({1, 2, 3});
        engine::SceneObject* plate = Make("namebg", Make("fontscale", root));
        Make("lv", plate)->AddComponent<engine::TextMesh>();
        Make("name", plate)->AddComponent<engine::TextMesh>();
        return root;
    }
    // Makes the engine scene `name` (empty) the active one.
    void EnterScene(const std::string& name) {
        engine.RegisterScene(name, [](engine::Engine&) {});
        ASSERT_TRUE(engine.LoadSceneAsync(name).ok()) << name;
        RunFrames(2);
    }
    // What a walk needs: walks allowed with the main window open, a main camera, the drum
    // "scene/world" (terrain "a" and "b/floor") with its SceneMove, and the player's view
    // under it at speed 10 both ways. The caller lays the floors and starts route finding.
    SceneMove* BuildWalkWorld() {
        SceneMainData::isInGamePlaying = true;
        SceneMainData::isPicking = false;
        SceneMainData::FindingCallBack = nullptr;
        SceneMainData::OurPlayerMoveCo = {};
        UIManager::OpenUIName = "UIMain";
        auto* cam = Make("camera")->AddComponent<engine::ui::Camera>();
        cam->SetMain(true);
        SceneMainData::MainCamera = cam;
        engine::SceneObject* world = Make("world", Make("scene"));
        engine::SceneObject* terrain = Make("terrain", world);
        Make("a", terrain);
        Make("floor", Make("b", terrain));
        SceneMove* move = world->AddComponent<SceneMove>();
        std::shared_ptr<ItemPosData> player = SceneMainData::OurItemPos;
        player->item = Make("player", world);
        player->speedX = 10;
        player->speedY = 10;
        return move;
    }
    // Undoes BuildWalkWorld after a case: the player's walk stopped on `finder`.
    static void EndWalkWorld(PathFinding* finder) {
        if (!SceneMainData::OurPlayerMoveCo.Empty())
            finder->StopRoutine(SceneMainData::OurPlayerMoveCo);
        SceneMainData::OurPlayerMoveCo = {};
        SceneMainData::FindingCallBack = nullptr;
        SceneMainData::isInGamePlaying = false;
        SceneMainData::MainCamera = nullptr;
        UIManager::OpenUIName.clear();
    }
};

}  // namespace farsail::testing
