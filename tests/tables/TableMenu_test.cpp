/*
 * Checks the generated enumerations and the table registry against their own member lists and
 * against hand-picked entries. Each menu is searched from value to name and back, and each
 * TableName is followed to its asset name, row class and tolerated cells. The fixed totals make a
 * member or table that is added or dropped during generation fail a test until the number here is
 * changed as well.
 */
#include "tables/rows/TableMenu.gen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "tables/rows/TableName.gen.h"

namespace farsail::tables {
namespace {

TEST(TableMenu, EveryMemberRoundTripsBetweenValueAndName) {
    int menus = 0;
    size_t members = 0;
    std::set<std::string> names;
    ForEachMenu([&](std::string_view name, std::span<const MenuMember> list) {
        ++menus;
        members += list.size();
        names.emplace(name);
        for (const MenuMember& m : list) {
            // The lookup has one answer per value, so this also fails if two members of a menu
            // share a value; the next check does the same for names.
            EXPECT_EQ(MenuMemberName(list, m.value), m.name) << name;
            EXPECT_EQ(MenuMemberValue(list, m.name), m.value) << name;
        }
    });
    EXPECT_EQ(menus, 147);
    // The names go into a set, so 147 entries from 147 menus means that no menu name occurs twice.
    EXPECT_EQ(names.size(), 147u);
    EXPECT_EQ(members, 3007u);
}

TEST(TableMenu, OddValuesAndNamesAsListed) {
    using tableMenu::explore_scene_npc_type;
    EXPECT_EQ(MenuName(static_cast<explore_scene_npc_type>(22)), "EliteCave");
    EXPECT_EQ(MenuName(explore_scene_npc_type::StoryMonster), "StoryMonster");
    EXPECT_EQ(static_cast<int32_t>(explore_scene_npc_type::StoryMonster), 46);
    EXPECT_EQ(MenuFromName<explore_scene_npc_type>("EliteCave"), explore_scene_npc_type::EliteCave);

    // The digits in a name are not its value: A100005 stands for 1000052, and the value 100005
    // names nothing. Convert through the lookup and don't parse the name.
    EXPECT_EQ(static_cast<int32_t>(tableMenu::active_task_type::A100005), 1000052);
    EXPECT_EQ(MenuName(static_cast<tableMenu::active_task_type>(100005)), "");
    EXPECT_EQ(static_cast<int32_t>(tableMenu::prop::EquipGift305008), 305014);
    EXPECT_EQ(static_cast<int32_t>(tableMenu::prop::Treasure007006), 307006);
    EXPECT_EQ(static_cast<int32_t>(tableMenu::all_type::Hero), 10);
    EXPECT_EQ(static_cast<int32_t>(tableMenu::acution_good_type::Other), 0);
    EXPECT_EQ(static_cast<int32_t>(tableMenu::scene_type::Sea), 2);
    EXPECT_EQ(MenuName(tableMenu::npc_event::剧情), "剧情");
    EXPECT_EQ(MenuFromName<tableMenu::char_content_type>("系统信息"), tableMenu::char_content_type::系统信息);
    EXPECT_EQ(MenuFromName<tableMenu::scene_type>("sea"), std::nullopt) << "names are exact";

    // An empty enumeration is a type without members.
    EXPECT_TRUE(MenuTraits<tableMenu::DollarSign>::Members().empty());
    EXPECT_EQ(MenuName(static_cast<tableMenu::DollarSign>(0)), "");
    // 0 names no row unless listed.
    EXPECT_EQ(MenuName(static_cast<tableMenu::scene_type>(0)), "");
    // This menu does list 0, so 0 can't be treated as "no member" in general.
    EXPECT_EQ(MenuName(static_cast<tableMenu::big_emoji>(0)), "weiqu");

    // Both lists have the same names and values, yet the types stay distinct, so one can't be
    // passed where the other is expected.
    static_assert(!std::is_same_v<tableMenu::chat_type, tableMenu::chat_channel_type>);
    auto chat = MenuTraits<tableMenu::chat_type>::Members();
    auto channel = MenuTraits<tableMenu::chat_channel_type>::Members();
    ASSERT_EQ(chat.size(), channel.size());
    for (size_t i = 0; i < chat.size(); ++i) {
        EXPECT_EQ(chat[i].name, channel[i].name);
        EXPECT_EQ(chat[i].value, channel[i].value);
    }
}

TEST(TableNameRegistry, MembersValuesAndRowClasses) {
    ASSERT_EQ(AllTables().size(), 320u);
    for (int32_t i = 0; i < kTableNameCount; ++i) {
        const TableInfo& info = GetTableInfo(static_cast<TableName>(i));
        // Values run from 0 without gaps, so a cast index reaches each table, and its asset name
        // leads back to the same member.
        EXPECT_EQ(static_cast<int32_t>(info.name), i);
        EXPECT_EQ(TableNameFromAsset(info.asset), info.name);
    }
    EXPECT_EQ(AssetName(TableName::basecolor), "basecolor");
    // The member called all is an ordinary table, the last one, and not a count or an end marker.
    EXPECT_EQ(static_cast<int32_t>(TableName::all), 319);
    EXPECT_EQ(AssetName(TableName::Mounts), "Mounts");
    // 320 is the first value past the end; it gives an empty name and doesn't read beyond the
    // list.
    EXPECT_EQ(AssetName(static_cast<TableName>(320)), "");
    EXPECT_EQ(TableNameFromAsset("mounts"), std::nullopt);

    // Eight tables borrow the class main or main_talk; the others have a row class named like
    // their asset.
    const std::set<std::string> toMain = {"unionmanage", "unionbuild", "side", "pub"};
    const std::set<std::string> toTalk = {"unionmanage_talk", "unionbuild_talk", "side_talk", "pub_talk"};
    int shared = 0;
    for (const TableInfo& info : AllTables()) {
        std::string asset(info.asset);
        if (toMain.count(asset)) {
            EXPECT_EQ(info.rowClass, "main") << asset;
            ++shared;
        } else if (toTalk.count(asset)) {
            EXPECT_EQ(info.rowClass, "main_talk") << asset;
            ++shared;
        } else {
            EXPECT_EQ(info.rowClass, info.asset);
        }
    }
    EXPECT_EQ(shared, 8);
    // These are cell indexes where text in a number column is accepted; for side, cell 11 is
    // timelimit.
    EXPECT_EQ(std::vector<int16_t>(GetTableInfo(TableName::side).tolerantCells.begin(),
                                   GetTableInfo(TableName::side).tolerantCells.end()),
              std::vector<int16_t>{11});
    EXPECT_EQ(std::vector<int16_t>(GetTableInfo(TableName::unionbuild).tolerantCells.begin(),
                                   GetTableInfo(TableName::unionbuild).tolerantCells.end()),
              std::vector<int16_t>{22});
    // pub uses the same row class as side but tolerates nothing, so tolerance belongs to the table
    // and not to the class.
    EXPECT_TRUE(GetTableInfo(TableName::pub).tolerantCells.empty());
}

}  // namespace
}  // namespace farsail::tables
