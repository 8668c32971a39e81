/*
 * Checks the generated record classes against their run-time member tables. One part walks a fresh
 * root through offsets and slot functions and compares what it reaches with the generated rows;
 * others use the typed getters and setters, key lookup and display record constructors. The last
 * test writes through the tables and reads back through the typed getters, which shows that both
 * views work on the same storage.
 */
#include "data/generated/TreeData.gen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/TreeMeta.h"
#include "data/generated/TreeNodes.gen.h"

using farsail::TreeClassInfo;
using farsail::TreeField;
using farsail::TreeKind;
using farsail::TreeMeta;

namespace {

// One visited member; className stays empty when the member has no target class.
struct Reached {
    std::string path;
    TreeKind kind;
    std::string className;
};

// Walks a record through its member table the way generic readers do, checking
// that every value is in its constructed state.
void WalkFresh(const void* record, const TreeClassInfo& info, const std::string& path,
               std::vector<Reached>& out) {
    // A member is recorded before its children are walked, so the output is in pre-order: "Our"
    // comes ahead of "Our.Item". The row comparison depends on this order.
    for (const auto& m : info.members) {
        std::string p = path.empty() ? m.name : path + "." + m.name;
        const TreeClassInfo* target = m.target ? &m.target() : nullptr;
        out.push_back({p, m.kind, target ? target->name : ""});
        switch (m.kind) {
            case TreeKind::Int:
                EXPECT_EQ(TreeField<std::int32_t>(record, m), 0) << p;
                break;
            case TreeKind::Long:
                EXPECT_EQ(TreeField<std::int64_t>(record, m), 0) << p;
                break;
            case TreeKind::Float:
                EXPECT_EQ(TreeField<float>(record, m), 0.0f) << p;
                break;
            case TreeKind::Text:
                EXPECT_EQ(TreeField<std::string>(record, m), "") << p;
                break;
            case TreeKind::Node: {
                // The slot is the member's address inside its parent; slotGet turns it into the
                // child object, which becomes the base for the next level's offsets.
                const void* child = target->slotGet(static_cast<const char*>(record) + m.offset);
                ASSERT_NE(child, nullptr) << p;
                WalkFresh(child, *target, p, out);
                break;
            }
            // For a list or map, target is the entry class, and its listOf or mapOf gives the
            // untyped base of the container in the slot. Fresh containers are empty, so the walk
            // does not descend into entry classes.
            case TreeKind::List: {
                ASSERT_NE(target->listOf, nullptr) << p;
                const farsail::TreeListBase* list =
                    target->listOf(static_cast<const char*>(record) + m.offset);
                ASSERT_NE(list, nullptr) << p;
                EXPECT_TRUE(list->empty()) << p;
                break;
            }
            case TreeKind::Map: {
                ASSERT_NE(target->mapOf, nullptr) << p;
                const farsail::TreeMapBase* map = target->mapOf(static_cast<const char*>(record) + m.offset);
                ASSERT_NE(map, nullptr) << p;
                EXPECT_TRUE(map->empty()) << p;
                break;
            }
            case TreeKind::TextMap: {
                // Read straight from the slot as a shared pointer to TreeTextMap, without going
                // through target.
                const auto& map = TreeField<std::shared_ptr<farsail::TreeTextMap>>(record, m);
                ASSERT_TRUE(map) << p;
                EXPECT_TRUE(map->empty()) << p;
                break;
            }
        }
    }
}

}  // namespace

TEST(TreeData, FreshRootReachesEveryValueNodeInTreeOrder) {
    auto root = std::make_shared<TreeData::Root>();
    std::vector<Reached> reached;
    WalkFresh(root.get(), TreeMeta::Info<TreeData::Root>(), "", reached);

    auto rows = farsail::TreeNodeRows();
    ASSERT_EQ(rows.size(), 976u);
    // Must be fatal: the loop below indexes both sequences by the same i.
    ASSERT_EQ(reached.size(), rows.size());
    int counts[8] = {};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(reached[i].path, rows[i].path);
        EXPECT_EQ(reached[i].kind, rows[i].kind) << rows[i].path;
        EXPECT_EQ(reached[i].className, rows[i].className) << rows[i].path;
        // The enum value is the array index, so the expected counts depend on the order of
        // TreeKind. They add up to the 976 rows.
        ++counts[static_cast<int>(rows[i].kind)];
    }
    // int, long, float, text, node, list, map, map of text
    EXPECT_EQ((std::vector<int>(counts, counts + 8)), (std::vector<int>{269, 97, 34, 187, 186, 105, 97, 1}));
    EXPECT_EQ(farsail::ProtocolKeyRows().size(), 382u);
}

