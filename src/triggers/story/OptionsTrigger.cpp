/*
 * Adds a dialogue option through the story manager, clears the play's earlier choice and continues
 * without waiting for a click.
 */
#include "triggers/story/OptionsTrigger.h"

#include "triggers/MainStoyrMgr.h"
#include "triggers/StoryAndAICore.h"

void OptionsTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) {
    const std::shared_ptr<StoryAndAICore> core = Score();
    MainStoyrMgr::Instance().AddOptionBtn(core ? core->StoryAndAIId() : 0, btnName);
    if (runingData) {
        runingData->ChooseButtonIndex = -1;
    }
    if (callback) {
        callback(shared_from_this());
    }
}

TriggerValues OptionsTrigger::GetValues() {
    TriggerValues values;
    for (const auto& [key, value] : ClassValuesDefault()) {
        // Copied so that edits to the result leave the shared defaults alone; null entries stay
        // null.
        values[key] = value ? value->Copy() : nullptr;
    }
    return values;
}
