#pragma once
// HotRote: the badge registry. One badge tree (HotTree) per feature of the interface,
// the activity group trees, and the caches some checks use to skip unchanged data.
// HotInit builds every feature tree once per login from the configuration tables, in a
// fixed order (the composite trees, which link existing roots, last), then runs every
// feature check once (CheckHotRote). A re-login drops the whole singleton.
//
// A check whose tree or node does not exist (HotInit has not run, a row the builders
// did not know) leaves that node alone. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "features/badges/HotTree.h"
#include "platform/base/OrderedMap.h"

namespace TreeData {
class HaveHeroDicone;
}
namespace Table {
struct piece;
struct prop;
}  // namespace Table

struct CheckPicHeroCacheStruct {
    int32_t HeroHandBookState = 0;
    int32_t HeroQua = 0;
    int32_t HeroStar = 0;
};

struct CheckDailyTaskCacheStruct {
    int64_t Score = 0;
    int64_t State = 0;
};

class HotRote : public Single2<HotRote> {
public:
    // Out of line: its members' construction and destruction are compiled once, not in
    // every user of Instance().
    HotRote();
    ~HotRote();

    using Tree = std::shared_ptr<HotTree>;
    template <typename K, typename V>
    using Map = farsail::OrderedMap<K, V>;

    Tree BonuTree;
    Tree RechargeTree;
    Tree ActiveTree;
    Tree AloneBtnTree;
    bool InitRedPointed = false;
    Tree HeroExamTree;
    Tree SportsTree;
    Tree EptShipTree;
    Tree LadderTree;
    Tree SportTree;
    Tree AutoAidtTree;
    Tree AutoFightTree;
    Tree CityWarTree;
    Tree FriendTree;
    Tree EmailTree;
    Tree PayTree;
    Tree AchievementTree;
    Map<int32_t, int32_t> CheckAchievement_Cache;
    Tree ChatTree;
    Tree AuctionTree;
    Tree HeroTree;
    Tree SkillBookTree;
    Map<std::string, bool> lastHeroStarHot;
    Tree RoleTree;
    Tree PicExploreTree;
    Tree PicHeroRaceTree;
    Tree PicHeroStarTree;
    Map<std::string, CheckPicHeroCacheStruct> CheckPicHero_Cache;
    Tree PicEquipTree;
    Tree PicInsTree;
    Tree PicPlaceTree;
    Tree PicMosterTree;
    Tree PicPreciousTree;
    Tree PicAdventureTree;
    Tree PicUnionTaskTree;
    Tree PicTree;
    Tree ShowMenu2Tree;
    Tree SocialTree;
    Tree DevelopTree;
    Tree PlayTree;
    Tree TeamTree;
    Tree UnionTree;
    Tree TaskTree;
    Map<int32_t, int32_t> CheckSideTask_Cache;
    Map<int32_t, CheckDailyTaskCacheStruct> CheckDailyTask_Cache;
    Tree RankListTree;
    Tree BagTree;
    Map<int32_t, int64_t> bagGiftNum;
    Tree DrawTree;
    std::optional<Map<int32_t, int64_t>> oldDrawTreeData;
    Tree LevelTree;
    Tree PushTemTree;
    Tree PetsTree;

    // Builds the feature trees once per login and runs every check once. Nothing in the
    // editor tool's "Battle" scene (a later call elsewhere builds them).
    void HotInit();
    // Every feature check once, in the start-up order.
    void CheckHotRote();
    void AddAndSetPushTemTree(const std::string& index);
    // A chat partner under the private channel "7" of ChatTree.
    void AddAndSetOnePrivateChatTree(const std::string& index);

    // ---- social badges (friends 19, teams 15, rank lists 20 are unlock gates)
    // FriendTree "0": raised by the first application from someone not blacklisted,
    // blocked or already a friend; never lowered here.
    void CheckApplyFriendTree();
    // FriendTree "2"/"0" (a gift can still be sent), "1"/"1" (the tree's cool-down is over,
    // now or through a timed affair) and the watering badge.
    void CheckFriendLiveTree();
    // Registers the persistent one-shot affair that raises FriendTree "1"/"1" at `endTime`,
    // replacing any pending one; nothing while the tree type is not 0.
    void SetFriendLiveTree(int64_t endTime);
    void SetCanWaterTree();
    // EmailTree "1" (unclaimed award) or "0" (unread) from the first mail with either.
    void CheckNewEmail();
    // TeamTree "0" (applications for the leader) and "1" (invitations, with a notice); a
    // team in a cave drops its applications and keeps the badges.
    void CheckApplyTeamTree();
    // RankListTree "1","2","3","4","20": 1 while that list is neither activated nor worshipped.
    void CheckRankList();
    // UnionTree "0": join requests wait and the player's position may accept them (unlock
    // 13). While "UIAceShipMain" is the window open last and the position may send union
    // ships, also asks the server for the ship applications and then sets the slots of
    // UnionTree "1"/"2" that have one; never while that request is still in flight.
    void CheckUnionTree();
    // The union-task badges of PicUnionTaskTree "0" (build) or "1" (growth) from the task
    // states as they are (other ids: nothing).
    void CheckUnionTasks(const std::string& childId);
    // Both union-task subtrees; the build tasks all count as done once the day's builds
    // are used up.
    void RefreshUnionTask();
    // RefreshUnionTask, then every open build task's node raised.
    void RefreshPicUnionBuildTree();