TEST(TreeData, TypedPathsOfAFreshRootExist) {
    TreeData::Root root;
    // Child nodes exist from construction, which is what lets the chained getters below run
    // without null checks.
    ASSERT_TRUE(root.Our()->Temp1());
    EXPECT_TRUE(root.Local()->Guided()->empty());
    EXPECT_EQ(root.Local()->GameSetting()->Bgvolue(), 0.0f);
    EXPECT_EQ(root.Local()->GameSetting()->QualityLevel(), 0);
    EXPECT_EQ(root.Our()->Account()->Token(), "");
    EXPECT_TRUE(root.Our()->Item()->Itemlist()->empty());
    EXPECT_TRUE(root.Local()->OneBackToSceneNames()->empty());
    EXPECT_TRUE(TreeMeta::Info<TreeData::Proto>().members.empty());
}

TEST(TreeData, SettersStoreOnlyWhatDiffers) {
    TreeData::Account account;
    account.Username(std::string(40, 'u'));  // past the small-string buffer
    // The buffer address identifies the stored string; had the equal temporary's buffer been taken
    // over, the address would differ.
    const char* stored = account.Username().data();
    account.Username(std::string(40, 'u'));
    EXPECT_EQ(account.Username().data(), stored) << "an equal text keeps the stored string";
    account.Username("other");
    EXPECT_EQ(account.Username(), "other");

    TreeData::Item item;
    auto list = item.Itemlist();
    item.Itemlist(list);
    EXPECT_EQ(item.Itemlist(), list) << "the same map object stays";
    // Copying gives a distinct map object with the same contents, so this tells comparison by
    // pointer from comparison by content.
    auto equalButNew = std::make_shared<farsail::TreeMap<TreeData::Itemlistone>>(*list);
    item.Itemlist(equalButNew);
    EXPECT_EQ(item.Itemlist(), equalButNew) << "a new but equal map replaces";

    TreeData::Our our;
    auto barrage = our.Barrage();
    barrage->push_back(std::make_shared<TreeData::Barrageone>());
    our.Barrage(barrage);
    EXPECT_EQ(our.Barrage(), barrage) << "the same list object stays";
    auto copy = std::make_shared<farsail::TreeList<TreeData::Barrageone>>(*barrage);
    our.Barrage(copy);
    EXPECT_EQ(our.Barrage(), copy) << "a new list with the same entries replaces";
    // The copied list holds the same shared entries, so the entry pointers match although the list
    // objects differ.
    EXPECT_EQ((*our.Barrage())[0], (*barrage)[0]);

    auto temp = our.Temp();
    our.Temp(temp);
    EXPECT_EQ(our.Temp(), temp);
    our.Temp(std::make_shared<TreeData::Temp>());
    EXPECT_NE(our.Temp(), temp);

    TreeData::Role role;
    role.RechargeValue(0.5f);
    // Too large for 32 bits, so a narrowed id would not read back the same.
    role.Id(5000000000LL);
    EXPECT_EQ(role.RechargeValue(), 0.5f);
    EXPECT_EQ(role.Id(), 5000000000LL);
}

