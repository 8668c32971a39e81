/*
 * Lays out messages of uneven height and keeps a ring of item objects filled as the list scrolls.
 * InitLoop either resets a loaded widget or runs Init to collect the objects and the entry gap,
 * then BuildLayout measures the entries, fills the objects with the last of them and installs the
 * click handlers. AddOne extends the offset table by one entry, and Recycle later places objects
 * from that table. `_one` and `Last` are the two ends of the ring while LoadFirstItem and
 * LoadLastItem are the matching entry numbers, so a recycle step has to move all four together.
 * newMessageItem links the code that fills objects to CheckNewMessages, which reports them.
 */
#include "ui/widgets/LoopTalk.h"

#include <algorithm>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/EventTriggerListener.h"
#include "util/GameTools.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;

namespace {

// A missing object is skipped, so the Left and Right markers are optional.
void SetShown(const farsail::engine::Ref<farsail::engine::SceneObject>& o, bool shown) {
    if (farsail::engine::SceneObject* obj = o.Get()) {
        obj->SetActive(shown);
    }
}

// A missing mark yields 0, which puts that recycle line at world y 0.
float WorldY(const farsail::engine::Ref<farsail::engine::SceneObject>& o) {
    return o ? o->GetTransform().Position().y : 0;
}

}  // namespace

// ================================================================ [properties]

void LoopTalk::SetLoadLastItem(int32_t value) {
    _loadLastItem = value;
    if (value > LoadedLastMax) {
        LoadedLastMax = value;
    }
}

void LoopTalk::SetMaxLen(int32_t value) {
    _maxLen = value;
    // SetMax reads the length back from the field, so the store has to come first.
    SetMax();
}

// ================================================================ [set-up]

void LoopTalk::CollectItems() {
    if (!GridTran) {
        return;
    }
    Transform& grid = GridTran->GetTransform();
    // With exactly one child the count comes from _minLen, for example 8 objects for a _minLen of
    // 5. Otherwise the children already in the grid set it.
    if (grid.ChildCount() == 1) {
        ItemLen = _minLen + 3;
        GameTools::AddChilds(ItemLen, &grid, _space);
    } else {
        ItemLen = grid.ChildCount();
    }
    // The first run records each object's home position under the same index as the object. A
    // child without a RectTransform still gets a placeholder in both vectors, so the indexes stay
    // aligned. Later runs put the objects back at those positions.
    if (Items.empty()) {
        for (int i = 0; i < grid.ChildCount(); ++i) {
            RectTransform* rt = RectTransform::Of(grid.Child(i));
            Items.emplace_back(rt);
            OldPoss.push_back(rt != nullptr ? rt->AnchoredPosition() : Vec2{});
            grid.Child(i)->Owner().SetActive(false);
        }
        return;
    }
    for (size_t i = 0; i < Items.size(); ++i) {
        if (RectTransform* rt = Items[i].Get()) {
            rt->SetAnchoredPosition(OldPoss[i]);
            rt->Owner()->SetActive(false);
        }
    }
    GridTran->SetAnchoredPosition({0, 0});
}

