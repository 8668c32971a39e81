// Route finding between scenes on scene graphs built from tables in memory.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/MemoryBundles.h"
#include "common/ScriptHostFixture.h"
#include "common/Toasts.h"
#include "features/guides/GuideMgr.h"
#include "platform/base/PlatformService.h"
#include "scene/AllScenePathFind.h"
#include "scene/PathFinding.h"
#include "scene/SceneFading.h"
#include "scene/SceneFixture.h"
#include "scene/SceneRoleInitPos.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/SerializeHelper1.h"

namespace farsail::testing {
namespace {

using engine::Vec2;
using tables::testing::RowOf;
using tables::testing::Rows;
using Chain = std::vector<std::int32_t>;

// Scene rows with their portals, buildings and NPCs, and the rows those lead through.
struct World {
    // Ids are collected as numbers here and joined to table text in Store().
    struct Scene {
        std::vector<std::int32_t> portals, buildings, npcs;
        std::int32_t type = 1;
    };
    // The order also settles conflicts: an id listed by scenes 1001 and 1003 is met at 1001 first.
    std::map<std::int32_t, Scene> scenes;  // table order is id order
    std::vector<std::string> portalRows, eventRows, buildingRows, npcRows;
    // Generated events start at 1000, while the tests write their own events with ids below 100,
    // so the two cannot clash.
    std::int32_t nextPortal = 1, nextEvent = 1000;

