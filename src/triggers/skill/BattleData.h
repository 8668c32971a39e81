#pragma once
// BattleData: the line-up questions the windows ask before a battle, over the player data
// tree and the tables: which line-up auras a set of units activates, copies of the stored
// line-ups without the heroes the player no longer owns, the battle information of a hero
// (own or another player's), storing a line-up (which re-runs the hero badges), and the
// line-up and comparison windows opened by name. Beside it the aura record (Aura) and the
// battle scene's speed component BattleCollectData; the story battle's item record
// BattleAddItemData lives with the story manager (triggers/MainStoyrMgr.h).
//
// Line-up kinds are integers used as decimal text keys; kind 1 is the main line-up.
// Lookups of a missing table row leave that unit or aura out (see each member). Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "data/TreeCollections.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Object.h"

namespace TreeData {
class OurBattleDicone;
class OurBattleHeroListone;
class OurBattleShipDicone;
class BattleTypeInfoone;
class BattleInfoHeroListone;
}  // namespace TreeData

// One line-up aura and whether the units given activate it. The first map of Condition
// must hold entirely; a second map, when there is one, needs RaceClassMaxCount of its
// races at their numbers.
class Aura {
public:
    using RaceCounts = farsail::OrderedMap<int32_t, int32_t>;

    std::vector<RaceCounts> Condition;  // race -> units of that race needed
    int32_t RaceClassMaxCount = 0;
    bool Hit = false;
    int32_t RaceClassCount = 0;  // races of the second map met; 0 without one
    int32_t CfgId = 0;           // lineup_aura row id

    // The row's display name / attribute text; empty without the row.
    static std::string GetName(int32_t CfgId);
    static std::string GetAttributes(int32_t CfgId);
};

class BattleData : public Single2<BattleData> {
public:
    using LineUp = TreeData::OurBattleDicone;
    using LineUps = farsail::TreeMap<LineUp>;
    using CloseCallback = std::function<void(const std::string& result)>;

    static constexpr char Mark = '_';

    std::shared_ptr<LineUp> battleList;
    std::shared_ptr<LineUp> ViewbattleList;
    std::shared_ptr<LineUps> battleInfo;

    // ---- auras
    // One aura per lineup_aura row, in table order, with Hit set for the units of `list`.
    static std::vector<Aura> GetAura(const std::vector<int32_t>& list);
    // Units per race. Ids strictly between minId and maxIdId of all_type row 11 are battle
    // NPCs (race from npc_battle), the rest heroes (race from hero); a unit without its
    // row is not counted.
    static Aura::RaceCounts GetLineUpRace(const std::vector<int32_t>& list);
    // The fixed conditions of aura `id` (CfgId = id).
    static Aura GetCondition(int32_t id);
    // RaceClassCount(dic, must) >= mustCount, a mustCount of 0 meaning every entry of `must`.
    static bool AuraIsOk(const Aura::RaceCounts& dic, const Aura::RaceCounts& must, int32_t mustCount);
    // Entries of `must` whose race `dic` holds with at least that count.
    static int32_t RaceClassCount(const Aura::RaceCounts& dic, const Aura::RaceCounts& must);
    static bool MatchCondition(int32_t heroId, const std::string& condition);
    static bool MatchCondition(const std::vector<int32_t>& heroIds,
                               const std::vector<std::string>& conditions);
    static bool MatchPower(int32_t heroId, const std::vector<int64_t>& powers, int32_t index);

    // ---- stored line-ups
    // A copy of the player's stored line-ups (CopyDic); empty without them.
    static std::shared_ptr<LineUps> DefendBattleInfo();
    // Line-up `key` of DefendBattleInfo, or a new empty one; never null.
    static std::shared_ptr<LineUp> GetBattleInfo(int32_t key);
    // Line-up `key` of the rival shown now (the entry itself), or a new empty one.
    static std::shared_ptr<TreeData::BattleTypeInfoone> GetRivalBattleInfo(int32_t key);
    // New line-ups under the same keys: hero lists without the heroes the player does not
    // own (order kept), ship maps copied entry by entry.
    static std::shared_ptr<LineUps> CopyDic(const LineUps& dic);
    void SetViewBattleList(std::shared_ptr<LineUp> myBattleList);
    // ViewbattleList = the cleaned copy of battleList (a new empty one without it).
    std::shared_ptr<LineUp> GetBattleList();
    // Stores line-up `Type` of `newBattleInfo` as the player's, then re-runs the equipment,
    // link and up-star hero badges. Without that entry nothing is stored or run (logged).
    static void SetBattleData(int32_t Type, const LineUps& newBattleInfo);
    // Whether hero `heroId` (decimal text) stands in the main line-up "1".
    static bool CheckHeroInBattle(const std::string& heroId);
    static bool haveHero(int32_t heroId);
    static bool havePet(int32_t PetId);
    // battleInfo = {Type: {Key Type, the hero list and ship map given (not copies)}}.
    void SetBattleInfo(int32_t Type,
                       std::shared_ptr<farsail::TreeList<TreeData::OurBattleHeroListone>> heroIds,
                       std::shared_ptr<farsail::TreeMap<TreeData::OurBattleShipDicone>> shipIds);
    std::shared_ptr<LineUps> GetBattleInfo() const { return battleInfo; }

    // ---- hero information
    // Another player's (isMe false): the last entry of the shown battle for that side and
    // hero, when there is one. Otherwise the own hero's: null without the hero branch, a
    // new empty entry for a hero not owned, else a new entry from the owned hero (with
    // equipment and inscriptions when haveAllInfo).
    static std::shared_ptr<TreeData::BattleInfoHeroListone> GetHeroInfo(int32_t heroId, int32_t LeftOrRight,
                                                                        bool isMe, bool haveAllInfo);

    // ---- windows (pop-ups; the close text goes to `callback` when there is one)
    // Edit the own line-up: SetBattleInfo, then "UIEptLayoutHeroTip" with "2##kind#max#All".
    void OpenSetBattleUI(int32_t Type,
                         std::shared_ptr<farsail::TreeList<TreeData::OurBattleHeroListone>> heroIds,
                         std::shared_ptr<farsail::TreeMap<TreeData::OurBattleShipDicone>> shipIds,
                         CloseCallback callback, int32_t teamMax, int32_t All);
    // Show the line-up of `userid`: "UIEptLayoutHeroTip" with "1#user#kind#max#All".
    static void OpenShowBattleUI(int32_t Type, const std::string& userid, CloseCallback callback,
                                 int32_t teamMax, int32_t All);
    // Compare with `userid`: "UIPvpCheckOtherTip" with "user#kind" (not full-screen).
    static void OpenPvpCheckOherUI(int32_t Type, const std::string& userid, CloseCallback callback);
};

// The battle scene's play speeds (defaults the scene may override). A new component
// becomes Instance, which the script assembly reads; missing once destroyed.
class BattleCollectData : public farsail::engine::Copyable<BattleCollectData, farsail::engine::Behaviour> {
public:
    static inline farsail::engine::Ref<BattleCollectData> Instance;

    float oneSpeed = 1.0f;
    float twoSpeed = 1.5f;
    float threeSpeed = 2.0f;

protected:
    void OnCreate() override;
};
