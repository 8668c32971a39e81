#include "TriggersFixture.h"
#include "platform/engine/Asset.h"
#include "platform/skeleton/Skeleton.h"
#include "triggers/skill/PlayAnimationTrigger.h"
#include "triggers/skill/kinds/PresentationKinds.h"
#include "triggers/skill/kinds/TimingTrigger.h"

namespace farsail::testing {
namespace {

using engine::SkeletonAnimationData;
using engine::SkeletonDataAsset;
using skeleton::SkeletonAnimation;

class PlayAnimationTest : public TriggersFixture {
protected:
    void SetUp() override {
        TriggersFixture::SetUp();
        SkillSystem::Instance().Init(false);
        SkillSystem::Instance().isBeginBattle = true;
        core = std::make_shared<SkillCore>();
        core->SkillId = 1001;
        core->IsHeroOrEnemy(true);
        core->Our(SkillCore::Unit(Figure("caster", 0.3f)));
        SkillSystem::Instance().onSkillScore = core;
    }

    // A unit whose skeleton has "hit" lasting `hit` seconds with two "atk" events,
    // "die" (0.3 s) and "idle".
    engine::SceneObject* Figure(const std::string& name, float hit) {
        SkeletonDataAsset* data = engine::NewAsset<SkeletonDataAsset>(name + "_SkeletonData");
        data->skins = {"default"};
        data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
        data->animations = {SkeletonAnimationData{"hit",
                                                  hit,
                                                  {{.name = "atk", .time = hit / 4, .stringValue = {}},
                                                   {.name = "other", .time = hit / 3, .stringValue = {}},
                                                   {.name = "atk", .time = hit / 2, .stringValue = {}}}},
                            SkeletonAnimationData{"die", 0.3f, {}}, SkeletonAnimationData{"idle", 1.0f, {}}};
        engine::SceneObject* unit = Make(name);
        engine::SceneObject* spine = Make("spine", unit);
        SkeletonAnimation* skel = spine->AddComponent<SkeletonAnimation>();
        skel->skeletonDataAsset = data;
        skel->Initialize(false);
        return unit;
    }
    static SkeletonAnimation* Skel(engine::SceneObject* unit) {
        return unit->GetTransform().Find("spine")->Owner().GetComponent<SkeletonAnimation>();
    }
    static std::string Playing(engine::SceneObject* unit) {
        auto entry = Skel(unit)->State()->GetCurrent(0);
        return entry ? entry->AnimationName() : "";
    }
    std::shared_ptr<PlayAnimationTrigger> Anim(const std::string& name, bool onCaster, float time,
                                               bool useDefault = true, float speed = 1) {
        TriggerValues values;
        values["aniName1"] = std::make_shared<TriggerTen>("", "string", false, 0.0f, name);
        values["isOur"] = std::make_shared<TriggerTen>("", "enmu", nullptr, onCaster ? "出手方" : "受击方");
        values["time"] = std::make_shared<TriggerTen>("", "float", false, time, "");
        values["isUseDefaultAniByEnd"] = std::make_shared<TriggerTen>("", "bool", useDefault, 0.0f, "");
        values["PlaySpeed"] = std::make_shared<TriggerTen>("", "float", false, speed, "");
        auto trigger = std::make_shared<PlayAnimationTrigger>();
        trigger->Init(values);
        return trigger;
    }
    std::shared_ptr<TriggerRuningData> Branch(std::vector<engine::SceneObject*> targets) {
        auto data = std::make_shared<TriggerRuningData>();
        data->our = core->Our();
        for (engine::SceneObject* t : targets) {
            data->targets.emplace_back(t);
        }
        return data;
    }

