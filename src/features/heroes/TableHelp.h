#pragma once
// TableHelp: the static rules over the configuration tables and the player's records
// for heroes' equipment, inscriptions, pets and skill books.
//
// Theory of operation. Every operation reads the tables (TableCache, TableMgr) and the
// data tree (AllValueData::rootData) at the moment of the call and writes nothing to
// them. Attribute texts are '|'-joined items "type_kind_value" (kind "1" flat, any
// other a percentage); each builder names a record with one rule (NameRecord). Missing
// rows, malformed items (fewer than three '_' fields, a number that does not parse)
// and indexes outside a list come back as a Result error naming the table or text and
// the id; nothing is changed by a failing call, except that a grid being filled keeps
// the rows it already has. No operation throws.
//
// Class fields InsMaxLv, EquitStrs, addtionlist, addtionNamelist: set when the class is
// first used with the live table manager, and set again once the re-login reset has
// replaced it. Parsed suit and main-attribute texts are kept per table row and dropped
// together with the table manager.
//
// Sections, one file each:
//   TableHelp.cpp         [fields] [naming] [attributes]
//   TableHelp_power.cpp   [power]  equipment, inscription, pet and skill-book power
//   TableHelp_suits.cpp   [suits]  suit bonuses, suit lines, one-key equip, optimal suit
//   TableHelp_panels.cpp  [panels] summary maps and the grid fillers of attribute panels
//   TableHelp_curves.cpp  [curves] experience curves, skill stars, awakening refunds
//   features/bag/TableHelp_filters.cpp  [filters] the groups of the bag filter panel
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "triggers/BaseEquitAttirbuteData.h"

namespace TreeData {
class UserEquipsone;
class Additionsone;
class AwakenAdditionsone;
class StarAddition;
class Petsone;
class Traitsone;
class Skillbooksone;
class Equipsone;
}  // namespace TreeData
class UserInssoneMain;
class FilterData;

namespace farsail {
template <typename E>
class TreeList;
template <typename E>
class TreeMap;
namespace engine {
class Transform;
}
}  // namespace farsail

class TableHelp {
public:
    template <typename T>
    using Result = farsail::Result<T>;
    using Record = std::shared_ptr<BaseEquitAttirbuteData>;
    using Records = std::vector<Record>;
    using Addition = std::shared_ptr<TreeData::Additionsone>;
    using Additions = std::vector<Addition>;
    using Awaken = std::shared_ptr<TreeData::AwakenAdditionsone>;
    using Awakens = std::vector<Awaken>;
    using AdditionList = farsail::TreeList<TreeData::Additionsone>;
    using AwakenList = farsail::TreeList<TreeData::AwakenAdditionsone>;
    // Summary map: "type_kind" -> record, in first-seen order (or sorted).
    using Summary = farsail::OrderedMap<std::string, Record>;
    using Transform = farsail::engine::Transform;

    // ================================================================ [fields]
    // Rows of inscriptions_lv_up when the class was first used.
    static int32_t InsMaxLv();
    // The translated heads "2件套属性:", "4件套属性:", "6件套属性:".
    static const std::vector<std::string>& EquitStrs();
    // The flat type keys of the sub-attribute filter: "4_1", "7_1", "6_1", "5_1".
    static const std::vector<std::string>& addtionlist();
    // The sub-attribute names, rebuilt by the bag filter options.
    static std::vector<std::string>& addtionNamelist();

    // ================================================================ [naming]
    // The one naming rule: name of type t, value v; a percentage of 4..7 gets "加成"
    // appended and every percentage "%"; a flat 406..409 shows the name of t - 402.
    static Result<Record> NameRecord(int32_t type, bool flat, float value);

