/*
 * Fills a grid from keyed data by cloning its first child, and handles choosing, paging and
 * animated sorting of the items. ShowItems stores the data, has AddItems build or reset the pool,
 * picks table rows through GetTabelData and lets SetItemDatas sort and name the items. Items,
 * OldPoss and, with a ClickPath, Btns share one index and are built once, so ShowItems must run
 * before anything is chosen or moved. Clicks and paging both end in ClickItems. Paging and the
 * sort animation run as routines and share the flag isMoveing.
 */
#include "ui/widgets/ScrollGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/EventTriggerListener.h"
#include "util/GameTools.h"

using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

namespace {

// An object without a RectTransform reads as the zero position, and SetAnchored ignores it.
Vec2 Anchored(farsail::engine::Transform* t) {
    RectTransform* rt = RectTransform::Of(t);
    return rt != nullptr ? rt->AnchoredPosition() : Vec2{};
}

void SetAnchored(farsail::engine::Transform* t, Vec2 p) {
    if (RectTransform* rt = RectTransform::Of(t)) {
        rt->SetAnchoredPosition(p);
    }
}

}  // namespace

// ================================================================ [showing]

void ScrollGrid::ShowItems(std::shared_ptr<ItemData> itemDatas, const std::string& filterCurrentType,
                           const std::string& sortField, int32_t sortItemDataIndex) {
    // An empty field or an index of -1 means no change, so sort settings from an earlier call stay
    // in force.
    if (!sortField.empty()) {
        SortField = sortField;
    }
    if (sortItemDataIndex != -1) {
        SortItemDataIndex = sortItemDataIndex;
    }
    // The map is shared with the caller, so a later sort reorders the caller's data too. Null is
    // replaced by an empty map because SetItemDatas dereferences it.
    ItemDatas = itemDatas ? std::move(itemDatas) : std::make_shared<ItemData>();
    if (tabelName.empty()) {
        AddItems(static_cast<int32_t>(ItemDatas->size()));
        SetItemDatas(nullptr);
        return;
    }
    if (!Table) {
        return;  // the window has not provided the table yet
    }
    // The first call fixes the size of the pool, so without MaxItemNum it is the table size at
    // that time.
    AddItems(MaxItemNum != 0 ? MaxItemNum : static_cast<int32_t>(Table->size()));
    std::shared_ptr<TableData> shown = GetTabelData(filterCurrentType);
    if (!shown) {
        return;
    }
    CurrentTable = shown;
    if (IsFilterByOwn) {
        // Keeps the rows whose key also occurs in the item data, in item data order; keys unknown
        // to the table are dropped. Being a new map, it can be sorted without disturbing Table.
        auto own = std::make_shared<TableData>();
        for (const auto& [key, cells] : *ItemDatas) {
            auto row = shown->find(key);
            if (row != shown->end()) {
                own->insert({key, row->second});
            }
        }
        CurrentTable = own;
    }
    SetItemDatas(CurrentTable);
}