    std::shared_ptr<SkillCore> core;
};

TEST_F(PlayAnimationTest, SeveralTargetsReportOnceAfterTheFirstCompletion) {
    engine::SceneObject* a = Figure("a", 0.2f);
    engine::SceneObject* b = Figure("b", 0.4f);
    engine::SceneObject* c = Figure("c", 0.6f);
    int reports = 0;
    Anim("hit", false, 0.1f)->Execute(core, Branch({c, a, b}), Counter(reports));
    RunFor(0.25f);
    EXPECT_EQ(reports, 0) << "the wait after the first completion is still running";
    RunFor(0.15f);
    EXPECT_EQ(reports, 1);
    RunFor(1.0f);
    EXPECT_EQ(reports, 1);
}

TEST_F(PlayAnimationTest, DieReportsAtItsCompletionAndResetsTheTimeScale) {
    int reports = 0;
    Anim("die", true, 5, true, 2)->Execute(core, Branch({}), Counter(reports));
    EXPECT_FLOAT_EQ(Skel(core->Our().Get())->timeScale, 2);
    RunFor(0.2f);  // 0.3 s of animation at double speed
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(Skel(core->Our().Get())->timeScale, 1);
    EXPECT_EQ(Playing(core->Our().Get()), "die") << "the unit is left as it is";
}

TEST_F(PlayAnimationTest, HitEventPlaysTheFirstMarkersChildrenOnce) {
    int events = 0;
    SkillSystem::Instance().TimingEvent = [&events] { ++events; };
    auto marker = [](int timings) {
        auto m = std::make_shared<AniEventTrigger>();
        m->SetTypeName("事件帧");
        auto list = std::make_shared<ISkillTrigger::List>();
        for (int i = 0; i < timings; ++i) {
            list->push_back(std::make_shared<TimingTrigger>());
        }
        m->set_childs(list);
        return m;
    };
    auto anim = Anim("hit", true, 0);
    anim->set_childs(std::make_shared<ISkillTrigger::List>(ISkillTrigger::List{marker(1), marker(2)}));
    int reports = 0;
    anim->Execute(core, Branch({}), Counter(reports));
    RunFor(0.1f);  // past the first "atk" (0.075 s), before the second (0.15 s)
    EXPECT_EQ(events, 1);
    RunFor(0.5f);
    EXPECT_EQ(events, 1) << "one hit event per started animation, first marker only";
    EXPECT_EQ(reports, 1);
}

TEST_F(PlayAnimationTest, RefusedStartReportsAtOnceAndSkipsLaterTargets) {
    engine::SceneObject* a = Figure("a", 0.2f);
    engine::SceneObject* b = Figure("b", 0.2f);
    int reports = 0;
    Anim("nosuch", true, 0)->Execute(core, Branch({}), Counter(reports));
    EXPECT_EQ(reports, 1);
    Skel(a)->State()->ClearTracks();
    auto partly = Anim("hit", false, 0);
    Skel(a)->skeletonDataAsset.Get()->animations.erase(Skel(a)->skeletonDataAsset.Get()->animations.begin());
    partly->Execute(core, Branch({a, b}), Counter(reports));
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(Skel(b)->State()->Plays().empty()) << "the target after the refusal is not animated";
}

TEST_F(PlayAnimationTest, DefaultAnimationAfterTheWaitBothWays) {
    for (bool useDefault : {true, false}) {
        SCOPED_TRACE(useDefault);
        engine::SceneObject* unit = Figure(useDefault ? "x" : "y", 0.2f);
        int reports = 0;
        Anim("hit", false, 0.1f, useDefault)->Execute(core, Branch({unit}), Counter(reports));
        RunFor(0.5f);
        ASSERT_EQ(reports, 1);
        EXPECT_EQ(Playing(unit), useDefault ? "idle" : "hit");
        if (useDefault) {
            EXPECT_TRUE(Skel(unit)->State()->GetCurrent(0)->Loop());
        }
    }
}

TEST_F(PlayAnimationTest, ConcurrentBranchesEachReportOnce) {
    engine::SceneObject* a = Figure("a", 0.2f);
    engine::SceneObject* b = Figure("b", 0.5f);
    auto anim = Anim("hit", false, 0);
    int first = 0;
    int second = 0;
    anim->Execute(core, Branch({a}), Counter(first));
    anim->Execute(core, Branch({b}), Counter(second));
    RunFor(1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PlayAnimationTest, MissingCasterReportsAtOnce) {
    engine.DestroyImmediate(core->Our().Get());
    int reports = 0;
    Anim("hit", true, 0)->Execute(core, Branch({}), Counter(reports));
    EXPECT_EQ(reports, 1);
}

TEST_F(PlayAnimationTest, ClearedBattleNeverReports) {
    int reports = 0;
    Anim("hit", true, 0.1f)->Execute(core, Branch({}), Counter(reports));
    SkillSystem::Instance().isBeginBattle = false;
    RunFor(1.0f);
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace farsail::testing
