#pragma once
// LoopTalk: a vertical list of messages of different heights (a dialogue or chat log)
// on the drag scroller. A fixed set of item objects under the view's first child
// (`GridTran`) is recycled as the player drags: when the object of the first loaded
// entry has risen to the `BeginTran` line it moves below the last loaded entry and is
// refilled with the next one; dragging down does the reverse at the `LastTran` line.
// At most one object moves per frame, and every entry's height is measured once (by
// InitLoop and AddOne) into `itemHeights`: entry k sits at (0, itemHeights[k]), entry 0
// at 0 and each further one `diff` plus the previous height below it. The scroll
// coordinate is the content's anchored y: 0 shows the top, MaxRight the bottom.
//
// Order of use: InitLoop (set-up on first use, or the `isLoaded` reuse), then AddOne as
// messages arrive; the frame step recycles, moves the direction markers and reports
// messages not yet seen once each, in message order, as they come into view.
// Recycling compares world y also on a horizontal widget (a horizontal list is not
// settled). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/widgets/DragScroll.h"

namespace farsail::engine::ui {
class Scrollbar;
}

class LoopTalk : public DragScroll {
public:
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    template <class T>
    using Ref = farsail::engine::Ref<T>;
    // Fills (isNeedShow) or only measures the object for the entry; returns its height.
    using MoveItemDelegate = std::function<int32_t(Transform* tran, int32_t index, bool isNeedShow)>;
    using ClickAction = std::function<void(SceneObject*)>;

    Ref<SceneObject> BeginTran;  // its world y is the upper recycle line
    Ref<SceneObject> LastTran;   // its world y is the lower recycle line
    Ref<farsail::engine::ui::Scrollbar> scrbar;
    Ref<RectTransform> GridTran;
    float NeedMoveDistance = 0;
    int32_t ItemLen = 0;
    std::vector<Ref<RectTransform>> Items;
    int32_t _one = 0;
    int32_t Last = 0;
    float FirstPos = 0;
    float LastPos = 0;
    int32_t LoadFirstItem = 0;  // the first loaded entry plus 1
    int32_t _loadLastItem = 0;
    int32_t LoadedLastMax = 0;
    bool CanDragDown = true;
    bool CanDragUp = false;
    int32_t _maxLen = 0;
    float ScrollWidth = 703;
    float ScrollHeight = 500;
    bool isCanMove = false;
    bool isCanLoad = false;
    float AddDistanScan = 0;
    float oldPos = 0;
    Ref<SceneObject> Choose;
    std::string ChooseName;
    Action MoveOutEvent;
    float maxShowRight = 0;
    Vec2 UpPos;
    Vec2 DownPos;
    std::function<void(int32_t)> InitEvent;
    MoveItemDelegate MoveItemEvent;
    bool isInited = false;
    int32_t _minLen = 0;
    std::vector<Vec2> OldPoss;
    Vec2 _space;
    int32_t outMaxLen = 0;
    int32_t ChooseIndex = 0;
    Ref<SceneObject> ChooseItem;
    bool isInitedLoop = false;
    bool isInit = false;
    bool isLoaded = false;
    Vec2 oldTranPos;
    Ref<RectTransform> thisRectTran;
    bool isDown = false;
    float diff = 0;
    Vec3 conners[4];
    bool _isChange = false;
    int32_t newMessageIndex = 0;
    std::optional<std::vector<Ref<RectTransform>>> newMessageItem;  // none until the spaced InitLoop
    Action ShowNewMessageCallback;
    int32_t index = 0;
    float oldItmH = 0;
    std::vector<float> itemDistances;
    float OldTargetX = 0;
    float MoveDistancX = 0;
    Ref<SceneObject> Left;
    Ref<SceneObject> Right;
    bool isHaveDirect = true;
    float itemH = 0;
    bool IsFirstOut = true;
    float cacheMaxRight = 0;
    int32_t oldAdd = 0;
    std::vector<float> itemHeights;  // by entry index, 0 .. MaxLen - 1
    float UpDistance = 0;
    float DownDistance = 0;
    float positonH = 0;

    int32_t One() const { return _one; }
    void SetOne(int32_t value) { _one = value; }
    int32_t LoadLastItem() const { return _loadLastItem; }
    // Also raises LoadedLastMax to the value when it is larger.
    void SetLoadLastItem(int32_t value);
    int32_t MaxLen() const { return _maxLen; }
    // Runs SetMax.
    void SetMaxLen(int32_t value);
    bool isChange() const { return _isChange; }

    void InitLoop(Vec2 space, int32_t maxLen, int32_t minLen, MoveItemDelegate ShowItem,
                  ClickAction ClickEvent, Action LoadEvent);
    void InitLoop(int32_t maxLen, int32_t minLen, MoveItemDelegate ShowItem, ClickAction ClickEvent,
                  Action LoadEvent);
    // Appends a message of that height; no when the list jumped to the new end (or the
    // content is gone), yes when the view stayed.
    bool AddOne(int32_t _itemH);
    void MoveToEnd();
    // Moves so that the entry is about centred.
    void MoveToIndex(int32_t index);
    // Set-up; false (with an error line) when the objects cannot give the entry gap.
    bool Init();
    void OnMinLeft();
    void OnMaxRight();

protected:
    void OnUpdate() override;

private:
    void CollectItems();
    void SetMax();
    void BuildLayout(int32_t num, ClickAction click);
    void OnItemClick(SceneObject* go, const ClickAction& click);
    void ShowChooseMark(SceneObject* item, bool show);
    bool Recycle();
    void UpdateMarkers();
    void CheckNewMessages();
    void MoveOut();
    // Fills and places the object for the entry; false when the entry does not exist.
    bool LoadEntry(int32_t slot, int32_t entry);
    int32_t Measure(RectTransform& item, int32_t entry, bool show);
    void JoinNewMessages(RectTransform& item);
};