bool LoopTalk::Init() {
    thisRectTran = RectTransform::Of(Owner());
    if (thisRectTran) {
        ScrollWidth = thisRectTran->Size().x;
        ScrollHeight = thisRectTran->Size().y;
    }
    isInit = true;
    isInited = true;
    Transform& self = GetTransform();
    GridTran = self.ChildCount() > 0 ? RectTransform::Of(self.Child(0)) : nullptr;
    if (!GridTran) {
        Log::Error("LoopTalk: the view has no item grid");
        return false;
    }
    // The grid position is saved before CollectItems, which moves the grid to (0, 0) when the
    // objects were already collected.
    TargetPos = GridTran->AnchoredPosition();
    oldTranPos = TargetPos;
    CollectItems();
    // Runs once the objects exist but before the gap check, so it is called even when Init then
    // returns false.
    if (InitEvent) {
        InitEvent(ItemLen);
    }
    LoadFirstItem = 1;
    _one = 0;
    Last = ItemLen - 1;
    itemDistances.assign(static_cast<size_t>(std::max(ItemLen, 0)), 0.0f);

    const bool vertical = movement == Movement::Vertical;
    const size_t needed = vertical ? 3 : 2;
    // The vertical gap is taken between objects 1 and 2, hence three objects; the horizontal one
    // needs objects 0 and 1. The second test keeps every slot below ItemLen a valid index into
    // Items.
    if (Items.size() < needed || static_cast<size_t>(ItemLen) > Items.size()) {
        Log::Error("LoopTalk: " + farsail::Format(static_cast<int32_t>(Items.size())) +
                   " item objects cannot give the entry gap (needs " +
                   farsail::Format(static_cast<int32_t>(needed)) + ")");
        return false;
    }
    // The gap is signed: rows at y -100 and -200 give 100, columns at x 100 and 200 give -100. The
    // vertical offsets subtract it, and the horizontal left limit becomes negative through it.
    diff = vertical ? Items[1]->AnchoredPosition().y - Items[2]->AnchoredPosition().y
                    : Items[0]->AnchoredPosition().x - Items[1]->AnchoredPosition().x;
    if (Target) {
        oldPos = vertical ? Target->GetTransform().Position().y : Target->AnchoredPosition().x;
    }
    // Both lines are sampled here and Recycle compares with the stored values, so moving a mark
    // has no effect until Init runs again.
    FirstPos = WorldY(BeginTran);
    LastPos = WorldY(LastTran);
    OldTargetX = 0;
    if (thisRectTran) {
        // Corners 1 and 2 span the top edge and corners 0 and 1 the left edge, which gives the
        // width and the height.
        auto corners = thisRectTran->GetLocalCorners();
        ScrollWidth = corners[2].x - corners[1].x;
        ScrollHeight = corners[1].y - corners[0].y;
    }
    BeginMoveElasticEvent = [] {};
    MoveElasticEvent = [this] { MoveOut(); };
    if (scrbar) {
        EventTriggerListener* listener = EventTriggerListener::Get(scrbar->Owner());
        listener->onDown = [this](SceneObject*) { isDown = true; };
        listener->onUp = [this](SceneObject*) { isDown = false; };
    }
    return true;
}

void LoopTalk::InitLoop(Vec2 space, int32_t maxLen, int32_t minLen, MoveItemDelegate ShowItem,
                        ClickAction ClickEvent, Action LoadEvent) {
    _space = space;
    // Entries below maxLen count as already seen; the first one reported as new is the entry with
    // index maxLen.
    newMessageIndex = maxLen;
    newMessageItem.emplace();
    InitLoop(maxLen, minLen, std::move(ShowItem), std::move(ClickEvent), std::move(LoadEvent));
}

void LoopTalk::InitLoop(int32_t maxLen, int32_t minLen, MoveItemDelegate ShowItem, ClickAction ClickEvent,
                        Action LoadEvent) {
    isCanUpdate = false;
    // Reuse keeps the item delegate, the load callback and _minLen from the first set-up. Only
    // maxLen and ClickEvent are taken from this call.
    if (isLoaded && !Items.empty()) {
        _one = 0;
        TargetPos = oldTranPos;
        LoadFirstItem = 1;
        Last = ItemLen - 1;
        for (size_t i = 0; i < Items.size(); ++i) {
            if (RectTransform* rt = Items[i].Get()) {
                rt->SetAnchoredPosition(OldPoss[i]);
                rt->Owner()->SetName(farsail::Format(static_cast<int32_t>(i)));
                rt->Owner()->SetActive(false);
            }
        }
        outMaxLen = maxLen;
        isCanMove = ItemLen < maxLen;
        // The old highlight is cleared before BuildLayout makes the first object the chosen one.
        if (!ChooseName.empty() && ChooseItem) {
            TranTool::SetActive(&ChooseItem->GetTransform(), false, ChooseName);
        }
        if (Target) {
            Target->SetAnchoredPosition({0, 0});
        }
    } else {
        // Set before Init, because CollectItems may size the grid from it.
        _minLen = minLen;
        if (!Init()) {
            return;  // no layout without the entry gap
        }
        // Has to be stored before BuildLayout, where SetMax compares it with ItemLen to set
        // isCanMove.
        outMaxLen = maxLen;
        MoveItemEvent = std::move(ShowItem);
        MoveOutEvent = std::move(LoadEvent);
        isCanMove = ItemLen < maxLen;
    }
    isInitedLoop = false;
    BuildLayout(maxLen, std::move(ClickEvent));
    SetShown(Left, false);
    if (_minLen < MaxLen()) {
        SetShown(Right, true);
    }
}

