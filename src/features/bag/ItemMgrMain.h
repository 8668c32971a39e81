#pragma once
// ItemMgrMain: the lists of the bag and of the equipment and inscription windows.
//
// Theory of operation. Each kind of owned thing has a builder that filters and orders
// it, and a tab split that says which keys each tab of the window lists: SetEquipData
// then GetEquipIds; GetItemDatas then GetItemIds (GetBookIds for skill books);
// GetInsData, GetInss, then GetInsIds; GetPiecesData then GetPieceIds;
// GetMaterialCardDatas. ShowHeroEquipByFilter and ShowInsTipByFilter narrow a built
// list to what one slot of a hero may take.
//
// Every call reads the data tree, the tables and the shared new-item marks of
// SceneMainData at that moment and returns new maps in display order holding the
// tree's own records (the time-limited instances of the item list are copies; the
// inscription records are flat records built here). Nothing is kept between calls but
// SameIns (replaced by every GetInsData) and insIdsCount (replaced by every
// GetInsIds). Orders are stable sorts of keys computed once per call; pairs that tie
// on every key keep their input order.
//
// Choice maps come from the filter pop-up: slot -> chosen option indexes; element 0 is
// read for a single choice, and a missing or empty slot filters nothing. An owned id
// without its table row fails the call with an error naming the table and the id (no
// list). Map keys that are not decimal texts are left out with a log line.
//
// A process-wide singleton; the re-login reset drops it. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

namespace TreeData {
class UserEquipsone;
class Itemlistone;
}  // namespace TreeData
class UserInssoneMain;
class ItemlistoneMain;
namespace farsail {
template <typename E>
class TreeMap;
}

class ItemMgrMain : public Single2<ItemMgrMain> {
public:
    template <typename T>
    using Result = farsail::Result<T>;
    // Filter slot -> chosen option indexes.
    using ChoiceMap = farsail::OrderedMap<int32_t, std::vector<int32_t>>;
    using EquipMap = farsail::OrderedMap<int32_t, std::shared_ptr<TreeData::UserEquipsone>>;
    using ItemMap = farsail::OrderedMap<int32_t, std::shared_ptr<TreeData::Itemlistone>>;
    using InsMap = farsail::OrderedMap<int32_t, std::shared_ptr<UserInssoneMain>>;
    using PieceMap = farsail::OrderedMap<int32_t, std::shared_ptr<ItemlistoneMain>>;
    // Tab -> keys, in list order.
    using Tabs = farsail::OrderedMap<int32_t, std::vector<int32_t>>;
    using LongTabs = farsail::OrderedMap<int32_t, std::vector<int64_t>>;
    using HotMap = farsail::OrderedMap<std::string, int32_t>;

    // Inscription signature "Id:Lv:Exp:HeroId" -> key of the first inscription met with it.
    farsail::OrderedMap<std::string, int32_t> SameIns;
    // Inscription tab -> summed Num of its entries, as the last GetInsIds counted them.
    farsail::OrderedMap<int32_t, int32_t> insIdsCount;

    // ---- equipment
    // Owned equipment through the bag view's slots (0 sort, 1 worn, 2 quality, 3 part,
    // 4 star, 5 appraisal, 6 sub-attributes), ordered by SortEquipData with the new marks.
    Result<EquipMap> SetEquipData(const ChoiceMap& choose);
    // SortArg 1..6: quality, star or level first (odd: higher first); then quality, star,
    // level, the new marks (with needNewSort), State and the lower key.
    Result<EquipMap> SortEquipData(const EquipMap& datas, int32_t SortArg, bool needNewSort);
    // Tabs -1 (all), 3, 4, 5 (by quality).
    Result<Tabs> GetEquipIds(const EquipMap& datas);

    // ---- items and skill books
    // The bag's items (isBook: the skill books) with Num not 0, ordered by SortItemDatas;
    // each time-limited instance of SceneMainData::OverDueDic is an entry of its own.
    Result<ItemMap> GetItemDatas(const farsail::TreeMap<TreeData::Itemlistone>& datas, bool isBook);
    // Quality, new marks, higher key; then the usable props ahead of the rest.
    Result<ItemMap> SortItemDatas(const ItemMap& datas);
    // Tabs 0, 1, 2, -1; the story task items held are appended to 1 and -1.
    LongTabs GetItemIds(const ItemMap& datas);
    // Tabs -1, 4, 5, 6 (by quality).
    Result<LongTabs> GetBookIds(const ItemMap& datas);

    // ---- inscriptions
    // Owned inscriptions through the slots (1 worn, 2 quality, 3 star, 4 types) in tree
    // order; with needOverLep identical ones become one record counted in Num. Replaces
    // SameIns.
    Result<InsMap> GetInsData(const ChoiceMap* choose, bool needOverLep);
    Result<InsMap> GetInss(const InsMap& datas, int32_t SortArg, bool needNewSort);
    // Tabs 0 (common), 1 (exclusive), -1; refills insIdsCount.
    Result<Tabs> GetInsIds(const InsMap& datas);

    // ---- pieces and material cards
    // Pieces held, in input order without hot numbers, else by hot number, type, quality,
    // new marks, count and id.
    Result<PieceMap> GetPiecesData(const PieceMap& datas, const HotMap* hots);
    // Tabs 1..5 (by piece type) and -1.
    Result<Tabs> GetPieceIds(const PieceMap& datas);
    // Material cards held (ids strictly inside the range of prop_type row 7), by quality
    // and id, the prop_type 2 props first.
    Result<PieceMap> GetMaterialCardDatas(const PieceMap& datas);

    // ---- choice lists of a hero slot (keys in input order)
    // filts: quality, part type, equipment type, key to leave out. Slots of the wear
    // view: 1 worn, 2 star, 3 appraisal, 4 sub-attributes.
    Result<std::vector<int32_t>> ShowHeroEquipByFilter(const EquipMap& datas, const ChoiceMap& choose,
                                                       const std::vector<int32_t>& filts, int32_t OnIndex);
    // posId 0 is the hero's exclusive slot; type is the slot's inscription quality;
    // haveTypes the Inscriptions_type values already on the hero. Slots: 1 worn,
    // 2 quality, 3 star, 4 types.
    Result<std::vector<int32_t>> ShowInsTipByFilter(const InsMap& datas, const ChoiceMap& choose,
                                                    int32_t OnIndex, int32_t posId, int32_t heroId,
                                                    int32_t type, const std::vector<int32_t>& haveTypes);
};