// The first successful call builds n items from the template and wires their clicks. Later calls
// only put up to n of them back in place and never enlarge the pool. Either way every item ends up
// inactive.
void ScrollGrid::AddItems(int32_t n) {
    Transform& grid = Owner()->GetTransform();
    if (Items.empty()) {
        if (grid.ChildCount() == 0) {
            Log::Error("ScrollGrid: the grid \"" + Owner()->Name() + "\" has no item template");
            return;
        }
        Transform* tpl = grid.Child(0);
        Vec2 origin = Anchored(tpl);
        Items.push_back(tpl);
        // The template itself is item 0, so the clones start at 1 and an n of 0 still leaves one
        // item.
        for (int32_t i = 1; i < n; ++i) {
            // With a WidthNum of 3, item 4 lands in column 1 of row 1; y falls as rows go down. A
            // WidthNum of 0 puts everything in one row.
            int32_t column = WidthNum != 0 ? i % WidthNum : i;
            int32_t row = WidthNum != 0 ? i / WidthNum : 0;
            Vec2 at{origin.x + Space.x * static_cast<float>(column),
                    origin.y - Space.y * static_cast<float>(row)};
            GameObject* clone = GameTools::AddChild(&grid, &tpl->Owner(), {at.x, at.y, 0});
            Items.push_back(&clone->GetTransform());
        }
        // Recorded once all clones are placed; later calls restore these positions after paging or
        // sorting has moved items.
        OldPoss.clear();
        for (Transform* item : Items) {
            OldPoss.push_back(Anchored(item));
        }
        if (!ClickPath.empty()) {
            // Sized before the loop, so an item whose click object is missing keeps a null entry
            // and the indexes still match Items.
            Btns.assign(Items.size(), nullptr);
        }
        for (size_t i = 0; i < Items.size(); ++i) {
            GameObject* target = &Items[i]->Owner();
            if (!ClickPath.empty()) {
                Transform* click = Items[i]->Find(ClickPath);
                Btns[i] = click != nullptr ? &click->Owner() : nullptr;
                if (click == nullptr) {
                    Log::Error("ScrollGrid: item " + farsail::Format(static_cast<int32_t>(i)) + " has no \"" +
                               ClickPath + "\"");
                } else if (BtnName.empty()) {
                    // Taken from the first click object found, before ShowItemDatas renames it to
                    // a data key; the last loop below needs this original name.
                    BtnName = click->Owner().Name();
                }
                target = Btns[i].Get();
            }
            Items[i]->Owner().SetName(farsail::Format(static_cast<int32_t>(i)));
            if (!IsButtonTrigger && target != nullptr) {
                // The handler holds a Ref instead of the bare pointer and tests it, so a click
                // that arrives after the grid is gone does nothing.
                Ref<ScrollGrid> self = this;
                EventTriggerListener::Get(target)->onClick = [self](GameObject* go) {
                    if (self) {
                        self->ClickItems(go);
                    }
                };
            }
        }
    } else {
        for (int32_t i = 0; i < n && i < static_cast<int32_t>(Items.size()); ++i) {
            SetAnchored(Items[i], OldPoss[i]);
        }
    }
    // ShowItemDatas gives the items their names but does not activate them.
    for (Transform* item : Items) {
        item->Owner().SetActive(false);
    }
    // Takes back the keys of the previous data, so a button beyond the new entries does not keep
    // an old one.
    for (const Ref<GameObject>& btn : Btns) {
        if (btn) {
            btn->SetName(BtnName);
        }
    }
}

// A filterByTypeValue takes precedence and selects the rows with that cell value. Otherwise the
// rows are grouped by the filter column and filterCurrentType names the group. Null means no
// table, a row without the column or an unknown group, and ShowItems then stops before naming any
// item.
std::shared_ptr<ScrollGrid::TableData> ScrollGrid::GetTabelData(const std::string& filterCurrentType) {
    if (!Table) {
        return nullptr;
    }
    if (!filterByTypeValue.empty()) {
        auto result = std::make_shared<TableData>();
        for (const auto& [key, row] : *Table) {
            auto cell = row.find(filter);
            if (cell == row.end()) {
                Log::Error("ScrollGrid: row \"" + key + "\" has no column \"" + filter + "\"");
                return nullptr;
            }
            if (cell->second == filterByTypeValue) {
                result->insert({key, row});
            }
        }
        return result;
    }
    // The groups are built once and kept for later calls. They hold keys only, so the rows
    // themselves are still read from Table.
    if (!FilterTabels) {
        FilterTabels = std::make_shared<farsail::OrderedMap<std::string, std::vector<std::string>>>();
        if (IsHaveAll) {
            std::vector<std::string>& all = (*FilterTabels)["all"];
            for (const auto& [key, row] : *Table) {
                all.push_back(key);
            }
        }
        if (!filter.empty()) {
            for (const auto& [key, row] : *Table) {
                auto cell = row.find(filter);
                if (cell == row.end()) {
                    Log::Error("ScrollGrid: row \"" + key + "\" has no column \"" + filter + "\"");
                    return nullptr;
                }
                (*FilterTabels)[cell->second].push_back(key);
            }
        }
    }
    if (filter.empty() || filterCurrentType.empty()) {
        // This is Table itself, whereas the filtered results are new maps holding copies of the
        // rows.
        return Table;
    }
    auto group = FilterTabels->find(filterCurrentType);
    if (group == FilterTabels->end()) {
        Log::Error("ScrollGrid: no filter group \"" + filterCurrentType + "\" in column \"" + filter + "\"");
        return nullptr;
    }
    auto result = std::make_shared<TableData>();
    for (const std::string& key : group->second) {
        // The keys date from when the groups were built, so each must still be present in Table.
        result->insert({key, Table->at(key)});
    }
    return result;
}

