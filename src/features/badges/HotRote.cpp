// HotRote: start-up, the feature tree builders and the composite trees.
#include "features/badges/HotRote.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "data/AllValueData.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"

namespace {

// Builds the badge trees from fixed child ids and configuration tables, links finished trees into
// composite ones, and computes the achievement badges. HotInit drives it: the builders run first,
// then CheckHotRote runs the feature checks, which write counts onto the nodes the builders made.
// Nodes are addressed by paths of text ids, so a check must use the same ids and nesting as the
// builder of its tree. The trees and the caches are members shared by builders and checks.
std::string Id(int32_t id) {
    return farsail::Format(id);
}

// Adds the children `ids` (decimal "first" .. "last") under `tree`.
void AddRange(const HotRote::Tree& tree, int first, int last) {
    // Both ends are included: a range of 0 to 6 adds seven children.
    for (int i = first; i <= last; ++i) {
        tree->AddTree(Id(i));
    }
}

void AddAll(const HotRote::Tree& tree, std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        tree->AddTree(id);
    }
}

TableCache& Tables() {
    return TableCache::Instance();
}

}  // namespace

HotRote::Tree HotRote::NewRoot() {
    auto root = std::make_shared<HotTree>();
    root->isRoot = true;
    return root;
}

// A null root or an unknown id ends the walk with null, so checks can run against trees that are
// not built yet. An empty path gives the root itself.
HotRote::Tree HotRote::NodeAt(const Tree& root, std::initializer_list<std::string> path) {
    Tree node = root;
    for (const std::string& id : path) {
        if (!node) {
            return nullptr;
        }
        node = node->Child(id);
    }
    return node;
}

void HotRote::SetCount(const Tree& root, std::initializer_list<std::string> path, int32_t count) {
    if (Tree node = NodeAt(root, path)) {
        node->hotNum(count);
    }
}

void HotRote::HotInit() {
    // The editor case returns without setting InitRedPointed, which is what lets a later call in
    // another scene still build the trees.
    if (InitRedPointed || (SceneMainData::isEditorTool && SceneMainData::CurrentSceneName() == "Battle")) {
        return;
    }
    const auto& root = AllValueData::Instance().rootData;
    // Without role data the level keeps the value it had.
    if (root && root->Our() && root->Our()->Role()) {
        SceneMainData::OurRoleLv = root->Our()->Role()->Lv();
    }
    TaskData::Instance().SetMGTaskData();
    // Set before the builders run, so a nested call to HotInit from a builder or a check returns
    // at once.
    InitRedPointed = true;
    InitFriend();
    InitEmail();
    InitPay();
    InitAchievementl();
    InitChatTree();
    InitAuctionTree();
    InitHeroTree();
    InitRoleTree();
    InitPicExplorTree();
    InitPicHeroStarTree();
    InitPicHeroRaceTree();
    InitPicEquipTree();
    InitPicInsTree();
    InitPicPlaceTree();
    InitPicMosterTree();
    InitPicPreciousTree();
    InitPicAdventureTree();
    InitPicUnionTaskTree();
    // Links roots built above, including the SkillBookTree made by InitHeroTree, so it must stay
    // below those builders; run earlier, it would pass null trees to AddTree.
    InitPicTree();
    InitDevelopTree();
    InitTaskTree();
    InitPlayTree();
    InitTeamTree();
    InitUnionTree();
    InitRankListTree();
    InitBagTree();
    InitDrawTree();
    InitLevelTree();
    InitPushTemTree();
    // Needs the friend, union and rank list roots, and must itself come before InitShowMenu2Tree.
    InitSocialTree();
    InitPetsTree();
    InitAutoFightTree();
    InitAutoAidtTree();
    InitSportTree();
    InitLadderTree();
    InitEptShipTree();
    // Needs the sport, ladder and ship roots from the calls just above.
    InitSportsTree();
    InitHeroExamTree();
    // Last of the builders because it links other composites, which must be complete by then.
    InitShowMenu2Tree();
    CheckHotRote();
}

