// The running story core's actor look-up and the story actor's placement, facing,
// animation and look.
#include "platform/engine/Renderers.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryFixture.h"
#include "triggers/story/ReadySceneData.h"
#include "triggers/story/StorySceneData.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Separator between the three parts of a scene name: "x", "12" and "n" joined by it name the npc
// with id 12.
constexpr const char* kMark = "\xE2\x86\x95";

// Every test starts with one npc, one building and one portal in the scene, and with one story
// step, 10101, that has actors of its own. The two groups are looked up in different ways, so the
// tests can tell from the result which way was taken.
class StoryActors : public StoryFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first: it ends in ResetStory, which nulls
        // SceneMainData::sceneData and would wipe the scene installed below.
        StoryFixture::SetUp();
        scene = std::make_shared<SceneData>();
        auto npc = std::make_shared<SceneNpcData>();
        npc->Id = 12;
        npc->name = "渔夫";
        npc->skelPath = "130001";
        npc->scale = 1.5f;
        npc->isLeft = true;
        npc->pos = std::make_shared<Vector3Asset>(4, 7, 0);
        // 330 degrees is the same turn as -30, which is the form the npc wrapper is expected to
        // hold.
        npc->rota = std::make_shared<Vector3Asset>(330, 0, 0);
        scene->npcDatas[12] = npc;
        auto building = std::make_shared<SceneBuidingData>();
        building->buildName = "酒馆";
        scene->buidingDatas[5] = building;
        auto portal = std::make_shared<ScenePortalData>();
        portal->gotoName = "港口";
        scene->portalDatas[7] = portal;
        // The core gets only a task type and two ids, so its look-up reaches the scene through
        // this static.
        SceneMainData::sceneData = scene;
        core = std::make_shared<StoryAndAICore>(TaskType::main, 1001, 10101);
        auto step = std::make_shared<ReadySceneData>();
        step->Npcs["a"] = Actor("a");
        step->Npcs[Odd()] = Actor(Odd());
        step->Builds["b"] = Actor("b");
        // allNames decides which names count as actors of the step. "c" is listed with no actor
        // behind it, so its look-up has to give null.
        step->allNames = {"a", "b", "c", Odd()};
        core->ReadySceneDatas[10101] = step;
    }
    // Has the three-part shape and even the id of the npc, but its ending "k" is none of n, b and
    // p, so it must resolve as a plain actor name of the step.
    static std::string Odd() { return std::string("q") + kMark + "12" + kMark + "k"; }
    static std::shared_ptr<StorySceneData> Actor(const std::string& name) {
        auto actor = std::make_shared<StorySceneData>();
        actor->name = name;
        return actor;
    }
    // An actor object: item / scale / {spine / {top, down/effect/{waves}}, fontscale/namebg/name}.
    SceneObject* Figure(const std::string& name, Vec3 spineScale) {
        // Names and nesting matter here: the actor code finds its parts by path, such as
        // "scale/spine" for the skeleton object.
        SceneObject* item = Make(name);
        SceneObject* scaleNode = Make("scale", item);
        SceneObject* spine = Make("spine", scaleNode);
        spine->GetTransform().SetLocalScale(spineScale);
        spine->AddComponent<skeleton::SkeletonAnimation>();
        Make("top", spine);
        SceneObject* effect = Make("effect", Make("down", spine));
        Make("ship_wave_idle", effect);
        Make("ship_wave_move", effect);
        SceneObject* plate = Make("namebg", Make("fontscale", scaleNode));
        Make("name", plate)->AddComponent<engine::TextMesh>();
        return item;
    }
    // Dereferences the result of the path look-up at once, so it suits only paths that Figure has
    // built.
    static SceneObject* Find(SceneObject* item, const char* path) {
        return &item->GetTransform().Find(path)->Owner();
    }

    std::shared_ptr<SceneData> scene;
    std::shared_ptr<StoryAndAICore> core;
};