namespace {

// Refills `map` (the same object) in the order of the integer that valueOf gives each
// entry, descending or ascending; ties keep their order. The first entry valueOf fails on
// stops it with that error and leaves the map untouched.
template <class Map, class ValueOf>
farsail::Result<void> ReorderByInteger(Map& map, bool descending, ValueOf valueOf) {
    // Pairs each sort value with its position in the map. Values 5, 2, 5 in descending order give
    // the positions 0, 2, 1.
    std::vector<std::pair<int32_t, size_t>> keys;
    keys.reserve(map.size());
    size_t at = 0;
    for (const auto& [key, value] : map) {
        farsail::Result<int32_t> v = valueOf(key, value);
        if (!v) {
            return farsail::Error{v.error()};
        }
        keys.push_back({*v, at++});
    }
    std::stable_sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    Map sorted;
    sorted.reserve(map.size());
    for (const auto& [value, pos] : keys) {
        // Positions refer to the old order, so the map keeps its entries in place until all have
        // been visited; only their values are moved out.
        auto& entry = *(map.begin() + static_cast<std::ptrdiff_t>(pos));
        sorted.insert({entry.first, std::move(entry.second)});
    }
    // Assigned into the existing object, so everyone sharing the map sees the new order.
    map = std::move(sorted);
    return {};
}

// The cell of `kind` `key` in `column` (null: missing) as a 32-bit integer.
farsail::Result<int32_t> CellInteger(std::string_view kind, const std::string& key, const std::string& column,
                                     const std::string* cell) {
    const std::string where = "ScrollGrid: " + std::string(kind) + " \"" + key + "\"";
    if (cell == nullptr) {
        return farsail::Error{where + " has no column " + column};
    }
    auto v = farsail::ParseInt32(*cell);
    if (!v) {
        return farsail::Error{where + " column " + column + " holds \"" + *cell + "\", not a 32-bit integer"};
    }
    return *v;
}

// Item data by the integer in column `index`.
farsail::Result<void> SortByColumn(ScrollGrid::ItemData& data, int32_t index, bool descending) {
    return ReorderByInteger(
        data, descending, [index](const std::string& key, const std::vector<std::string>& cells) {
            // A negative index or one past the end of the cells becomes null, which CellInteger
            // reports as a missing column.
            const std::string* cell = index >= 0 && index < static_cast<int32_t>(cells.size())
                                          ? &cells[static_cast<size_t>(index)]
                                          : nullptr;
            return CellInteger("entry", key, farsail::Format(index), cell);
        });
}

// The shown table ascending by its `field` cell (a shared Table is reordered too).
farsail::Result<void> SortRows(ScrollGrid::TableData& table, const std::string& field) {
    // Rows are always sorted ascending; IsUpToDown affects the item data only.
    return ReorderByInteger(table, false, [&field](const std::string& key, const ScrollGrid::Row& row) {
        auto cell = row.find(field);
        return CellInteger("row", key, "\"" + field + "\"", cell != row.end() ? &cell->second : nullptr);
    });
}

}  // namespace

// False means a sort failed; the items then keep the names they had after AddItems. Without a
// table name the data is shown in its given order, and neither the sort settings nor the grid size
// are touched, which is why a null table is accepted there.
bool ScrollGrid::SetItemDatas(const std::shared_ptr<TableData>& table) {
    if (tabelName.empty()) {
        ShowItemDatas();
        if (ItemDatas->empty()) {
            if (ChooseState) {
                ChooseState->SetActive(false);
            }
        } else {
            SetChoosePos();
        }
        return true;
    }
    // The size follows the number of item entries, not the number of table rows.
    SetGridRange(static_cast<int32_t>(ItemDatas->size()));
    if (!SortField.empty()) {
        if (auto sorted = SortRows(*table, SortField); !sorted) {
            Log::Error(sorted.error());
            return false;
        }
    }
    // With no rows to show, the marker is hidden and the item data is neither sorted nor named.
    if (table->empty()) {
        if (ChooseState) {
            ChooseState->SetActive(false);
        }
        return true;
    }
    // Must precede ShowItemDatas, which assigns entries to items in map order; the order of the
    // table does not decide that.
    if (SortItemDataIndex != -1) {
        if (auto sorted = SortByColumn(*ItemDatas, SortItemDataIndex, IsUpToDown); !sorted) {
            Log::Error(sorted.error());
            return false;
        }
    }
    ShowItemDatas();
    SetChoosePos();
    return true;
}

