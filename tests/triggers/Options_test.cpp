// The option trigger: its button name recorded for the story, the chosen index reset, and
// fresh copies of its defaults.
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryFixture.h"
#include "triggers/story/OptionsTrigger.h"

namespace farsail::testing {
namespace {

class Options : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        StoryAndAISystem::Instance().Init();
        SceneMainData::storyAndAICore = std::make_shared<StoryAndAICore>(TaskType::main, 1001, 10101);
    }
    std::shared_ptr<OptionsTrigger> Make(const std::string& name) {
        NodePtr node = Node("选项", 1, {{"btnName", name}});
        auto made = StoryAndAITriggerMgr::Instance().CreateTrigger(*node);
        EXPECT_TRUE(made) << (made ? "" : made.error());
        return made ? std::dynamic_pointer_cast<OptionsTrigger>(*made) : nullptr;
    }
};

TEST_F(Options, AnOptionAfterAnAnswerRecordsItsNameAndClearsTheChoice) {
    auto yes = Make("是");
    auto no = Make("否");
    ASSERT_TRUE(yes && no);
    auto play = std::make_shared<StoryTriggerRuningData>();
    play->ChooseButtonIndex = 2;  // the dialogue's answer
    int calls = 0;
    yes->Execute(play, [&](const AbstractStoryAndAITrigger::Ptr& done) {
        EXPECT_EQ(done, yes);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(play->ChooseButtonIndex, -1);
    no->Execute(play, [&](const AbstractStoryAndAITrigger::Ptr&) { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(MainStoyrMgr::Instance().OptionStoryIds.at(1001), "是否");
}

TEST_F(Options, GetValuesGivesFreshCopies) {
    TriggerValues values = OptionsTrigger::GetValues();
    const TriggerValues& defaults = OptionsTrigger::ClassValuesDefault();
    ASSERT_EQ(values.size(), 2u);
    for (const auto& [key, value] : defaults) {
        ASSERT_TRUE(values.count(key)) << key;
        EXPECT_NE(values.at(key), value) << key;
    }
    values.at("btnName")->stringValue = "改了";
    EXPECT_NE(OptionsTrigger::GetValues().at("btnName")->stringValue, std::optional<std::string>("改了"));
    EXPECT_TRUE(OptionsTrigger::isMoveCurve);
}

}  // namespace
}  // namespace farsail::testing
