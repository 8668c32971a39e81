// The prologue's scene components: the background mask, the hand-over to the playable
// world, the player's ship portrait, and objects hidden on the way into a story scene.
#include <memory>
#include <string>

#include "boot/Launch.h"
#include "common/LogCapture.h"
#include "common/MemoryBundles.h"
#include "common/ScriptHostFixture.h"
#include "data/CacheData.h"
#include "platform/script/NativeRegistry.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/SceneMove.h"
#include "triggers/StoryAniOver.h"
#include "triggers/StoryFixture.h"
#include "triggers/TipWindow.h"
#include "ui/BaseBehaviour.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;

// The world-scene window class the prologue binds to the world root.
class SceneCtrWindow : public BaseBehaviour {};

// Scene() must run before Active() or any use of world and story, because those pointers refer to
// the tree built last.
class Prologue : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        // A static initialiser runs once per process, so the window class is registered a single
        // time although SetUp runs for each test.
        static bool registered = [] {
            script::NativeClassBuilder<SceneCtrWindow>("SceneCtr")
                .Base("BaseBehaviour")
                .As<BaseBehaviour>()
                .Register("HotFix");
            return true;
        }();
        (void)registered;
        PrepareScriptHost(HostBackend::Native);
        MonoTool::Instance();
    }
    void TearDown() override {
        // These are statics that outlive the fixture. The tests leave some of them set, such as
        // OurRoleId at 77 and IsCreate at true, which would otherwise carry over into the next
        // test.
        SceneMainData::isGoingToStoryScene = false;
        SceneMainData::OurRoleId = 0;
        SceneMainData::IsCreate = false;
        SceneMainData::roleInfos.clear();
        ResetScriptHost();
        StoryFixture::TearDown();
    }
    // The prologue scene: scene/{world/{seaterrain, terrain}, citycam1001, donghua,
    // holder/{UICanvas/bgmask, story}}, with `without` left out; the component on "story".
    StoryAniOver* Scene(const std::string& without = "") {
        SceneObject* scene = Make("scene");
        // The active flags passed through here are the reverse of what the hand-over leaves behind
        // (donghua shown, citycam1001 hidden), so each switch it makes can be observed.
        auto part = [&](const std::string& name, SceneObject* parent, bool active) -> SceneObject* {
            if (name == without)
                return nullptr;
            SceneObject* made = Make(name, parent);
            made->SetActive(active);
            return made;
        };
        world = part("world", scene, true);
        // Leaving out "world" drops its two terrains as well, and the member stays null.
        if (world != nullptr) {
            part("seaterrain", world, true);
            part("terrain", world, false);
        }
        part("citycam1001", scene, false);
        part("donghua", scene, true);
        SceneObject* holder = Make("holder", scene);
        part("bgmask", Make("UICanvas", holder), false);
        story = Make("story", holder);
        return story->AddComponent<StoryAniOver>();
    }
    // Paths start at the scene root, two levels above "story". A missing object and a hidden one
    // both give false, and ActiveSelf ignores hidden ancestors.
    bool Active(const std::string& path) const {
        engine::Transform* found = story->GetTransform().Parent()->Parent()->Find(path);
        return found != nullptr && found->Owner().ActiveSelf();
    }

    SceneObject* world = nullptr;
    SceneObject* story = nullptr;
};

TEST_F(Prologue, SkipShowsTheMaskOnce) {
    StoryAniOver* over = Scene();
    EXPECT_TRUE(over->Jump100BgMask());
    EXPECT_TRUE(over->isOver100SceneStory);
    EXPECT_TRUE(Active("holder/UICanvas/bgmask"));
    // The mask is hidden by hand so that a second skip that still acted would show it again and be
    // caught below.
    story->GetTransform().Parent()->Find("UICanvas/bgmask")->Owner().SetActive(false);
    EXPECT_FALSE(over->Jump100BgMask());
    EXPECT_FALSE(Active("holder/UICanvas/bgmask")) << "a second skip does nothing";
    over->Over100SceneStory();
    EXPECT_TRUE(over->isOver100SceneStory);
}

TEST_F(Prologue, HandOverToTheWorldThenMovementAndWindowAfterTheFrame) {
    StoryAniOver* over = Scene();
    over->Over100BgMask();
    EXPECT_FALSE(Active("donghua"));
    EXPECT_FALSE(Active("world/seaterrain"));
    EXPECT_TRUE(Active("citycam1001"));
    EXPECT_FALSE(Active("world/terrain")) << "shown at the end of the frame";
    EXPECT_EQ(world->GetComponent<SceneMove>(), nullptr);
    EXPECT_EQ(Launch::OnUIs.count("SceneCtr"), 0u);
    // The hand-over works in two halves: the switches above happen inside the call, while the
    // terrain, the movement component and the window wait for this frame.
    RunFrames(1);
    EXPECT_NE(world->GetComponent<SceneMove>(), nullptr);
    EXPECT_TRUE(Active("world/terrain"));
    ASSERT_EQ(Launch::OnUIs.count("SceneCtr"), 1u);
    // The window is bound to the existing world root, not to an object created for it.
    EXPECT_EQ(Launch::OnUIs.at("SceneCtr")->gameObject(), world);
    EXPECT_EQ(Launch::OnUIs.at("SceneCtr")->param, "");
}

