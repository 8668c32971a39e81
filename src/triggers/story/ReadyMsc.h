#pragma once
// ReadyMsc ("补充"): the step definition hung under a step root. Its fields come from the
// step's row of the task table (StoryAndAIInstance::SetReadyMsc); Init records only
// whether the node has children, so it starts at time 0 whatever its node holds, and
// Execute completes at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/tasks/TaskType.h"
#include "triggers/StoryKinds.gen.h"

class AwardData;

class ReadyMsc : public ReadyMscParams {
public:
    std::string id;
    int32_t skelId = 0;
    std::string skelname;
    std::string bigtital;
    std::string tital;
    std::string overstr;
    std::string msc;
    std::vector<std::shared_ptr<AwardData>> awardItems;
    bool isHaveAward = false;
    int32_t clickNpcId = 0;
    int32_t posSceneId = 0;
    std::string posTypeStr;
    int32_t posSkelId = 0;
    float modifyposX = 0;
    float modifyposY = 0;
    int32_t collect = 0;
    int32_t tabstoryId = 0;
    bool isFollow = false;
    int32_t needLv = 0;
    std::vector<int32_t> seachIds;
    TaskType taskType = TaskType::main;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<ReadyMsc>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) override {
        if (callback) {
            callback(shared_from_this());
        }
    }
};