// ================================================================ [layout]

int32_t LoopTalk::Measure(RectTransform& item, int32_t entry, bool show) {
    return MoveItemEvent ? MoveItemEvent(&item.GetTransform(), entry, show) : 0;
}

void LoopTalk::BuildLayout(int32_t num, ClickAction click) {
    isCanUpdate = false;
    isInitedLoop = true;
    itemHeights.clear();
    itemHeights.reserve(static_cast<size_t>(std::max(num, 0)));
    float total = 0;
    float heights = 0;
    std::vector<RectTransform*> objects;
    objects.reserve(Items.size());
    for (const Ref<RectTransform>& item : Items) {
        objects.push_back(item.Get());
    }
    // Measures without showing, borrowing the objects in turn. The offset is stored before the
    // entry's own height is added: heights 40, 60 and 50 with a gap of 10 give 0, -50 and -120,
    // and a total of 180.
    for (int32_t k = 0; k < num; ++k) {
        RectTransform* object = objects[static_cast<size_t>(k % ItemLen)];
        int32_t h = object != nullptr ? Measure(*object, k, false) : 0;
        itemH = static_cast<float>(h);
        oldAdd = h;
        itemHeights.push_back(-total);
        total += diff + static_cast<float>(h);
        heights += static_cast<float>(h);
    }
    // Must precede the limits below, since SetMax writes a MaxRight that leaves out the entry
    // heights.
    SetMaxLen(num);
    if (total > ScrollHeight) {
        IsFirstOut = false;
        // Equals the total less the view height, plus AddDistanScan extra gaps. A total of 180 in
        // a view of 100 with no extra gaps gives 80.
        MaxRight = diff * static_cast<float>(num) - ScrollHeight + diff * AddDistanScan + heights;
        cacheMaxRight = MaxRight;
        if (Target) {
            Target->SetAnchoredPosition({0, MaxRight});
        }
    } else {
        MaxRight = 0;
        // While the content still fits, the cache holds its whole extent instead of a scroll
        // limit; AddOne converts it on the first overflow.
        cacheMaxRight = total;
        IsFirstOut = true;
        SetLoadLastItem(num - 1);
    }
    int32_t first = 0;
    // The window starts at the end of the list. With 20 entries and 8 objects, first is 12,
    // LoadFirstItem 13 and LoadLastItem 19.
    if (num > ItemLen) {
        SetLoadLastItem(num - 1);
        first = num - ItemLen;
        LoadFirstItem = first + 1;
    }
    for (int32_t i = 0; i < ItemLen && first + i < num; ++i) {
        RectTransform* item = Items[static_cast<size_t>(i)].Get();
        if (item == nullptr) {
            continue;
        }
        const int32_t entry = first + i;
        item->Owner()->SetName(farsail::Format(entry));
        itemDistances[static_cast<size_t>(i)] = static_cast<float>(Measure(*item, entry, true));
        item->Owner()->SetActive(true);
        item->SetAnchoredPosition({0, itemHeights[static_cast<size_t>(entry)]});
    }
    _one = 0;
    Last = std::min(num, ItemLen) - 1;

    // The handlers share one ClickAction, which lives as long as any of them holds it.
    auto shared = std::make_shared<ClickAction>(std::move(click));
    for (const Ref<RectTransform>& item : Items) {
        if (item) {
            EventTriggerListener::Get(item->Owner())->onClick = [this, shared](SceneObject* go) {
                OnItemClick(go, *shared);
            };
        }
    }
    ChooseItem = Items.empty() || !Items[0] ? nullptr : Ref<SceneObject>(Items[0]->Owner());
    ShowChooseMark(ChooseItem.Get(), true);
}

