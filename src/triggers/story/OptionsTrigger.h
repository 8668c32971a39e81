#pragma once
// OptionsTrigger ("选项"): one option button of a dialogue. When fired it appends its button
// name to the running story's option names, marks the play as having no chosen button (-1)
// and continues at once.
#include "triggers/StoryKinds.gen.h"

class OptionsTrigger : public OptionsTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<OptionsTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // A new map holding fresh copies of the default parameters.
    static TriggerValues GetValues();
};
