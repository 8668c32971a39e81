// The story presentation kinds: flights, effects, animations, sounds, floating texts and
// timing points, with their completion rules and the missing-asset paths.
#include <cmath>

#include "common/LookupsScope.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "resources/MusicMgr.h"
#include "triggers/StoryStageFixture.h"
#include "triggers/story/PresentationTriggers.h"
#include "ui/UIComponentTypes.h"
#include "util/GameTools.h"

namespace farsail::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;

class PresentationTriggers : public StoryStage {
protected:
    void SetUp() override {
        StoryStage::SetUp();
        OpenBundle("res/effect/spark",
                   {TemplateAsset("spark", R"({"name": "spark", "children": [{"name": "glow"}]})")});
    }
    std::shared_ptr<SAIFlyTrigger> Fly(const std::string& rotaType, float stay) {
        TriggerValues values;
        values["begin"] = Text("a");
        values["to"] = Text("b");
        values["prefabName"] = Text("effect/spark");
        values["beginPosx"] = Float(1);
        values["beginPosy"] = Float(2);
        values["beginPosz"] = Float(-5);
        values["scale"] = Float(3);
        values["stayTime"] = Float(stay);
        values["rotaType"] = Text(rotaType);
        auto rota = std::make_shared<TriggerTen>("", "vector3", false, 0.0f, std::nullopt);
        rota->vecValue = Vector3Asset(15, 0, 0);
        values["rota"] = rota;
        auto fly = Made<SAIFlyTrigger>(values);
        fly->curveData = Curve(0.1f, 2, 0, 0);
        return fly;
    }
    // The carriers under the drum.
    std::vector<SceneObject*> Carriers() const {
        std::vector<SceneObject*> found;
        for (int i = 0; i < drum->GetTransform().ChildCount(); ++i) {
            engine::Transform* child = drum->GetTransform().Child(i);
            if (child->Owner().Name() == "fly") {
                found.push_back(&child->Owner());
            }
        }
        return found;
    }
};

TEST_F(PresentationTriggers, FlightsForEachRotationKindReportAfterTheStayTime) {
    Actor("a", Vec3(0, 10, 0));
    Actor("b", Vec3(20, 30, 4));
    for (const char* kind : {"无", "固定旋转", "曲线旋转", "朝向目标"}) {
        SCOPED_TRACE(kind);
        auto fly = Fly(kind, 0.2f);
        if (std::string(kind) == "曲线旋转") {
            fly->curveRotaData = std::make_shared<CurveData>();
            fly->curveRotaData->time = 0.1f;
            fly->curveRotaData->begin = Vector3Asset(0, 0, 0);
            fly->curveRotaData->end = Vector3Asset(0, 0, -40);
            fly->curveRotaData->sumCurveZ = Track(1);
        }
        int reports = 0;
        fly->Execute(nullptr, Counter(reports, fly));
        std::vector<SceneObject*> carriers = Carriers();
        ASSERT_EQ(carriers.size(), 1u);
        SceneObject* carrier = carriers.front();
        EXPECT_FALSE(carrier->GetTransform().Find("scale")->Owner().ActiveSelf())
            << "the actor's figure is hidden";
        engine::Transform* shown = carrier->GetTransform().Find("spark(Clone)");
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->LocalPosition().z, -60);
        EXPECT_FLOAT_EQ(shown->LocalScale().x, 3);
        ASSERT_TRUE(fly->oldPosData);
        EXPECT_FLOAT_EQ(fly->oldPosData->oldX, 0);
        EXPECT_FLOAT_EQ(fly->oldPosData->oldZ, -60);
        // The first step: from (0 + 1, start angle, -5) by 0.2 of the way to (20 + 2, 30, 4).
        // The angle it starts from: 10 + 2, the fixed rotation's 15, or the 0 about x that the
        // rotation curve's first step (before the flight's) gave it.
        const float startAngle =
            std::string(kind) == "固定旋转" ? 15.0f : (std::string(kind) == "曲线旋转" ? 0.0f : 12.0f);
        const engine::Transform& c = carrier->GetTransform();
        EXPECT_NEAR(c.LocalPosition().x, 1 + (22 - 1) * 0.2f, 1e-3);
        EXPECT_NEAR(c.LocalPosition().z, -5 + 9 * 0.2f, 1e-3);
        if (std::string(kind) != "朝向目标") {
            EXPECT_NEAR(c.LocalEulerAngles().x, startAngle + (30 - startAngle) * 0.2f, 1e-2);
        }
        RunFrames(2);
        if (std::string(kind) == "曲线旋转") {
            EXPECT_GT(std::fabs(c.LocalEulerAngles().z), 1) << "the rotation curve turns the carrier";
        }
        if (std::string(kind) == "朝向目标") {
            const Vec3 from = c.Position();
            const Vec3 to = step->Npcs["b"]->item.Get()->GetTransform().Position() + Vec3(2, 0, 0);
            const engine::Vec3 right = c.Rotation() * Vec3(1, 0, 0);
            const float expected = std::atan2(to.y - from.y, to.x - from.x);
            EXPECT_NEAR(std::atan2(right.y, right.x), expected, 1e-3) << "its right side points at the end";
        }
        RunFrames(4);  // the flight (five steps) has ended
        EXPECT_EQ(reports, 0) << "the stay time runs first";
        EXPECT_NEAR(c.LocalPosition().x, 22, 1e-3);
        RunFor(0.25f);
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(Carriers().empty());
    }
}