TEST(TreeData, SharedEntryClassesAreOneType) {
    using Missions = std::remove_cvref_t<decltype(*TreeData::Missions().MissionsMap())>;
    // Checked at compile time: if the books had separate entry classes, this file would not build.
    static_assert(
        std::is_same_v<Missions, std::remove_cvref_t<decltype(*TreeData::PubMissions().MissionsMap())>>);
    static_assert(
        std::is_same_v<Missions, std::remove_cvref_t<decltype(*TreeData::StoryMission().MissionsMap())>>);
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(*TreeData::Temp().StrIds())>,
                                 std::remove_cvref_t<decltype(*TreeData::UnionTemp().StrIds())>>);
    // Each book owns its own map.
    TreeData::Mission mission;
    auto entry = std::make_shared<TreeData::MissionsMapone>();
    entry->Key(3);
    mission.PubMissions()->MissionsMap()->insert({"3", entry});
    // The two books share a map type but not a map object, so an entry added to PubMissions must
    // not appear here.
    EXPECT_TRUE(mission.Missions()->MissionsMap()->empty());

    // A name ending like an entry is no entry when it is a node.
    const auto& noble = TreeMeta::Info<TreeData::ActiveNobleEveryone>();
    // Null listOf and mapOf mark a class that is not used as a container entry, so code must test
    // them before calling.
    EXPECT_EQ(noble.listOf, nullptr);
    EXPECT_EQ(noble.mapOf, nullptr);
    EXPECT_NE(TreeMeta::Info<TreeData::BeginDataone>().mapOf, nullptr);
}

TEST(TreeData, EntriesAreFoundByKeyText) {
    TreeData::Scene scene;
    auto far = std::make_shared<TreeData::StepPosListone>();
    // Lookup compares text with a numeric Key, and this one exceeds the signed 32-bit range, so it
    // must be formatted as a 64-bit value.
    far->Key(3000000000LL);
    auto near = std::make_shared<TreeData::StepPosListone>();
    near->Key(7);
    auto twin = std::make_shared<TreeData::StepPosListone>();  // equal members, other key
    twin->Key(8);
    scene.StepPosList()->assign({near, far, twin});
    EXPECT_EQ(farsail::FindByKey(*scene.StepPosList(), "3000000000"), far);
    // near and twin differ only in Key, so the match cannot rest on the other members.
    EXPECT_EQ(farsail::FindByKey(*scene.StepPosList(), "8"), twin);
    EXPECT_EQ(farsail::FindByKey(*scene.StepPosList(), "9"), nullptr);

    TreeData::Activity activity;
    auto act = std::make_shared<TreeData::Activitysone>();
    // Here Key itself is text and is matched as it stands.
    act->Key("4:1:2");
    activity.Activitys()->push_back(act);
    EXPECT_EQ(farsail::FindByKey(*activity.Activitys(), "4:1:2"), act);

    TreeData::Item item;
    auto stack = std::make_shared<TreeData::Itemlistone>();
    stack->Key(1001);
    item.Itemlist()->insert({"1001", stack});
    EXPECT_EQ(farsail::FindByKey(*item.Itemlist(), "1001"), stack);
    EXPECT_EQ(farsail::FindByKey(*item.Itemlist(), "1002"), nullptr);
}

TEST(TreeData, ClassTablesMatchTheSchema) {
    auto all = TreeMeta::AllClasses();
    EXPECT_EQ(all.size(), 463u);  // 461 TreeData classes and two namesakes outside the namespace
    const TreeClassInfo* inner = TreeMeta::FindClass("TreeData.UWUsersone");
    const TreeClassInfo* outer = TreeMeta::FindClass("UWUsersone");
    ASSERT_TRUE(inner && outer);
    EXPECT_EQ(outer, inner) << "a bare name finds the TreeData class first";
    // The bare name resolves to the TreeData class, so the global namesake is reached by its C++
    // type instead.
    const TreeClassInfo& global = TreeMeta::Info<::UWUsersone>();
    EXPECT_STREQ(global.qualifiedName, "UWUsersone");
    // Sizes must agree before the loop indexes both member tables.
    ASSERT_EQ(global.members.size(), inner->members.size());
    for (size_t i = 0; i < global.members.size(); ++i) {
        EXPECT_STREQ(global.members[i].name, inner->members[i].name);
        EXPECT_EQ(global.members[i].kind, inner->members[i].kind);
    }
    const TreeClassInfo& lst = TreeMeta::Info<TreeData::TimeLitBoxPosesone>();
    ASSERT_EQ(lst.members.size(), 3u);
    EXPECT_STREQ(lst.members[2].name, "Key");  // X, Y, Key
    EXPECT_EQ(TreeMeta::Info<TreeData::one>().members.size(), 0u);
}