// Null stands for an index outside the pool or an item whose ClickPath was not found. Callers may
// pass it on, since ClickItems accepts null.
ScrollGrid::GameObject* ScrollGrid::Clickable(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(Items.size())) {
        return nullptr;
    }
    if (ClickPath.empty()) {
        return &Items[static_cast<size_t>(index)]->Owner();
    }
    return Btns[static_cast<size_t>(index)].Get();
}

// The data key becomes the name of the clickable object, so a click handler can tell from the
// object which entry was chosen.
void ScrollGrid::ShowItemDatas() {
    int32_t k = 0;
    for (const auto& [key, cells] : *ItemDatas) {
        if (k >= static_cast<int32_t>(Items.size())) {
            Log::Warning("ScrollGrid: " + farsail::Format(static_cast<int32_t>(ItemDatas->size())) +
                         " entries for " + farsail::Format(static_cast<int32_t>(Items.size())) +
                         " items; the rest are not shown");
            break;
        }
        if (GameObject* target = Clickable(k)) {
            target->SetName(key);
        }
        // Advances even when the item has no clickable object, so entry k stays with item k.
        ++k;
    }
}

void ScrollGrid::SetGridRange(int32_t count) {
    RectTransform* rt = RectTransform::Of(Owner());
    if (rt == nullptr) {
        return;
    }
    rt->SetAnchoredPosition({0, 0});
    if (IsHorizontal) {
        rt->SetSizeDelta({Space.x * static_cast<float>(count) + 20, 100});
    } else {
        // At least one item per row, which also keeps the division below from dividing by zero.
        // Seven items at three per row give (7 + 2) / 3 = 3 rows.
        int32_t per = WidthNum > 0 ? WidthNum : 1;
        int32_t rows = (count + per - 1) / per;
        rt->SetSizeDelta({100, Space.y * static_cast<float>(rows) + 20});
    }
}

// ================================================================ [marker]

void ScrollGrid::SetChoosePos() {
    // The offset is measured once and then reused by ClickItems. A zero ModifyPos stands for not
    // yet measured, so a marker whose offset really is zero is measured again on the next call.
    if (!ChooseState || ModifyPos != Vec3{} || Items.empty()) {
        return;
    }
    Transform& marker = ChooseState->GetTransform();
    marker.SetParent(Items[0], true);
    marker.SetLocalScale({1, 1, 1});
    // Read after the change of parent, so the position is relative to the first item and fits
    // under any other button.
    if (RectTransform* rt = RectTransform::Of(&marker)) {
        ModifyPos = rt->AnchoredPosition3D();
    } else {
        ModifyPos = marker.LocalPosition();
    }
    marker.SetAsLastSibling();
}

// ChooseItem is updated first, even to null. Without a ClickItemEvent the marker stays where it
// is. The event comes last, so its handler already finds the marker and ChooseItem in their new
// state.
void ScrollGrid::ClickItems(GameObject* button) {
    ChooseItem = button;
    if (!ClickItemEvent || button == nullptr) {
        return;
    }
    if (ChooseState) {
        Transform& marker = ChooseState->GetTransform();
        marker.SetParent(&button->GetTransform(), false);
        marker.SetLocalScale({1, 1, 1});
        SetAnchored(&marker, {ModifyPos.x, ModifyPos.y});
        marker.SetAsLastSibling();
    }
    ClickItemEvent(button);
}

void ScrollGrid::SetChooseIndex(int32_t index) {
    // Item indexes start at 0 but ChooseItemIndex starts at 1, so paging subtracts 1 before
    // calling Clickable.
    ChooseItemIndex = index + 1;
}

