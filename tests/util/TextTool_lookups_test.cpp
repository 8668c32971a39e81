/*
 * Covers the TextTool lookups that read game tables and player data: item counts, id ranges, asset
 * paths, animations, scene types and story texts. LookupsScope supplies the tables and owned items
 * that the static calls read, so a test creates one before it adds rows or calls a lookup that
 * needs them. Where a row is missing, the tests pin the fallback value, and in some cases the
 * logged error too.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

using farsail::testing::LogCapture;
using farsail::testing::LookupsScope;

// Gives each item test fresh tables and an empty set of owned items.
class TextToolItems : public ::testing::Test {
protected:
    TextToolItems() {}
    // The back_prop row `copy` bound to item `itemId` (TableMgr.BackProp: BindProp -> row).
    void BindCopy(const std::string& itemId, int32_t copy) {
        auto row = std::make_shared<Table::back_prop>();
        row->id = copy;
        // The key is the item id as text and the row's id names the copy. Binding the same item
        // again replaces its earlier copy.
        scope.Manager().BackProp[itemId] = row;
    }
    LookupsScope scope;
};

TEST_F(TextToolItems, CountsIncludeTheBackPropCopy) {
    // The checks below read the three numbers back as the count held, the total ever added and the
    // total ever removed.
    scope.Own(1001, 5, 3, 1);
    scope.Own(9001, 2);
    BindCopy("1001", 9001);
    // Two items may share one copy, and its count of 2 then goes into both.
    BindCopy("1002", 9001);
    // 5 held directly plus 2 of copy 9001.
    EXPECT_EQ(TextTool::GetItemNum(int32_t{1001}), 7);
    EXPECT_EQ(TextTool::GetItemNum(int64_t{1001}), 7);
    EXPECT_EQ(TextTool::GetItemNum(int32_t{1002}), 2) << "not owned, copy owned";
    EXPECT_EQ(TextTool::GetItemNum(int64_t{1002}), 0) << "the 64-bit form ignores copies of unowned items";
    EXPECT_EQ(TextTool::GetItemNum(int32_t{1003}), 0);
    // Counts the copies without the item itself: 2 for item 1001, and 0 for 9001, which has no
    // copy of its own.
    EXPECT_EQ(TextTool::GetBackItemNum(1001), 2);
    EXPECT_EQ(TextTool::GetBackItemNum(9001), 0);
    EXPECT_EQ(TextTool::GetItemNumTotalAdd(1001), 3);
    EXPECT_EQ(TextTool::GetItemNumTotalReduce(1001), 1);
    EXPECT_EQ(TextTool::GetItemNumTotalAdd(1003), 0);
    scope.NoTree();
    EXPECT_EQ(TextTool::GetItemNum(int32_t{1001}), 0) << "no data tree yet";
}

TEST_F(TextToolItems, ChainsAreFollowedAndCyclesStop) {
    scope.Own(1, 1);
    scope.Own(2, 10);
    scope.Own(3, 100);
    BindCopy("1", 2);
    BindCopy("2", 3);
    // Item 1 leads to 2 and 2 to 3, so 1 + 10 + 100 are added up.
    EXPECT_EQ(TextTool::GetItemNum(int32_t{1}), 111);

    BindCopy("3", 1);  // 1 -> 2 -> 3 -> 1
    LogCapture log;
    // The walk ends on coming back to its start, so the sum stays 111 and no item counts twice.
    // Starting at 2, the copies are 3 and 1, giving 100 + 1.
    EXPECT_EQ(TextTool::GetItemNum(int32_t{1}), 111);
    EXPECT_EQ(TextTool::GetBackItemNum(2), 101);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "cycle"));
    // An item that is its own copy is the shortest cycle. Nothing of it is owned, so the result is
    // 0, and the call must still return.
    BindCopy("4", 4);
    EXPECT_EQ(TextTool::GetItemNum(int32_t{4}), 0);
}

TEST(TextToolLookups, IdRanges) {
    // Two open ranges: the round numbers at both ends, such as 300000 and 310000, do not belong.
    for (int id : {300001, 309999, 320001, 329999}) {
        EXPECT_TRUE(TextTool::IsResourceProp(id)) << id;
    }
    for (int id : {300000, 310000, 320000, 330000}) {
        EXPECT_FALSE(TextTool::IsResourceProp(id)) << id;
    }
    EXPECT_EQ(TextTool::getSex(1), 1);
    EXPECT_EQ(TextTool::getSex(3), 1);
    EXPECT_EQ(TextTool::getSex(0), 0);
    EXPECT_EQ(TextTool::getSex(4), 0);
    // Here the lower end does belong: 130000 to 139999 and, one digit longer, 1300000 to 1399999.
    for (int id : {130000, 139999, 1300000, 1399999}) {
        EXPECT_TRUE(TextTool::HaveRole(id)) << id;
    }
    for (int id : {129999, 140000, 1400000}) {
        EXPECT_FALSE(TextTool::HaveRole(id)) << id;
    }
}

TEST(TextToolLookups, RoleAssetPaths) {
    LookupsScope scope;
    // Row 77 holds "12" in column 4, the part that reappears in the paths "middle/1300122" and
    // "middle/1300121".
    scope.AddRow("fashion", 12, 77, {{4, "12"}});
    // One day either side of the server's present time, so the test does not depend on the date it
    // runs. An end time of 0 means the fashion does not end.
    const int64_t future = int64_t{TimeTool::SerNowUtcTimeInt()} + 86400;
    const int64_t past = int64_t{TimeTool::SerNowUtcTimeInt()} - 86400;
    // Without a fashion the path is 130000 plus the icon id, and icon 0 is served as icon 1.
    EXPECT_EQ(TextTool::GetRoleFashionSkelPathByIconId(0, 0, 0), "middle/130001");
    EXPECT_EQ(TextTool::GetRoleFashionSkelPathByIconId(5, 0, 77), "middle/1300122");
    EXPECT_EQ(TextTool::GetRoleFashionSkelPathByIconId(2, 0, 77), "middle/1300121");
    EXPECT_EQ(TextTool::GetRoleFashionSkelPathByIconId(5, future, 77), "middle/1300122") << "not yet ended";
    EXPECT_EQ(TextTool::GetRoleFashionSkelPathByIconId(5, past, 77), "middle/130005") << "ended";
    EXPECT_EQ(TextTool::GetUIRoleFashionSkelPathByIconId(5, 0, 77), "big/1300122");
    EXPECT_EQ(TextTool::GetRoleIcon(3, 0, 0), "roleiconm/130003");
    LogCapture log;
    // The fashion id comes second in this call but third in the path calls above, after the end
    // time. An id without a row falls back to the plain icon and logs the id.
    EXPECT_EQ(TextTool::GetRoleIcon(3, 78, 0), "roleiconm/130003") << "missing fashion row";
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "78"));
    EXPECT_EQ(TextTool::GetRoleIconBg(4), "iconbg/4");
    EXPECT_EQ(TextTool::GetRoleTile(4), "title/4");
    // Flag 0 has no picture of its own and is shown as flag 1.
    EXPECT_EQ(TextTool::GetUnionIcon(0), "unionflag/1");
    EXPECT_EQ(TextTool::GetUnionIcon(6), "unionflag/6");
}

TEST(TextToolLookups, ShipSpeedAndAnimations) {
    // The map speeds do not rise evenly: 100 to 150 adds one, 150 to 200 adds two. Speeds between
    // these are not pinned here.
    struct {
        int speed, map;
    } cases[] = {{0, 5}, {40, 6}, {100, 7}, {150, 8}, {200, 10}};
    for (auto c : cases) {
        EXPECT_EQ(TextTool::MoidfyShipSpeed(c.speed), c.map) << c.speed;
    }
    EXPECT_EQ(*TextTool::GetAniId("cry"), 4);
    EXPECT_EQ(*TextTool::GetAniName(5), "search");
    EXPECT_FALSE(TextTool::GetAniId("dance").ok());
    EXPECT_FALSE(TextTool::GetAniName(6).ok());
}

TEST(TextToolLookups, SceneTypeMonsterLockAndStoryText) {
    LookupsScope scope;
    // Scene 1012 has "1" in column 5, which is read as MainCity below.
    scope.AddRow("scene", 15, 1012, {{5, "1"}});
    scope.Manager().MoblvLock.emplace();
    scope.Manager().MoblvLock->emplace("10123", 40);
    using tableMenu::scene_type;
    EXPECT_EQ(TextTool::GetSceneType(std::string_view("Battle")), scene_type::Battle);
    EXPECT_EQ(TextTool::GetSceneType(std::string_view("abc")), scene_type::Other);
    EXPECT_EQ(TextTool::GetSceneType(std::nullopt), scene_type::Other);
    // A numeric text is taken as a scene id and looked up. An id with no row, or one beyond 32
    // bits, gives Other rather than an error.
    EXPECT_EQ(TextTool::GetSceneType(std::string_view("1012")), scene_type::MainCity);
    EXPECT_EQ(TextTool::GetSceneType(std::string_view("1013")), scene_type::Other);
    EXPECT_EQ(TextTool::GetSceneType(std::string_view("99999999999")), scene_type::Other);
    EXPECT_EQ(TextTool::GetMonsterTypeLock(1012, 3), 40);
    // "101" + "23" and "1012" + "3" both make "10123", so different pairs can share one entry.
    EXPECT_EQ(TextTool::GetMonsterTypeLock(101, 23), 40) << "the key joins the two numbers";
    EXPECT_EQ(TextTool::GetMonsterTypeLock(1012, 4), 0);

    // The map is optional: without it, or without an entry, the text comes back as it was. A null
    // text becomes an empty string.
    EXPECT_EQ(TextTool::ChangeStoryTextStr(std::string_view("你好")), "你好") << "no story map";
    scope.Manager().StoryChinese.emplace();
    scope.Manager().StoryChinese->emplace("你好", "Hello");
    EXPECT_EQ(TextTool::ChangeStoryTextStr(std::string_view("你好")), "Hello");
    EXPECT_EQ(TextTool::ChangeStoryTextStr(std::string_view("再见")), "再见");
    EXPECT_EQ(TextTool::ChangeStoryTextStr(std::nullopt), "");
}
