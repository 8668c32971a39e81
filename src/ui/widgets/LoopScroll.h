#pragma once
// LoopScroll: the recycling list behind the list windows.
//
// Theory of operation
// - Scene structure: the list's own rectangle is the view; its first child is the
//   content (the drag base's Target), which the list moves and sizes; the content's
//   first child is the item template. Item objects are clones of the template under the
//   content, each named with the entry index it shows (the show function names them;
//   navigation and ReSetItems find entries by these names).
// - InitItems: the first call sets the list up (template, view measures, direction,
//   grid centring), every later one resets; then the fill computes one position per
//   entry and loads item objects up to the first one that sticks out of the view plus a
//   margin of OutLen + 1 entries. A slow fill (`isSlow`) places one entry per frame on
//   MonoTool's end-of-frame wait until an object sticks out; the continuation is kept in
//   LoopRoutine, stopped by the next InitItems, and does nothing once the list is gone.
// - Recycling (late-frame step, after the drag base's step and OnSlideEvent): the
//   objects form a ring in `items` order; while the content moves toward later entries
//   the front object, once wholly outside the view, goes to the next entry after the
//   last (first-to-last), and the mirror toward earlier ones; at most OneLen per frame.
//   No object is created or destroyed while scrolling.
// - Navigation (LoopScroll_navigation.cpp): a jump that repositions the content at once
//   and moves objects without filling (names with "needSet"), then fills each moved
//   object once; smooth and forced moves to an entry; clicks by index.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/widgets/DragSomeOne.h"

// The corner or edge of the content where the first entry sits.
enum class BeginDir : int32_t {
    TopLeft = 0,
    TopMiddle = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleRight = 4,
    DownLeft = 5,
    DownMiddle = 6,
    DownRight = 7
};
// The type of LoopScroll::AddDir, which the list does not read.
enum class AddDirEnum : int32_t { left = 0, right = 1, top = 2, down = 3 };

class LoopScroll : public DragSomeOne {
public:
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    template <class T>
    using Ref = farsail::engine::Ref<T>;
    // Fills the item (or, with no item and isOnlyGetSize, only measures the entry) and
    // returns the entry's item size. Filling must name the item with the index in decimal.
    using ShowItems = std::function<Vec2(Transform* tran, int32_t index, bool isOnlyGetSize)>;
    using ClickAction = std::function<void(SceneObject* go)>;
    // (the tapped item, the item selected before or null)
    using ChangeClickAction = std::function<void(SceneObject* go, SceneObject* last)>;
    using ItemCallback = std::function<void(Transform* tran)>;

    int32_t key = -1;
    Vec2 _defauleSize;
    BeginDir beginDir = BeginDir::TopLeft;
    Vec4 scrollRect;
    Vec4 scrollRectWorld;
    Vec4 OldScrollRect;
    std::vector<Ref<RectTransform>> items;
    std::vector<Vec2> allItemPos;
    Vec2 FirstItemPos;
    Vec2 LastItemPos;
    Vec2 LoadInRectPos;
    Vec2 OldFirstItemPos;
    Vec2 OldLastItemPos;
    Vec2 OldLoadInRectPos;
    Ref<RectTransform> BaseItem;
    int32_t itemCount = 0;
    ShowItems ShowItemEvent;
    int32_t FirstIndex = 0;
    int32_t LastIndex = -1;
    AddDirEnum AddDir = AddDirEnum::left;
    bool IsInited = false;
    Action LoadEvent;
    int32_t MaxLen = 0;
    Vec2 BeginPos;
    Vec2 oldBeginPos;
    Vec2 space;
    int32_t FirstItemIndex = 0;
    int32_t LastItemIndex = 0;
    std::vector<std::string> Sorts;
    std::vector<std::string> Filts;
    std::string GroupStr;
    Ref<LoopScroll> GroupShow;
    std::vector<std::string> SpcKeys;
    std::vector<std::string> SpcValues;
    std::vector<Ref<SceneObject>> ChildShows;
    bool isHaveStart = false;
    bool isHaveLoop = true;
    bool isForceAddToFirst = false;
    ClickAction ClickItem;
    ChangeClickAction ChangeClickItem;
    // Raised in every late-frame step; SetOnSlideEvent adds to it.
    Action OnSlideEvent;
    // The object selected last; every InitItems clears it.
    Ref<RectTransform> LastClickItem;
    bool isSlow = false;
    bool isFirstMoveTo = false;
    bool isModify = false;
    bool isModifyBag = false;
    Vec2 modifyBeginPos;
    int32_t Sum = -1;
    bool IsOut = false;
    int32_t slowNum = 2;
    int32_t slowBeginNum = -1;
    RoutineHandle LoopRoutine;
    int32_t OutIndex = -1;
    int32_t OutLen = 2;
    int32_t OneLen = 1;
    bool isSetOneLen = false;
    int32_t oneBegin = -1;
    Vec2 oldPos;
    Vec2 oneSize;
    Vec2 TargetEndItemPos;

    // The cached item size, else the template's size times its local x scale (then cached).
    Vec2 ItemDefaultSize();