    // A portal of `from` leading to `to`.
    World& Link(std::int32_t from, std::int32_t to) {
        // A portal does not name its target scene directly. It names an event, and the event's
        // param holds the scene. The first Link(1002, 1003) makes portal 1, event 1000 and the
        // param "1003".
        const std::int32_t portal = nextPortal++;
        const std::int32_t event = nextEvent++;
        eventRows.push_back(RowOf<Table::fun_event>({{"id", Format(event)}, {"param", Format(to)}}));
        portalRows.push_back(RowOf<Table::portal>({{"id", Format(portal)}, {"gotoScene", Format(event)}}));
        scenes[from].portals.push_back(portal);
        // Looking the target up creates its entry, so it gets a scene row even if nothing leads
        // out of it.
        scenes[to];
        return *this;
    }
    // Takes the param as raw text, so tests can write item lists, empty values and malformed ones.
    World& Event(std::int32_t id, const std::string& param) {
        eventRows.push_back(RowOf<Table::fun_event>({{"id", Format(id)}, {"param", param}}));
        return *this;
    }
    // The building's row and its place in the scene are added together; a fun_event of 0 means it
    // leads nowhere.
    World& Building(std::int32_t scene, std::int32_t id, std::int32_t funEvent) {
        buildingRows.push_back(RowOf<Table::building>({{"id", Format(id)}, {"fun_event", Format(funEvent)}}));
        scenes[scene].buildings.push_back(id);
        return *this;
    }
    // The event is text here because an NPC's param is read in another form than a building's, as
    // the lead test shows.
    World& Npc(std::int32_t scene, std::int32_t id, const std::string& npcEvent) {
        npcRows.push_back(RowOf<Table::npc>({{"id", Format(id)}, {"npc_event", npcEvent}}));
        scenes[scene].npcs.push_back(id);
        return *this;
    }
    static std::string Join(const std::vector<std::int32_t>& ids) {
        std::string text;
        // The separator goes before every id but the first: {1, 2} gives "1_2", and no ids give an
        // empty text.
        for (std::int32_t id : ids) text += (text.empty() ? "" : "_") + Format(id);
        return text;
    }
    void Store(tables::MemoryTableTextSource& texts) const {
        std::vector<std::string> rows;
        // Rows come out in ascending scene id, whatever order the test added them in.
        for (const auto& [id, s] : scenes) {
            rows.push_back(RowOf<Table::scene>({{"id", Format(id)},
                                                {"protaIIds", Join(s.portals)},
                                                {"buidings", Join(s.buildings)},
                                                {"npcIds", Join(s.npcs)},
                                                {"scene_type", Format(s.type)}}));
        }
        texts.Set("scene", Rows(rows));
        texts.Set("portal", Rows(portalRows));
        texts.Set("fun_event", Rows(eventRows));
        texts.Set("building", Rows(buildingRows));
        texts.Set("npc", Rows(npcRows));
    }
};

// Runs the route finder on table rows and layouts held in memory. Build() supplies the scene graph
// and Here() the scene the player stands in; a trip needs both, while plain searches need just the
// graph.
class RouteTest : public SceneTest {
protected:
    void SetUp() override {
        // The base fixture comes up first and goes down last, so the script host and the services
        // are set up on top of it and removed before it.
        SceneTest::SetUp();
        PrepareScriptHost(HostBackend::Native);
        // The source is installed empty; Build() fills the same object later through the shared
        // pointer.
        PlatformService<tables::TableTextSource>::Install(texts);
        PlatformService<AssetSource>::Install(assets);
        // Rows cached from an earlier test's source would otherwise be returned instead of this
        // test's.
        TableCache::Instance().clear();
        AllScenePathFind::Instance().clear();
        GuideMgr::Instance().clear();
        Msg::allNeedShows.clear();
        // The trip lives in static fields. A request, a kept portal or a going-to-story flag left
        // over would change which branch a search takes.
        SceneMainData::IsFindScene = false;
        SceneMainData::sceneFindData = std::make_shared<SceneFindingData>();
        SceneMainData::FindingProtalData = nullptr;
        SceneMainData::sceneData = nullptr;
        SceneMainData::isInGamePlaying = false;
        SceneMainData::isPicking = false;
        SceneMainData::isGoingToStoryScene = false;
    }
    void TearDown() override {
        SceneMainData::IsFindScene = false;
        SceneMainData::sceneFindData = std::make_shared<SceneFindingData>();
        SceneMainData::FindingProtalData = nullptr;
        SceneMainData::sceneData = nullptr;
        SceneMainData::isGoingToStoryScene = false;
        SceneMainData::QucikOldSceneName = "1001";
        SceneMainData::IsGotoProtalPos1 = false;
        SceneMainData::isQuickGotoPos = false;
        SceneMainData::QuickGotoPosCall = nullptr;
        // Quick jumps leave a target scene, a callback and flags behind. A kept callback may hold
        // references to locals of a finished test, so it has to go.
        SceneMainData::willGotoSceneId.clear();
        Msg::allNeedShows.clear();
        AllScenePathFind::Instance().clear();
        GuideMgr::Instance().clear();
        // Start positions are kept in a singleton too and would place the player in a later test.
        SceneRoleInitPos::Instance().clear();
        TableCache::Instance().clear();
        ResetScriptHost();
        PlatformService<tables::TableTextSource>::Reset();
        SceneTest::TearDown();
    }
    AllScenePathFind& Finder() { return AllScenePathFind::Instance(); }
    void Build(const World& world) {
        // The order matters: new text first, then the emptied cache, then Init(), which reads the
        // rows. Without the clearing, a second Build() in the same test would see the old world.
        // The search cases do call it in a loop, and depend on Init() starting a new graph.
        world.Store(*texts);
        TableCache::Instance().clear();
        Finder().Init();
    }
    // The current scene with a one-floor layout (x -100..100, angles 0..100) holding the
    // given placed objects, a route graph and the player at (0, 50).
    std::shared_ptr<SceneData> Here(const std::string& scene) {
        // Entering the scene comes first; the layout put in afterwards is then the one in use.
        EnterScene(scene);
        auto layout = std::make_shared<SceneData>();
        layout->floorDatas = MakeFloors({MakeFloor({-100, 100, 0, 100}, 100)});
        SceneMainData::sceneData = layout;
        SceneMainData::floorDatas = layout->floorDatas;
        // Picks a floor out of the list assigned just before, so it cannot come earlier.
        SceneMainData::SetOnFloorData(0);
        // Shares the game's own player object, so tests see its route and position as the finder
        // changes them.
        player = SceneMainData::OurItemPos;
        player->item = Make("player");
        player->currentPos = Vec2{0, 50};
        // The route graph is built from the floors and the player's item, so both must be in place
        // by now.
        PathFinding::Instance().Init(false, layout->floorDatas, player->item);
        return layout;
    }
    // A placed object of the layout at (x, angle).
    template <typename T>
    static std::shared_ptr<T> Place(farsail::OrderedMap<std::int32_t, std::shared_ptr<T>>& objects,
                                    std::int32_t id, float x, float angle) {
        // Sets just the id, x and angle. The remaining fields keep their defaults, as the walks
        // tested here do not need them.
        auto o = std::make_shared<T>();
        o->Id = id;
        o->pos->x = x;
        o->rota->x = angle;
        // The key and the Id field must agree, and placing the same id again replaces the object.
        objects[id] = o;
        return o;
    }
    static std::shared_ptr<ScenePortalData> PlacePortal(SceneData& layout, std::int32_t id, float x,
                                                        float angle) {
        return Place(layout.portalDatas, id, x, angle);
    }
    static void PlaceBuilding(SceneData& layout, std::int32_t id, float x, float angle) {
        Place(layout.buidingDatas, id, x, angle);
    }
    static void PlaceNpc(SceneData& layout, std::int32_t id, float x, float angle) {
        Place(layout.npcDatas, id, x, angle);
    }
    // The end of the player's walk asked for last (its route's last point), or none.
    std::optional<Vec2> WalkEnd() const {
        // An empty route becomes no value, so callers assert it before they read a coordinate.
        const auto& route = player->poses();
        if (route.empty())
            return std::nullopt;
        return route.back();
    }
    // Created together with the fixture, before SetUp() installs them as services.
    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
    std::shared_ptr<MemoryAssetSource> assets = std::make_shared<MemoryAssetSource>();
    // Null until Here() has run, so WalkEnd() may not be called before it.
    std::shared_ptr<ItemPosData> player;
};

// ------------------------------------------------------------------ Init

TEST_F(RouteTest, InitPlacesIdsOutsideTheExcludedRangesAndLinksOncePerDirection) {
    World w;
    // 5150 lies in the gap between the two excluded ranges: positions skip 5201..5999 but nodes
    // skip 5100..5999. Its NPC is therefore placed while its links to and from 1001 disappear.
    w.Link(1001, 1002).Link(1001, 1002).Link(1002, 1001).Link(5150, 1001).Link(1001, 5150);
    // 5300 and 5201 fall inside the positions' range, 5201 being its lower edge, so NPCs 13 and 14
    // are absent.
    w.Npc(1001, 11, "0").Npc(5150, 12, "0").Npc(5300, 13, "0").Npc(5201, 14, "0");
    w.Building(1002, 21, 0).Building(5999, 22, 0);
    // Hero 11 stands in 1001 already and must not be moved to the pub. Hero 300 is placed nowhere
    // and gets scene 1005.
    SceneMainData::HeroPubIds->insert_or_assign(1, 11);  // already placed
    SceneMainData::HeroPubIds->insert_or_assign(2, 300);
    // Capturing starts before Build(), since the missing text is reported during Init().
    LogCapture log;
    Build(w);
    // Index 0 of the positions holds NPCs and index 1 holds buildings.
    const auto& npcs = Finder().AllScenePos.at(0);
    const auto& bak = Finder().AllScenePosBak.at(0);
    EXPECT_EQ(npcs.at(11), 1001);
    EXPECT_EQ(npcs.at(12), 5150) << "positions skip only 5201..5999";
    EXPECT_EQ(npcs.count(13), 0u);
    EXPECT_EQ(npcs.count(14), 0u);
    EXPECT_EQ(npcs.at(300), 1005) << "a pub hero not placed yet stands in the pub";
    EXPECT_EQ(bak.count(300), 0u) << "the pub heroes are only in the first copy";
    EXPECT_EQ(bak.at(11), 1001);
    EXPECT_EQ(Finder().AllScenePos.at(1).at(21), 1002);
    EXPECT_EQ(Finder().AllScenePos.at(1).count(22), 0u);
    EXPECT_EQ(Finder().AllSceneNodes.count(5150), 0u) << "nodes skip 5100..5999";
    const PathNode& town = *Finder().AllSceneNodes.at(1001);
    // childs are the scenes reachable from here and parents the ones leading here. 1002 appears
    // once in both, because links run in both directions between the two.
    ASSERT_EQ(town.childs.size(), 1u) << "two portals to one scene link once";
    EXPECT_EQ(town.childs[0]->sceneId, 1002);
    ASSERT_EQ(town.parents.size(), 1u);
    EXPECT_EQ(town.parents[0]->sceneId, 1002);
    EXPECT_TRUE(log.Contains("taskFindPos")) << "a missing task position text is logged";
}

TEST_F(RouteTest, TaskFindPositionsAreReadFromTheTableFolder) {
    World w;
    w.scenes[1001];
    // Does the steps of Build() by hand, so that the position text is in an open bundle before
    // Init() looks for it.
    w.Store(*texts);
    const std::string bundle = GameTools::GetBundlePath(Config::TablePath() + "taskFindPos");
    ASSERT_NE(
        OpenBundle(bundle, {{"taskFindPos", engine::AssetKind::Text, "501_1001|bad|502_x|503_2002", ""}}),
        nullptr);
    LogCapture log;
    TableCache::Instance().clear();
    Finder().Init();
    // Entries are split at '|' and then at '_' into id and scene: "501_1001" puts 501 in scene
    // 1001. They join the buildings under index 1, in both copies.
    const auto& kind1 = Finder().AllScenePos.at(1);
    EXPECT_EQ(kind1.at(501), 1001);
    // 503 comes after the two malformed entries, so a bad one is skipped and does not end the
    // reading.
    EXPECT_EQ(kind1.at(503), 2002);
    EXPECT_EQ(Finder().AllScenePosBak.at(1).at(503), 2002);
    EXPECT_EQ(kind1.count(502), 0u);
    // Both kinds of damage are reported with their own text: no separator at all, and a scene that
    // is not a number.
    EXPECT_TRUE(log.Contains("'bad'"));
    EXPECT_TRUE(log.Contains("'502_x'"));
}

TEST_F(RouteTest, AnIdListedByTwoScenesStaysWithTheFirst) {
    World w;
    // Scenes are read in id order, so 1001 claims NPC 11 and the entry of 1003 is logged and
    // ignored, in both copies.
    w.Npc(1001, 11, "0").Npc(1003, 11, "0");
    LogCapture log;
    Build(w);
    EXPECT_EQ(Finder().AllScenePos.at(0).at(11), 1001);
    EXPECT_EQ(Finder().AllScenePosBak.at(0).at(11), 1001);
    EXPECT_TRUE(log.Contains("listed by scenes 1001 and 1003"));
}

TEST_F(RouteTest, WhereBuildingsAndNpcsLead) {
    World w;
    // A param is either a plain scene id or a list of items split at '_', with fields split at
    // ':'. In "a:41:1" the second field is another event: building 3 goes from event 43 to 41 and
    // on to scene 3001.
    w.Event(40, "2001")
        .Event(41, "3001")
        .Event(42, "")
        .Event(43, "a:41:1_b:0:2")
        .Event(44, "x:40:0_y:0:0_z:41:0");
    // Two edge forms: in "4001:0" the second field is the event and it is 0, and "nonumber" gives
    // no scene at all.
    w.Event(45, "4001:0").Event(46, "nonumber");
    w.Building(1001, 1, 40)
        .Building(1001, 2, 42)
        .Building(1001, 3, 43)
        .Building(1001, 4, 0)
        .Building(1001, 5, 46);
    // NPC 31 reads "x:40:0_y:0:0_z:41:0". Event 40 gives 2001, the event 0 in the middle is passed
    // over, and event 41 gives 3001.
    w.Npc(1001, 31, "44").Npc(1001, 32, "40").Npc(1001, 33, "0").Npc(1001, 34, "45");
    // Portals to the same two scenes that buildings 1 and 3 and NPC 31 lead to, so the node has to
    // merge all three sources.
    w.Link(1001, 2001).Link(1001, 3001);
    Build(w);
    const struct {
        std::int32_t id;
        std::int32_t scene;
    } buildings[] = {{1, 2001}, {2, -1}, {3, 3001}, {4, -1}, {5, -1}, {99, -1}};
    // -1 stands for every failure alike: empty param, no event, text without a number, and an
    // unknown building.
    for (const auto& c : buildings) EXPECT_EQ(AllScenePathFind::GetBuildSceneId(c.id), c.scene) << c.id;
    EXPECT_EQ(AllScenePathFind::GetNpcSceneId(31), (Chain{2001, 3001})) << "every ':0' item names a scene";
    EXPECT_TRUE(AllScenePathFind::GetNpcSceneId(32).empty()) << "a plain param leads nowhere for an NPC";
    EXPECT_TRUE(AllScenePathFind::GetNpcSceneId(33).empty());
    EXPECT_TRUE(AllScenePathFind::GetNpcSceneId(34).empty()) << "a ':0' item whose event is 0";
    LogCapture log;
    // Unlike NPCs that lead nowhere, an id with no row is also logged.
    EXPECT_TRUE(AllScenePathFind::GetNpcSceneId(77).empty());
    EXPECT_TRUE(log.Contains("含有不存在的npcId77"));
    const PathNode& town = *Finder().AllSceneNodes.at(1001);
    ASSERT_EQ(town.childs.size(), 2u) << "portal, building and NPC links to the same scenes merge";
    EXPECT_EQ(Finder().GetNpcInSceneId(31), 1001);
    // The fallbacks differ: an unknown NPC is looked for in scene 1005, an unknown building gives
    // -1.
    EXPECT_EQ(Finder().GetNpcInSceneId(999), 1005);
    EXPECT_EQ(Finder().GetBuildInSceneId(3), 1001);
    EXPECT_EQ(Finder().GetBuildInSceneId(999), -1);
}

// ------------------------------------------------------------------ Finding

TEST_F(RouteTest, FindingTakesTheFirstChainChildrenBeforeParents) {
    struct Case {
        const char* name;
        // The order of the links is the order of the portals, and so the order in which children
        // are tried.
        std::vector<std::pair<int, int>> links;
        int begin, end;
        Chain chain;
    };
    // The result leaves out the begin scene. In "first found, not shortest" scene 1 tries child 2
    // before 5, so 2-3-4 beats 5-4. The shortcut cases cover the six orders of 1001, 1002 and
    // 1003: in a longer chain the middle one of the three is dropped, so 1002-1001-1003-77 becomes
    // 1003-77 once the begin is removed. A chain of just these three stays whole. The cases with
    // 21001 guard against cutting 1001 out of a longer id.
    const Case cases[] = {
        {"direct child", {{1, 2}}, 1, 2, {2}},
        {"through a parent", {{2, 1}, {2, 3}}, 1, 3, {2, 3}},
        {"children before parents", {{1, 2}, {2, 9}, {3, 1}, {3, 9}}, 1, 9, {2, 9}},
        {"first found, not shortest", {{1, 2}, {2, 3}, {3, 4}, {1, 5}, {5, 4}}, 1, 4, {2, 3, 4}},
        {"no chain", {{1, 2}, {3, 4}}, 1, 4, {}},
        {"begin without links", {{2, 3}}, 1, 3, {}},
        {"ids inside longer ids stay", {{21001, 1001}, {1001, 12100}}, 21001, 12100, {1001, 12100}},
        {"begin removed as whole elements", {{1001, 21001}, {21001, 31001}}, 1001, 31001, {21001, 31001}},
        {"three ids not shortened", {{1001, 1002}, {1002, 1003}}, 1001, 1003, {1002, 1003}},
        {"shortcut 1002 1001 1003", {{1002, 1001}, {1001, 1003}, {1003, 77}}, 1002, 77, {1003, 77}},
        {"shortcut 1001 1002 1003", {{1001, 1002}, {1002, 1003}, {1003, 77}}, 1001, 77, {1003, 77}},
        {"shortcut 1001 1003 1002", {{1001, 1003}, {1003, 1002}, {1002, 77}}, 1001, 77, {1002, 77}},
        {"shortcut 1002 1003 1001", {{1002, 1003}, {1003, 1001}, {1001, 77}}, 1002, 77, {1001, 77}},
        {"shortcut 1003 1002 1001", {{1003, 1002}, {1002, 1001}, {1001, 77}}, 1003, 77, {1001, 77}},
        {"shortcut 1003 1001 1002", {{1003, 1001}, {1001, 1002}, {1002, 77}}, 1003, 77, {1002, 77}},
        {"shortcut inside the chain",
         {{8, 1001}, {1001, 1002}, {1002, 1003}, {1003, 77}},
         8,
         77,
         {1001, 1003, 77}},
    };
    for (const Case& c : cases) {
        World w;
        for (auto [a, b] : c.links) w.Link(a, b);
        // Gives the begin scene a row even if no link mentions it, as in "begin without links".
        w.scenes[c.begin];
        Build(w);
        EXPECT_EQ(Finder().Finding(c.begin, c.end), c.chain) << c.name;
    }
}

TEST_F(RouteTest, ALevelSceneLeadsThroughTheMainCity) {
    World w;
    // The level scene 5001 has a portal to 3000, yet the search is expected to ignore it and go by
    // way of 1001.
    w.Link(1001, 1002).Link(5001, 3000).scenes[5001];
    Build(w);
    SceneMainData::IsFindScene = true;
    // An arbitrary mark, so that a changed end position can be told from an untouched one.
    SceneMainData::sceneFindData->endPos = {3, 3};
    EXPECT_EQ(Finder().Finding(5001, 1002), (Chain{1001, 1002}));
    EXPECT_EQ(SceneMainData::sceneFindData->endPos, (Vec2{-14, 0})) << "the trip first walks to (-14, 0)";
    // The chain is also kept as text, with an underscore before each id.
    EXPECT_EQ(Finder().PathStr, "_1001_1002");
    // When the main city is itself the target, it appears once and not twice.
    EXPECT_EQ(Finder().Finding(5001, 1001), (Chain{1001}));
    EXPECT_EQ(Finder().Finding(5001, 4444), (Chain{1001})) << "success whatever the search from 1001 gives";
    // The same search outside a trip may not overwrite the end position of the request.
    SceneMainData::IsFindScene = false;
    SceneMainData::sceneFindData->endPos = {3, 3};
    Finder().Finding(5001, 1002);
    EXPECT_EQ(SceneMainData::sceneFindData->endPos, (Vec2{3, 3})) << "no trip: nothing to set";
    EXPECT_TRUE(Finder().Finding(5150, 1002).empty()) << "5100..5999 fails";
}

TEST_F(RouteTest, ALongLineOfScenesIsSearchedWithoutDeepRecursion) {
    World w;
    // A search that calls itself once per scene would need about 60000 nested calls here. The ids
    // run from 100001 to 160000, clear of the excluded ranges.
    constexpr int kCount = 60000;
    for (int i = 1; i < kCount; ++i) w.Link(100000 + i, 100000 + i + 1);
    Build(w);
    Chain chain = Finder().Finding(100001, 100000 + kCount);
    // Each scene but the first is on the chain, which makes 59999.
    ASSERT_EQ(chain.size(), static_cast<std::size_t>(kCount - 1));
    EXPECT_EQ(chain.front(), 100002);
    EXPECT_EQ(chain.back(), 100000 + kCount);
}

// ------------------------------------------------------------------ trips

TEST_F(RouteTest, ATargetOfTheCurrentSceneIsWalkedToWithoutATrip) {
    World w;
    w.scenes[1002];
    Build(w);
    auto layout = Here("1002");
    // The targets stand in the layout alone; the world has just the row of scene 1002.
    PlacePortal(*layout, 3, 12, 30);
    PlaceBuilding(*layout, 9, 20, 40);
    PlaceBuilding(*layout, 5, -20, 350);
    PlaceNpc(*layout, 7, -30, 330);
    struct Case {
        int type, id;
        Vec2 end;
    };
    // Angles above 180 are turned negative: 330 becomes -30 and 350 becomes -10. A building at 40
    // is approached at 35, five lower, while the one at 350 gets no such offset. A portal at 30 is
    // used as it is.
    const Case cases[] = {{2, 3, {12, 30}}, {1, 9, {20, 35}}, {1, 5, {-20, -10}}, {0, 7, {-30, -30}}};
    for (const Case& c : cases) {
        bool called = false;
        // The scene argument -1 leaves the finder to look for the target by type and id.
        Finder().SceneFinding(c.type, c.id, -1, [&] { called = true; });
        ASSERT_TRUE(WalkEnd()) << c.type << ":" << c.id;
        EXPECT_NEAR(WalkEnd()->x, c.end.x, 1e-4) << c.type << ":" << c.id;
        EXPECT_FALSE(SceneMainData::IsFindScene);
        // No frames run in this test, so the arrival is triggered by hand; the event must be set
        // before it can be called.
        ASSERT_TRUE(PathFinding::Instance().PlayerFindingOverEvent);
        PathFinding::Instance().PlayerFindingOverEvent();
        EXPECT_TRUE(called) << "the caller's callback is the arrival";
    }
}

TEST_F(RouteTest, SceneFindingBranches) {
    World w;
    // NPC 40 in the neighbouring scene is the one target here that can start a trip.
    w.Link(1002, 1003);
    w.Npc(1003, 40, "0");
    Build(w);
    Here("1002");
    int calls = 0;
    Finder().SceneFinding(0, -1, -1, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "no target and no scene: the callback runs";
    EXPECT_FALSE(SceneMainData::IsFindScene);

    // Asking for the scene the player is in shows a toast, and neither walks nor runs the
    // callback.
    Finder().SceneFinding(0, -1, 1002, [&] { ++calls; });
    EXPECT_EQ(WaitingToasts(), (std::vector<std::string>{"已在当前场景!"}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(SceneMainData::IsFindScene);

    Finder().SceneFinding(0, 999, -1, [&] { ++calls; });
    EXPECT_FALSE(SceneMainData::IsFindScene) << "an NPC of no known scene";
    Finder().SceneFinding(2, 55, -1, [&] { ++calls; });
    EXPECT_FALSE(SceneMainData::IsFindScene) << "portals are never placed";
    // The failed searches drop the callback silently, so a caller cannot count on it being run.
    EXPECT_EQ(calls, 1);

    Finder().SceneFinding(0, 40, -1, [&] { ++calls; });
    EXPECT_TRUE(SceneMainData::IsFindScene);
    EXPECT_EQ(SceneMainData::sceneFindData->npcId, 40);
    EXPECT_EQ(SceneMainData::sceneFindData->gotoSceneId, 1003);
    // The chain from 1002 is {1003}. Starting the trip takes the first leg off at once, so 1003 is
    // the current goal and nothing is left.
    EXPECT_TRUE(SceneMainData::sceneFindData->sceneIds.empty());
}

TEST_F(RouteTest, EachLegChoosesPortalThenBuildingThenNpc) {
    World w;
    // The ways out of 1002: portal 1 to 1003, building 8 by event 60 to 1004, and NPC 70 by events
    // 61 and 62 to 1005. 1006 has a row but no way to it.
    w.Link(1002, 1003).Event(60, "1004").Event(61, "x:62:0").Event(62, "1005");
    w.Building(1002, 8, 60).Npc(1002, 70, "61").scenes[1006];
    Build(w);
    auto layout = Here("1002");
    // The id has to be 1, the number Link() gave to its first portal, or the layout object would
    // not be matched.
    auto portal = PlacePortal(*layout, 1, 30, 20);
    PlaceBuilding(*layout, 8, -40, 350);
    PlaceNpc(*layout, 70, 50, 60);
    struct Case {
        int next;
        int findType;
        Vec2 end;
        bool portalKept;
        int npc;
    };
    // 1003 goes by the portal, which is kept for the click. 1004 goes by the building, with 350
    // turned to -10. 1005 goes by the NPC, whose id is noted for the guide. For 1006 nothing fits,
    // so the request's own end (7, 8) stays.
    const Case cases[] = {{1003, 2, {30, 20}, true, 0},
                          {1004, 1, {-40, -10}, false, 0},
                          {1005, 0, {50, 60}, false, 70},
                          {1006, 0, {7, 8}, false, 0}};
    for (const Case& c : cases) {
        // Without this the portal kept by the first case would still be there in the next ones.
        SceneMainData::FindingProtalData = nullptr;
        SceneMainData::IsFindScene = true;
        auto request = std::make_shared<SceneFindingData>();
        // The extra 1009 shows that one leg is taken per call and the rest stays queued.
        request->sceneIds = {c.next, 1009};
        request->endPos = {7, 8};
        SceneMainData::sceneFindData = request;
        Finder().PathFindingSceneAndPos();
        EXPECT_EQ(request->gotoSceneId, c.next);
        EXPECT_EQ(request->sceneIds, (Chain{1009}));
        EXPECT_EQ(request->findType, c.findType) << c.next;
        EXPECT_EQ(request->endPos, c.end) << c.next;
        EXPECT_EQ(SceneMainData::FindingProtalData == portal, c.portalKept) << c.next;
        EXPECT_EQ(request->clickToOtherSceneNpcId, c.npc) << c.next;
        ASSERT_TRUE(WalkEnd());
        EXPECT_NEAR(WalkEnd()->x, c.end.x, 1e-4) << c.next;
    }
}

TEST_F(RouteTest, TheLevelSceneOnAChainHandsOverAndEndsTheTrip) {
    Here("1002");
    SceneMainData::IsFindScene = true;
    // 5000 in front is not walked to. An event hands over to the script and the trip ends,
    // although 1001 is still queued.
    SceneMainData::sceneFindData->sceneIds = {5000, 1001};
    Finder().PathFindingSceneAndPos();
    EXPECT_FALSE(SceneMainData::IsFindScene);
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "MainCallOpenLevelScene");
}

TEST_F(RouteTest, AUsedUpChainSearchesTheTargetHereAndDropsTheRequest) {
    World w;
    w.scenes[1003];
    Build(w);
    auto layout = Here("1003");
    // The NPC has no table row, so it can be found just through the layout of the current scene.
    PlaceNpc(*layout, 40, 25, 45);
    bool arrived = false;
    SceneMainData::IsFindScene = true;
    // The chain is empty, as SetUp() left it, which means the target's own scene has been reached.
    SceneMainData::sceneFindData->npcId = 40;
    SceneMainData::sceneFindData->callback = [&] { arrived = true; };
    Finder().PathFindingSceneAndPos();
    EXPECT_FALSE(SceneMainData::IsFindScene);
    // The request is replaced before the walk has ended, so the callback must have been handed to
    // the walk beforehand; the arrival below proves that it was.
    EXPECT_EQ(SceneMainData::sceneFindData->npcId, 0) << "a fresh request";
    ASSERT_TRUE(WalkEnd());
    EXPECT_NEAR(WalkEnd()->x, 25, 1e-4);
    PathFinding::Instance().PlayerFindingOverEvent();
    EXPECT_TRUE(arrived);

    int sceneTrip = 0;
    SceneMainData::IsFindScene = true;
    // An id of -1 means that the scene itself was the goal. There is nothing to walk to, and the
    // callback runs at once.
    SceneMainData::sceneFindData->npcId = -1;
    SceneMainData::sceneFindData->callback = [&] { ++sceneTrip; };
    Finder().PathFindingSceneAndPos();
    EXPECT_EQ(sceneTrip, 1) << "a scene trip ends with its callback";
}

TEST_F(RouteTest, TheEndOfALegClicksThePortalOrHandsOver) {
    Here("1002");
    Finder().FindingClickPortal();
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "") << "no trip";

    std::vector<int> used;
    auto portal = std::make_shared<ScenePortalData>();
    // The portal is used through its click handler, which receives the portal's event number, here
    // 77.
    portal->Id = 4;
    portal->funEvent = 77;
    portal->OutClick = [&](int e) { used.push_back(e); };
    SceneMainData::IsFindScene = true;
    // Type 2 is a leg that ends at a portal.
    SceneMainData::sceneFindData->findType = 2;
    SceneMainData::FindingProtalData = portal;
    Finder().FindingClickPortal();
    EXPECT_EQ(used, (std::vector<int>{77}));
    // The portal is released by the click, so a second call cannot use it twice and falls back to
    // the script event.
    EXPECT_EQ(SceneMainData::FindingProtalData, nullptr);
    Finder().FindingClickPortal();
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "GotoFindDataScene") << "no kept portal";

    // Type 0 is a leg ending at an NPC; the event then carries the NPC and the next scene.
    SceneMainData::sceneFindData->findType = 0;
    SceneMainData::sceneFindData->clickToOtherSceneNpcId = 70;
    SceneMainData::sceneFindData->gotoSceneId = 1005;
    Finder().FindingClickPortal();
    // The second call finds isGuiding set and sends nothing.
    Finder().FindingClickPortal();
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "MainCallBeginGuide:70:1005") << "the guide starts once";
    EXPECT_TRUE(Finder().isGuiding);
    // The finder does not clear the flag in these calls, so whoever ends the guide has to do it.
    Finder().isGuiding = false;
    Finder().FindingClickPortal();
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "MainCallBeginGuide:70:1005") << "again once cleared";