void HotRote::CheckHotRote() {
    // The feature checks in their start-up order; each family's checks take their place
    // in this sequence (social, hero, handbook, task, play and progress badges).
    CheckUnionTree();
    CheckApplyFriendTree();
    CheckFriendLiveTree();
    // On the first run CheckAchievement_Cache has no entries, so this sweep computes each type of
    // the table.
    CheckAchievement(-1);
    CheckHero();
    CheckSkillBook();
    CheckPicExplore();
    CheckPicHero();
    CheckPicEquipTree();
    CheckPicInsTree();
    CheckPicPlaceTree();
    CheckPicMosterTree();
    CheckPicPreciousTree();
    CheckPicAdventureTree();
    CheckUnionTasks("0");
    CheckUnionTasks("1");
    CheckSideTask(-1);
    CheckDailyTask(-1);
    CheckApplyTeamTree();
    CheckAwardPlayTree();
    CheckRankList();
    CheckBagPiece(0);
    CheckBagGift(0);
    CheckDrawTree();
    CheckLevelTree();
    CheckPay();
    CheckAutoFight();
    CheckSport();
    CheckLadder();
    CheckEptShip();
    CheckHeroExam();
}

void HotRote::AddAndSetPushTemTree(const std::string& index) {
    if (PushTemTree) {
        PushTemTree->AddTree(index);
    }
}

void HotRote::AddAndSetOnePrivateChatTree(const std::string& index) {
    // The private channel has a node only if the chat channel table holds id 7; without it the
    // partner is not added.
    if (Tree privateChannel = NodeAt(ChatTree, {"7"})) {
        privateChannel->AddTree(index);
    }
}

// ------------------------------------------------------------------ social and mail

void HotRote::InitFriend() {
    FriendTree = NewRoot();
    AddAndSetOneFriend(FriendTree);
}

void HotRote::AddAndSetOneFriend(const Tree& tree) {
    // The first level must exist before the next two lines, which use the result of Child without
    // a null test.
    AddAll(tree, {"0", "1", "2"});
    AddAll(tree->Child("1"), {"0", "1", "2"});
    AddAll(tree->Child("2"), {"0"});
}

void HotRote::InitEmail() {
    EmailTree = NewRoot();
    AddAndSetOneEmail(EmailTree);
    // Mail is checked here, right after its tree exists, because CheckHotRote does not call this
    // check.
    CheckNewEmail();
}

void HotRote::AddAndSetOneEmail(const Tree& tree) {
    AddAll(tree, {"0", "1"});
}

void HotRote::InitPay() {
    PayTree = NewRoot();
    AddAndSetOnePay(PayTree);
}

void HotRote::AddAndSetOnePay(const Tree& tree) {
    AddAll(tree, {"0"});
}

void HotRote::InitAchievementl() {
    AchievementTree = NewRoot();
    // The builders dereference the configuration tables without a test, so the tables must be
    // loaded before HotInit runs.
    for (const auto& [classId, row] : *Tables().achieve_class_typeTable()) {
        AddAndSetOneAchievement(AchievementTree, classId);
    }
}

// Nests the types under their class, the path CheckAchievement later follows. A type whose class
// has no row in the class table gets no node.
void HotRote::AddAndSetOneAchievement(const Tree& tree, int32_t classId) {
    tree->AddTree(Id(classId));
    Tree cls = tree->Child(Id(classId));
    for (const auto& [typeId, row] : *Tables().achieve_typeTable()) {
        if (row->achieve_class_type == classId) {
            cls->AddTree(Id(typeId));
        }
    }
}

void HotRote::InitChatTree() {
    ChatTree = NewRoot();
    for (const auto& [channel, row] : *Tables().chat_channel_typeTable()) {
        ChatTree->AddTree(Id(channel));
    }
}

void HotRote::InitAuctionTree() {
    AuctionTree = NewRoot();
    AuctionTree->AddTree("UnionAuction");
}

// ------------------------------------------------------------------ heroes and role

void HotRote::InitHeroTree() {
    HeroTree = NewRoot();
    SkillBookTree = NewRoot();
    // An extra child beside the hero ids; code that walks the children cannot assume that each id
    // is a hero.
    SkillBookTree->AddTree("-1");
    for (const auto& [heroId, row] : *Tables().heroTable()) {
        AddAndSetOneHero(HeroTree, heroId);
        AddAndSetOneSkillBook(SkillBookTree, heroId);
    }
}

void HotRote::AddAndSetOneHero(const Tree& tree, int32_t heroId) {
    tree->AddTree(Id(heroId));
    Tree hero = tree->Child(Id(heroId));
    // Child "5" comes from this range, so the range must be added before the three equipment nodes
    // below it.
    AddRange(hero, 0, 6);
    AddRange(hero->Child("5"), 0, 2);
}

void HotRote::AddAndSetOneSkillBook(const Tree& tree, int32_t heroId) {
    tree->AddTree(Id(heroId));
    tree->Child(Id(heroId))->AddTree("0");
}

void HotRote::InitRoleTree() {
    RoleTree = NewRoot();
    AddAndSetOneRoleTree(RoleTree);
}

