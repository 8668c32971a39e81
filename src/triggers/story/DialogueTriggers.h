#pragma once
// The dialogue triggers of the story graphs:
// - ShowMscTrigger ("对话"): a talk bubble over an actor of the story scene, typed out at
//   0.04 s a character and removed one second after the text is complete;
// - ShowUIMscTrigger ("UI对话"): the story dialogue window "UIStory" with a portrait, a
//   name, the text and the option buttons of its "选项" children; continues on the answer;
// - ShowTabMscTrigger ("UI表格对话"): a row of the story's talk table, shown in "UIStory"
//   by its key or, for main-story dialogues, handed to the script side's story player
//   ("AddPlayStory"), which continues the story through MainStoyrMgr::SAICallback.
//
// The window "UIStory" answers with the chosen position as decimal text; it is read
// strictly (anything else keeps ChooseButtonIndex and is logged) and the story goes on in
// every case. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "triggers/StoryKinds.gen.h"

class ShowMscTrigger : public ShowMscTriggerParams {
public:
    // The seconds a character takes and the seconds the finished text stays.
    static constexpr float kCharSeconds = 0.04f;
    static constexpr float kHoldSeconds = 1.0f;

    // The routine that keeps the bubble over its actor.
    farsail::engine::RoutineHandle Co;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<ShowMscTrigger>(); }
    // At the end of the frame: the bubble template, the actor, the bubble under the
    // interface root, the typing with its hold, and the follow routine. A missing actor
    // calls back at once ("找不到目标:"); a missing template is logged ("找不到预制:") and
    // calls back too, so the story does not stall.
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

class ShowUIMscTrigger : public ShowUIMscTriggerParams {
public:
    // Kept with the trigger; not read from the node.
    int32_t onelineNum = 0;
    std::string chooseBtnName;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<ShowUIMscTrigger>(); }
    // Opens "UIStory" with OpenParam(); the answer sets ChooseButtonIndex and calls back.
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // The six fields joined by "↕": "True"/"False" for isLeft, skelId, skelname, msc, the
    // option list ("btnName:position" per "选项" child, position among all children,
    // joined by "_") and face. A "↕" inside a field, or a ":" or "_" inside an option
    // name, would split the fields on the window's side: it becomes a space, with one
    // warning naming the trigger.
    std::string OpenParam() const;
};

class ShowTabMscTrigger : public ShowTabMscTriggerParams {
public:
    // The key that is always shown in "UIStory", also in a main story.
    static constexpr int32_t kWindowKey = 101011;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<ShowTabMscTrigger>(); }
    // Nothing shown and an immediate callback without a talk-table row `key`. A main-story
    // dialogue (other than kWindowKey) turns the interface's event dispatcher off and
    // leaves it off: the script side turns it on again when its story player is done.
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};
