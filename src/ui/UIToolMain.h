#pragma once
// UIToolMain: item presentation. Every item the game shows is named by one 32-bit id
// whose category follows from fixed id ranges; these functions turn an id into its
// name, description, category name, source text and sprites.
//
// Theory of operation
// - Classification (UIToolMain_kinds.cpp): a `rand_prop` row wins, then ids up to
//   99999 are task items, then heroes, then the ranges in a fixed order; everything
//   else reads the `prop` table. Names, descriptions, category names, sources and
//   sprites differ at a few range edges (100000, 110001..119999, 570000..589999,
//   479999, 410000/419999, 510000); UIToolMain_items.h gives each column its ranges.
// - Time-limited items: category names and sprites first follow
//   SceneMainData::OverDueRealKey to the granted item; names and descriptions do so
//   only in their plain form and say the duration. Every id chain (this redirect, the
//   `rand_prop` Modify icon, the piece icon) is followed at most 16 steps: a longer
//   one is a cycle in the data and stops with one error line naming the id, using the
//   last id reached.
// - A missing table row gives the empty text (the empty sprite name, so nothing is
//   loaded) with one error line naming the table and the id; the task-item name logs
//   "找不到任务道具:" and the id.
// - Nothing is cached: tables reloaded after a re-login are read afresh.
// Sections: names and descriptions UIToolMain.cpp; classification, categories, spans,
// sources and hero readers UIToolMain_kinds.cpp; sprites UIToolMain_sprites.cpp;
// attribute icons UIToolMain_attributes.cpp; item cells and award lists
// UIToolMain_cells.cpp; interaction functions and record look-ups
// UIToolMain_interaction.cpp. Main thread only.
//
// Item cells: a cell is an interface element whose parts are children found by path
// ("icon", "bg", "num", ...). The Show* functions fill one cell kind and never fail the
// caller: a hero the player does not own or an id without its table row fills what it can
// and writes one error line naming the id. The AddOne* functions load their cell template
// first and replace the holder's first child only once the template is there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"

class AwardData;
class UserInssoneMain;
namespace farsail {
template <typename E>
class TreeList;
template <typename E>
class TreeMap;
namespace engine {
class Transform;
}
}  // namespace farsail
namespace TreeData {
class Awardsone;
class BEquipDicone;
class HaveHeroDicone;
class RoleInfoListone;
class Skillbooksone;
class Unionsone;
class UserEquipsone;
}  // namespace TreeData

class UIToolMain {
public:
    // ---- names and descriptions
    // Display name: time -3 the plain name, -2 "(限时)", -1 "(永久)", otherwise the
    // duration in hours (TextTool::HourTurnToDays) in parentheses, each translated.
    static std::string GetIconName(int32_t iconId, int32_t time);
    // Display description; endTime -3 gives the plain description, other values add
    // the sentence of the time-limited use.
    static std::string GetIconMsc(int32_t iconId, int32_t realTime, int32_t endTime);

    // ---- categories
    // Category name, translated; GetCheckIconTypeName gives the untranslated one for
    // comparisons ("主角皮肤", "英雄皮肤", ...).
    static std::string GetIconTypeName(int32_t iconId);
    static std::string GetCheckIconTypeName(int32_t iconId);
    // Category by the span tables: ids up to 9999 "任务道具"; otherwise the first row
    // of `all_type` (GetItemType, stored name) or `prop_type` (GetPropType translated,
    // CheckGetPropType stored) with minId <= id < maxIdId, else "".
    static std::string GetItemType(int32_t id);
    static std::string GetPropType(int32_t id);
    static std::string CheckGetPropType(int32_t id);
    // "equip" for "装备", "ins" for "铭文", else "item".
    static std::string GetItemTypeItemName(int32_t id);

    // ---- sources
    // The text of the row's source column; an id no range or table holds gives "6" up
    // to 999 and "" above.
    static std::string GetPropFrom(int32_t iconId);
    // The text of one source kind: 3 the achievements and 4 the honour levels whose
    // awards hold the item; otherwise the prop_from_type row (Mark for 7..29, else the
    // translated Title).
    static std::string GetPropFrom(int32_t Id, int32_t propFromType);