    // ================================================================ [attributes]
    static Result<Record> EuipMainAttribute(int32_t equitId, int32_t lv);
    static Result<Records> GetAttributes(std::string_view text);
    // An empty item ends the walk: the records so far come back unsorted.
    static Result<Records> GetBaseAttributes(const std::vector<std::string_view>& items, bool Sort);
    static Result<Additions> AttributeOne(std::string_view text, const Additions* adds = nullptr);
    static Result<std::string> AdditionUnion(std::string_view text);
    // The second text's items are entered first.
    static Result<std::string> AdditionUnion(std::string_view one, std::string_view two);
    static Result<Records> EquipAssiAttribute(const Additions& list);         // order A
    static Result<Records> EquipAssiAttribute(const AdditionList& list);      // order A
    static Result<Records> GetEquipAssiAttributes(const AdditionList& list);  // order A
    static Result<Records> EquipAssiAttribute(const Awakens& list);           // order B
    static Result<Records> EquipAssiAttribute(const AwakenList& list);        // order B
    static Result<Record> AssiAttributeOne(const TreeData::Additionsone& one);
    static Result<Record> AssiAttributeOne(const TreeData::AwakenAdditionsone& one);
    // addType stays 0.
    static Result<Record> AssiAttributeOne(const TreeData::StarAddition& one);
    // No list (nullopt) for an exclusive inscription above level 1.
    static Result<std::optional<Records>> InsMainAttributes(int32_t id, int32_t lv);
    // One entry per item of Addition; an empty slot (null) per item for an exclusive
    // inscription above level 1.
    static Result<Records> InsMainAttribute(int32_t id, int32_t lv);
    static Result<Records> InsHeroSeniorAttr(int32_t id);
    static Result<Records> GetInsAttributes(int32_t id);
    static Result<bool> IsHaveSkill(int32_t id);
    static Result<std::string> GetInsMsc(int32_t id, bool needTitle);
    // towAddition, fourAddition, sixAddition; empty for an equip without a suit.
    static Result<std::vector<std::string>> GetSuitEquitAttributes(int32_t equitId);
    // str, ' ', '+' when Addsymbol, num with `decimals` decimals, modify.
    static Result<std::string> GetAdditionText(const BaseEquitAttirbuteData& data, bool Addsymbol,
                                               std::string_view decimals);
    static Result<std::string> GetAdditionText(std::string_view item);
    static Result<std::vector<std::string>> GetEquitMaxValue(int32_t id);

    // Orders of attribute lists, as three-way comparisons (negative: a first); the
    // hero_value Sort of both types is looked up (missing rows fail).
    static Result<Records> SortOrderA(Records records);
    static Result<Records> SortOrderB(Records records);
    static Result<Summary> SortOrderC(const Summary& summary);

    // ================================================================ [power]
    // The float total as a power number: "F6" text (7 significant digits, six
    // decimals) cut at '.', read as a 64-bit integer.
    static Result<int64_t> TruncatePower(float total);
    static Result<float> CalOneAddType(int32_t TypeId, const std::vector<float>& base,
                                       const std::vector<float>& add);
    static Result<int64_t> GetEquipPower(const TreeData::UserEquipsone& equip);
    static Result<int64_t> GetInsPower(const UserInssoneMain& ins);
    static Result<int64_t> GetPetsPower(const TreeData::Petsone& pet);
    static Result<Additions> GetPetsAddition(const TreeData::Petsone& pet);
    static Result<Additions> GetPetsTraits(const TreeData::Petsone& pet);
    static Result<Additions> GetPetsTraitsHeroAddition(const Additions& traits, std::string_view multipliers);
    static float CalPetsOneAddType(float value, float basePower) { return value * basePower; }
    static Result<int64_t> GetSkillBookPower(const farsail::TreeMap<TreeData::Skillbooksone>& books);

    // ================================================================ [suits]
    using PartMap = farsail::OrderedMap<int32_t, std::string>;
    using SuitPartMap = farsail::OrderedMap<int32_t, PartMap>;
    using PartsMap = farsail::OrderedMap<int32_t, std::vector<std::string>>;

    static Result<Additions> GetSuitAddtion(const std::vector<int32_t>& serials);
    static Result<std::string> GetSuitHaveNum(int32_t posId,
                                              const farsail::TreeMap<TreeData::Equipsone>& equips,
                                              int32_t chooseIndex);
    static Result<std::string> GetOhterSuitHaveNum(int32_t posId,
                                                   const farsail::OrderedMap<int32_t, int32_t>& equips,
                                                   int32_t chooseIndex);
    static Result<void> ShowSuitEquitAttributes(int32_t equitId, Transform* grid, std::string_view suitStr);
    static Result<void> ShowEquitSuit(const std::vector<std::string>& texts, Transform* grid,
                                      int32_t haveNum);
    // Ranking of owned pieces: quality, star, Lv, State descending, then serial text ascending.
    static Result<std::vector<std::string>> RankPieces(const std::vector<std::string>& serials);
    static Result<PartMap> GetEquipOneKey(std::string_view param, int32_t heroId);
    static Result<PartMap> CheckOptimalSuit(const SuitPartMap& suitPart, PartsMap parts,
                                            const PartMap& partLst);