void LoopTalk::ShowChooseMark(SceneObject* item, bool show) {
    if (item == nullptr) {
        return;
    }
    if (!ChooseName.empty()) {
        TranTool::SetActive(&item->GetTransform(), show, ChooseName);
    }
    if (show && Choose) {
        GameTools::SetParent(&Choose->GetTransform(), &item->GetTransform());
        Choose->SetActive(true);
    }
}

void LoopTalk::OnItemClick(SceneObject* go, const ClickAction& click) {
    if (go == nullptr) {
        return;
    }
    if (!ChooseName.empty()) {
        if (ChooseItem) {
            TranTool::SetActive(&ChooseItem->GetTransform(), false, ChooseName);
        }
        ChooseItem = go;
        TranTool::SetActive(&go->GetTransform(), true, ChooseName);
    }
    if (Choose) {
        GameTools::SetParent(&Choose->GetTransform(), &go->GetTransform());
        Choose->SetActive(true);
        Choose->GetTransform().SetAsLastSibling();
    }
    // The entry number is read back from the object's name, where BuildLayout and LoadEntry write
    // it. A name that is not a number selects 0.
    auto parsed = farsail::ParseInt32(go->Name());
    ChooseIndex = parsed ? *parsed : 0;
    if (click) {
        click(go);
    }
}

void LoopTalk::SetMax() {
    if (Items.empty()) {
        CollectItems();
    }
    isCanMove = outMaxLen > ItemLen;
    isCanLoad = MaxLen() > ItemLen;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i]) {
            Items[i]->Owner()->SetActive(static_cast<int32_t>(i) < MaxLen());
        }
    }
    if (!isCanMove) {
        _maxLeft = 0;
        MaxRight = 0;
        return;
    }
    const float len = static_cast<float>(MaxLen());
    if (movement == Movement::Vertical) {
        _maxLeft = 0;
        // For a gap of 100, 10 entries, a view of 500 and no extra gaps, MaxRight is 500 and
        // maxShowRight is -900.
        MaxRight = diff * len - ScrollHeight + diff * AddDistanScan;
        maxShowRight = -(MaxRight + ScrollHeight - diff);
    } else {
        MaxRight = 0;
        // Scrolling runs from 0 down to a negative limit here: a width of 700, a gap of -100 and
        // 10 entries give -300.
        _maxLeft = ScrollWidth + diff * len + diff * AddDistanScan;
        maxShowRight = -(_maxLeft - ScrollWidth - diff);
    }
}

// ================================================================ [appending]

void LoopTalk::JoinNewMessages(RectTransform& item) {
    if (!newMessageItem) {
        return;
    }
    Ref<RectTransform> ref(&item);
    // An object may be refilled while it is still pending, so it is listed only once.
    if (std::find(newMessageItem->begin(), newMessageItem->end(), ref) == newMessageItem->end()) {
        newMessageItem->push_back(ref);
    }
}