TEST_F(PresentationTriggers, AStoppedFlightDestroysItsCarrierWithoutReport) {
    Actor("a", Vec3(0, 10, 0));
    Actor("b", Vec3(20, 30, 0));
    auto fly = Fly("无", 0.2f);
    fly->curveData = Curve(1, 0, 0, 0);
    int reports = 0;
    fly->Execute(nullptr, Counter(reports));
    RunFrames(3);
    StoryAndAISystem::Instance().ClearFun();
    EXPECT_EQ(Carriers().size(), 1u) << "it stays for the stay time";
    RunFor(0.3f);
    EXPECT_TRUE(Carriers().empty());
    RunFor(1.5f);
    EXPECT_EQ(reports, 0);
}

TEST_F(PresentationTriggers, MissingTemplatesAndActorsAreLoggedAndReported) {
    Actor("a", Vec3());
    struct Case {
        const char* kind;
        const char* prefab;
        const char* target;
        const char* line;
    };
    for (const Case& c : {Case{"飞行物", "effect/none", "a", "找不到飞行物:effect/none"},
                          Case{"飞行物", "effect/spark", "x", "目标已被删除:x"},
                          Case{"播放特效", "effect/none", "a", "找不到预制:effect/none"},
                          Case{"播放特效", "effect/spark", "x", "目标已被删除:x"}}) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.prefab << " " << c.target);
        log.Clear();
        TriggerValues values;
        values["prefabName"] = Text(c.prefab);
        values["begin"] = Text("a");
        values["to"] = Text(c.target);
        values["target"] = Text(c.target);
        values["time"] = Float(0.5f);
        Ptr trigger = std::string(c.kind) == "飞行物" ? Ptr(Made<SAIFlyTrigger>(values))
                                                      : Ptr(Made<SAIPlayEffectTrigger>(values));
        int reports = 0;
        trigger->Execute(nullptr, Counter(reports, trigger));
        RunFrames(2);
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
        EXPECT_TRUE(Carriers().empty());
    }
}

TEST_F(PresentationTriggers, AnEffectSitsOnTheFigureHolderForItsTime) {
    auto actor = Actor("a", Vec3());
    TriggerValues values;
    values["target"] = Text("a");
    values["prefabName"] = Text("effect/spark");
    values["posx"] = Float(1);
    values["posy"] = Float(2);
    values["posz"] = Float(-3);
    values["scale"] = Float(0.5f);
    auto effect = Made<SAIPlayEffectTrigger>(values);
    int reports = 0;
    effect->Execute(nullptr, Counter(reports, effect));
    engine::Transform* shown = actor->item.Get()->GetTransform().Find("scale/spark(Clone)");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->LocalPosition(), Vec3(1, 2, -3));
    EXPECT_FLOAT_EQ(shown->LocalScale().y, 0.5f);
    EXPECT_TRUE(shown->Owner().ActiveSelf());
    RunFor(0.9f);
    EXPECT_EQ(reports, 0) << "the default time is 1 s";
    RunFor(0.15f);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(actor->item.Get()->GetTransform().Find("scale/spark(Clone)"), nullptr);
}

