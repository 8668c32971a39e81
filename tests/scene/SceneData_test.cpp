/*
 * Checks how scene layouts are stored, read, cached and saved. A sample record is serialized into
 * an in-memory asset source, SceneData::ReadToFile turns it into a SceneData, and
 * SceneMainData::CacheSceneDatas keeps the result by scene id. The tests also replace NPC
 * placeholders from SceneMainData's pub map, feed in damaged bytes, and write layouts to disk as
 * bytes and as XML. SceneMainData's state is static, so the cache, the pub map and the editor flag
 * set by one step still apply to the next.
 */
#include <gtest/gtest.h>

#include "platform/base/PlatformService.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "boot/ConfigHost.h"
#include "common/ConfigScope.h"

#include "platform/base/AssetSource.h"
#include "scene/SceneFixture.h"
#include "util/SerializeHelper1.h"

namespace farsail::testing {
namespace {

// Puts an in-memory AssetSource in place for the length of a test. It is installed after the base
// set-up and removed before the base tear-down, so the two nest.
class SceneDataTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        PlatformService<AssetSource>::Install(assets);
    }
    void TearDown() override {
        PlatformService<AssetSource>::Reset();
        SceneTest::TearDown();
    }
    void Store(const std::string& id, const SceneCacheData& data) {
        // The key is the folder plus the bare id, with no extension; a layout stored under another
        // form would not be found by the reads below.
        assets->assets["Res/AutoMesh/Auto1/" + id] = SerializeHelper1::FormatInstanceToMemory(data);
    }
    // GoogleTest builds a new fixture object per test, so the store starts empty each time.
    std::shared_ptr<MemoryAssetSource> assets = std::make_shared<MemoryAssetSource>();
};

// A record with every kind of content the tests look at. Its top-level floats all differ, so a
// reader that mixes up two of them fails a comparison.
SceneCacheData Sample() {
    SceneCacheData d;
    d.isRota = "旋转";
    d.scale = 2;
    d.fontscale = 0.75f;
    // Zero stands for "not set" here: the reader replaces it with fontscale, 0.75.
    d.enemyfontscale = 0;
    d.buildfontscale = 0.5f;
    d.portalModify = 1.5f;
    d.roleRota = 3;
    d.skelRota = 4;
    d.ratio = 0.25f;
    d.BridgeWidth = 9;
    d.sceneName = "港口";
    d.sceneType = "室内";
    d.rangX = 12;
    d.highPanelDatas = std::make_shared<std::vector<std::shared_ptr<HighPanel>>>();
    auto panel = std::make_shared<HighPanel>();
    panel->hight = 6;
    d.highPanelDatas->push_back(panel);
    d.cacheFloorDatas = std::make_shared<std::vector<std::shared_ptr<FloorData>>>();
    d.cacheFloorDatas->push_back(std::make_shared<FloorData>());
    d.cacheFloorDatas->back()->endPos = 80;
    // The bridge spans 40 to 70, the gap between the first floor's 10 to 40 and the second's 70 to
    // 100. The second floor is given no bridges and must read back with a null list, not an empty
    // one.
    d.floorDatas =
        MakeFloors({MakeFloor({0, 100, 10, 40}, 60, {{40, 50, 40, 70}}), MakeFloor({0, 90, 70, 100}, 50)});
    auto npc = std::make_shared<SceneNpcDataCache>();
    npc->Id = 12;
    npc->prarm = "7";
    npc->pos->x = -3;
    npc->floorIndex = 1;
    d.npcDatas[12] = npc;
    auto placeholder = std::make_shared<SceneNpcDataCache>();
    // A negative id marks a slot that a pub story can take over; the key in npcDatas is the same
    // number.
    placeholder->Id = -1;
    d.npcDatas[-1] = placeholder;
    auto portal = std::make_shared<ScenePortalDataCache>();
    portal->Id = 3;
    portal->gotoName = "出口";
    portal->funEvent = 40;
    d.portalDatas[3] = portal;
    auto building = std::make_shared<SceneBuidingDataCache>();
    building->buildName = "酒馆";
    building->isShowBuildName = true;
    d.buidingDatas[5] = building;
    auto collect = std::make_shared<SceneCollectDataCache>();
    collect->floors[0] = 2;
    collect->posLsts[1] = std::make_shared<Vector3Asset>(1, 2, 3);
    collect->isSearch = true;
    d.collectDatas[9] = collect;
    // Set to a nonzero value so that the reader leaving it out shows up as 0.
    d.SceneCameraType = 2;
    return d;
}

