#pragma once
// SceneRoleInitPos: places the player and the camera on entering a scene: at the
// position saved for it, at the portal back to the scene left, at a level's or a
// story's fixed point, at a quick-travel target or at the origin. A one-shot lock
// (SceneMainData::isSetPlayPos) lets a specific placement win over the generic entry
// that every scene set-up runs afterwards. Main thread only.
#include <memory>
#include <string>

#include "boot/Single2.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace TreeData {
class ScenePosesone;
}

class SceneRoleInitPos : public Single2<SceneRoleInitPos> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;

    SceneRoleInitPos() = default;

    // The scene camera and the drum root; set by the scene set-up, either may be missing.
    Node camTran;
    Node world;
    // Writes a debug line for each placement.
    bool isDebug = false;

    // The player's view object.
    static Node playTran();
    // The one-shot lock.
    static bool isLock();
    static void isLock(bool value);

    // The generic placement on entering gotoName.
    void SetFirstPos(const std::string& gotoName);
    void SetFirstPos(const TreeData::ScenePosesone& posData, bool cameraUserPlayer);
    void SetFirstPos(Vec2 pos, bool isLeft, bool cameraUserPlayer);
    void SetFirstPosLock(const TreeData::ScenePosesone& posData, bool cameraUserPlayer);
    // With Modify the point is pulled 3 (7 on a sea scene) towards x = 0 and faces left
    // when the given x was below 0.
    void SetFirstPosLock(Vec2 pos, bool isLeft, bool cameraUserPlayer, bool Modify);
    void SetLevelPos(Vec3 worldPos);
    void SetSceneBeginPosZero();
    void SetProtalPos(const std::string& beginName, const std::string& gotoName);
    void SetPlayPos(const TreeData::ScenePosesone& posData);
    void SetCameraPos(float roleX, bool cameraUserPlayer);

private:
    void Debug(const std::string& line) const;
};
