#pragma once
// The placement and move kinds of the story graphs:
//   "移动到目标" SAIMoveToTrigger   walks an actor by the player's route finding or glides it
//                                  along the node's curve
//   "设置位置"   SetPosTrigger      puts an NPC at another actor's position plus an offset
//   "设置Npc位置" SetNpcPosTrigger  shifts an NPC, or puts its object back on its record
//   "旋转"       RotaTrigger        turns an actor left or right
//   "显示隐藏"   SetActiveTrigger   shows or hides an actor
//   "结束"       SAIBackTrigger     ends a branch or the story, handing on to the story manager
//
// Completion: the two placement kinds report only when their target is missing (graphs were
// authored so that nothing hangs below a successful placement); "结束" reports only at the
// end of a story that is not a main story. A move reports at the end of the frame in which
// it arrives; a move that cannot go on (no route, no object to glide) logs one error line and
// reports the same way, so the story never hangs on it. Main thread only.
#include <memory>
#include <optional>

#include "platform/engine/Math.h"
#include "scene/SceneRecords.h"
#include "triggers/StoryKinds.gen.h"

class CurveAsset;
class StoryAndAICore;
class StorySceneData;

class SAIMoveToTrigger : public SAIMoveToTriggerParams {
public:
    // x, angle and z of the moving object when the move first ran (oldX, oldY, oldZ).
    std::optional<OldPosData> oldPosData;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SAIMoveToTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // The move with `delTime` as the curve step; callback may be empty (a replay).
    void ExcuteCurvePos(const std::shared_ptr<StoryAndAICore>& core, float delTime,
                        const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback);
    // At the end of this frame, the move again from its saved start, without a report.
    void ReMoveTo();

private:
    void RouteMove(const std::shared_ptr<StorySceneData>& move, const std::shared_ptr<StorySceneData>& to,
                   const std::shared_ptr<StorySceneData>& begin, Callback callback);
    void CurveMove(const std::shared_ptr<StorySceneData>& move, const std::shared_ptr<StorySceneData>& to,
                   float delTime, Callback callback);
    // The callback with this trigger at the end of the current frame (nothing when empty).
    void ReportAtFrameEnd(Callback callback);
};

class SetPosTrigger : public SetPosTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SetPosTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

class SetNpcPosTrigger : public SetNpcPosTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SetNpcPosTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

class RotaTrigger : public RotaTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<RotaTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

class SetActiveTrigger : public SetActiveTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SetActiveTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

class SAIBackTrigger : public SAIBackTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SAIBackTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

// The actor `name` of the running story's current step; null when there is none (also
// without a running story).
std::shared_ptr<StorySceneData> StoryActor(const std::string& name);
// The range of a curve track; 0 for a track that is absent.
float TrackRange(const std::shared_ptr<CurveAsset>& track);