void HotRote::AddAndSetOneRoleTree(const Tree& tree) {
    AddAll(tree, {"0", "1", "2"});
    Tree fashions = tree->Child("1");
    for (const auto& [fashionId, row] : *Tables().fashionTable()) {
        fashions->AddTree(Id(fashionId));
    }
}

// ------------------------------------------------------------------ handbooks

void HotRote::InitPicExplorTree() {
    PicExploreTree = NewRoot();
    // The tabs come first, then the entries of places, monsters and treasures, numbered 1, 2 and 3
    // like the tabs.
    AddAll(PicExploreTree, {"1", "2", "3"});
    DataCenterTool::SetPicExploreHotTree(*Tables().placeTable(), 1);
    DataCenterTool::SetPicExploreHotTree(*Tables().monsterTable(), 2);
    TableMgr& tables = TableMgr::Instance();
    // Treasures come from TableMgr, which fills them on demand; they must be there before the
    // dereference below.
    if (!tables.TreasureData) {
        tables.InitTreasureDatas();
    }
    DataCenterTool::SetPicExploreHotTree(*tables.TreasureData, 3);
    for (int32_t tab = 1; tab <= 3; ++tab) {
        DataCenterTool::SetDetialExploreHotTree(tab);
    }
}

void HotRote::AddAndSetOnePicTree(const Tree& tab, int32_t id) {
    tab->AddTree(Id(id));
    AddAll(tab->Child(Id(id)), {"0", "1"});
}

void HotRote::InitPicHeroStarTree() {
    PicHeroStarTree = NewRoot();
    for (const auto& [heroId, row] : *Tables().heroTable()) {
        AddAndSetOnePicHeroTree(PicHeroStarTree, row->race, heroId);
    }
}

void HotRote::AddAndSetOnePicHeroTree(const Tree& tree, int32_t race, int32_t heroId) {
    // Called again for each further hero of the same race, so the builder relies on AddTree
    // keeping an existing child and the heroes already under it.
    tree->AddTree(Id(race));
    tree->Child(Id(race))->AddTree(Id(heroId));
}

void HotRote::InitPicHeroRaceTree() {
    PicHeroRaceTree = NewRoot();
    for (const auto& [id, row] : *Tables().handbook_otherTable()) {
        PicHeroRaceTree->AddTree(Id(id));
    }
}

void HotRote::InitPicEquipTree() {
    // The root has no children here: CheckPicEquipTree writes its count on the root itself.
    PicEquipTree = NewRoot();
}
void HotRote::InitPicInsTree() {
    PicInsTree = NewRoot();
}
void HotRote::InitPicPlaceTree() {
    PicPlaceTree = NewRoot();
}
void HotRote::InitPicMosterTree() {
    PicMosterTree = NewRoot();
}
void HotRote::InitPicPreciousTree() {
    PicPreciousTree = NewRoot();
}
void HotRote::InitPicAdventureTree() {
    PicAdventureTree = NewRoot();
}
void HotRote::InitDevelopTree() {
    DevelopTree = NewRoot();
}
void HotRote::InitPushTemTree() {
    PushTemTree = NewRoot();
}

void HotRote::InitPicUnionTaskTree() {
    PicUnionTaskTree = NewRoot();
    AddAndSetPicUnionTask(PicUnionTaskTree);
}

void HotRote::AddAndSetPicUnionTask(const Tree& tree) {
    AddAll(tree, {"0", "1"});
}

// The ids are the positions under the handbook entry and do not follow build order: the race tree
// is "4" although it is built before the equipment tree at "2". Rebuilding a part later with
// NewRoot would leave this composite holding the old root.
void HotRote::InitPicTree() {
    PicTree = NewRoot();
    PicTree->AddTree("0", PicExploreTree);
    PicTree->AddTree("1", PicHeroStarTree);
    PicTree->AddTree("2", PicEquipTree);
    PicTree->AddTree("3", PicInsTree);
    PicTree->AddTree("4", PicHeroRaceTree);
    PicTree->AddTree("5", SkillBookTree);
}

// ------------------------------------------------------------------ tasks, play, teams

void HotRote::InitTaskTree() {
    TaskTree = NewRoot();
    AddAndSetOneTask(TaskTree);
}

void HotRote::AddAndSetOneTask(const Tree& tree) {
    // Of the four children only "1" and "3" get nodes of their own, for side task types and daily
    // missions.
    AddRange(tree, 0, 3);
    TableMgr& tables = TableMgr::Instance();
    if (!tables.SideTaskTable) {
        tables.InitSideTaskDatas();
    }
    Tree side = tree->Child("1");
    for (const auto& [taskType, steps] : *tables.SideTaskTable) {
        side->AddTree(Id(taskType));
    }
    Tree daily = tree->Child("3");
    // Sits beside the numeric mission ids, so a child id of this node does not have to parse as a
    // number.
    daily->AddTree("active");
    for (const auto& [id, row] : *Tables().daily_missionTable()) {
        daily->AddTree(Id(id));
    }
}