TEST_F(SceneDataTest, ReadCarriesEveryStoredFieldAndSharesTheCache) {
    Store("1001", Sample());
    // The id "100" reaches the layout stored as "1001", and both ids share one cache entry, as the
    // second read below shows.
    auto read = SceneData::ReadToFile("100", true);
    ASSERT_TRUE(read) << read.error();
    const SceneData& d = **read;
    EXPECT_EQ(d.isRota, "旋转");
    EXPECT_FLOAT_EQ(d.scale, 2);
    EXPECT_FLOAT_EQ(d.fontscale, 0.75f);
    EXPECT_FLOAT_EQ(d.enemyfontscale, 0.75f) << "0 falls back to fontscale";
    EXPECT_FLOAT_EQ(d.buildfontscale, 0.5f);
    EXPECT_FLOAT_EQ(d.portalModify, 1.5f);
    EXPECT_FLOAT_EQ(d.roleRota, 3);
    EXPECT_FLOAT_EQ(d.skelRota, 4);
    EXPECT_FLOAT_EQ(d.ratio, 0.25f);
    EXPECT_FLOAT_EQ(d.BridgeWidth, 9);
    EXPECT_EQ(d.sceneName, "港口");
    EXPECT_EQ(d.sceneType, "室内");
    EXPECT_FLOAT_EQ(d.rangX, 12);
    EXPECT_FLOAT_EQ(d.highPanelDatas->at(0)->hight, 6);
    EXPECT_FLOAT_EQ(d.cacheFloorDatas->at(0)->endPos, 80);
    // Sample leaves portals alone, so this is the default of FloorData surviving the round trip.
    EXPECT_EQ(d.cacheFloorDatas->at(0)->portals, "0");
    ASSERT_EQ(d.floorDatas->size(), 2u);
    EXPECT_FLOAT_EQ(d.floorDatas->at(1)->floor->rightPos->x, 90);
    EXPECT_FLOAT_EQ(d.floorDatas->at(0)->bridges->at(0)->leftPos->x, 40);
    EXPECT_EQ(d.floorDatas->at(1)->bridges, nullptr);
    EXPECT_EQ(d.npcDatas.at(12)->prarm, "7");
    EXPECT_FLOAT_EQ(d.npcDatas.at(12)->pos->x, -3);
    EXPECT_EQ(d.portalDatas.at(3)->gotoName, "出口");
    EXPECT_EQ(d.buidingDatas.at(5)->buildName, "酒馆");
    EXPECT_TRUE(d.buidingDatas.at(5)->isShowBuildName);
    EXPECT_EQ(d.collectDatas.at(9)->floors.at(0), 2);
    EXPECT_FLOAT_EQ(d.collectDatas.at(9)->posLsts.at(1)->z, 3);
    EXPECT_EQ(d.SceneCameraType, 0) << "not carried over";

    auto again = SceneData::ReadToFile("1001", true);
    EXPECT_EQ(*again, *read) << "the same cached object";
    // With false the layout is parsed again even though it is cached, which gives a different
    // object. These comparisons are of pointers, not of contents.
    auto fresh = SceneData::ReadToFile("1001", false);
    EXPECT_NE(*fresh, *read);
    EXPECT_EQ(SceneMainData::CacheSceneDatas.at("1001"), *fresh) << "a read without the cache refreshes it";
}

// Story number n goes to placeholder -n. With three stories and the placeholders -1 and -2, two
// NPCs are created and the third story is left out.
TEST_F(SceneDataTest, PubStoriesFillThePlaceholdersInOrder) {
    SceneCacheData withTwo = Sample();
    auto second = std::make_shared<SceneNpcDataCache>();
    second->Id = -2;
    withTwo.npcDatas[-2] = second;
    Store("1005", withTwo);
    (*SceneMainData::HeroPubIds)[502] = 3002;
    (*SceneMainData::HeroPubIds)[501] = 3001;
    (*SceneMainData::HeroPubIds)[503] = 3003;
    // Stories are filled in only outside layout editing, so the flag has to be off before the
    // read.
    SceneMainData::IsUseEditorTool = false;
    auto read = SceneData::ReadToFile("1005", true);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)->npcDatas.count(-1), 0u);
    ASSERT_EQ((*read)->npcDatas.count(3002), 1u) << "the first story takes placeholder -1";
    // The filled NPC takes the story's value as its Id, as its map key and, in text form, as its
    // skelPath.
    EXPECT_EQ((*read)->npcDatas.at(3002)->skelPath, "3002");
    EXPECT_EQ((*read)->npcDatas.at(3002)->Id, 3002);
    ASSERT_EQ((*read)->npcDatas.count(3001), 1u) << "the second takes -2";
    EXPECT_EQ((*read)->npcDatas.count(3003), 0u) << "no placeholder -3";
    EXPECT_EQ((*read)->npcDatas.count(-2), 0u);

    SceneMainData::HeroPubIds = nullptr;
    // Read without the cache: the cached layout already had its placeholders replaced and would
    // hide the effect of the null map.
    auto withoutPubs = SceneData::ReadToFile("1005", false);
    ASSERT_TRUE(withoutPubs);
    EXPECT_EQ((*withoutPubs)->npcDatas.count(-1), 1u) << "no pub map: the placeholders stay";
    SceneMainData::IsUseEditorTool = true;
    // The map is filled again so that the editor flag alone explains why the placeholders stay.
    SceneMainData::HeroPubIds = std::make_shared<farsail::OrderedMap<std::int32_t, std::int32_t>>();
    (*SceneMainData::HeroPubIds)[1] = 3001;
    auto inEditor = SceneData::ReadToFile("1005", false);
    EXPECT_EQ((*inEditor)->npcDatas.count(-1), 1u) << "layout editing keeps them too";
}