    // Without an NPC to click, a leg of type 0 uses the general hand-over event.
    SceneMainData::sceneFindData->clickToOtherSceneNpcId = 0;
    Finder().FindingClickPortal();
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "GotoFindDataScene");
}

TEST_F(RouteTest, AFullTripWalksToThePortalAndClicksItAtTheEnd) {
    World w;
    w.Link(1002, 1003);
    w.Npc(1003, 40, "0");
    Build(w);
    auto layout = Here("1002");
    // Matches the portal that Link() numbered 1, so the first leg ends at this object.
    auto portal = PlacePortal(*layout, 1, 30, 20);
    int used = 0;
    portal->OutClick = [&](int) { ++used; };
    // The NPC is in 1003, so the call starts a trip whose first leg is the portal, type 2.
    Finder().PlayerFindingNpc(40, nullptr, false);
    EXPECT_TRUE(SceneMainData::IsFindScene);
    EXPECT_EQ(SceneMainData::sceneFindData->findType, 2);
    // The end of the walk is played with the main interface open. The name is static and is
    // cleared again afterwards.
    UIManager::OpenUIName = "UIMain";
    // Ends the walk directly instead of running frames until the player arrives.
    PathFinding::Instance().PlayerFindingOver();
    EXPECT_EQ(used, 1) << "the walk's end uses the portal";
    UIManager::OpenUIName.clear();
}