TEST_F(StoryActors, NamesResolveToSceneObjectsOrStepActors) {
    const std::string n = kMark;
    struct Case {
        std::string name;
        std::string shownAs;  // "" for none
    };
    // The last part of a name picks the kind: n for npcs, b for buildings, p for portals. Ids 13,
    // 6 and 8 have the right form but no entry, so they give null. Names without such an ending go
    // to the actors of the step, marked "step:" in the expected column.
    const std::vector<Case> cases{
        {"x" + n + "12" + n + "n", "渔夫"},
        {"x" + n + "13" + n + "n", ""},
        {"y" + n + "5" + n + "b", "酒馆"},
        {"y" + n + "6" + n + "b", ""},
        {"z" + n + "7" + n + "p", "港口"},
        {"z" + n + "8" + n + "p", ""},
        {"w" + n + "zz" + n + "n", ""},
        {Odd(), "step:" + Odd()},
        {"a", "step:a"},
        {"b", "step:b"},
        {"c", ""},
        {"d", ""},
    };
    for (const Case& c : cases) {
        std::shared_ptr<StorySceneData> found = core->GetStoryData(10101, c.name);
        if (c.shownAs.empty()) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else if (c.shownAs.rfind("step:", 0) == 0) {
            // A step actor is known by its own name, not by showName; substr(5) cuts the marker,
            // so "step:a" is compared as "a".
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->name, c.shownAs.substr(5)) << c.name;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->showName, c.shownAs) << c.name;
        }
    }
    // A well-formed id without an entry and an unknown plain name give null with no error logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);  // the id that is no number
    // ReadySceneDatas has no step 10102, so even a name known to step 10101 gives null.
    EXPECT_EQ(core->GetStoryData(10102, "a"), nullptr);
    EXPECT_EQ(core->GetStoryData(10101, "a"), core->GetStoryData(10101, "a"));
    // Actors of a step come back as the same object on each call, while an npc gets a new wrapper
    // each time. A caller that changes a wrapper must keep hold of it, since the next look-up
    // returns another one.
    const std::string npc = "x" + n + "12" + n + "n";
    EXPECT_NE(core->GetStoryData(10101, npc), core->GetStoryData(10101, npc));
}

TEST_F(StoryActors, ANpcWrapperTakesTheStoryAngleAndTheNpcsLook) {
    SceneObject* figure = Figure("npc12", Vec3(1, 1, 1));
    // The constructor takes item from tran and finds the skeleton below it, so tran has to be set
    // before the wrapper is built.
    scene->npcDatas.at(12)->tran = figure;
    StorySceneData actor(scene->npcDatas.at(12));
    EXPECT_EQ(actor.item.Get(), figure);
    EXPECT_EQ(actor.skel.Get(), Find(figure, "scale/spine"));
    // The axes are rearranged. Position (4, 7, 0) and rotation x 330 become (4, -30, 7): the
    // position's x, then the angle as 330 - 360, then the position's y.
    EXPECT_FLOAT_EQ(actor.currentPos3.x, 4);
    EXPECT_FLOAT_EQ(actor.currentPos3.y, -30);
    EXPECT_FLOAT_EQ(actor.currentPos3.z, 7);
    EXPECT_FLOAT_EQ(actor.scale.y, 1.5f);
    EXPECT_EQ(actor.skelId, 130001);
    EXPECT_TRUE(actor.isLeft);
    EXPECT_TRUE(actor.isSkel && actor.active && actor.namebgActive && actor.skelActive);
    // The npc's 1.5 goes to scale; changScale is a separate factor, which SetItem sets when it
    // picks a skeleton size.
    EXPECT_FLOAT_EQ(actor.changScale, 1);
}

TEST_F(StoryActors, FacingScalesForBothSignsOfTheSkeletonScale) {
    struct Case {
        float x;
        float right;
        float left;
    };
    // SetDir keeps the size of the x scale and takes the sign from its argument alone: -2 gives 2
    // for right and -2 for left. The second call starts from the scale the first one left, so a
    // rule that merely flipped the sign would fail for one of the rows.
    for (const Case& c : {Case{-2, 2, -2}, Case{3, 3, -3}}) {
        StorySceneData actor;
        actor.item = Figure("f", Vec3(c.x, 1, 1));
        actor.skel = Find(actor.item.Get(), "scale/spine");
        actor.SetDir(false);
        EXPECT_FLOAT_EQ(actor.skel.Get()->GetTransform().LocalScale().x, c.right) << c.x;
        actor.SetDir(true);
        EXPECT_FLOAT_EQ(actor.skel.Get()->GetTransform().LocalScale().x, c.left) << c.x;
    }
}

TEST_F(StoryActors, RepeatedAnimationsChangeNothing) {
    // The wave objects are checked in the Sea scene type. ResetStory sets this static back in
    // TearDown, so it does not reach the next test.
    SceneMainData::sceneType = tableMenu::scene_type::Sea;
    StorySceneData actor;
    actor.item = Figure("ship", Vec3(1, 1, 1));
    actor.skel = Find(actor.item.Get(), "scale/spine");
    SceneObject* idle = Find(actor.item.Get(), "scale/spine/down/effect/ship_wave_idle");
    SceneObject* moving = Find(actor.item.Get(), "scale/spine/down/effect/ship_wave_move");
    actor.SetAniRun("run");
    EXPECT_EQ(actor.aniName, "run");
    EXPECT_FALSE(idle->ActiveSelf());
    EXPECT_TRUE(moving->ActiveSelf());
    // Puts the idle wave into a state that starting the run would undo. It is still active after
    // the second call only if that call left the objects alone.
    idle->SetActive(true);
    actor.SetAniRun("run");  // the running animation again: nothing
    EXPECT_TRUE(idle->ActiveSelf());
    actor.SetAniIdle();
    EXPECT_TRUE(idle->ActiveSelf());
    EXPECT_FALSE(moving->ActiveSelf());
    // The same probe for the idle animation: a repeat that did its work again would hide the
    // moving wave.
    moving->SetActive(true);
    actor.SetAniIdle();
    EXPECT_TRUE(moving->ActiveSelf());
    EXPECT_EQ(actor.aniName, "idle");
}