void ScrollGrid::MoveToSomeIndex(int32_t index, int32_t choose) {
    Log::Info(farsail::Format(index) + " " + farsail::Format(choose) + " " + farsail::Format(index - choose));
    // Stored before the click, so that a later ClickAdd or ClickCut steps on from this item.
    SetChooseIndex(choose);
    ClickItems(Clickable(choose));
}

// ================================================================ [paging]

void ScrollGrid::OnStart() {
    // Paging exists only with an add button; without one, TargePos is not read from the grid
    // either.
    if (!AddButton) {
        return;
    }
    Ref<ScrollGrid> self = this;
    EventTriggerListener::Get(AddButton.Get())->onClick = [self](GameObject* go) {
        if (self) {
            self->ClickAdd(go);
        }
    };
    if (CutButton) {
        EventTriggerListener::Get(CutButton.Get())->onClick = [self](GameObject* go) {
            if (self) {
                self->ClickCut(go);
            }
        };
    } else {
        Log::Error("ScrollGrid: an add button without a cut button");
    }
    // The starting point for MoveOneGrid, which shifts this target instead of the current
    // position.
    TargePos = Anchored(&Owner()->GetTransform());
}

// The grid moves only when the choice leaves the visible range. With items 1 to 5 visible and 5
// chosen, the choice becomes 6, the range 2 to 6, and the grid goes one step left. On the last
// item nothing advances, but the item is clicked again.
void ScrollGrid::ClickAdd(GameObject* button) {
    if (ChooseItemIndex < static_cast<int32_t>(Items.size())) {
        ++ChooseItemIndex;
        if (ChooseItemIndex > LastShowItemIndex) {
            ++FirstItemIndex;
            ++LastShowItemIndex;
            MoveOneGrid(true);
        }
    }
    ClickItems(Clickable(ChooseItemIndex - 1));
}

void ScrollGrid::ClickCut(GameObject* button) {
    Log::Info("cut");
    // Mirrors ClickAdd: item 1 is the lower end, and the range moves back only when the choice
    // falls before FirstItemIndex.
    if (ChooseItemIndex > 1) {
        --ChooseItemIndex;
        if (ChooseItemIndex < FirstItemIndex) {
            --FirstItemIndex;
            --LastShowItemIndex;
            MoveOneGrid(false);
        }
    }
    Log::Info("Cut");
    Log::Info(farsail::Format(ChooseItemIndex));
    ClickItems(Clickable(ChooseItemIndex - 1));
}

void ScrollGrid::MoveOneGrid(bool isLeft) {
    IsMoveLeft = isLeft;
    // The target moves at once, even during a movement. MoveTo reads it afresh in every frame, so
    // two quick clicks with a Space.x of 120 add up to a single slide of 240.
    TargePos.x += isLeft ? -Space.x : Space.x;
    Log::Info("moveTo");
    if (!isMoveing) {
        StartRoutine(MoveTo(), "MoveTo");
    }
}

farsail::engine::Routine ScrollGrid::MoveTo() {
    isMoveing = true;
    Log::Info("moveTo");
    for (;;) {
        Log::Info("0000");
        RectTransform* rt = RectTransform::Of(Owner());
        // The flag has to be cleared on this exit too, or MoveOneGrid would not start another
        // movement.
        if (rt == nullptr) {
            isMoveing = false;
            co_return;
        }
        // At most 20 units per frame, whatever the frame rate: a step of 120 takes six passes.
        Vec2 p = Vec2::MoveTowards(rt->AnchoredPosition(), TargePos, 20);
        rt->SetAnchoredPosition(p);
        // The sign depends on the direction, so the remaining distance counts down towards zero
        // both ways; less than one unit left counts as arrived.
        bool arrived = IsMoveLeft ? p.x - TargePos.x < 1 : TargePos.x - p.x < 1;
        if (arrived) {
            isMoveing = false;
            co_return;
        }
        co_await farsail::engine::NextFrame{};
    }
}

// ================================================================ [sort animation]

void ScrollGrid::SortItemDatas(int32_t num) {
    if (!ItemDatas) {
        return;
    }
    // Always descending, regardless of IsUpToDown. Only the data is reordered; names and positions
    // of the items stay until they are shown again.
    if (auto sorted = SortByColumn(*ItemDatas, num, true); !sorted) {
        Log::Error(sorted.error());
    }
}

