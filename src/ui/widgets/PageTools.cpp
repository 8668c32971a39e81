/*
 * Turns drags and button clicks into moves between pages, in three independent ways.
 * ScrollPageTool picks a page when a drag ends and runs a routine that moves the content itself.
 * PageTool only stores a target position, and its frame update eases the scroll view toward it.
 * PageItemTool jumps straight to the page and greys the buttons. For the last two, ReStart fills
 * the page positions that MoveToPage looks up, so it has to succeed before page moves are
 * meaningful; PageTool's ReStart also needs the scroll view and content that OnStart finds.
 */
#include "ui/widgets/PageTools.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Layout.h"
#include "ui/EventTriggerListener.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::EndOfFrame;
using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::Vec2;
using farsail::engine::ui::ContentSizeFitter;
using farsail::engine::ui::GridLayoutGroup;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::ScrollRect;

namespace {

// Null both for a null object and for one without children, so callers can store the result
// directly.
farsail::engine::SceneObject* FirstChild(farsail::engine::SceneObject* o) {
    return o != nullptr && o->GetTransform().ChildCount() > 0 ? &o->GetTransform().Child(0)->Owner()
                                                              : nullptr;
}

void Grey(const Ref<Image>& button, bool state) {
    if (Image* image = button.Get()) {
        TranTool::SetAllGrey(&image->GetTransform(), state, "", true);
    }
}

// The previous and next buttons call `move` with the page before and after the current one.
template <class Pager>
void WireButtons(Pager& pager) {
    // The click handlers hold a Ref rather than a pointer, so a click after the pager is gone does
    // nothing. nowpage is read at the time of the click, and a step past either end is left for
    // MoveToPage to refuse. A button that is not set is skipped.
    Ref<Pager> self(&pager);
    const auto wire = [&self](const Ref<Image>& button, int32_t step) {
        if (Image* image = button.Get()) {
            EventTriggerListener::Get(image->Owner())->onClick = [self, step](farsail::engine::SceneObject*) {
                if (Pager* p = self.Get()) {
                    p->MoveToPage(p->nowpage + step);
                }
            };
        }
    };
    wire(pager.pre, -1);
    wire(pager.next, 1);
}

}  // namespace

// ---------------------------------------------------------------- ScrollPageTool

void ScrollPageTool::OnCreate() {
    if (RectTransform* base = baseRect.Get()) {
        const farsail::engine::Rect r = base->GetRect();
        // The page size is measured once here; a later resize of the base rectangle does not
        // change the slot length.
        baseRectSize = {r.width, r.height};
    }
    targetIndex = std::max(0, std::min(0, PageCount() - 1));
    SetAxisPosition(0);
}

// Distance between the starts of two neighbouring pages: a base width of 600 with spacing 20 gives
// 620, so horizontal page 2 lies at -1240.
float ScrollPageTool::Slot() const {
    return (mAxis == eAxis::Horizontal ? baseRectSize.x : baseRectSize.y) + spacing;
}

// Every child of the content counts as one page.
int32_t ScrollPageTool::PageCount() const {
    RectTransform* c = scrollTransformRect.Get();
    return c != nullptr ? c->GetTransform().ChildCount() : 0;
}

float ScrollPageTool::PagePosition(int32_t index) const {
    const float along = Slot() * static_cast<float>(index);
    return mAxis == eAxis::Horizontal ? -along : along;
}

float ScrollPageTool::AxisPosition() const {
    RectTransform* c = scrollTransformRect.Get();
    if (c == nullptr) {
        return 0;
    }
    return mAxis == eAxis::Horizontal ? c->AnchoredPosition().x : c->AnchoredPosition().y;
}

void ScrollPageTool::SetAxisPosition(float value) {
    if (RectTransform* c = scrollTransformRect.Get()) {
        // The cross axis is reset to 0 on each write, so the content cannot keep a sideways shift.
        c->SetAnchoredPosition(mAxis == eAxis::Horizontal ? Vec2{value, 0} : Vec2{0, value});
    }
}