void HotRote::InitPlayTree() {
    PlayTree = NewRoot();
    AddRange(PlayTree, 0, 3);
}

void HotRote::InitTeamTree() {
    TeamTree = NewRoot();
    AddRange(TeamTree, 0, 1);
}

void HotRote::InitUnionTree() {
    UnionTree = NewRoot();
    AddRange(UnionTree, 0, 2);
    // Both branches get the same five slots, "0" to "4", which SetUnionShipSlots later addresses.
    AddRange(UnionTree->Child("1"), 0, 4);
    AddRange(UnionTree->Child("2"), 0, 4);
}

void HotRote::InitRankListTree() {
    RankListTree = NewRoot();
    AddAndSetOneRankListTree(RankListTree);
}

void HotRote::AddAndSetOneRankListTree(const Tree& tree) {
    // Written out rather than as a range because the ids jump from 4 to 20.
    AddAll(tree, {"1", "2", "3", "4", "20"});
}

// ------------------------------------------------------------------ bag, draws, levels, pets

void HotRote::InitBagTree() {
    BagTree = NewRoot();
    AddAll(BagTree, {"0", "1"});
    AddBagTreePiece(BagTree->Child("0"));
    AddBagTreeGift(BagTree->Child("1"));
}

void HotRote::AddBagTreePiece(const Tree& tree) {
    AddRange(tree, 1, 5);
    for (const auto& [id, row] : *Tables().pieceTable()) {
        // Only piece types 1 to 5 have a node. A piece of type 6, for example, finds no parent and
        // is left out, so its badge has nowhere to be set.
        if (Tree kind = tree->Child(Id(row->piece_type))) {
            kind->AddTree(Id(id));
        }
    }
}

void HotRote::AddBagTreeGift(const Tree& tree) {
    for (const auto& [id, row] : *Tables().propTable()) {
        // Other prop types get no node under the gift branch.
        if (row->prop_type == 2) {
            tree->AddTree(Id(id));
        }
    }
}

void HotRote::InitDrawTree() {
    DrawTree = NewRoot();
    // Starts with an empty map on each build, so item counts remembered for an earlier tree are
    // dropped together with it.
    oldDrawTreeData.emplace();
    for (const auto& [id, row] : *Tables().draw_cardTable()) {
        // Draws without a ten-draw entry get no node, matching CheckDrawTree, which covers only
        // draws that have one.
        if (!row->drawTen.empty()) {
            AddAndSetOneDrawTree(DrawTree, id);
        }
    }
}

void HotRote::AddAndSetOneDrawTree(const Tree& tree, int32_t drawId) {
    tree->AddTree(Id(drawId));
}

void HotRote::InitLevelTree() {
    LevelTree = NewRoot();
    TableMgr& tables = TableMgr::Instance();
    if (!tables.LevelIds) {
        tables.InitLevelIds();
    }
    for (const auto& [chapter, sections] : *tables.LevelIds) {
        // Only chapters become nodes; the sections inside them are not used here.
        LevelTree->AddTree(Id(chapter));
    }
}

void HotRote::InitPetsTree() {
    PetsTree = NewRoot();
    for (const auto& [id, row] : *Tables().petsTable()) {
        AddAndSetOnePet(PetsTree, id);
    }
}

void HotRote::AddAndSetOnePet(const Tree& tree, int32_t petId) {
    tree->AddTree(Id(petId));
}

// ------------------------------------------------------------------ fights and composites

void HotRote::InitAutoFightTree() {
    AutoFightTree = NewRoot();
    AddAndAutoFight(AutoFightTree);
}

void HotRote::AddAndAutoFight(const Tree& tree) {
    tree->AddTree("0");
}

void HotRote::InitAutoAidtTree() {
    AutoAidtTree = NewRoot();
    AddAndAutoAidtTree(AutoAidtTree);
}

void HotRote::AddAndAutoAidtTree(const Tree& tree) {
    tree->AddTree("0");
}

void HotRote::InitSportTree() {
    SportTree = NewRoot();
    SportTree->AddTree("0");
}

void HotRote::InitLadderTree() {
    LadderTree = NewRoot();
    LadderTree->AddTree("0");
}