TEST_F(PresentationTriggers, AnimationCompletion) {
    struct Case {
        const char* what;
        const char* chosen;  // "可选动画"
        const char* named;   // "动画名字"
        bool loop;
        float hold;
        bool useDefault;
        const char* played;
        float reportBy;  // seconds after which the report has come (-1: never)
        const char* playingAfter;
    };
    const std::vector<Case> cases{
        {"looping never reports", "hit", "", true, 0, true, "hit", -1, "hit"},
        {"die at once, no hold, no default", "idle", "die", false, 1, true, "die", 0.35f, "die"},
        {"hold, then default", "hit", "", false, 0.3f, true, "hit", 0.85f, "idle"},
        {"hold without default", "hit", "", false, 0.3f, false, "hit", 0.85f, "hit"},
        {"the named animation wins", "hit", "run", false, 0, true, "run", 0.65f, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        step->Npcs.clear();
        step->allNames.clear();
        auto actor = Actor("a", Vec3());
        TriggerValues values;
        values["target"] = Text("a");
        values["aniName0"] = Text(c.chosen);
        values["aniName1"] = Text(c.named);
        values["isLoop"] = Bool(c.loop);
        values["time"] = Float(c.hold);
        values["PlaySpeed"] = Float(1);
        values["isUseDefaultAniByEnd"] = Bool(c.useDefault);
        auto anim = Made<SAIPlayAnimationTrigger>(values);
        int reports = 0;
        anim->Execute(nullptr, Counter(reports, anim));
        EXPECT_EQ(Playing(*actor), c.played);
        const bool plate =
            actor->item.Get()->GetTransform().Find("scale/fontscale/namebg")->Owner().ActiveSelf();
        EXPECT_EQ(plate, std::string(c.played) != "die");
        if (c.reportBy < 0) {
            RunFor(3);
            EXPECT_EQ(reports, 0);
        } else {
            RunFor(c.reportBy - 0.1f);
            EXPECT_EQ(reports, 0) << "not before the animation and the hold";
            RunFor(0.12f);
            EXPECT_EQ(reports, 1);
            EXPECT_EQ(anim->ExecuteCallBack, nullptr) << "cleared once called";
            RunFor(1);
            EXPECT_EQ(reports, 1);
        }
        EXPECT_EQ(Playing(*actor), c.playingAfter);
    }
}

TEST_F(PresentationTriggers, AnimationWithoutATargetOrSkeletonReportsAtOnce) {
    Actor("house", Vec3(), false);
    for (const char* target : {"nobody", "house"}) {
        SCOPED_TRACE(target);
        log.Clear();
        TriggerValues values;
        values["target"] = Text(target);
        int reports = 0;
        Made<SAIPlayAnimationTrigger>(values)->Execute(nullptr, Counter(reports));
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), std::string(target) == "house" ? 1u : 0u)
            << "a missing target is silent";
    }
}