// Measures the content's place in pages and rounds it with a threshold that depends on the
// direction from targetIndex. With page 1 as target, 1.25 is ahead and 0.25 exceeds 0.2, giving
// page 2. A place of 0.7 is behind but still reaches 0.6, so page 1 stays, while 0.55 falls back
// to page 0.
int32_t ScrollPageTool::ChoosePage() const {
    const float slot = Slot();
    if (slot == 0) {
        return 0;
    }
    const float o = AxisPosition() / slot;
    int32_t page = 0;
    // The content was pulled beyond the first page; without this test fabs would turn the
    // overshoot into a move forward.
    const bool beforeFirst = mAxis == eAxis::Horizontal ? o > 0 : o < 0;
    if (!beforeFirst) {
        const float a = std::fabs(o);
        const float whole = std::floor(a);
        const float f = a - whole;
        const bool forward = a > static_cast<float>(targetIndex);
        page = static_cast<int32_t>(whole) + ((forward ? f > 0.2f : f >= 0.6f) ? 1 : 0);
    }
    // The outer max comes last so that an empty content, where PageCount() - 1 is -1, still gives
    // 0.
    return std::max(0, std::min(page, PageCount() - 1));
}

void ScrollPageTool::OnBeginDrag(PointerEventData&) {
    // Otherwise the running snap and the drag would both write the content's position.
    StopRoutine(m_snap);
}

void ScrollPageTool::OnEndDrag(PointerEventData&) {
    // ChoosePage compares against the previous targetIndex, and Snap reads the new one, so the
    // assignment belongs between them.
    targetIndex = ChoosePage();
    StopRoutine(m_snap);
    m_snap = StartRoutine(Snap(), "Snap");
}

Routine ScrollPageTool::Snap() {
    // Progress per frame: 10 frames give 0.1. The lower bound of 0.01 limits a snap to roughly 100
    // steps, so a durationFrame of 200 does not make it slower than 100 does.
    const float rate = std::max(0.01f, 1.0f / static_cast<float>(durationFrame));
    const float from = AxisPosition();
    const float to = PagePosition(targetIndex);
    float progress = 0;
    while (progress < 1) {
        SetAxisPosition(farsail::engine::math::Lerp(from, to, curve.Evaluate(progress)));
        progress += rate;
        co_await EndOfFrame{};
    }
    // The loop samples the curve only below progress 1, so this final write puts the content
    // exactly on the page whatever the curve returns.
    SetAxisPosition(to);
}

// ---------------------------------------------------------------- PageTool

void PageTool::OnStart() {
    scrollRect = Owner()->GetComponent<ScrollRect>();
    content = FirstChild(Owner());
    WireButtons(*this);
    if (ScrollRect* view = scrollRect.Get()) {
        // The first page is at normalized position 1 (top) vertically, but at 0 (left)
        // horizontally.
        if (NowAxis == DirAxis::Vertical) {
            view->SetVerticalNormalizedPosition(1);
        } else {
            view->SetHorizontalNormalizedPosition(0);
        }
    }
}