// ------------------------------------------------------------------ quick forms

TEST_F(RouteTest, QuickPointsMoveTowardTheMiddleAndFaceTheirSide) {
    World w;
    w.scenes[1002];
    // Type 2 is what sets 1010 apart: points there move by 7, elsewhere by 3.
    w.scenes[1010].type = 2;
    Build(w);
    Here("1002");
    struct Case {
        int scene;
        Vec2 point, lands;
    };
    // The point moves along x toward 0 and keeps its angle. In 1010, -10 becomes -3 and 10 becomes
    // 3; in 1003, 10 becomes 7 and -10 becomes -7.
    const Case cases[] = {{1010, {-10, 20}, {-3, 20}},
                          {1010, {10, 20}, {3, 20}},
                          {1003, {10, 5}, {7, 5}},
                          {1003, {-10, 5}, {-7, 5}}};
    for (const Case& c : cases) {
        Finder().GotoPosQuick(
            c.scene, c.point, [] {}, false);
        EXPECT_EQ(SceneMainData::willGotoSceneId, Format(c.scene));
        EXPECT_EQ(SceneMainData::QuickGotoPos, c.lands) << c.scene << " " << c.point.x;
        // Completes the jump, so that its kept state does not reach into the next case.
        SceneMainData::GotoSceneBaseQuickOver();
    }
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native),
              "GotoScene:1010:quick;GotoScene:1010:quick;GotoScene:1003:quick;GotoScene:1003:quick");
}

