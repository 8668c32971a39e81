/*
 * Turns page indices into strip positions. Clicks and drag ends step an index, PageOffset converts
 * the pair to an offset and narrows the range to it, and the base's move takes the strip there.
 * LayoutPages is handed to that move as its callback and sorts the three page objects around the
 * new index. Layout needs the strip and all three pages, so Init has to have found them first.
 * Callbacks hold the pager through a Ref and do nothing once it no longer resolves.
 */
#include "ui/widgets/DragPage.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "ui/EventTriggerListener.h"
#include "util/GameTools.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::Transform;
using farsail::engine::ui::RectTransform;

// Runs the handler that was there before, then the page end.
struct DragPage::PageEndHandler {
    // `before` is empty when no handler had been set. It runs ahead of the lookup of `self`, and
    // the page end is skipped when the pager no longer resolves.
    Ref<DragPage> self;
    Action before;
    void operator()() const {
        if (before) {
            before();
        }
        if (DragPage* page = self.Get()) {
            page->PageEnd();
        }
    }
};

namespace {
// A drag counts as a page change above this speed, or beyond this share of Width.
constexpr float kChangeSpeed = 100;
// With a Width of 800 a drag has to cover more than 40 units.
constexpr float kChangeShare = 0.05f;
}  // namespace

// The difference has to be taken before the store: going from 2 to 5 leaves ChangeIndex at 3, and
// setting the same index again leaves it at 0.
void DragPage::OnIndexH(int32_t value) {
    ChangeIndex = value - _onIndexH;
    _onIndexH = value;
}

void DragPage::OnIndexV(int32_t value) {
    ChangeIndex = value - _onIndexV;
    _onIndexV = value;
}

// Hands the template's size and page counts back in, but index 0 and no callbacks. Indices and
// callbacks given to an Init before this point are therefore lost.
void DragPage::OnStart() {
    Init(Width, Height, MaxLenH, MaxLenV, 0, 0, nullptr, nullptr);
}

DragPage::Vec2 DragPage::PageOffset(int32_t h, int32_t v) {
    const float x = Width * static_cast<float>(h);
    const float y = -Height * static_cast<float>(v);
    // Equal limits leave a single position. With pages of 800 x 600, page (2, 1) gives {1600,
    // 1600, -600, -600}.
    RectRange({x, x, y, y});
    return {x, y};
}

void DragPage::Init(float width, float height, int32_t maxlenH, int32_t maxlenV, int32_t onIndexH,
                    int32_t onIndexV, PageAction showMiddleItem, PageAction showChangeItem) {
    isDragPage = true;
    IsElastic = false;
    Width = width;
    Height = height;
    MaxLenH = maxlenH;
    MaxLenV = maxlenV;
    // Both setters write ChangeIndex, so after these two calls it holds the vertical difference
    // alone.
    OnIndexH(onIndexH);
    OnIndexV(onIndexV);
    ShowChangeItem = std::move(showChangeItem);
    ShowMiddleItem = std::move(showMiddleItem);

    RectTransform* strip = Target();
    // The values above are already stored here, while the pages, the arrow handlers and the
    // drag-end handler stay as they were.
    if (strip == nullptr) {
        Log::Error("DragPage.Init: \"" + Owner()->Name() + "\" has no page strip");
        return;
    }
    std::vector<Transform*> pages = GameTools::AddChilds(3, &strip->Owner()->GetTransform());
    // A slot without a page is set to null rather than left with an object from an earlier Init;
    // LayoutPages then returns without placing anything.
    for (size_t i = 0; i < Items.size(); ++i) {
        Items[i] = i < pages.size() ? RectTransform::Of(pages[i]) : nullptr;
    }
    First = Items[0];
    Middle = Items[1];
    Last = Items[2];

    Ref<DragPage> self(this);
    const std::pair<Ref<SceneObject>*, void (DragPage::*)(SceneObject*)> arrows[] = {
        {&left, &DragPage::ClickLeft},
        {&right, &DragPage::ClickRight},
        {&up, &DragPage::ClickUp},
        {&down, &DragPage::ClickDown}};
    for (const auto& [arrow, click] : arrows) {
        if (SceneObject* button = arrow->Get()) {
            // Assigning replaces the handler of an earlier Init, so one click stays one page step.
            // The init-capture copies the member pointer, because a structured binding cannot be
            // captured by name before C++20.
            EventTriggerListener::Get(button)->onClick = [self, click = click](SceneObject* go) {
                if (DragPage* page = self.Get()) {
                    (page->*click)(go);
                }
            };
        }
    }

    SetTargetPos(-PageOffset(_onIndexH, _onIndexV));
    // Once however often Init runs; a handler set by others in between is kept in front.
    if (DragEndEvent.target<PageEndHandler>() == nullptr) {
        DragEndEvent = PageEndHandler{self, std::move(DragEndEvent)};
    }
    // Has to come before FillForStart, since it decides which objects are First, Middle and Last
    // for the start index.
    LayoutPages();
    FillForStart();
    UpdateArrows();
}

// Requests the current page and the neighbours that exist: of 5 pages, index 0 asks for 0 and 1,
// index 2 for 2, 1 and 3, index 4 for 4 and 3. A missing object is passed as null, so the callback
// has to accept that.
void DragPage::FillForStart() {
    if (!ShowChangeItem) {
        return;
    }
    const int32_t i = AxisIndex();
    ShowChangeItem(i, Middle ? &Middle->Owner()->GetTransform() : nullptr);
    if (i > 0) {
        ShowChangeItem(i - 1, First ? &First->Owner()->GetTransform() : nullptr);
    }
    if (i < AxisCount() - 1) {
        ShowChangeItem(i + 1, Last ? &Last->Owner()->GetTransform() : nullptr);
    }
}