    // ---- filling
    // Builds the list for maxlen entries (a negative count counts as 0, with a log line).
    // The callbacks may be empty; an empty baseUIName keeps the content's own template;
    // loadEvent runs when a drag ends beyond either end (after the spring-back started);
    // callback runs once the fill has completed.
    void InitItems(int32_t maxlen, ShowItems showItems, ClickAction clickItem = nullptr,
                   const std::string& baseUIName = {}, Action loadEvent = nullptr,
                   ChangeClickAction changeClickItem = nullptr, Action callback = nullptr);
    // The list over `data`: entries are read from it whenever an item is filled; the count
    // is fixed now. action(item, index, false, data[index]) fills; items are named first.
    template <class T>
    void InitItems(
        std::shared_ptr<const std::vector<T>> data,
        std::function<void(Transform* item, int32_t index, bool isOnlyGetSize, const T& entry)> action);
    // Resume the fill (SetTargetSize as completion); neither reads its arguments but index.
    void AddOtherData(int32_t maxlen);
    void InitByItemFirstPos(int32_t index, Vec2 pos);
    // Refills every object, shown or hidden, with the entry its name gives; objects whose
    // name is not decimal are skipped with a log line.
    void ReSetItems();
    // A fixed row of num children of the list itself, tap handlers set to clickItem.
    void InitNoScroll(int32_t num, ShowItems showItems, ClickAction clickItem);
    // Measures the view again (after it moved or resized) and shifts scrollRect by BeginPos.
    void RefreshScrollRect();
    // Content size and drag range; the list shows from its start afterwards.
    void SetTargetSize();
    // Adds action to OnSlideEvent; earlier ones stay.
    void SetOnSlideEvent(Action action);
    void Create() {}
    void ReviseGridPos() {}

    // ---- the ring
    // The front object to the entry after the last; filled now, or named "<i>needSet".
    void ChangeFirstToLast(bool isSetItemEvent);
    // The back object to the entry before the first; the mirror.
    void ChangeLastToFirst(bool isSetItemEvent);

    // ---- navigation (LoopScroll_navigation.cpp); entry indexes outside 0 .. MaxLen - 1
    // given to the moves are refused with a log line.
    // Jumps so the entry's cell starts at the view's start edge (as far as the range
    // allows); callback gets the entry's object, when one exists.
    void MoveAndClickItemByIndex(int32_t index, ItemCallback callback = nullptr);
    // InitItems with objects left unfilled, then the jump to moveToIndex and one fill of
    // every shown object still unfilled.
    void InitItemByMoveTo(int32_t moveToIndex, int32_t maxlen, ShowItems showItems,
                          ClickAction clickItem = nullptr, const std::string& baseUIName = {},
                          Action loadEvent = nullptr, ChangeClickAction changeClickItem = nullptr);
    // A fast forced move to the entry (modify added to the offset); callback on arrival.
    void MoveToIndex(int32_t index, Vec2 modify, ItemCallback callback);
    // MoveToIndex with zero modify / with modify; -1 counts as 0.
    void MoveAndClickItemByIndexOld(int32_t index, ItemCallback callback);
    void MoveAndClickItemByIndexSmooth(int32_t index, Vec2 modify, ItemCallback callback);
    // Moves the entry to the view's start (isLeft) or far edge; callback on arrival.
    void ClickMoveTo(int32_t index, bool isLeft, ItemCallback callback);
    // Calls back at once when the entry's object lies in view, else ClickMoveTo; -1 counts as 0.
    void ClickLeftOrRight(int32_t index, bool isLeft, ItemCallback callback);
    // Runs both tap callbacks for the entry's object (-1 counts as 0); nothing without one.
    void ClickItemByIndex(int32_t index);
    // The item's position relative to the view's anchor point.
    Vec2 GetItemInScrollPos(RectTransform* rectTran);

    // The first object named with the entry index; null when none is.
    RectTransform* FindItem(int32_t index) const;
    // Names an item with the entry index in decimal.
    static void NameWithIndex(Transform& item, int32_t index);

protected:
    void OnLateUpdate() override;
    void OnDestroyed() override;

private:
    // The list has its view and content rectangles; logs when not.
    bool SetUpUsable();
    void SetUp(const std::string& baseUIName);
    // scrollRect, scrollRectWorld and OldScrollRect from the view's rectangle.
    void MeasureView();
    void Reset();
    void Fill(Action completion);
    void FillStep();
    void PlaceEntry(int32_t i);
    Vec2 NextPos(Vec2 h);
    void LoadObject(Vec2 pos);
    void AttachTapHandler(RectTransform& item);
    void Refill(RectTransform& item, int32_t index);
    // Object k of the ring to the entry's position, shown, filled or marked "needSet".
    void MoveRingObject(size_t k, int32_t entry, bool isSetItemEvent);
    // The show function's size, ItemDefaultSize without one.
    Vec2 EntrySize(int32_t index);
    bool IndexUsable(int32_t index, const char* what) const;
    void FillUnfilledShown();
    // `steps` first-to-last (positive) or last-to-first (negative) moves without filling.
    void MoveRing(int32_t steps);

    Action m_fillDone;
    // Per object in `items`: loaded or moved without being filled.
    std::vector<bool> m_unfilled;
};

template <class T>
void LoopScroll::InitItems(
    std::shared_ptr<const std::vector<T>> data,
    std::function<void(Transform* item, int32_t index, bool isOnlyGetSize, const T& entry)> action) {
    const auto count = data != nullptr ? static_cast<int32_t>(data->size()) : 0;
    Ref<LoopScroll> self(this);
    InitItems(count, [self, data = std::move(data), action = std::move(action)](
                         Transform* item, int32_t index, bool isOnlyGetSize) {
        LoopScroll* list = self.Get();
        if (!isOnlyGetSize && item != nullptr) {
            NameWithIndex(*item, index);
            if (data != nullptr && index >= 0 && index < static_cast<int32_t>(data->size()) && action) {
                action(item, index, false, (*data)[static_cast<size_t>(index)]);
            }
        }
        return list != nullptr ? list->ItemDefaultSize() : Vec2{};
    });
}