    // ---- heroes and small readers
    // StringTool::ModifyHeroId of the decimal text heroId (0 when it does not read).
    static int32_t ModifyHeroId(std::string_view heroId, int32_t fashion);
    static int32_t ModifySkillId(int32_t skillId, int32_t lv);
    // The hero row's race, profession, hero_quality and star (0 without a row).
    static int32_t GetHeroRace(int32_t heroId);
    static int32_t GetHeroProfession(int32_t heroId);
    static int32_t GetHeroBaseQuality(int32_t heroId);
    static int32_t GetHeroBaseStar(int32_t heroId);
    // The icon_bg row's name, or the translated "默认头像框".
    static std::string GetRoleIconBgName(int32_t iconBgId);
    // "5100" for every monster.
    static std::string GetVotexSceneId(int32_t monsterId);
    // The player holds the time-limited item and it has not ended.
    static bool HaveOverDue(int32_t id);
    // The user holds the ranking item.
    static bool HaveRankOverDue(const std::string& UserId, int32_t propId);

    // ---- sprites (folder, '/', decimal number)
    static std::string GetIconPath(int32_t iconId);
    static std::string GetIconQuaBg(int32_t iconId);
    static std::string GetIconStarQuaBg(int32_t iconId);
    // The mapped id of the table manager's map of the same name, or the id itself.
    static int32_t ModifyPieceId(int32_t pieceId);
    static int32_t ModifyPropId(int32_t propId);
    static int32_t ModifyEquipId(int32_t insId);
    static int32_t ModifyInsId(int32_t insId);
    // The icon number of a fashion for the player's role: 1300001 + 10 x the row's
    // skeleton number, plus 1 unless the role icon is 1, 2 or 3.
    static int32_t ModifyFashionId(int32_t iconId);
    // The sprite path of an attribute type's icon (without mask): "heroAttributesNoMask/"
    // and the hero_value row's PicId; a type without a row fails.
    static farsail::Result<std::string> GetheroAttriNoMaskPath(int32_t addType);
    // Index 0: name; "race/" + index for the translated "种族" or "鉴定",
    // "profession/" + index for the translated "职业"; otherwise name.
    static std::string GetFilterIconPath(const std::string& name, int32_t index);

    // ---- item cells (UIToolMain_cells.cpp)
    using Transform = farsail::engine::Transform;
    // Every child of the grid at `path` gets "herostarpoint/" + 1 (up to 5 stars), 6 (6..10)
    // or 11 (11 and more); the grid shows starLv mod 5 children, 5 for a remainder of 0.
    static void ShowStarLv(Transform* item, int32_t starLv, std::string_view path);
    // Fills an award cell; `odds` (percent, 0 for none) shows the drop chance, the 100 %
    // text led by `desc100Ponits` ("1" stands for the translated "首击").
    static void ShowAward(Transform* item, const AwardData& data, bool isHaveNum = true, float odds = 0,
                          std::string desc100Ponits = "");
    // ShowAward of a plain item with a count.
    static void ShowItem(Transform* item, int32_t id, int64_t num, bool isHaveNum = true);
    // Fills a hero cell for the owned hero `heroId` (decimal text).
    static void ShowHero(Transform* item, const std::string& heroId);
    static void ShowPetSamll(Transform* item, int32_t id, int32_t lv, int32_t star, int32_t fashion,
                             bool islock);
    static void ShowEquip(Transform* item, int32_t id, int32_t lv, int32_t heroId, bool isShowHero,
                          int32_t Fashion, int32_t state, int32_t race, int32_t awakenlv);
    static void ShowIns(Transform* item, int32_t id, int32_t lv, int32_t heroId, bool isShowHero,
                        int64_t num);
    static void ShowIns(Transform* item, const UserInssoneMain& data, bool isShowHero);
    // A new cell from "BaseUIPrefab/ins" or "BaseUIPrefab/equip" under `parent` (whose first
    // child it replaces), scaled to `size`, filled and shown; null, with the holder as it
    // was, when the template is missing.
    static Transform* AddOneIns(Transform* parent, const UserInssoneMain& data, farsail::engine::Vec3 size,
                                bool isShowHero);
    static Transform* AddOneEuqip(Transform* parent, const TreeData::UserEquipsone& data,
                                  farsail::engine::Vec3 size, int32_t fashion, bool isShowHero);
    static Transform* AddOneEuqipPvp(Transform* parent, int32_t Id, int32_t heroId,
                                     const TreeData::BEquipDicone& data, farsail::engine::Vec3 size,
                                     int32_t fashion, bool isShowHero);
    // Click zoom (UIClickEffect::ClickZoom) on the cell and on its parent.
    static void AddClickZoom(Transform* item);
    // The award list of server award records: equipment once per Count (at most
    // kMaxEquipRepeat times, one shared record), same untimed props merged, timed ones and
    // equipment and inscriptions kept apart.
    static std::vector<std::shared_ptr<AwardData>> SwitchAward(
        const farsail::TreeList<TreeData::Awardsone>& awardSers);
    static constexpr int64_t kMaxEquipRepeat = 999;

