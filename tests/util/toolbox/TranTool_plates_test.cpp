/*
 * Checks the name plates TranTool writes in world scenes: which team and union tags appear, in
 * which colour, and how the background stretches to fit them. SetNamePos is tested alone with
 * given lengths, then SetNameBgName, which takes its tags from the static fields of SceneMainData.
 * On scene 2003 another player's union name has to be fetched, so the test answers the queued
 * request by hand and the plate is then written again. The last test covers HeroUseBig, which
 * scales a figure at once and changes its render queue some frames later.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/CrossAreaAccessor.h"
#include "features/world/UnionData.h"
#include "net/GameServerNetwork.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIToolMain.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::TextMesh;
using farsail::engine::Transform;
using farsail::engine::Vec3;

class TranToolPlates : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        lookups.FillBaseColors();  // yellow is code "c8", green "c7"
        SceneMainData::SceneId = 0;
        SceneMainData::sceneType = {};
        SceneMainData::isGoToUnionWarIsland = false;
        SceneMainData::MyTeamName.clear();
        SceneMainData::MyUnionName.clear();
        SceneMainData::UnionWarUnionName.clear();
        UnionData::Instance().clear();
        // Requests only queue: the test answers them as the server would.
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;
    }
    void TearDown() override {
        SetUp();
        GameServerNetwork::Init();
        SceneMainData::SceneId = 0;
    }

    // A plate: the name's text mesh beside "name/{teambg,teamicon,unionicon,title}" and
    // optionally "namemask".
    TextMesh* Plate(bool withMask = false, bool withTitle = true) {
        SceneObject* root = Make("plate");
        SceneObject* name = Make("name", root);
        Make("teambg", name);
        // The two icons start at different places, so a test can tell a union icon moved to the
        // team icon's place from one left at 9.
        Make("teamicon", name)->GetTransform().SetLocalPosition({1, 2, 3});
        Make("unionicon", name)->GetTransform().SetLocalPosition({9, 9, 9});
        if (withTitle) {
            Make("title", name);
        }
        if (withMask) {
            Make("namemask", root)->AddComponent<TextMesh>();
        }
        return Make("text", root)->AddComponent<TextMesh>();
    }
    // Looks the path up from the text's parent, the plate root. Shown dereferences the result, so
    // it may only be given a path that exists.
    static Transform* Child(TextMesh* text, const char* path) {
        return text->Owner()->GetTransform().Parent()->Find(path);
    }
    static bool Shown(TextMesh* text, const char* path) { return Child(text, path)->Owner().ActiveSelf(); }
    // The oldest queued union fetch, answered with one union record.
    void AnswerUnion(const std::string& id, const std::string& name) {
        auto& sent = GameServerNetwork::lstCallServerDatas;
        ASSERT_FALSE(sent.empty());
        // Copied first because the erase destroys the queued entry. The entry leaves the queue
        // before the reply runs, so a request made by the callback can't be mixed up with it.
        CallServerData call = sent.front();
        sent.erase(sent.begin());
        EXPECT_EQ(call.messageName, "Common/GetUnions");
        EXPECT_NE(call.data.find("\"" + id + "\""), std::string::npos) << call.data;
        auto record = std::make_shared<TreeData::Unionsone>();
        record->Key(id);
        record->Name(name);
        // Record and state must be in the lookups before OnReply, because the reply body "{}"
        // carries no name for the callback to read.
        lookups.root->All()->Union()->Unions(
            std::make_shared<farsail::TreeList<TreeData::Unionsone>>(std::initializer_list{record}));
        lookups.root->SerBack()->State(1);
        GameServerNetwork::OnReply(call, "{}");
    }
    // Comparisons are exact, so the line break and the three spaces before the tag count.
    static std::string Tag(const std::string& tag) { return "<size=30>\n   " + tag + "</size>"; }
    static std::string Yellow(const std::string& s) { return "<color=#c8>" + s + "</color>"; }

    farsail::testing::SceneStateScope scene;
    farsail::testing::LookupsScope lookups;
};

TEST_F(TranToolPlates, TagLayoutFollowsTheNameLength) {
    struct Case {
        int32_t length;
        bool team, onion;
        float scaleX, teamIconX, unionIconX;
    } cases[] = {
        {5, true, false, 1.0f, 1.0f, 9.0f},    // d = 0: where the template put them
        {8, true, false, 1.15f, 0.85f, 9.0f},  // 0.05 x 3
        {3, true, false, 0.78f, 1.22f, 9.0f},  // 0.11 x -2
        {8, false, true, 1.15f, 1.0f, 0.85f},  // the union icon takes the team icon's place
        {8, true, true, 1.15f, 0.85f, 0.85f},
    };
    for (const Case& c : cases) {
        TextMesh* text = Plate();
        // d is the length less 5. The background's x scale grows by a step times d and the icon
        // moves the other way by the same amount; the step is 0.05 above five characters and 0.11
        // below. Length 8 gives 1 + 0.15 and 1 - 0.15, length 3 gives 1 - 0.22 and 1 + 0.22.
        TranTool::SetNamePos(text, c.team, c.onion, c.length);
        EXPECT_NEAR(Child(text, "name/teambg")->LocalScale().x, c.scaleX, 1e-5f) << c.length;
        EXPECT_NEAR(Child(text, "name/teamicon")->LocalPosition().x, c.teamIconX, 1e-5f) << c.length;
        EXPECT_NEAR(Child(text, "name/unionicon")->LocalPosition().x, c.unionIconX, 1e-5f) << c.length;
        if (c.onion) {
            // This 2 is the y of the team icon's (1, 2, 3): the union icon takes that position
            // even when the team icon is hidden.
            EXPECT_FLOAT_EQ(Child(text, "name/unionicon")->LocalPosition().y, 2.0f);
        }
        EXPECT_FLOAT_EQ(text->lineSpacing, 0.9f);
        EXPECT_FLOAT_EQ(text->Owner()->GetTransform().LocalPosition().y, -0.5f);
        EXPECT_FLOAT_EQ(Child(text, "name/title")->LocalPosition().y, 0.6f);
        EXPECT_EQ(Shown(text, "name/teamicon"), c.team);
        EXPECT_TRUE(Shown(text, "name/teambg"));
        EXPECT_EQ(Shown(text, "name/unionicon"), c.onion);
    }
}

TEST_F(TranToolPlates, NoTagsHideEverythingAndMoveNothing) {
    TextMesh* text = Plate();
    // With a tag, length 8 would stretch the background to 1.15; without one the length must have
    // no effect.
    TranTool::SetNamePos(text, false, false, 8);
    EXPECT_FLOAT_EQ(Child(text, "name/teambg")->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(text->lineSpacing, 1.0f);
    EXPECT_FALSE(Shown(text, "name/teambg"));
    EXPECT_FALSE(Shown(text, "name/teamicon"));
    EXPECT_FALSE(Shown(text, "name/unionicon"));
}

TEST_F(TranToolPlates, PlateWithoutItsChildrenIsLeftAsItWas) {
    TextMesh* text = Plate(false, false);
    // One missing child stops the whole layout: teambg exists, yet it keeps scale 1 instead of
    // 1.15.
    TranTool::SetNamePos(text, true, false, 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("name/title"));
    EXPECT_FLOAT_EQ(Child(text, "name/teambg")->LocalScale().x, 1.0f);
    EXPECT_TRUE(Shown(text, "name/teamicon"));
}

TEST_F(TranToolPlates, OwnAndOtherPlates) {
    struct Case {
        const char* name;
        tableMenu::scene_type type;
        bool island;
        bool own;
        int64_t serKey;
        std::string expected;
        bool team, onion;
    } cases[] = {
        {"own plate in a cave", tableMenu::scene_type::Cave, false, true, 0, Yellow("Ann" + Tag("Crew")),
         true, false},
        {"own plate on the island", tableMenu::scene_type::Island, true, true, 0,
         Yellow("Ann" + Tag("Gulls")), false, true},
        {"own plate elsewhere", tableMenu::scene_type::MainCity, false, true, 0, Yellow("Ann"), false, false},
        {"another player in a cave", tableMenu::scene_type::Cave, false, false, 42,
         "Ann" + Tag(Yellow("Crew")), true, false},
        {"key 0 shows no tags, even in a cave", tableMenu::scene_type::Cave, false, false, 0, "Ann", false,
         false},
        {"another player's union on the island", tableMenu::scene_type::Island, true, false, 42,
         "Ann" + Tag("Sharks"), false, true},
        {"own union in yellow on another plate", tableMenu::scene_type::Island, true, false, 7,
         "Ann" + Tag(Yellow("Gulls")), false, true},
        {"player without an entry", tableMenu::scene_type::Island, true, false, 99, "Ann", false, false},
    };
    // On the player's own plate the yellow wraps name and tag together. On another plate only the
    // tag can be yellow, and only if it is the viewer's own team or union: key 42 gives a plain
    // "Sharks", key 7 a yellow "Gulls".
    for (const Case& c : cases) {
        SceneMainData::sceneType = c.type;
        SceneMainData::isGoToUnionWarIsland = c.island;
        SceneMainData::MyTeamName = "Crew";
        SceneMainData::MyUnionName = "Gulls";
        SceneMainData::UnionWarUnionName = {{"42", "Sharks"}, {"7", "Gulls"}};
        TextMesh* text = Plate();
        TranTool::SetNameBgName(text, "Ann", c.own, c.serKey);
        EXPECT_EQ(text->text, c.expected) << c.name;
        EXPECT_EQ(Shown(text, "name/teamicon"), c.team) << c.name;
        EXPECT_EQ(Shown(text, "name/unionicon"), c.onion) << c.name;
    }
}

TEST_F(TranToolPlates, TagsStretchByTheLastTagsLength) {
    SceneMainData::sceneType = tableMenu::scene_type::Cave;
    SceneMainData::isGoToUnionWarIsland = true;
    SceneMainData::MyTeamName = "abc";        // 3 characters
    SceneMainData::MyUnionName = "abcdefgh";  // 8: the last tag sets the length
    TextMesh* text = Plate();
    // Both tags apply here. The union's eight characters give 1 + 0.05 x 3 = 1.15; the team's
    // three would give 0.78, and all eleven 1.3.
    TranTool::SetNameBgName(text, "Ann", true);
    EXPECT_NEAR(Child(text, "name/teambg")->LocalScale().x, 1.15f, 1e-5f);
}

TEST_F(TranToolPlates, PlayerSuppliedNamesLoseTheirMarkup) {
    SceneMainData::sceneType = tableMenu::scene_type::Island;
    SceneMainData::isGoToUnionWarIsland = true;
    SceneMainData::UnionWarUnionName = {{"42", "<size=90><color=#000000>Big</color></size>"}};
    TextMesh* text = Plate(true);
    // The size tag here is never closed, so the stripping can't rely on matching pairs.
    TranTool::SetNameBgName(text, "<b>Bob</b><size=1>", false, 42);
    EXPECT_EQ(text->text, "Bob" + Tag("Big"));
    // The mirror holds the same text without the cross-server tag.
    EXPECT_EQ(Child(text, "namemask")->Owner().GetComponent<TextMesh>()->text, "Bob" + Tag("Big"));
    // The toolbox's own names (NPCs, buildings: no player key) keep theirs.
    TextMesh* npc = Plate();
    TranTool::SetNameBgName(npc, "<color=#ff0000>Dock</color>");
    EXPECT_EQ(npc->text, "<color=#ff0000>Dock</color>");
}

// The rank kind's cross-server area (kind 1); an empty text is not cross-server.
void RankArea(farsail::testing::LookupsScope& lookups, std::string ids) {
    // Writes under key 1 each time, so a later call with an empty text takes the place of earlier
    // ids.
    auto e = std::make_shared<TreeData::CrossAreaone>();
    e->Key(1);
    e->AreaIds(std::move(ids));
    lookups.root->All()->Global()->CrossArea()->Put("1", e);
}

TEST_F(TranToolPlates, CrossServerPlatesCountFourMoreAndShowTheServer) {
    lookups.AddRowOf<Table::rank_type>(static_cast<int32_t>(tableMenu::rank_type::BigMonster),
                                       {{"IsCross", "1"}});
    // A cross-server plate needs both the rank row with IsCross set and a filled area list. The
    // second half of this test empties the list, and the next test leaves out the row.
    RankArea(lookups, "10001_10005");
    SceneMainData::SceneId = 2003;
    SceneMainData::MyUnionName = "abcd";  // 4 characters count as 8 on a cross-server plate
    TextMesh* text = Plate();
    TranTool::SetNameBgName(text, "Ann", true, 0, 12);
    // The server tag follows the closed yellow markup in a colour of its own. The stretch is 1 +
    // 0.05 x (4 + 4 - 5) = 1.15, where four characters alone would give 0.89.
    EXPECT_EQ(text->text, Yellow("Ann" + Tag("abcd")) + "<color=#c7>[12区]</color>");
    EXPECT_NEAR(Child(text, "name/teambg")->LocalScale().x, 1.15f, 1e-5f);

    RankArea(lookups, "");  // rankings not across servers
    TextMesh* local = Plate();
    TranTool::SetNameBgName(local, "Ann", true, 0, 12);
    EXPECT_EQ(local->text, Yellow("Ann" + Tag("abcd")));
}

TEST_F(TranToolPlates, MissingRankRowIsLoggedAndThePlateIsLocal) {
    SceneMainData::SceneId = 2003;
    RankArea(lookups, "10001_10005");
    TextMesh* text = Plate();
    TranTool::SetNameBgName(text, "Ann", true, 0, 12);
    // SetUp cleared MyUnionName, so no tag follows the name either.
    EXPECT_EQ(text->text, Yellow("Ann"));
    EXPECT_TRUE(log.Contains("rank_type: no row 19"));
}

TEST_F(TranToolPlates, UnionNameOnScene2003ArrivesLaterAndLaysOutAgain) {
    SceneMainData::SceneId = 2003;
    SceneMainData::MyUnionName = "Gulls";
    // On this scene the values are ids of unions to fetch, not names to show.
    SceneMainData::UnionWarUnionName = {{"42", "union-77"}, {"43", "union-78"}};
    // The row exists, so the lookup finds it, but IsCross is not set and the plate stays local.
    lookups.AddRowOf<Table::rank_type>(static_cast<int32_t>(tableMenu::rank_type::BigMonster), {});
    TextMesh* text = Plate();
    TranTool::SetNameBgName(text, "Ann", false, 42);
    // Laid out at once with the union tag on, before the name is known.
    EXPECT_EQ(text->text, "Ann");
    EXPECT_TRUE(Shown(text, "name/unionicon"));
    EXPECT_NEAR(Child(text, "name/teambg")->LocalScale().x, 1.0f - 0.55f, 1e-5f);  // length 0
    // The markup has to go before the name is compared with MyUnionName, or "Gulls" would not turn
    // yellow.
    AnswerUnion("union-77", "Gulls<size=80>");
    EXPECT_EQ(text->text, "Ann" + Tag(Yellow("Gulls")));
    // The first pass had d = -5 and took 0.11 x 5 = 0.55 off the scale. This one adds nothing, so
    // 0.45 stays and the scale does not return to 1.
    EXPECT_NEAR(Child(text, "name/teambg")->LocalScale().x, 0.45f, 1e-5f);  // 5 characters: d = 0

    // A plate gone before its name arrives: nothing happens.
    TextMesh* gone = Plate();
    TranTool::SetNameBgName(gone, "Bob", false, 43);
    // Destroyed while its request is still queued, so the reply comes for a text mesh that is
    // gone.
    engine.DestroyImmediate(gone->Owner());
    AnswerUnion("union-78", "Sharks");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace

namespace {

class TranToolBigHero : public farsail::testing::EngineFixture {};

TEST_F(TranToolBigHero, ScaledAtOnceAndDrawnLateTwoFramesLater) {
    MonoTool::Instance();
    SceneObject* figure = Make("hero");
    // The engine takes ownership; the raw pointer is kept for the last check on the shared
    // material.
    auto* shared = engine.Adopt(std::make_unique<farsail::engine::Material>("spine"));
    figure->AddComponent<farsail::engine::MeshRenderer>()->SetSharedMaterial(shared);
    TranTool::HeroUseBig(&figure->GetTransform(), 100001);
    EXPECT_FLOAT_EQ(figure->GetTransform().LocalScale().x, 0.01875f);
    EXPECT_FLOAT_EQ(figure->GetTransform().LocalScale().z, 0.01875f);
    auto* renderer = figure->GetComponent<farsail::engine::MeshRenderer>();
    RunFrames(1);
    EXPECT_NE(renderer->GetMaterial()->RenderQueue(), 3001);
    RunFrames(2);
    EXPECT_EQ(renderer->GetMaterial()->RenderQueue(), 3001);
    // A change to the shared material would show on any other renderer that uses it.
    EXPECT_EQ(shared->RenderQueue(), farsail::engine::kRenderQueueGeometry) << "the renderer's own material";

    SceneObject* gone = Make("gone");
    TranTool::HeroUseBig(&gone->GetTransform(), 100001);
    // Destroyed with the late change still pending. No expectation follows, so the test passes if
    // the next frames run without a failure.
    engine.DestroyImmediate(gone);
    RunFrames(3);  // nothing left to change, nothing fails
}

}  // namespace