    // ---- hero badges (heroes 25, inscriptions 17, equipment 16 are unlock gates)
    // Every owned hero: up-star activity, inscriptions, links; then the equipment.
    void CheckHero();
    // HeroTree hero "6": the hero's node under the up-star activity, 0 without one.
    void CheckOneHeroUpStar(const std::string& heroId);
    // HeroTree hero "2": 0 while the hero wears an exclusive inscription, else whether a
    // free one exclusive to him exists.
    void CheckOneHeroIns(const std::string& heroId);
    bool CheckHaveHeroIns(const std::string& heroId);
    // After inscription row `InsId` was obtained: its hero's "2", when the row names one.
    void CheckInsHaveHero(int32_t InsId);
    // HeroTree hero "1": a link can be activated; always 0 outside the main line-up.
    void CheckOneHeroLink(const std::string& heroId, const std::shared_ptr<TreeData::HaveHeroDicone>& data,
                          const std::vector<std::string>& allMyHeroIds);
    // HeroTree hero "5"/"0".."2" from the equipment counts of the task data.
    void CheckAllHeroEquip();
    void CheckAllHeroLink();
    // SkillBookTree hero "0": raised for a hero of the main line-up with a skill book to
    // equip and a slot that is closed but can be opened now; never lowered here.
    void CheckSkillBook();
    // HeroTree hero "4": the hero can rise a star with the bag's pieces and items (0 at
    // the top star level); written only when _CheckOneHeroStar_NeedSet agrees.
    void CheckOneHeroStar(const std::string& heroId, const std::shared_ptr<TreeData::HaveHeroDicone>& data);
    void CheckAllHeroStar();
    // False (and nothing stored) when `flag` repeats the hero's last up-star value and the
    // hero is outside the main line-up; otherwise stores it and answers true.
    bool _CheckOneHeroStar_NeedSet(const std::string& heroId, bool flag);
    // Hero id texts of entry "1" of the line-ups (empty when any step is missing).
    static std::vector<std::string> MainLineUpHeroIds();
    static bool InMainLineUp(const std::string& heroId);

    // ---- exploration and hero handbooks
    // The three exploration handbooks' entry badges (unlock 31), then CheckPicTotal.
    void CheckPicExplore();
    // Hero star steps (unlock 28; only for heroes whose state, quality or star changed),
    // then the race (unlock 40) and profession (unlock 41) badges of new heroes (unlock 39).
    void CheckPicHero();

    // ---- handbook award tiers
    // How many award tiers of handbook type `index` are reached and not claimed (0 without
    // a handbook_type row).
    int32_t CheckPicTree(int32_t index);
    // Each sets its whole root to CheckPicTree of its type while its unlock is open.
    void CheckPicEquipTree();
    void CheckPicInsTree();
    void CheckPicPlaceTree();
    void CheckPicMosterTree();
    void CheckPicPreciousTree();
    void CheckPicAdventureTree();

    // ---- achievements
    // The badge of each achievement type: 1 while the next unclaimed level's condition
    // holds. -1 sweeps every type, skipping types whose claimed level is unchanged;
    // a type id always recomputes. Nothing while achievements are locked (unlock 12).
    void CheckAchievement(int32_t achieveKey);

    // ---- play and progress (HotRote_progress.cpp). Gates: draws 24, automatic fights 53,
    // arena 18, ladder 52, ship exploration 8, hero exams 62, sea-event aid 35; a closed
    // gate leaves the badge as it is. CheckPay, CheckAutoFight and CheckAide only raise.
    // LevelTree chapter: a cleared section below the current one has its award unclaimed.
    void CheckLevelTree();
    // PayTree "0": the first cumulative recharge tier reached and not yet claimed.
    void CheckPay();
    void CheckAutoFight();
    // SportTree "0": arena fights are left.
    void CheckSport();
    void CheckLadder();
    void CheckEptShip();
    // HeroExamTree "0".."4": the exam task at that position has finished.
    void CheckHeroExam();
    // AutoAidtTree "0": a sea event is running now.
    void CheckAide();
    // CheckDrawTreeOne for every draw with a ten-draw entry.
    void CheckDrawTree();
    void CheckBag();
    void CheckTaskTree();
    // BagTree "0" -> piece type -> id: the piece can be combined now.
    void CheckBagPieceOne(const Table::piece& item);
    // BagTree "1" -> id: a gift is in the bag; written again only when its count grows
    // or drops to 0.
    void CheckBagGiftOne(const Table::prop& item);

