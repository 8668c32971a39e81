#pragma once
// Page snapping tools over the kit's scroll view.
//
// - ScrollPageTool: on end-drag snaps the content to a whole page in durationFrame
//   end-of-frame steps along `curve`, with hysteresis around the current page: a page
//   ahead after a fifth of a page, a page back only after four tenths. A begin-drag stops
//   the snap. Page i lies at -slot x i (horizontal) or +slot x i (vertical).
// - PageTool: pages a grid content by normalized positions computed from the grid's
//   constraint, preferred size and cell pitch; eases toward the target page every frame
//   unless dragged; a drag end picks the nearest page position (nowpage unchanged).
// - PageItemTool: a button-only pager of evenly spaced pages whose end buttons grey.
// Both pagers hold at most kMaxPages pages; a set-up that would need more, or has no
// item, no page or a zero divisor, is refused with a log line and keeps the pages it had.
// Main thread only.
#include <array>
#include <cstdint>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/CloneMap.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

enum class eAxis : int32_t { Horizontal = 0, Vertical = 1 };
enum class DirAxis : int32_t { Horizontal = 0, Vertical = 1 };

class ScrollPageTool : public farsail::engine::Copyable<ScrollPageTool>,
                       public farsail::engine::ui::IBeginDragHandler,
                       public farsail::engine::ui::IEndDragHandler,
                       public farsail::engine::ui::CloneRemappable {
public:
    using Vec2 = farsail::engine::Vec2;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;

    farsail::engine::Ref<RectTransform> scrollTransformRect;
    farsail::engine::Ref<RectTransform> baseRect;
    float spacing = 0;
    int32_t durationFrame = 10;
    farsail::engine::AnimationCurve curve;
    int32_t targetIndex = 0;
    Vec2 baseRectSize;
    eAxis mAxis = eAxis::Vertical;

    // The page a drag ending at the content's current place settles on.
    int32_t ChoosePage() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void RemapReferences(const farsail::engine::ui::CloneMap& map) override {
        scrollTransformRect = map.Remap(scrollTransformRect);
        baseRect = map.Remap(baseRect);
    }

protected:
    void OnCreate() override;

private:
    float Slot() const;
    int32_t PageCount() const;
    float PagePosition(int32_t index) const;
    float AxisPosition() const;
    void SetAxisPosition(float value);
    farsail::engine::Routine Snap();

    farsail::engine::RoutineHandle m_snap;
};

class PageTool : public farsail::engine::Copyable<PageTool>,
                 public farsail::engine::ui::IBeginDragHandler,
                 public farsail::engine::ui::IEndDragHandler,
                 public farsail::engine::ui::CloneRemappable {
public:
    static constexpr int32_t kMaxPages = 50;

    farsail::engine::Ref<farsail::engine::ui::ScrollRect> scrollRect;
    farsail::engine::Ref<farsail::engine::SceneObject> content;
    float smoothing = 4;
    std::array<float, kMaxPages> pageArray{};
    farsail::engine::Ref<farsail::engine::ui::Image> pre;
    farsail::engine::Ref<farsail::engine::ui::Image> next;
    DirAxis NowAxis = DirAxis::Horizontal;
    float targetVerticalPosition = 1;
    float targetHorizontalPosition = 0;
    int32_t nowpage = 0;
    int32_t pageItemNum = 10;
    int32_t pageNum = 10;
    bool isDraging = false;
    int32_t showNum = 0;

    // Pages for num items from the grid of `content`; back to page 0.
    void ReStart(int32_t num);
    void MoveToPage(int32_t index);

    void OnBeginDrag(farsail::engine::ui::PointerEventData& e) override;
    void OnEndDrag(farsail::engine::ui::PointerEventData& e) override;
    void RemapReferences(const farsail::engine::ui::CloneMap& map) override {
        pre = map.Remap(pre);
        next = map.Remap(next);
    }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float AxisPosition();
};

class PageItemTool : public farsail::engine::Copyable<PageItemTool>,
                     public farsail::engine::ui::CloneRemappable {
public:
    static constexpr int32_t kMaxPages = PageTool::kMaxPages;

    farsail::engine::Ref<farsail::engine::ui::ScrollRect> scrollRect;
    farsail::engine::Ref<farsail::engine::SceneObject> content;
    std::array<float, kMaxPages> pageArray{};
    farsail::engine::Ref<farsail::engine::ui::Image> pre;
    farsail::engine::Ref<farsail::engine::ui::Image> next;
    int32_t nowpage = 0;
    int32_t pageNum = 10;

    // num evenly spaced pages; shows page 0.
    void ReStart(int32_t num);
    void MoveToPage(int32_t index);
    void RemapReferences(const farsail::engine::ui::CloneMap& map) override {
        pre = map.Remap(pre);
        next = map.Remap(next);
    }

protected:
    void OnStart() override;
};
