#pragma once
// The camera kinds of the story graphs:
//   "相机移动" CameraMoveTrigger     carries the view along the node's curve by shifting and
//                                   turning the world root under the fixed camera and changing
//                                   the camera's field of view; when the move turns the world
//                                   the neighbouring floor fades in or out
//   "相机震动" SAICameraShakeTrigger shakes the main camera for a while and puts it back
// Both report when done. The world root and the field of view stay where a move's last step
// put them; a move whose world root or camera is destroyed meanwhile still runs to its end
// and reports. Main thread only.
#include <memory>
#include <optional>

#include "platform/engine/Math.h"
#include "triggers/StoryKinds.gen.h"
#include "triggers/story/MoveTriggers.h"

class CameraMoveTrigger : public CameraMoveTriggerParams {
public:
    // The run's base point; rewritten at every run.
    std::optional<OldPosData> oldPosData;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<CameraMoveTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // The move with `delTime` as the curve step; `core` and `runingData` are not used.
    void ExcuteCurvePos(const std::shared_ptr<StoryAndAICore>& core, float delTime,
                        const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback);
    // The move again at once, from the current view, without a report.
    void ReMoveTo();
};

class SAICameraShakeTrigger : public SAICameraShakeTriggerParams {
public:
    // The camera's local position when the latest shake began.
    farsail::engine::Vec3 oldCameraPoses;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SAICameraShakeTrigger>(); }
    // Every frame for playTime seconds the camera stands at a fresh random point within
    // `rang` of where it was; then it is put back and the trigger reports.
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};