    // ---- side and daily tasks (HotRote_tasks.cpp); -1 sweeps, stopping at the first 1.
    void CheckSideTask(int32_t sideTaskType);
    void CheckDailyTask(int32_t dailyMissionId);

    // ---- item-driven badges (HotRote_items.cpp)
    // (The up-star check CheckOneHeroStar and CheckAllHeroStar are declared with the hero badges.)
    // 0: every row; otherwise the row of `id` when there is one.
    void CheckBagPiece(int32_t id);
    void CheckBagGift(int32_t id);
    // DrawTree id: raised when the first ten-draw item's count rises to its need.
    void CheckDrawTreeOne(int32_t id);
    // PlayTree "0": a play row with lock awards waits (unlock 42).
    void CheckAwardPlayTree();
    // PicExploreTree tab -> handbook item: the bag holds it.
    void CheckPicTotal();

    // ---- activity group trees (rebuilt by every activity registry Init): BonuTree,
    // RechargeTree, ActiveTree and AloneBtnTree hold the open activities of show type
    // 2, 3, 4 and 5; CityWarTree the city-war activities. Each call replaces its root.
    void InitBonu();
    void InitRecharge();
    void InitActive();
    void InitAloneBtn();
    void InitCityWar();

    // ---- builders (start-up)
    void InitFriend();
    void InitEmail();
    void InitPay();
    void InitAchievementl();
    void InitChatTree();
    void InitAuctionTree();
    void InitHeroTree();
    void InitRoleTree();
    void InitPicExplorTree();
    void InitPicHeroStarTree();
    void InitPicHeroRaceTree();
    void InitPicEquipTree();
    void InitPicInsTree();
    void InitPicPlaceTree();
    void InitPicMosterTree();
    void InitPicPreciousTree();
    void InitPicAdventureTree();
    void InitPicUnionTaskTree();
    void InitPicTree();
    void InitDevelopTree();
    void InitTaskTree();
    void InitPlayTree();
    void InitTeamTree();
    void InitUnionTree();
    void InitRankListTree();
    void InitBagTree();
    void InitDrawTree();
    void InitLevelTree();
    void InitPushTemTree();
    void InitSocialTree();
    void InitPetsTree();
    void InitAutoFightTree();
    void InitAutoAidtTree();
    void InitSportTree();
    void InitLadderTree();
    void InitEptShipTree();
    void InitSportsTree();
    void InitHeroExamTree();
    void InitShowMenu2Tree();

    void AddAndSetOneFriend(const Tree& tree);
    void AddAndSetOneEmail(const Tree& tree);
    void AddAndSetOnePay(const Tree& tree);
    void AddAndSetOneAchievement(const Tree& tree, int32_t classId);
    void AddAndSetOneHero(const Tree& tree, int32_t heroId);
    void AddAndSetOneSkillBook(const Tree& tree, int32_t heroId);
    void AddAndSetOneRoleTree(const Tree& tree);
    void AddAndSetOnePicTree(const Tree& tab, int32_t id);
    void AddAndSetOnePicHeroTree(const Tree& tree, int32_t race, int32_t heroId);
    void AddAndSetPicUnionTask(const Tree& tree);
    void AddAndSetOneTask(const Tree& tree);
    void AddAndSetOneRankListTree(const Tree& tree);
    void AddBagTreePiece(const Tree& tree);
    void AddBagTreeGift(const Tree& tree);
    void AddAndSetOneDrawTree(const Tree& tree, int32_t drawId);
    void AddAndSetOnePet(const Tree& tree, int32_t petId);
    void AddAndAutoFight(const Tree& tree);
    void AddAndAutoAidtTree(const Tree& tree);

    // The node at `path` below `root` (child ids in order), or null when any step is missing.
    static Tree NodeAt(const Tree& root, std::initializer_list<std::string> path);
    // Sets the count of the node at `path` below `root`; nothing when it is missing.
    static void SetCount(const Tree& root, std::initializer_list<std::string> path, int32_t count);

private:
    // A new empty root marked isRoot.
    static Tree NewRoot();
    // The ship-slot badges from the applications of the last ship-list reply.
    void SetUnionShipSlots();
    // The ship-list request was sent and is still queued or in flight, or its reply is
    // being handled now.
    bool UnionShipListInFlight() const;

    bool m_unionShipListSent = false;
    bool m_inUnionShipListReply = false;
};
