#pragma once
// DragPage: a pager on the drag base. The strip (the base's Target) follows the finger
// freely (paged use) and at every drag end settles on a whole page: the next or the
// previous one when the drag was quick (|SmoothSpeed| > 100) or long (more than 5 % of
// `Width`), else the same one. The range always holds one position, the current page's
// offset (Width x h, -Height x v), so at rest the base's move back holds the strip on
// its page. Three page objects are reused as previous, current and next page; the arrow
// buttons page and are hidden at the ends.
//
// Init runs before the first frame with the template values and again whenever window
// logic calls it. The page-end handler sits in the base's DragEndEvent once, behind any
// handler that was there before, however often Init runs: one drag end, one page. The
// page objects rotate by the index of the pager's own axis. Main thread only.
#include <array>
#include <cstdint>
#include <functional>

#include "ui/widgets/DragSomeOne.h"

class DragPage : public DragSomeOne {
public:
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    // (page index or change, page object)
    using PageAction = std::function<void(int32_t, Transform*)>;

    std::array<farsail::engine::Ref<RectTransform>, 3> Items;
    float Width = 0;
    float Height = 0;
    int32_t _onIndexH = 0;
    int32_t _onIndexV = 0;
    // The last page change: 1 forward, -1 back, or the difference given to a setter.
    int32_t ChangeIndex = 0;
    int32_t MaxLenH = 0;
    int32_t MaxLenV = 0;
    PageAction ShowChangeItem;
    PageAction ShowMiddleItem;
    farsail::engine::Ref<SceneObject> left;
    farsail::engine::Ref<SceneObject> right;
    farsail::engine::Ref<SceneObject> up;
    farsail::engine::Ref<SceneObject> down;
    // Passed to ShowMiddleItem; nothing assigns it.
    farsail::engine::Ref<RectTransform> middleItem;
    bool isUseMoveSpc = false;
    farsail::engine::Ref<RectTransform> First;
    farsail::engine::Ref<RectTransform> Middle;
    farsail::engine::Ref<RectTransform> Last;

    int32_t OnIndexH() const { return _onIndexH; }
    int32_t OnIndexV() const { return _onIndexV; }
    // Store the index and set ChangeIndex to new minus old; nothing moves.
    void OnIndexH(int32_t value);
    void OnIndexV(int32_t value);

    void Init(float width, float height, int32_t maxlenH, int32_t maxlenV, int32_t onIndexH, int32_t onIndexV,
              PageAction showMiddleItem, PageAction showChangeItem);
    // Arrow handlers; `button` is not read.
    void ClickLeft(SceneObject* button);
    void ClickRight(SceneObject* button);
    void ClickUp(SceneObject* button);
    void ClickDown(SceneObject* button);

    // The offset of page (h, v); also makes it the range's only position.
    Vec2 PageOffset(int32_t h, int32_t v);

protected:
    void OnStart() override;

private:
    struct PageEndHandler;
    int32_t AxisIndex() const { return movement == Movement::Horizontal ? _onIndexH : _onIndexV; }
    int32_t AxisCount() const { return movement == Movement::Horizontal ? MaxLenH : MaxLenV; }
    void PageEnd();
    void LayoutPages();
    void FillForStart();
    void UpdateArrows();
    void MoveToPage();
    Action LayoutStep();
};