TEST(TreeData, DisplayRecordConstructorsFillTheirFields) {
    // The argument count picks the overload and changes what a position means: the fifth value is
    // Type with seven arguments but HeroId with six. Adding or dropping one argument therefore
    // moves later values to other fields without a compile error.
    UserEquipsoneMain seven(1, 2, 3, 4, 5, 6, 7);  // Id, Lv, State, Race, Type, PartType, HeroId
    EXPECT_EQ(seven.Type, 5);
    EXPECT_EQ(seven.PartType, 6);
    EXPECT_EQ(seven.HeroId, 7);
    EXPECT_EQ(seven.AwakenLv, 0);
    UserEquipsoneMain six(1, 2, 3, 4, 5, 6);  // Id, Lv, State, Race, HeroId, AwakenLv
    EXPECT_EQ(six.HeroId, 5);
    EXPECT_EQ(six.AwakenLv, 6);
    EXPECT_EQ(six.Type, 0);
    ItemlistoneMain stack(9, 10, 1, 2, 3);
    EXPECT_EQ(stack.Num, 10);
    EXPECT_EQ(stack.Dt, 3);
    UserInssoneMain empty;
    EXPECT_EQ(empty.Num, 0);
}

TEST(TreeData, MemberTablesReachTheTypedFields) {
    TreeData::Our our;
    const TreeClassInfo& info = TreeMeta::Info<TreeData::Our>();
    const auto* itemMember = info.Find("Item");
    ASSERT_TRUE(itemMember);
    // This is the address of the Item member within our, not of the Item object; slotGet and
    // slotSet expect the slot.
    void* itemSlot = reinterpret_cast<char*>(&our) + itemMember->offset;
    const TreeClassInfo& itemInfo = itemMember->target();
    EXPECT_EQ(itemInfo.slotGet(itemSlot), our.Item().get());

    // A map merge through the tables lands in the typed map, in order.
    const auto* listMember = itemInfo.Find("Itemlist");
    ASSERT_TRUE(listMember && listMember->kind == TreeKind::Map);
    // The offset is relative to the Item object, so the slot has to be resolved with slotGet
    // first.
    void* mapSlot = static_cast<char*>(itemInfo.slotGet(itemSlot)) + listMember->offset;
    const TreeClassInfo& entryInfo = listMember->target();
    // A reference to the map that our.Item() owns, not a copy, so the raw puts below show in the
    // typed getters.
    farsail::TreeMapBase& map = *entryInfo.mapOf(mapSlot);
    auto first = entryInfo.create();
    auto second = entryInfo.create();
    auto replacement = entryInfo.create();
    map.RawPut("7", first);
    map.RawPut("3", second);
    // The second put of "7" replaces the value at index 0, so two entries remain and "7" still
    // comes first.
    map.RawPut("7", replacement);
    ASSERT_EQ(our.Item()->Itemlist()->size(), 2u);
    EXPECT_EQ(our.Item()->Itemlist()->begin()->first, "7");
    EXPECT_EQ(our.Item()->Itemlist()->at("7").get(), replacement.get());
    EXPECT_EQ(map.IndexOf("3"), 1);
    map.EraseAt(0);
    EXPECT_EQ(map.KeyAt(0), "3");

    // Replacing a node through the tables follows the setter rule.
    auto fresh = itemInfo.create();
    // After this, mapSlot and map still refer to the previous Item's storage and must not be used;
    // itemSlot lies inside our and stays valid.
    itemInfo.slotSet(itemSlot, fresh);
    EXPECT_EQ(our.Item().get(), fresh.get());

    // List entries keep their order and are replaced in place.
    TreeData::Local local;
    const auto* guided = TreeMeta::Info<TreeData::Local>().Find("Guided");
    farsail::TreeListBase& list = *guided->target().listOf(reinterpret_cast<char*>(&local) + guided->offset);
    auto a = guided->target().create();
    auto b = guided->target().create();
    list.RawAppend(a);
    list.RawAppend(b);
    // Now b sits at both positions; erasing index 1 drops one of them and leaves a single entry.
    list.RawSet(0, b);
    EXPECT_EQ((*local.Guided())[0].get(), b.get());
    list.EraseAt(1);
    EXPECT_EQ(local.Guided()->size(), 1u);
}