// Works on local values and writes the members only after the last check, so a refused call leaves
// the earlier pages usable.
void PageTool::ReStart(int32_t num) {
    ScrollRect* view = scrollRect.Get();
    farsail::engine::SceneObject* holder = content.Get();
    GridLayoutGroup* g = holder != nullptr ? holder->GetComponent<GridLayoutGroup>() : nullptr;
    if (num < 1 || pageItemNum < 1 || view == nullptr || g == nullptr) {
        Log::Error("PageTool: ReStart(" + farsail::Format(num) + ") with " + farsail::Format(pageItemNum) +
                   " items a page needs an item, a page size of 1 or more and a grid content; pages kept");
        return;
    }
    // Brings the layout up to date first, so that the grid is measured with its present items.
    farsail::engine::ui::Canvas::ForceUpdateCanvases();
    Log::Info(farsail::Format(g->PreferredHeight()));
    const int32_t c = std::max(1, g->constraintCount);
    // Rounds the item count up to full grid lines: 13 items with a constraint of 5 count as 15,
    // which at 10 items a page makes 2 pages.
    const int32_t shown = num % c == 0 ? num : c * (num / c + 1);
    const int32_t pages = shown / pageItemNum + (shown % pageItemNum != 0 ? 1 : 0);
    if (pages > kMaxPages) {
        Log::Error("PageTool: " + farsail::Format(pages) + " pages, more than " + farsail::Format(kMaxPages) +
                   "; pages kept");
        return;
    }
    const int32_t lines = pageItemNum / c;
    // Multiplies before dividing so that the remainder is not lost on each page: with 10 items a
    // page and a constraint of 3, page 3 starts after 30 / 3 = 10 lines, not 3 x 3 = 9.
    auto linesBefore = [&](int32_t i) { return i * pageItemNum / c; };
    auto* fitter = holder->GetComponent<ContentSizeFitter>();
    std::array<float, kMaxPages> positions{};
    const bool horizontal = NowAxis == DirAxis::Horizontal;
    const int axis = horizontal ? 0 : 1;
    for (int pass = 0; pass < 2; ++pass) {
        if (horizontal) {
            g->CalculateLayoutInputHorizontal();
            if (fitter != nullptr) {
                fitter->SetLayoutHorizontal();
            }
        } else {
            g->CalculateLayoutInputVertical();
            if (fitter != nullptr) {
                fitter->SetLayoutVertical();
            }
        }
    }
    if (!horizontal) {
        Log::Info(farsail::Format(g->PreferredHeight()));
    }
    const float P = horizontal ? g->PreferredWidth() : g->PreferredHeight();
    const float pitch = (axis == 0 ? g->cellSize.x + g->spacing.x : g->cellSize.y + g->spacing.y);
    // The scrollable length, that is the content without one page of lines. With a pitch of 100, 2
    // lines a page and a preferred height of 590 it is 390; page 1 starts 200 down, a share of
    // about 0.513, stored as 0.487 because vertical positions count from the bottom.
    const float divisor = P - pitch * static_cast<float>(lines);
    const int32_t first = horizontal ? 0 : 1;
    // The divisor matters only if the loop below has a page to compute; with fewer pages a zero is
    // harmless.
    if (pages - 1 > first && divisor == 0) {
        Log::Error("PageTool: the content holds one page only, page positions cannot be set; pages kept");
        return;
    }
    for (int32_t i = first; i < pages - 1; ++i) {
        const float share = pitch * static_cast<float>(linesBefore(i)) / divisor;
        positions[i] = horizontal ? share : 1 - share;
    }
    if (!horizontal) {
        positions[0] = 1;
    }
    // The last page is pinned to the end of the scroll range, since a partly filled page cannot be
    // scrolled until its first line is at the edge.
    positions[pages - 1] = horizontal ? 1 : 0;

    nowpage = 0;
    // Both targets are reset along with the view; an old target would make OnUpdate ease away from
    // page 0 again.
    targetVerticalPosition = 1;
    targetHorizontalPosition = 0;
    showNum = shown;
    pageNum = pages;
    pageArray = positions;
    if (horizontal) {
        view->SetHorizontalNormalizedPosition(0);
    } else {
        view->SetVerticalNormalizedPosition(1);
    }
}

float PageTool::AxisPosition() {
    ScrollRect* view = scrollRect.Get();
    if (view == nullptr) {
        return 0;
    }
    return NowAxis == DirAxis::Vertical ? view->VerticalNormalizedPosition()
                                        : view->HorizontalNormalizedPosition();
}