TEST_F(SceneDataTest, MissingAndDamagedLayoutsAreRefused) {
    auto missing = SceneData::ReadToFile("4040", true);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "cannot find this sceneName:Res/AutoMesh/Auto1/4040.bin");
    EXPECT_TRUE(SceneMainData::CacheSceneDatas.empty());
    SceneMainData::floorDatas = MakeFloors({MakeFloor({0, 100, 10, 40}, 60)});
    // The floor covers 10 to 40, so 20 lies on it, yet the answer is -1 for a scene whose layout
    // cannot be read.
    EXPECT_EQ(SceneMainData::GetRealOnFloorIndex(20, 4040), -1);

    const std::string bytes = SerializeHelper1::FormatInstanceToMemory(Sample());
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(44);
    for (int i = 0; i < 300; ++i) {
        std::string damaged = bytes;
        if (i % 2 == 0) {
            // The remainder is at most size - 1, so at least one byte is cut off, and a length of
            // 0 is possible too.
            damaged.resize(random() % bytes.size());
        } else {
            // A replaced byte may sit inside a plain value or even equal the old one, so such a
            // layout may still read. That is why refusal is demanded for the truncated rounds
            // alone.
            damaged[random() % damaged.size()] = static_cast<char>(random());
        }
        assets->assets["Res/AutoMesh/Auto1/7"] = damaged;
        // A layout that was read successfully in an earlier round would otherwise be served from
        // the cache, and the new damage would not be parsed.
        SceneMainData::CacheSceneDatas.clear();
        auto read = SceneData::ReadToFile("7", true);
        if (i % 2 == 0) {
            EXPECT_FALSE(read) << "a truncated layout is refused: " << damaged.size();
        }
        if (!read) {
            // A failed read must not leave a partial entry behind.
            EXPECT_TRUE(SceneMainData::CacheSceneDatas.empty()) << i;
        }
    }
    assets->assets["Res/AutoMesh/Auto1/7"] = bytes.substr(0, bytes.size() / 2);
    auto cut = SceneData::ReadToFile("7", true);
    ASSERT_FALSE(cut);
    EXPECT_NE(cut.error().find("Res/AutoMesh/Auto1/7"), std::string::npos) << cut.error();
}

TEST_F(SceneDataTest, EditorSavesRoundTripAndNeedASceneId) {
    ConfigScope config;
    Store("1001", Sample());
    auto read = SceneData::ReadToFile("1001", false);
    ASSERT_TRUE(read);
    const std::string dataPath = PlatformService<boot::ConfigHost>::Get().DataPath();

    // Bytes: the saved asset reads back as the stored record it was made from.
    ASSERT_TRUE((*read)->SaveToFile("1002"));
    // Saves go to disk under the data path, unlike the reads above, which come from the in-memory
    // source. Binary mode keeps the bytes from being translated.
    std::ifstream saved(dataPath + "/Res/AutoMesh/Auto1/1002.bytes", std::ios::binary);
    // The extra parentheses around the first iterator make this a variable; without them it would
    // declare a function.
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    SceneCacheData expected = Sample();
    expected.enemyfontscale = expected.fontscale;  // as the reader filled it in
    expected.SceneCameraType = 0;
    // Comparing the serialized forms covers fields that have no check of their own.
    EXPECT_EQ(bytes, SerializeHelper1::FormatInstanceToMemory(expected));

    // XML: the whole layout, with the listed NPCs added under their ids.
    auto listed = std::make_shared<SceneNpcData>();
    // Added after SaveToFile, so the byte comparison above does not see it. XMLSerialize merges
    // the list into npcDatas by Id, next to the stored NPC 12.
    listed->Id = 77;
    listed->name = "水手";
    (*read)->npcDatas1.push_back(listed);
    ASSERT_TRUE((*read)->XMLSerialize("1001"));
    auto back = SceneData::XMLDeSerialize("1001");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ((*back)->sceneName, "港口");
    EXPECT_FLOAT_EQ((*back)->ratio, 0.25f);
    EXPECT_FLOAT_EQ((*back)->floorDatas->at(0)->bridges->at(0)->rightPos->x, 50);
    EXPECT_EQ((*back)->floorDatas->at(1)->bridges, nullptr);
    EXPECT_FLOAT_EQ((*back)->collectDatas.at(9)->posLsts.at(1)->y, 2);
    EXPECT_EQ((*back)->npcDatas.at(77)->name, "水手");
    EXPECT_EQ((*back)->npcDatas.at(12)->prarm, "7");

    // A scene id must be a plain number: path parts, letters, the empty string and separators are
    // refused by both saves and by the XML read.
    for (const std::string name : {"../x", "1a", "", "1/2"}) {
        LogCapture capture;
        EXPECT_FALSE((*read)->SaveToFile(name)) << name;
        EXPECT_FALSE((*read)->XMLSerialize(name)) << name;
        EXPECT_FALSE(SceneData::XMLDeSerialize(name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dataPath + "/x.bytes"));
}

}  // namespace
}  // namespace farsail::testing