bool LoopTalk::AddOne(int32_t _itemH) {
    // The new offset is built on the previous entry's, so the table has to cover the current
    // length.
    if (Items.empty() || static_cast<int32_t>(itemHeights.size()) < MaxLen()) {
        Log::Error("LoopTalk: AddOne before the list was laid out");
        return false;
    }
    const float h = static_cast<float>(_itemH);
    const int32_t n = MaxLen();
    const int32_t objects = static_cast<int32_t>(Items.size());
    itemH = h;
    cacheMaxRight += h - _space.y;
    if (n > 0) {
        if (n < objects) {
            SetLoadLastItem(LoadLastItem() + 1);
            if (Items[static_cast<size_t>(n)] && Items[static_cast<size_t>(n - 1)]) {
                Items[static_cast<size_t>(n)]->SetAnchoredPosition(
                    Items[static_cast<size_t>(n - 1)]->AnchoredPosition() -
                    Vec2{0, diff + static_cast<float>(oldAdd)});
            }
            itemDistances[static_cast<size_t>(n)] = h;
        }
        itemHeights.resize(static_cast<size_t>(n));
        // oldAdd is still the previous entry's height here. An entry at -120 that is 50 high, with
        // a gap of 10, puts the next at -180.
        itemHeights.push_back(itemHeights[static_cast<size_t>(n - 1)] - static_cast<float>(oldAdd) - diff);
    } else {
        positonH = 0;
        SetLoadLastItem(LoadLastItem() + 1);
        itemDistances[0] = h;
        itemHeights.assign(1, 0.0f);
    }
    // Past the object count nothing is filled now; Recycle loads the entry when an object reaches
    // it.
    if (n < objects && Items[static_cast<size_t>(n)]) {
        Measure(*Items[static_cast<size_t>(n)], n, true);
        JoinNewMessages(*Items[static_cast<size_t>(n)]);
    }
    // Written directly, so SetMax does not run; the object visibility and MaxRight are settled
    // below.
    _maxLen += 1;
    if (_maxLen <= objects) {
        for (int32_t i = 0; i < objects; ++i) {
            if (Items[static_cast<size_t>(i)]) {
                Items[static_cast<size_t>(i)]->Owner()->SetActive(i < _maxLen);
            }
        }
    }
    if (_maxLen >= objects) {
        isCanMove = true;
        isCanUpdate = true;
    }
    // The view height is subtracted once, at the first overflow: an extent of 480 plus 50 in a
    // view of 500 becomes a limit of 30. Later messages then add to that limit directly.
    if (IsFirstOut) {
        if (cacheMaxRight > ScrollHeight) {
            IsFirstOut = false;
            cacheMaxRight -= ScrollHeight;
            MaxRight = cacheMaxRight;
        } else {
            MaxRight = 0;
        }
    } else {
        MaxRight = cacheMaxRight;
    }
    // Updated last, because the next AddOne needs this height for its offset.
    oldAdd = _itemH;
    isForward = true;
    if (!Target) {
        return false;
    }
    // Tests whether the view was at the former bottom. With _space.y at -10 and a height of 40, a
    // limit grown from 480 to 530 gives a threshold of 480, so a reader further up is not moved.
    if (Target->AnchoredPosition().y >= MaxRight + _space.y - h) {
        MoveToEnd();
        return false;
    }
    return true;
}

void LoopTalk::MoveToEnd() {
    MoveToEndFast({0, MaxRight});
}

void LoopTalk::MoveToIndex(int32_t entry) {
    // With a _minLen of 6 and 20 entries, entry 2 goes to the lower limit, entry 18 to MaxRight,
    // and entry 10 is placed 7 gaps along.
    const int32_t a = _minLen / 2;
    float b;
    if (entry < a) {
        b = MaxLeft();
    } else if (entry > MaxLen() - a) {
        b = MaxRight;
    } else {
        b = diff * static_cast<float>(entry - a) + oldPos;
    }
    Vec2 current = Target ? Target->AnchoredPosition() : Vec2{};
    MoveToTarget(movement == Movement::Vertical ? Vec2{current.x, b} : Vec2{b, current.y});
}

void LoopTalk::OnMinLeft() {
    SetShown(Left, false);
    SetShown(Right, true);
}

void LoopTalk::OnMaxRight() {
    SetShown(Left, true);
    SetShown(Right, true);
}

void LoopTalk::MoveOut() {
    if (isCanMove && IsForward()) {
        Log::Info("change");
        if (MoveOutEvent) {
            MoveOutEvent();
        }
    }
}

// ================================================================ [frame step]