TEST_F(Prologue, MissingObjectsAreLoggedAndTheirStepSkipped) {
    struct Case {
        // The name left out is also the text expected in the error message.
        const char* without;
        bool bound;  // the world root still gets its movement and window
    } cases[] = {{"donghua", true}, {"citycam1001", true}, {"seaterrain", true}, {"world", false}};
    for (const Case& c : cases) {
        // OnUIs keeps its entries between passes. Without this, the window opened in the
        // "seaterrain" case would still be counted in the "world" case, which expects none.
        Launch::OnUIs.clear();
        LogCapture log;
        StoryAniOver* over = Scene(c.without);
        over->Over100BgMask();
        RunFrames(1);
        // Exactly one error, even for "world", where both terrains are missing too: the steps that
        // depend on the absent root add no errors of their own.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.without;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.without)) << c.without;
        EXPECT_EQ(Launch::OnUIs.count("SceneCtr"), c.bound ? 1u : 0u) << c.without;
        // With "donghua" left out, Active would be false anyway and prove nothing. In the other
        // cases it shows that a failed step does not hold back the hiding of donghua.
        if (std::string(c.without) != "donghua") {
            EXPECT_FALSE(Active("donghua")) << c.without;
        }
        // Removes the whole tree from its root. world and story point at destroyed objects until
        // the next Scene() call sets them again.
        engine.DestroyImmediate(&story->GetTransform().Parent()->Parent()->Owner());
    }
    LogCapture log;
    StoryAniOver* over = Scene("bgmask");
    // The skip still counts as done when there is no mask to show; the error carries the path
    // relative to the holder.
    EXPECT_TRUE(over->Jump100BgMask());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UICanvas/bgmask"));
}

TEST_F(Prologue, ShipPortraitFromThePlayersShipSkin) {
    texts->Set("ship_skin", Rows({RowOf<Table::ship_skin>({{"id", "5"}, {"ModifyId", "140006"}})}));
    // Both bundles hold the same skeleton text, so the asset name alone tells which one was
    // loaded. 139999 is the fallback.
    for (const char* id : {"139999", "140006"}) {
        const std::string name = std::string(id) + "_SkeletonData";
        OpenBundle(
            GameTools::GetBundlePath("Res/Spine/lihui/" + std::string(id) + "/" + name),
            {{name, engine::AssetKind::SkeletonData,
              FixtureText("bundles/source/Res/Spine/middle/140006/140006_SkeletonData.skeleton.json"), ""}});
    }
    struct Case {
        const char* name;
        int32_t ship;  // -1: no role record
        const char* shown;
    } cases[] = {
        {"a skin with its row", 5, "140006_SkeletonData"},
        {"a skin without a row", 9, "139999_SkeletonData"},
        {"no role record", -1, "139999_SkeletonData"},
    };
    SceneMainData::OurRoleId = 77;
    for (const Case& c : cases) {
        SceneMainData::roleInfos.clear();
        if (c.ship >= 0) {
            auto role = std::make_shared<RoleInfoOne>();
            // The key is the text form of OurRoleId, which ties this record to the player.
            role->Key = "77";
            role->Ship = c.ship;
            SceneMainData::SetRoleInfoOne(role);
        }
        StoryAniOver* over = Scene();
        auto* anim = story->AddComponent<skeleton::SkeletonAnimation>();
        over->SetShip();
        ASSERT_NE(anim->skeletonDataAsset.Get(), nullptr) << c.name;
        EXPECT_EQ(anim->skeletonDataAsset->Name(), c.shown) << c.name;
    }
}

TEST_F(Prologue, RoleCreationWindowWithOrWithoutClosingThePopUpFirst) {
    for (bool closeFirst : {true, false}) {
        // The answer given in the previous pass set this to true, which would make the check
        // before the answer fail.
        SceneMainData::IsCreate = false;
        StoryWindow::Build();
        CreateRoleWindow::Build();
        UIManager::OpenTip("UIStory", "before");
        RunFrames(2);
        ASSERT_TRUE(StoryWindow::IsOpen());
        StoryAniOver* over = Scene();
        if (closeFirst) {
            over->FirstView();
        } else {
            over->FirstNoCloseTipView();
        }
        RunFrames(2);
        EXPECT_EQ(StoryWindow::IsOpen(), !closeFirst) << closeFirst;
        ASSERT_TRUE(CreateRoleWindow::IsOpen()) << closeFirst;
        EXPECT_EQ(CreateRoleWindow::Params(), std::vector<std::string>{""});
        // Opening the window is not enough: the flag changes when the window is answered, and that
        // also closes it.
        EXPECT_FALSE(SceneMainData::IsCreate);
        ASSERT_TRUE(CreateRoleWindow::Answer("any"));
        EXPECT_TRUE(SceneMainData::IsCreate) << closeFirst;
        EXPECT_FALSE(CreateRoleWindow::IsOpen()) << closeFirst;
        // The pass that does not close the pop-up leaves the story window open, so it is cleared
        // before the next pass builds its windows.
        UIManager::CloseAllTip();
        RunFrames(2);
    }
}

TEST_F(Prologue, HiddenOnTheWayIntoAStoryScene) {
    for (bool going : {false, true}) {
        SceneMainData::isGoingToStoryScene = going;
        SceneObject* object = Make("decor");
        // No frame is run before the check, so the component has to read the flag and hide its
        // object while it is being added.
        object->AddComponent<DisObjectInStoryScene>();
        EXPECT_EQ(object->ActiveSelf(), !going) << going;
    }
}

}  // namespace
}  // namespace farsail::testing