// Sorts the data and slides each active item to the place of its new rank. A null itemDatas means
// the data already held is sorted. If the sort fails, no item moves.
void ScrollGrid::SortByOldPos(int32_t num0, int32_t num1, int32_t num2, std::shared_ptr<ItemData> itemDatas) {
    if (itemDatas) {
        ItemDatas = std::move(itemDatas);
    }
    if (!ItemDatas) {
        return;
    }
    moveIndex = 0;
    isMoveing = false;
    // The places are recorded on the first call only and serve every later sort, when the items
    // themselves may stand in another order.
    if (oldPos.empty()) {
        for (Transform* item : Items) {
            Vec3 p = item->LocalPosition();
            oldPos.push_back({p.x, p.y});
        }
    }
    if (auto sorted = GameTools::SortThree(num0, num1, num2, *ItemDatas); !sorted) {
        Log::Error(sorted.error());
        return;
    }
    // Only the moves that start are counted, so the marks clear when those have ended.
    std::vector<std::pair<Ref<GameObject>, Vec2>> moves;
    int32_t k = 0;
    for (const auto& [key, cells] : *ItemDatas) {
        if (k >= static_cast<int32_t>(oldPos.size())) {
            break;
        }
        for (Transform* item : Items) {
            // Items are matched by their own name, and hidden ones are passed over. If the sorted
            // keys are c, a, b, the item named c goes to place 0.
            if (item->Owner().ActiveSelf() && item->Owner().Name() == key) {
                moves.push_back({&item->Owner(), oldPos[static_cast<size_t>(k)]});
            }
        }
        ++k;
    }
    // The counters must be ready before the first routine starts, because each routine counts
    // itself in and out through them.
    IsSortMoving = true;
    SortNum = static_cast<int32_t>(moves.size());
    moveOverNum = 0;
    beginNum = 0;
    // With no routine to report an end, the marks have to be cleared here, or IsSortMoving would
    // stay true.
    if (moves.empty()) {
        MoveFinished();
        return;
    }
    for (auto& [item, target] : moves) {
        StartRoutine(MovePos(item, target), "MovePos");
    }
}

void ScrollGrid::MoveFinished() {
    // Called at the end of every move, but only the last one passes: with three moves the first
    // two calls do nothing. With none, 0 >= 0 passes directly.
    if (moveOverNum >= SortNum) {
        IsSortMoving = false;
        isMoveing = false;
        Log::Info("MoveOver");
    }
}

farsail::engine::Routine ScrollGrid::MovePos(Ref<GameObject> item, Vec2 target) {
    ++beginNum;
    isMoveing = true;
    Vec3 start = item ? item->GetTransform().LocalPosition() : Vec3{};
    // The axis that decides arrival is x when it differs by more than 0.1, otherwise y. An item
    // within 0.1 of its target on both counts as finished without moving.
    bool inX = std::fabs(target.x - start.x) > 0.1f;
    bool inY = !inX && std::fabs(target.y - start.y) > 0.1f;
    if (item && (inX || inY)) {
        // Speed is the number of steps, so a larger value is slower and zero is not allowed. A
        // distance of 300 with a Speed of 10 gives 30 per frame. Both axes get the same share, so
        // they arrive together.
        Vec3 step{(target.x - start.x) / static_cast<float>(Speed),
                  (target.y - start.y) / static_cast<float>(Speed), 0};
        for (;;) {
            // The item can be destroyed while the routine waits for the next frame, so it is
            // tested again on each pass.
            if (!item) {
                break;
            }
            Transform& t = item->GetTransform();
            t.Translate(step, true);
            Vec3 p = t.LocalPosition();
            // Compared by direction, because rounding can carry a step slightly past the target,
            // where a test for equality would miss it.
            bool reached = inX ? (step.x > 0 ? p.x >= target.x : p.x <= target.x)
                               : (step.y > 0 ? p.y >= target.y : p.y <= target.y);
            if (reached) {
                // Removes the rounding error of the added steps and also sets z to 0.
                t.SetLocalPosition({target.x, target.y, 0});
                break;
            }
            co_await farsail::engine::NextFrame{};
        }
    }
    // Reached on every path, including a vanished item or one that had no way to go, since
    // MoveFinished waits until all SortNum moves are counted.
    ++moveOverNum;
    MoveFinished();
}
