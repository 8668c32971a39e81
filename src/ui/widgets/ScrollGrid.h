#pragma once
// ScrollGrid: an item grid on a grid object. Its first child is the template; the first
// show clones it into rows of WidthNum at Space apart (the items are never rebuilt), and
// every show names item k (or its click child at ClickPath) after the key of entry k of
// the shown data, in order. Window logic fills and shows the items itself.
// Two modes: plain item data (key -> column texts), or table mode (tabelName set): the
// rows of the settable `Table`, grouped by their `filter` cell and restricted to the keys
// the player owns (IsFilterByOwn). Sorted cells are 32-bit decimal integers; a bad cell,
// a missing column or an unknown group stops the call at that step with an error line,
// keeping what was done before. Extras: the chosen-item marker, paging one column with
// the add and cut buttons, and a sort animation gliding every item to its new slot.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class ScrollGrid : public farsail::engine::Copyable<ScrollGrid> {
public:
    using Transform = farsail::engine::Transform;
    using GameObject = farsail::engine::SceneObject;
    using Vec2 = farsail::engine::Vec2;
    template <class T>
    using Ref = farsail::engine::Ref<T>;
    using ItemData = farsail::OrderedMap<std::string, std::vector<std::string>>;
    using Row = farsail::OrderedMap<std::string, std::string>;
    using TableData = farsail::OrderedMap<std::string, Row>;

    // ---- settings
    int32_t MusicId = 3;
    bool IsHorizontal = false;
    bool IsHaveAll = false;
    int32_t WidthNum = 3;  // items per row; 0: one row
    Vec2 Space;
    std::string tabelName;
    std::string filter;
    std::string filterByTypeValue;
    std::string SortField;
    int32_t SortItemDataIndex = -1;
    bool IsUpToDown = true;
    int32_t MaxItemNum = 0;
    std::string ClickPath;
    bool IsFilterByOwn = true;
    std::function<void(GameObject*)> ClickItemEvent;
    Ref<GameObject> ChooseState;  // the chosen-item marker
    std::string ChooseStatePath;
    bool IsButtonTrigger = true;
    int32_t LastShowItemIndex = 5;
    Ref<GameObject> AddButton;
    Ref<GameObject> CutButton;
    std::vector<Transform*> Items;

    // ---- state
    std::shared_ptr<TableData> Table;  // set by window logic; the grid never fills it
    std::shared_ptr<TableData> CurrentTable;
    std::shared_ptr<farsail::OrderedMap<std::string, std::vector<std::string>>> FilterTabels;
    std::shared_ptr<ItemData> ItemDatas;
    std::vector<Vec2> OldPoss;
    std::vector<Vec2> oldPos;
    std::vector<Ref<GameObject>> Btns;
    std::string BtnName;
    farsail::engine::Vec3 ModifyPos;
    Ref<GameObject> ChooseItem;
    int32_t FirstItemIndex = 1;
    int32_t ChooseItemIndex = 1;
    Vec2 TargePos;
    bool IsMoveLeft = false;
    bool isMoveing = false;
    int32_t Speed = 6;
    int32_t SortNum = 0;
    int32_t moveOverNum = 0;
    int32_t beginNum = 0;
    int32_t moveIndex = 0;
    static inline bool IsSortMoving = false;

    void ShowItems(std::shared_ptr<ItemData> itemDatas, const std::string& filterCurrentType = {},
                   const std::string& sortField = {}, int32_t sortItemDataIndex = -1);
    // Sorts the shown entries descending by the three columns and glides the items there.
    void SortByOldPos(int32_t num0, int32_t num1, int32_t num2,
                      std::shared_ptr<ItemData> itemDatas = nullptr);
    // Reorders the current item data by column num, descending; moves nothing.
    void SortItemDatas(int32_t num);
    void ClickItems(GameObject* button);
    void ClickAdd(GameObject* button);
    void ClickCut(GameObject* button);
    void SetChooseIndex(int32_t index);
    void MoveToSomeIndex(int32_t index, int32_t choose);
    // The rows shown for a filter group (Table itself when no group applies); null on a
    // failure (logged).
    std::shared_ptr<TableData> GetTabelData(const std::string& filterCurrentType);

protected:
    void OnStart() override;

private:
    void AddItems(int32_t n);
    bool SetItemDatas(const std::shared_ptr<TableData>& table);
    void ShowItemDatas();
    void SetGridRange(int32_t count);
    void SetChoosePos();
    void MoveOneGrid(bool isLeft);
    GameObject* Clickable(int32_t index) const;
    farsail::engine::Routine MoveTo();
    farsail::engine::Routine MovePos(Ref<GameObject> item, Vec2 target);
    void MoveFinished();
};