void PageTool::OnUpdate() {
    ScrollRect* view = scrollRect.Get();
    if (isDraging || view == nullptr) {
        return;
    }
    // The share of the remaining distance covered in this frame: smoothing 4 at 60 frames a second
    // gives about 0.067, so the movement slows down near the target.
    const float t = Engine::Get().Time().deltaTime * smoothing;
    if (NowAxis == DirAxis::Vertical) {
        view->SetVerticalNormalizedPosition(
            farsail::engine::math::Lerp(view->VerticalNormalizedPosition(), targetVerticalPosition, t));
    } else {
        view->SetHorizontalNormalizedPosition(
            farsail::engine::math::Lerp(view->HorizontalNormalizedPosition(), targetHorizontalPosition, t));
    }
}

void PageTool::OnBeginDrag(farsail::engine::ui::PointerEventData&) {
    isDraging = true;
}

void PageTool::OnEndDrag(farsail::engine::ui::PointerEventData&) {
    isDraging = false;
    const float at = AxisPosition();
    int32_t best = 0;
    for (int32_t i = 1; i < pageNum; ++i) {
        // The strict comparison keeps the lower page on a tie. With positions 0, 0.5 and 1, a
        // release at 0.7 picks page 1, as 0.2 is less than 0.3.
        if (std::fabs(pageArray[i] - at) < std::fabs(pageArray[best] - at)) {
            best = i;
        }
    }
    (NowAxis == DirAxis::Vertical ? targetVerticalPosition : targetHorizontalPosition) = pageArray[best];
}

// Sets only the target; OnUpdate does the moving. An index out of range is ignored silently, which
// the buttons rely on at the first and last page.
void PageTool::MoveToPage(int32_t index) {
    if (index < 0 || index >= pageNum) {
        return;
    }
    Log::Info("跳转到：" + farsail::Format(pageArray[index]));
    (NowAxis == DirAxis::Vertical ? targetVerticalPosition : targetHorizontalPosition) = pageArray[index];
    nowpage = index;
}

// ---------------------------------------------------------------- PageItemTool

void PageItemTool::OnStart() {
    scrollRect = Owner()->GetComponent<ScrollRect>();
    content = FirstChild(Owner());
    WireButtons(*this);
}

void PageItemTool::ReStart(int32_t num) {
    if (num < 1 || num > kMaxPages) {
        Log::Error("PageItemTool: ReStart(" + farsail::Format(num) + ") needs 1 to " +
                   farsail::Format(kMaxPages) + " pages; pages kept");
        return;
    }
    // Looked up again here, so this set-up does not depend on OnStart having run.
    scrollRect = Owner()->GetComponent<ScrollRect>();
    if (ScrollRect* view = scrollRect.Get()) {
        view->SetHorizontalNormalizedPosition(0);
        view->horizontal = false;
    }
    Grey(pre, true);
    Grey(next, false);
    nowpage = 0;
    pageNum = num;
    pageArray.fill(0);
    for (int32_t i = 0; i < num; ++i) {
        // Spreads the pages over 0 to 1: five pages lie at 0, 0.25, 0.5, 0.75 and 1. A single page
        // is handled apart because num - 1 would be a zero divisor.
        pageArray[i] = num == 1 ? 0 : static_cast<float>(i) / static_cast<float>(num - 1);
    }
}

void PageItemTool::MoveToPage(int32_t index) {
    if (index < 0 || index >= pageNum) {
        return;
    }
    ScrollRect* view = scrollRect.Get();
    if (view != nullptr) {
        // Horizontal scrolling is enabled just for the write and switched off again below, so the
        // view stays closed to dragging between moves.
        view->horizontal = true;
    }
    Log::Info("跳转到：第" + farsail::Format(index));
    if (view != nullptr) {
        view->SetHorizontalNormalizedPosition(pageArray[index]);
        view->horizontal = false;
    }
    nowpage = index;
    // Both buttons are restored first, so that leaving an end page brings back the button greyed
    // there; after that the one at the current end is greyed.
    Grey(pre, false);
    Grey(next, false);
    if (nowpage == 0) {
        Grey(pre, true);
    } else if (nowpage == pageNum - 1) {
        Grey(next, true);
    }
}