void HotRote::InitEptShipTree() {
    EptShipTree = NewRoot();
    EptShipTree->AddTree("0");
}

void HotRote::InitHeroExamTree() {
    HeroExamTree = NewRoot();
    // One node for each of the five exam task positions that CheckHeroExam reads.
    AddRange(HeroExamTree, 0, 4);
}

void HotRote::InitSocialTree() {
    SocialTree = NewRoot();
    // The existing roots are linked, not rebuilt, so a count set through FriendTree lands on the
    // same node that is reached through this tree.
    SocialTree->AddTree("0", FriendTree);
    SocialTree->AddTree("1", UnionTree);
    SocialTree->AddTree("2", RankListTree);
}

void HotRote::InitSportsTree() {
    SportsTree = NewRoot();
    SportsTree->AddTree("0", SportTree);
    SportsTree->AddTree("1", LadderTree);
    SportsTree->AddTree("2", EptShipTree);
}

// Top of the nesting: the friend node "2"/"0" is reached from here by the path "3", "0", "2", "0".
void HotRote::InitShowMenu2Tree() {
    ShowMenu2Tree = NewRoot();
    ShowMenu2Tree->AddTree("0", HeroExamTree);
    ShowMenu2Tree->AddTree("1", PicTree);
    ShowMenu2Tree->AddTree("2", DevelopTree);
    ShowMenu2Tree->AddTree("3", SocialTree);
    ShowMenu2Tree->AddTree("4", SportsTree);
}

// ------------------------------------------------------------------ achievements

void HotRote::CheckAchievement(int32_t achieveKey) {
    // While the system is locked neither the badges nor the cache change, so the first sweep after
    // unlocking still finds the types uncached.
    if (!UnLockMgr::IsUIOpenSystem(12)) {
        return;
    }
    const auto& root = AllValueData::Instance().rootData;
    // Gives the claimed level of a type. Missing data at any step counts as 0, meaning no level
    // claimed yet, so level 1 is the next to test.
    auto claimed = [&](int32_t type) -> int32_t {
        if (!root || !root->Our() || !root->Our()->Achieve() || !root->Our()->Achieve()->AchieveMap()) {
            return 0;
        }
        auto entry = root->Our()->Achieve()->AchieveMap()->Find(Id(type));
        return entry ? entry->GetLevel() : 0;
    };
    TableMgr& tables = TableMgr::Instance();
    if (!tables.achieveTable) {
        tables.InitAchieveDatas();
    }
    auto compute = [&](int32_t type, int32_t level) {
        // Stored before the early returns below, so a type without levels or with a gap is also
        // skipped by later sweeps until its claimed level changes.
        CheckAchievement_Cache[type] = level;
        auto group = tables.achieveTable->find(type);
        if (group == tables.achieveTable->end()) {
            return;
        }
        const auto& levels = group->second;
        int32_t badge = 0;
        // Levels are keyed from 1. With five levels and 2 claimed, level 3 is tested; with 5
        // claimed, 5 < 5 fails and the badge is written as 0, which clears an earlier 1.
        if (level < static_cast<int32_t>(levels.size())) {
            auto next = levels.find(level + 1);
            if (next == levels.end()) {
                return;  // a gap in the type's levels: no badge change
            }
            TaskData& tasks = TaskData::Instance();
            const std::string& condition = next->second->condition;
            // Reaching the required value exactly is enough to raise the badge.
            badge = tasks.GetAssertValue(condition, nullptr) >= tasks.GetAssertCondition(condition) ? 1 : 0;
        }
        // The class id comes from the type's row because the node lies below its class in
        // AchievementTree; without the row there is no path and nothing is written.
        auto typeRow = Tables().achieve_typeTable()->Get(type);
        if (!typeRow) {
            return;
        }
        if (Tree node = NodeAt(AchievementTree, {Id(typeRow->achieve_class_type), Id(type)})) {
            node->hotNum(badge);
        }
    };
    // A single type bypasses the cache comparison but still refreshes the cached level through
    // compute. This is the way to update a badge after progress within a level.
    if (achieveKey != -1) {
        compute(achieveKey, claimed(achieveKey));
        return;
    }
    for (const auto& [type, row] : *Tables().achieve_typeTable()) {
        const int32_t level = claimed(type);
        auto cached = CheckAchievement_Cache.find(type);
        // The test for a missing entry keeps a type never computed apart from one cached at level
        // 0. Progress alone does not change the claimed level, so a sweep leaves such a type's
        // badge as it was.
        if (cached != CheckAchievement_Cache.end() && cached->second == level) {
            continue;
        }
        compute(type, level);
    }
}