    // ================================================================ [panels]
    // Enters one attribute into a summary map and renames the record.
    static Result<void> AddToSummary(Summary& summary, int32_t type, int32_t valueType, float value);
    static Result<int32_t> EquitAttribute(const std::vector<int32_t>& serials, Transform* grid, bool needMain,
                                          bool showAwaken, int32_t Id);
    static Result<int32_t> EquitAttributeAll(const std::vector<int32_t>& serials, Transform* grid,
                                             int32_t heroId, int32_t Id);
    static Result<void> ShowOneEquitAttribute(Transform* grid, const AwakenList& list);
    static Result<void> ShowEquitBaseItems(const Records& records, Transform* grid, std::string_view path,
                                           bool needMiddle, bool Addsymbol);
    static Result<void> ShowEquipAssiAttributes(const AdditionList& list, Transform* grid,
                                                std::string_view path, bool needMiddle, bool Addsymbol);
    static Result<void> ShowBaseItems(const Records& records, Transform* grid, std::string_view path,
                                      bool needIcon, bool needMiddle, const Records* addDatas,
                                      bool Addsymbol);
    static Result<void> ShowAttributes(std::string_view text, Transform* grid, std::string_view path,
                                       bool needIcon, bool needMiddle, const AdditionList* adds,
                                       bool Addsymbol);
    static Result<void> ShowInsAssiAttributes(int32_t id, Transform* grid, std::string_view path,
                                              bool needIcon, bool needMiddle);
    static Result<void> ShowEuqitBaseItems(const Records& records, Transform* grid);
    static Result<void> ShowBaseItems(const farsail::OrderedMap<int32_t, Record>& records, Transform* grid);
    static Result<void> ShowEquitBaseItemsNoIcon(const Summary& records, Transform* grid);
    static Result<void> ShowEquitBaseItems(const Summary& records, Transform* grid, int32_t Id,
                                           bool Addsymbol);
    using MarkerStates = farsail::OrderedMap<int32_t, farsail::OrderedMap<std::string, int32_t>>;
    static Result<std::vector<std::string>> ShowEquitBaseItems1(const Records& records, Transform* grid,
                                                                const MarkerStates& states, int32_t Id);
    static Result<void> ShowOneAddition(const TreeData::Additionsone& one, Transform* row);
    static Result<void> ShowOneAddition(const TreeData::StarAddition& one, Transform* row);
    static Result<void> ShowHeroInsItems(Transform* grid, int32_t tabId);

    // ================================================================ [curves]
    static Result<int32_t> EuqopLvNeedExp(int32_t equitId, int32_t lv);
    static Result<int32_t> EuqopLvNeedExp(int32_t equitId, int32_t oldlv, int32_t lv);
    static Result<int32_t> EquipLvFullNeedExp(int32_t equitId, int32_t lv);
    static Result<int32_t> EquipLvLastNeedExp(int32_t equitId, int32_t lv);
    // The length of the NeedExps text in characters (not the number of entries).
    static Result<int32_t> EuqopMaxLv(int32_t equitId);
    static Result<int64_t> EuqopLvGiveExp(int32_t equitId, int32_t lv);
    static Result<int32_t> EquipNextLv(int32_t equitId, int64_t sumExp, int32_t lv);
    static Result<int32_t> GetEquipTrainLv(const TreeData::UserEquipsone& equipData, int32_t SumExp,
                                           int32_t addlv);
    static Result<int32_t> GetEquipNextLvByExp(const TreeData::UserEquipsone& equipData, int64_t useExp);
    static Result<int32_t> InsLvNeedExp(int32_t insId, int32_t lv);
    static Result<int32_t> InsLvFullNeedExp(int32_t insId, int32_t lv, int32_t canUpMaxLv);
    static Result<int32_t> InsGiveExp(int32_t insId, int32_t lv);
    static Result<int32_t> InsNextLv(int32_t insId, int64_t sumExp, int32_t lv);
    static Result<int32_t> GetInsLvNeedExp(const UserInssoneMain& insData, int32_t SumExp, int32_t addlv);
    static Result<int32_t> GetInsLvNeedExp(int32_t oldlv, int32_t SumExp, int32_t lv);
    static Result<int32_t> GetInsLvNeedExp(int32_t oldlv, int32_t lv);
    static Result<int32_t> GetInsNextLvByExp(const UserInssoneMain& insData, int64_t useExp);
    static Result<int32_t> GetSkillNextStar(int32_t skillId, int32_t skillLv);
    static Result<farsail::OrderedMap<int32_t, int64_t>> GetEquipAwakenResetStone(
        const TreeData::UserEquipsone& equip);

    // ================================================================ [filters]
    // The groups of the filter panel for an item kind (tableMenu::all_type Equip or
    // Inscriptions) and a view (wear, bag, or neither); another kind gives no group.
    // Rebuilds addtionNamelist first, whatever the kind. Texts come translated.
    static Result<std::vector<std::shared_ptr<FilterData>>> GetFilterDatas(int32_t propType, bool wear,
                                                                           bool bag);
    // The common inscription types (TableMgr::InsTypes) in ascending type id, with their
    // names. The type options of the filter panel show them in this order, and a type
    // option index of the bag and slot lists is a position in this list.
    static std::vector<std::pair<int32_t, std::string>> CommonInsTypes();
};