bool LoopTalk::LoadEntry(int32_t slot, int32_t entry) {
    // Also ends recycling at both ends of the list, where the requested entry would be -1 or
    // MaxLen.
    if (entry < 0 || entry >= MaxLen() || entry >= static_cast<int32_t>(itemHeights.size())) {
        return false;
    }
    RectTransform* item = Items[static_cast<size_t>(slot)].Get();
    if (!MoveItemEvent || item == nullptr) {
        return true;  // counts as done without touching the object
    }
    item->Owner()->SetName(farsail::Format(entry));
    itemDistances[static_cast<size_t>(slot)] =
        static_cast<float>(MoveItemEvent(&item->GetTransform(), entry, true));
    item->SetAnchoredPosition({0, itemHeights[static_cast<size_t>(entry)]});
    return true;
}

bool LoopTalk::Recycle() {
    if (ItemLen <= 0 || Items.size() < static_cast<size_t>(ItemLen)) {
        return false;
    }
    // With 4 objects holding entries 0 to 3, a forward step gives slot 0 entry 4 and leaves _one
    // at 1, Last at 0 and LoadFirstItem at 2. The backward step then asks for entry 0 in slot 0
    // and restores the former values.
    if (IsForward()) {
        RectTransform* item = Items[static_cast<size_t>(_one)].Get();
        if (item == nullptr || item->GetTransform().Position().y < FirstPos) {
            return false;
        }
        const int32_t entry = LoadLastItem() + 1;
        if (!LoadEntry(_one, entry)) {
            return false;
        }
        // LoadEntry reports success without a delegate too, but such an object was not filled and
        // must not wait as a new message.
        if (MoveItemEvent && entry >= newMessageIndex) {
            JoinNewMessages(*item);
        }
        LoadFirstItem += 1;
        SetLoadLastItem(LoadLastItem() + 1);
        Last = (Last + 1) % ItemLen;
        _one = (_one + 1) % ItemLen;
        return true;
    }
    RectTransform* item = Items[static_cast<size_t>(Last)].Get();
    if (item == nullptr || item->GetTransform().Position().y > LastPos) {
        return false;
    }
    if (!LoadEntry(Last, LoadFirstItem - 2)) {
        return false;
    }
    Last = Last == 0 ? ItemLen - 1 : Last - 1;
    _one = _one == 0 ? ItemLen - 1 : _one - 1;
    LoadFirstItem -= 1;
    SetLoadLastItem(LoadLastItem() - 1);
    if (LoadFirstItem <= 0) {
        CanDragDown = false;
    }
    return true;
}

void LoopTalk::UpdateMarkers() {
    const float p = AxisCoordinate();
    // The lower limit is tested first, so it wins when both limits coincide.
    if (p <= MaxLeft()) {
        SetShown(Left, true);
        SetShown(Right, false);
    } else if (p >= MaxRight) {
        SetShown(Left, false);
        SetShown(Right, true);
    } else {
        SetShown(Left, true);
        SetShown(Right, true);
    }
}

void LoopTalk::CheckNewMessages() {
    if (!newMessageItem || !thisRectTran) {
        return;
    }
    std::vector<Ref<RectTransform>>& pending = *newMessageItem;
    for (size_t i = 0; i < pending.size();) {
        RectTransform* item = pending[i].Get();
        // Only the next unseen entry matches, which keeps the reports in order. With 20 due and
        // objects for 21 and 20 pending, 20 is reported in this pass and 21 no earlier than the
        // next frame.
        if (item != nullptr && item->Owner()->Name() == farsail::Format(newMessageIndex) &&
            TranTool::CheckIsHaveIn(&item->GetTransform(), &thisRectTran->GetTransform())) {
            if (ShowNewMessageCallback) {
                ShowNewMessageCallback();
            }
            newMessageIndex += 1;
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void LoopTalk::OnUpdate() {
    if (isCanUpdate && isCanMove && isInitedLoop) {
        Recycle();
        UpdateMarkers();
    }
    // Stays outside the condition so that messages are also reported in a list too short to
    // scroll.
    CheckNewMessages();
}