    // ---- interaction functions and record look-ups (UIToolMain_interaction.cpp)
    // The lock mark `item` of a feature button: shown and greyed while `unlockId` is
    // locked, hidden and in colour once open; two frames later the button's input
    // listener follows. A mark that was visible on the main window and is now open plays
    // "ef_ui_unlock" under SceneMainData::LockEffect. While locked a click shows the
    // unlock condition and runs `lockAction`. Returns whether it is locked. `isTrans` is
    // not used.
    static bool SetLockState(Transform* item, int32_t unlockId, bool isTrans = false, bool isUI = true,
                             std::function<void()> lockAction = {});
    // The filter pop-up "UIFilterPanelTip" over `filter`, with the parameter
    // constraintCount + "_" + dirState; once open, SceneMainData::UIFilterPanelTipAction
    // (when set) gets `fliteLst` and `item`.
    using FilterAction = std::function<void(const std::vector<int32_t>&)>;
    static void OpenNewFilter(Transform* item, const std::vector<int32_t>& filter, int32_t constraintCount,
                              const farsail::OrderedMap<std::string, std::string>& _inDatas,
                              FilterAction fliteLst, int32_t dirState);
    // `filterEnum` is -2 (all) or `curEnum`.
    static bool Filter(int32_t curEnum, int32_t filterEnum);
    // `callback` at the end of this frame with a continuation that schedules the next step.
    using FrameStep = std::function<void(std::function<void()> next)>;
    static void FrameMove(FrameStep callback);
    // Moves `item` from beginPos to endPos (local position) by `speed` a frame, snapping to
    // endPos and running `callback` once it passes it; a destroyed item ends the motion.
    static void ShowItemMove(Transform* item, farsail::engine::Vec3 beginPos, farsail::engine::Vec3 endPos,
                             float speed, std::function<void()> callback = {});
    // The server list button of a cross-server activity (hidden for an empty text): a click
    // on "crosslst" toggles the list "lst" with the competing servers; any other click hides it.
    static void SetCrossLst(Transform* item, const std::string& CrossAreaIds);
    // A forced guide step on `item`, once per one-time action `onceId` (0: not once-only).
    // False only for an action already done; otherwise the action is marked done and, with
    // `needGuide`, the guide starts and its end sends "Game/ChangeAction" before `callback`.
    static bool Guide(const std::string& CsvFile, int32_t onceId, int32_t index,
                      std::function<void()> callback, Transform* item, bool needGuide = true);
    // Another player's public record (fetched when unknown) for `userId`, cut before '|'.
    static void GetUserInfo(const std::string& userId,
                            std::function<void(std::shared_ptr<TreeData::RoleInfoListone>)> callback);
    // The name, or the record, of union `unionId` once it is cached (fetched when unknown;
    // a placeholder when the server does not know it).
    using UnionNameCallback = std::function<void(const std::string& name)>;
    static void GetUnionName(const std::string& unionId, UnionNameCallback callback);
    static void GetUnion(const std::string& unionId,
                         std::function<void(std::shared_ptr<TreeData::Unionsone>)> callback);
    // Skill-book position key to whether the position is open, for the first SkillBookNum
    // positions; empty for a hero the player does not own.
    static farsail::OrderedMap<int32_t, bool> ShowPosUnLock(
        int32_t heroId, std::shared_ptr<TreeData::HaveHeroDicone> heroData, bool isCheck,
        int64_t nowPieceNum);
    // The owned skill books the hero may equip: of its profession and of a type not
    // equipped yet, in table order.
    static std::vector<int32_t> GetShowBooks(int32_t HeroId,
                                             const farsail::TreeMap<TreeData::Skillbooksone>& Skillbooks);
};