TEST_F(RouteTest, AQuickPointNearbyOnThePlayersFloorIsWalked) {
    World w;
    w.scenes[1002];
    Build(w);
    Here("1002");
    // The player is at (0, 50) and the point at (30, 40), about 32 away and so within the limit of
    // 50.
    SceneMainData::MinDis = 50;
    bool done = false;
    Finder().GotoPosQuick(
        1002, {30, 40}, [&] { done = true; }, false);
    ASSERT_TRUE(WalkEnd());
    // The nearby walk uses the moved point as well: 30 becomes 27.
    EXPECT_NEAR(WalkEnd()->x, 27, 1e-4);
    // No scene event may be sent, since the player simply walks.
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "");
    PathFinding::Instance().PlayerFindingOverEvent();
    EXPECT_TRUE(done);
}

TEST_F(RouteTest, AFarQuickPointInTheSameSceneFadesThenPlacesThenFadesBack) {
    World w;
    w.scenes[1002];
    Build(w);
    Here("1002");
    engine::SceneObject* overlay = Make("fade");
    // The far jump goes through the overlay's static instance, so it must exist before the call.
    SceneFading* fade = overlay->AddComponent<SceneFading>();
    ASSERT_EQ(SceneFading::Instance.Get(), fade);
    SceneMainData::MinDis = 50;
    std::vector<std::string> order;
    Finder().GotoPosQuick(
        1002, {-90, 40}, [&] { order.push_back(player->isLeft ? "done:left" : "done:right"); }, false);
    EXPECT_TRUE(fade->isBlack) << "the fade to black runs first";
    // Nothing may be reported as done while the screen is still turning black.
    EXPECT_TRUE(order.empty());
    RunFrames(60);
    EXPECT_FALSE(fade->isBlack);
    RunFrames(60);
    // One entry means the callback ran once, after the way back from black.
    EXPECT_EQ(order, (std::vector<std::string>{"done:left"}));
    EXPECT_NEAR(player->currentPos.x, -87, 1e-4) << "placed at the point moved toward 0";
    // The flag blocks other actions during the jump and has to be off at the end.
    EXPECT_FALSE(SceneMainData::isGoingToStoryScene);
}