TEST_F(PresentationTriggers, SoundsReportInTheSameFrameAndReachThePlayer) {
    LookupsScope tables;
    MusicMgr::Instance().Init(false);
    OpenBundle(GameTools::GetBundlePath("Res/story/roar"),
               {{"roar", engine::AssetKind::AudioClip, "pcm", R"({"length": 10})"}});
    struct Case {
        const char* type;
        const char* path;
    };
    for (const Case& c :
         {Case{"声音", "story/roar.mp3"}, Case{"暂停背景", "story/roar.mp3"}, Case{"声音", "story/roar"}}) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.path);
        log.Clear();
        TriggerValues values;
        values["musicName"] = Text(c.path);
        values["volumeType"] = Text(c.type);
        values["volume"] = Float(0.4f);
        values["channel"] = Int(2);
        values["playTime"] = Float(1);
        int reports = 0;
        Made<SAIPlaySoundTrigger>(values)->Execute(nullptr, Counter(reports));
        EXPECT_EQ(reports, 1) << "at once";
        MusicMgr& music = MusicMgr::Instance();
        if (std::string(c.path).find('.') == std::string::npos) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到TriggerClip"));
        } else if (std::string(c.type) == "暂停背景") {
            ASSERT_NE(music.OtherBgAudio->audio->Clip(), nullptr);
            EXPECT_EQ(music.OtherBgAudio->audio->Clip()->Name(), "roar");
            EXPECT_TRUE(music.OtherBgAudio->audio->IsPlaying());
        } else {
            ASSERT_NE(music.SoundAudios->at(2)->audio->Clip(), nullptr);
            EXPECT_EQ(music.SoundAudios->at(2)->audio->Clip()->Name(), "roar");
            EXPECT_FLOAT_EQ(music.SoundAudios->at(2)->volume, 0.4f);
        }
    }
    MusicMgr::Instance().Clear();
}

TEST_F(PresentationTriggers, AFloatingTextWaitsItsShowTime) {
    struct Case {
        bool given;
        float time;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0.5f}, Case{true, 0}}) {
        SCOPED_TRACE(c.time);
        TriggerValues values;
        values["showName"] = Text("出发");
        if (c.given) {
            values["showTime"] = Float(c.time);
        }
        int reports = 0;
        Made<SAIShowSkillNameTrigger>(values)->Execute(nullptr, Counter(reports));
        if (c.time == 0) {
            EXPECT_EQ(reports, 1);
            continue;
        }
        RunFor(c.time - 0.05f);
        EXPECT_EQ(reports, 0);
        RunFor(0.1f);
        EXPECT_EQ(reports, 1);
    }
}

TEST_F(PresentationTriggers, TimingRaisesTheActionOrShowsTheTestLabel) {
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    int events = 0;
    system.TimingEvent = [&events] { ++events; };
    int reports = 0;
    auto timing = Made<SAITimingTrigger>({});
    timing->Execute(nullptr, Counter(reports, timing));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "时机"));

    ui::RegisterUIComponentTypes();
    OpenBundle("res/prefab/hud/storyandainame", {TemplateAsset("StoryAndAIname", R"({"name": "StoryAndAIname",
                   "children": [{"name": "StoryAndAItext", "components": [{"type": "Text"}]}]})")});
    engine.App().screenWidth = 801;
    engine.App().screenHeight = 601;
    SceneObject* camera = Make("camera");
    camera->GetTransform().SetPosition(Vec3(0, 0, -10));
    camera->AddComponent<engine::ui::Camera>()->SetMain(true);
    SceneObject* hud = Make("hud");
    system.HudParent = hud;
    core->Our(Make("our"));
    system.IsStoryAndAITest = true;
    timing->Execute(nullptr, Counter(reports, timing));
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(events, 1) << "no timing action in test mode";
    ASSERT_EQ(hud->GetTransform().ChildCount(), 1);
    SceneObject* label = &hud->GetTransform().Child(0)->Owner();
    const Vec3 screen = engine::ui::Camera::Main()->WorldToScreenPoint(Vec3());
    // Whole-pixel halves of 801 x 601; the first rise of 2 ran inside the call.
    EXPECT_NEAR(label->GetTransform().LocalPosition().x, screen.x - 400, 1e-3);
    EXPECT_NEAR(label->GetTransform().LocalPosition().y, screen.y - 300 + 100 + 2, 1e-3);
    auto* group = label->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    RunFrames(98);
    EXPECT_NEAR(group->alpha, 0.01f, 1e-4);
    EXPECT_EQ(hud->GetTransform().ChildCount(), 1);
    RunFrames(2);
    EXPECT_EQ(hud->GetTransform().ChildCount(), 0) << "gone after its 100 frames";
    system.IsStoryAndAITest = false;
    system.TimingEvent = nullptr;
}

}  // namespace
}  // namespace farsail::testing