void DragPage::LayoutPages() {
    RectTransform* strip = Target();
    if (strip == nullptr || !Items[0] || !Items[1] || !Items[2]) {
        return;
    }
    const int32_t i = AxisIndex();
    // Index modulo 3, kept non-negative, picks the object for the previous page. Index 3 gives 0,
    // so First, Middle and Last are Items 0, 1 and 2; index 4 gives 1, so they are Items 1, 2 and
    // 0. One step forward thus turns the old Middle into First and reuses the old First as Last.
    const auto j = static_cast<size_t>(((i % 3) + 3) % 3);
    First = Items[j];
    Middle = Items[(j + 1) % 3];
    Last = Items[(j + 2) % 3];
    TranTool::SetActive(&First->Owner()->GetTransform(), i != 0);
    TranTool::SetActive(&Last->Owner()->GetTransform(), i < AxisCount() - 1);
    // Taking the strip's own offset off each page cancels it, so Middle lands on the strip's
    // anchor point wherever the strip stands.
    const Vec2 at = strip->AnchoredPosition();
    First->SetAnchoredPosition(Vec2{-Width, Height} - at);
    Middle->SetAnchoredPosition(Vec2{0, 0} - at);
    Last->SetAnchoredPosition(Vec2{Width, -Height} - at);
    if (ChangeIndex == 0) {
        return;
    }
    if (ChangeIndex > 0 && ChangeIndex <= AxisCount() - 1) {
        if (ShowMiddleItem) {
            RectTransform* m = middleItem.Get();
            ShowMiddleItem(i, m != nullptr ? &m->Owner()->GetTransform() : nullptr);
        }
        if (ShowChangeItem) {
            ShowChangeItem(ChangeIndex, &Last->Owner()->GetTransform());
        }
    }
    UpdateArrows();
}

// Handles both axes whatever `movement` is and skips arrows that are not set. Indices start at 0:
// with MaxLenH 5 the right arrow is hidden at index 4, because 4 + 1 equals 5.
void DragPage::UpdateArrows() {
    if (SceneObject* o = left.Get()) {
        o->SetActive(_onIndexH != 0);
    }
    if (SceneObject* o = right.Get()) {
        o->SetActive(MaxLenH != _onIndexH + 1);
    }
    if (SceneObject* o = up.Get()) {
        o->SetActive(_onIndexV != 0);
    }
    if (SceneObject* o = down.Get()) {
        o->SetActive(MaxLenV != _onIndexV + 1);
    }
}

DragPage::Action DragPage::LayoutStep() {
    return [self = Ref<DragPage>(this)] {
        if (DragPage* page = self.Get()) {
            page->LayoutPages();
        }
    };
}

// The arrows are not refreshed here. After a click ChangeIndex is 1 or -1, so LayoutPages gets
// past its early return and updates them when the callback runs.
void DragPage::MoveToPage() {
    MoveTo(PageOffset(_onIndexH, _onIndexV), LayoutStep());
}

void DragPage::ClickLeft(SceneObject*) {
    Log::Info("clickLeft");
    if (_onIndexH > 0) {
        --_onIndexH;
        ChangeIndex = -1;
        MoveToPage();
    }
}

void DragPage::ClickRight(SceneObject*) {
    Log::Info("ClickRight");
    if (_onIndexH < MaxLenH - 1) {
        ++_onIndexH;
        ChangeIndex = 1;
        MoveToPage();
    }
}

void DragPage::ClickUp(SceneObject*) {
    if (_onIndexV > 0) {
        --_onIndexV;
        ChangeIndex = -1;
        MoveToPage();
    }
}

void DragPage::ClickDown(SceneObject*) {
    if (_onIndexV < MaxLenV - 1) {
        ++_onIndexV;
        ChangeIndex = 1;
        MoveToPage();
    }
}

// Reached through PageEndHandler at a drag end. The index stops at the first and last page, yet a
// move is started even when it did not change, as that brings the strip back to its page.
void DragPage::PageEnd() {
    // Relative to Width on both axes, as the page views were laid out for.
    const bool change = std::fabs(SmoothSpeed) > kChangeSpeed ||
                        std::fabs(moveDistanceDragBeginAndEnd / Width) > kChangeShare;
    if (change) {
        switch (moveState()) {
            case MoveDir::rightToLeft:
                if (_onIndexH < MaxLenH - 1) {
                    ++_onIndexH;
                    ChangeIndex = 1;
                }
                break;
            case MoveDir::leftToRight:
                if (_onIndexH > 0) {
                    --_onIndexH;
                    ChangeIndex = -1;
                }
                break;
            case MoveDir::upToDown:
                if (_onIndexV > 0) {
                    --_onIndexV;
                    ChangeIndex = -1;
                }
                break;
            case MoveDir::downToUp:
                if (_onIndexV < MaxLenV - 1) {
                    ++_onIndexV;
                    ChangeIndex = 1;
                }
                break;
            case MoveDir::idle:
                break;
        }
    }
    if (change && isUseMoveSpc) {
        MoveToSmooth(PageOffset(_onIndexH, _onIndexV), LayoutStep());
    } else {
        MoveTo(PageOffset(_onIndexH, _onIndexV), LayoutStep());
    }
    UpdateArrows();
}