TEST_F(RouteTest, QuickSceneSwitchRemembersTheSceneBeforeTheTarget) {
    World w;
    // The chain from 1002 to 1007 is {1001, 1007}, so the scene before the target is 1001 and the
    // player arrives as if from there.
    w.Link(1002, 1001).Link(1001, 1007);
    Build(w);
    Here("1002");
    int back = 0;
    Finder().GotoSceneIdQuick(1007, [&] { ++back; });
    EXPECT_EQ(SceneMainData::QucikOldSceneName, "1001");
    EXPECT_TRUE(SceneMainData::IsGotoProtalPos1);
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "GotoScene:1007");
    // The callback waits for the arrival; calling twice checks that it is dropped after its first
    // run.
    Finder().GotoSceneProtalBack();
    Finder().GotoSceneProtalBack();
    EXPECT_EQ(back, 1) << "the kept callback runs once";

    // The chain is just {1001}, with no scene before the target, so the current 1002 is
    // remembered.
    Finder().GotoSceneIdQuick(1001, [] {});
    EXPECT_EQ(SceneMainData::QucikOldSceneName, "1002") << "a one-scene chain keeps the current scene";
}

TEST_F(RouteTest, QuickJumpsToUnknownTargetsDoNothing) {
    World w;
    w.scenes[1002];
    Build(w);
    Here("1002");
    bool called = false;
    LogCapture log;
    // Each of the three forms names the missing id in the log, and neither the callback nor a
    // scene event follows.
    Finder().GotoPlaceNpcQuick(404, [&] { called = true; });
    Finder().GotoPlaceBuildQucik(405, [&] { called = true; });
    Finder().GotoPlaceProtalQucik(1999, 406, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "");
    EXPECT_TRUE(log.Contains("NPC 404"));
    EXPECT_TRUE(log.Contains("building 405"));
    EXPECT_TRUE(log.Contains("portal 406"));
}