TEST_F(StoryActors, ThePlayerShowsTheBigSkeletonAtItsScale) {
    struct Case {
        std::string showName;
        int32_t skelId;
        float scale;
        const char* asked;
    };
    // The size factor differs by row, 1.3 for id 350001 and 1.6 for the other two, while the big
    // skeleton folder is expected in all of them.
    for (const Case& c : {Case{"我", 1, 1.6f, "Res/Spine/big/"}, Case{"船长", 350001, 1.3f, "Res/Spine/big/"},
                          Case{"水手", 200001, 1.6f, "Res/Spine/big/"}}) {
        // Without this, a path logged by the row before could satisfy the check on the requested
        // folder.
        log.Clear();
        StorySceneData actor;
        actor.isSkel = true;
        actor.active = true;
        actor.showName = c.showName;
        actor.skelId = c.skelId;
        actor.name = "actor";
        // The middle value is the angle, as in the npc wrapper: 2 ends up as the local x position
        // and 40 as the x Euler angle.
        actor.currentPos3 = Vector3Asset(2, 40, 1);
        actor.item = Figure("template", Vec3(1, 1, 1));
        actor.SetItem("middle/140006");
        EXPECT_FLOAT_EQ(actor.changScale, c.scale) << c.showName;
        EXPECT_TRUE(log.Contains(c.asked)) << c.showName;
        EXPECT_FALSE(log.Contains("middle")) << c.showName;
        // Read again after SetItem, so the checks look at the object the actor now holds, whether
        // or not it is still the template.
        SceneObject* item = actor.item.Get();
        EXPECT_EQ(item->Name(), "actor");
        EXPECT_FLOAT_EQ(item->GetTransform().LocalPosition().x, 2);
        EXPECT_FLOAT_EQ(item->GetTransform().LocalEulerAngles().x, 40);
        // The skeleton gets the inverse of changScale: 1 / 1.6 = 0.625 and 1 / 1.3 is about 0.769.
        EXPECT_FLOAT_EQ(actor.skel.Get()->GetTransform().LocalScale().x, 1 / c.scale) << c.showName;
        EXPECT_EQ(Find(item, "scale/fontscale/namebg/name")->GetComponent<engine::TextMesh>()->text,
                  c.showName);
    }
}

TEST_F(StoryActors, AnActorWithoutSkeletonHidesItsSkeletonObject) {
    StorySceneData actor;
    // The flag alone is not enough to show a skeleton: showName and skelId keep their defaults
    // here, and SetItem switches the spine object off.
    actor.isSkel = true;
    actor.item = Figure("x", Vec3(1, 1, 1));
    actor.SetItem("middle/140006");
    EXPECT_FALSE(Find(actor.item.Get(), "scale/spine")->ActiveSelf());
    StorySceneData none;
    none.SetItemPos(Vec3(1, 2, 3), true);  // no object: nothing
    // The position passed in had x = 1, so 0 shows that the call without an object stored nothing.
    EXPECT_EQ(none.GetData().pos.x, 0);
}

TEST_F(StoryActors, ThePlayerTakesTheProtagonistsPlace) {
    // ResetStory does not touch OurItemPos, so the test installs a new one to start from (0, 0).
    SceneMainData::OurItemPos = std::make_shared<ItemPosData>();
    auto hero = Actor("zhujue");
    hero->currentPos3 = Vector3Asset(9, 25, 0);
    // Being in Npcs is only half of the registration; the name must also stand in allNames before
    // the actor can be found, which the two SetPlayPos calls show in turn.
    core->ReadySceneDatas.at(10101)->Npcs["zhujue"] = hero;
    core->SetPlayPos(10101);
    EXPECT_EQ(SceneMainData::OurItemPos->currentPos, (engine::Vec2{0, 0}));  // not listed yet
    core->ReadySceneDatas.at(10101)->allNames.push_back("zhujue");
    core->SetPlayPos(10101);
    // x and y of (9, 25, 0) are taken over and z is dropped, so here the second value is the
    // actor's angle field.
    EXPECT_EQ(SceneMainData::OurItemPos->currentPos, (engine::Vec2{9, 25}));
}

}  // namespace
}  // namespace farsail::testing