TEST_F(RouteTest, QuickJumpsToPlacedTargetsUseTheirLayouts) {
    World w;
    // The rows say in which scene the targets are; the cached layout below says where they stand
    // in it.
    w.Npc(1004, 40, "0").Building(1004, 9, 0);
    Build(w);
    // The layout of a scene that is not entered is read from stored data, so one is made for 1004.
    SceneCacheData d;
    d.floorDatas = MakeFloors({MakeFloor({-100, 100, 0, 100}, 100)});
    auto npc = std::make_shared<SceneNpcDataCache>();
    npc->Id = 40;
    npc->pos->x = 20;
    npc->rota->x = 330;
    d.npcDatas[40] = npc;
    auto b = std::make_shared<SceneBuidingDataCache>();
    b->Id = 9;
    b->pos->x = -20;
    b->rota->x = 50;
    d.buidingDatas[9] = b;
    // The key has to be the path under which the layout of 1004 is asked for.
    assets->assets["Res/AutoMesh/Auto1/1004"] = SerializeHelper1::FormatInstanceToMemory(d);
    Here("1002");
    Finder().GotoPlaceNpcQuick(40, [] {});
    // x moves 3 toward 0, from 20 to 17, and the angle 330 becomes -30.
    EXPECT_EQ(SceneMainData::QuickGotoPos, (Vec2{17, -30}));
    SceneMainData::GotoSceneBaseQuickOver();
    Finder().GotoPlaceBuildQucik(9, [] {});
    // x goes from -20 to -17 and the angle from 50 to 45.
    EXPECT_EQ(SceneMainData::QuickGotoPos, (Vec2{-17, 45})) << "building 9 stands 5 lower";
    SceneMainData::GotoSceneBaseQuickOver();
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native), "GotoScene:1004:quick;GotoScene:1004:quick");
}

}  // namespace
}  // namespace farsail::testing
