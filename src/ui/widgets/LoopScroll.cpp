/*
 * A scrolling list that serves many entries with few item objects. InitItems measures the view and
 * template once (SetUp) or rewinds the list (Reset), then the fill works out a position for every
 * entry in allItemPos but makes objects only for the visible ones and a reserve beyond the edge.
 * After the fill SetTargetSize sizes the content. From then on OnLateUpdate treats `items` as a
 * ring: an object that has left the view at one end takes the next entry at the other. FirstIndex
 * and LastIndex are entry numbers, FirstItemIndex and LastItemIndex are slots in `items`; each
 * pair must move together.
 */
#include "ui/widgets/LoopScroll.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "resources/AssetLoadOld.h"
#include "ui/EventTriggerListener.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

// Sections: [size and names] [init] [set-up] [fill] [placement] [content size]
//           [recycling] [refills]

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Transform;
using farsail::engine::ui::RectTransform;

namespace {

// The scroll axis of a start direction and the point, in 0 to 1 of the parent from its bottom-left
// corner, where content and items are anchored.
struct DirectionRow {
    Movement movement;
    farsail::engine::Vec2 anchor;
};

DirectionRow DirectionOf(BeginDir dir) {
    switch (dir) {
        case BeginDir::TopLeft:
            return {Movement::Vertical, {0, 1}};
        case BeginDir::TopMiddle:
            return {Movement::Vertical, {0.5f, 1}};
        case BeginDir::TopRight:
            return {Movement::Vertical, {1, 1}};
        case BeginDir::MiddleLeft:
            return {Movement::Horizontal, {0, 0.5f}};
        case BeginDir::MiddleRight:
            return {Movement::Horizontal, {1, 0.5f}};
        case BeginDir::DownLeft:
            return {Movement::Vertical, {0, 0}};
        case BeginDir::DownMiddle:
            return {Movement::Vertical, {0.5f, 0}};
        case BeginDir::DownRight:
            return {Movement::Vertical, {1, 0}};
    }
    // Reached only by a value outside the enum, which is treated like TopLeft.
    return {Movement::Vertical, {0, 1}};
}

// Truncation toward zero of a float, as the integer parts of the grid centring take it.
float IntPart(float v) {
    return std::trunc(v);
}

}  // namespace

// ================================================================ [size and names]

LoopScroll::Vec2 LoopScroll::ItemDefaultSize() {
    // A zero size means not measured yet. Once a size is stored it is kept, so later changes to
    // the first child are not noticed.
    if (_defauleSize != Vec2{}) {
        return _defauleSize;
    }
    RectTransform* content = Target();
    if (content == nullptr || content->Owner()->GetTransform().ChildCount() == 0) {
        return {};
    }
    Transform* first = content->Owner()->GetTransform().Child(0);
    RectTransform* rt = RectTransform::Of(first);
    if (rt == nullptr) {
        return {};
    }
    // The x scale is applied to both axes: 100 x 80 at scale 0.5 counts as 50 x 40.
    const float s = first->LocalScale().x;
    Vec2 size = rt->Size();
    _defauleSize = {size.x * s, size.y * s};
    return _defauleSize;
}

void LoopScroll::NameWithIndex(Transform& item, int32_t index) {
    // The name is a key: FindItem compares it with the bare number and ReSetItems parses it back,
    // so nothing may be added to it.
    item.Owner().SetName(farsail::Format(index));
}

// A linear search by name over the item objects, hidden ones included; it gives null when no name
// matches. An object renamed with the "needSet" suffix is not found.
RectTransform* LoopScroll::FindItem(int32_t index) const {
    const std::string name = farsail::Format(index);
    for (const auto& ref : items) {
        RectTransform* item = ref.Get();
        if (item != nullptr && item->Owner()->Name() == name) {
            return item;
        }
    }
    return nullptr;
}

LoopScroll::Vec2 LoopScroll::EntrySize(int32_t index) {
    // With a null item and `true` the callback is asked only for the entry's size, so it must not
    // touch the item in that case.
    return ShowItemEvent ? ShowItemEvent(nullptr, index, true) : ItemDefaultSize();
}

void LoopScroll::Refill(RectTransform& item, int32_t index) {
    // The grey state is reset before the callback, since a reused object may carry it over from
    // its former entry and the callback may set it again.
    TranTool::SetAllGrey(&item.Owner()->GetTransform(), false, "", true);
    if (ShowItemEvent) {
        ShowItemEvent(&item.Owner()->GetTransform(), index, false);
    }
}

// ================================================================ [init]

void LoopScroll::InitItems(int32_t maxlen, ShowItems showItems, ClickAction clickItem,
                           const std::string& baseUIName, Action loadEvent, ChangeClickAction changeClickItem,
                           Action callback) {
    if (!LoopRoutine.Empty()) {
        // A slow fill may still be waiting for its next frame; left running, it would go on adding
        // entries to the new list.
        TimeTool::Stop(LoopRoutine);
        LoopRoutine = {};
    }
    if (maxlen < 0) {
        Log::Error("LoopScroll.InitItems: \"" + Owner()->Name() + "\" got the entry count " +
                   farsail::Format(maxlen) + "; showing none");
        maxlen = 0;
    }
    MaxLen = maxlen;
    ClickItem = std::move(clickItem);
    ChangeClickItem = std::move(changeClickItem);
    ShowItemEvent = std::move(showItems);
    DragEndEvent = std::move(loadEvent);
    LastIndex = -1;
    // A new fill may put another entry on the selected object; the caller selects again.
    LastClickItem = nullptr;
    // IsInited stays false when the set-up is refused, so a later call tries the whole set-up
    // again. In that case the completion callback does not run.
    if (!IsInited) {
        if (!SetUpUsable()) {
            return;
        }
        SetUp(baseUIName);
        IsInited = true;
    } else {
        Reset();
    }
    // Kept with the half-item offset that SetUp has added, so Reset can restore it without adding
    // the offset again.
    oldBeginPos = BeginPos;
    // A slow fill ends some frames later, when the list may be gone; the Ref then turns the
    // completion into nothing.
    Ref<LoopScroll> self(this);
    Fill([self, callback = std::move(callback)] {
        LoopScroll* list = self.Get();
        if (list == nullptr) {
            return;
        }
        list->SetTargetSize();
        list->oldBeginPos = list->BeginPos;
        if (callback) {
            callback();
        }
    });
}

// Must pass before SetUp, which uses the content without testing it.
bool LoopScroll::SetUpUsable() {
    RectTransform* content = Target();
    if (content == nullptr || RectTransform::Of(Owner()) == nullptr) {
        Log::Error("LoopScroll.InitItems: \"" + Owner()->Name() + "\" has no content to fill");
        return false;
    }
    return true;
}

// Continues the fill from the current Sum up to MaxLen; the argument is not used. The content goes
// back to its start position when the fill ends.
void LoopScroll::AddOtherData(int32_t) {
    Ref<LoopScroll> self(this);
    Fill([self] {
        if (LoopScroll* list = self.Get()) {
            list->SetTargetSize();
        }
    });
}

void LoopScroll::InitByItemFirstPos(int32_t index, Vec2) {
    FirstIndex = index;
    // One below the wanted entry, because LoadObject raises LastIndex before using it.
    LastIndex = index - 1;
    AddOtherData(MaxLen);
}

// ================================================================ [set-up]

void LoopScroll::SetUp(const std::string& baseUIName) {
    // Brings pending layout up to date first, as the view and template sizes are read below.
    farsail::engine::ui::Canvas::ForceUpdateCanvases();
    RectTransform* content = Target();
    Transform& contentTran = content->Owner()->GetTransform();
    if (!baseUIName.empty()) {
        // The content's own template stays when the named one cannot be loaded.
        AssetLoadOld::Instance().LoadPrefab(
            "BaseUIPrefab/" + baseUIName, [&contentTran](farsail::engine::Template* prefab) {
                if (prefab == nullptr) {
                    return;
                }
                if (contentTran.ChildCount() == 1) {
                    // Destroyed at once rather than at the end of the frame, so the child count
                    // and order read next are already right.
                    Engine::Get().DestroyImmediate(&contentTran.Child(0)->Owner());
                }
                farsail::engine::SceneObject* item = prefab->Instantiate(&contentTran);
                if (contentTran.ChildCount() > 1) {
                    // The template is taken from child 0, so the loaded item has to stand before
                    // the remaining children.
                    item->GetTransform().SetSiblingIndex(0);
                }
            });
    }
    // Read straight after the load call, so this relies on the load callback having run by then.
    RectTransform* tpl = contentTran.ChildCount() > 0 ? RectTransform::Of(contentTran.Child(0)) : nullptr;
    BaseItem = tpl;
    if (tpl != nullptr) {
        // The template is only a source for clones and the default size; it is not an entry
        // itself.
        tpl->Owner()->SetActive(false);
    }
    MeasureView();
    items.clear();
    m_unfilled.clear();

    const Vec2 tplSize = tpl != nullptr ? tpl->Size() : Vec2{};
    const float w = tplSize.x;
    const float h = tplSize.y;
    // Positions are item centres (the pivot is set to the middle below), hence the half-item
    // offset from the starting edge. Each direction replaces it with its own signs.
    modifyBeginPos = {w / 2, h / 2};
    const float left = scrollRect.x;
    const float right = scrollRect.y;
    const float bottom = scrollRect.z;
    const float top = scrollRect.w;
    const float W = right - left;
    const float H = top - bottom;
    switch (beginDir) {
        case BeginDir::TopLeft:
            LastItemPos = {W, H}, modifyBeginPos = {w / 2, -h / 2};
            break;
        case BeginDir::TopMiddle:
            LastItemPos = {0, H}, modifyBeginPos = {0, -h / 2};
            break;
        case BeginDir::TopRight:
            LastItemPos = {left, bottom}, modifyBeginPos = {-w / 2, 0};
            break;
        case BeginDir::MiddleLeft:
            LastItemPos = {right, 0}, modifyBeginPos = {w / 2, 0};
            break;
        case BeginDir::MiddleRight:
            LastItemPos = {left, 0}, modifyBeginPos = {-w / 2, 0};
            break;
        case BeginDir::DownLeft:
            LastItemPos = {right, top}, modifyBeginPos = {w / 2, -h / 2};
            break;
        case BeginDir::DownMiddle:
            LastItemPos = {(left + right) / 2, top}, modifyBeginPos = {0, -h / 2};
            break;
        case BeginDir::DownRight:
            LastItemPos = {left, top}, modifyBeginPos = {-w / 2, -h / 2};
            break;
    }
    const DirectionRow row = DirectionOf(beginDir);
    movement = row.movement;
    // Pivot and anchor share the starting point, so the content grows away from it when resized
    // and anchored position zero shows the start of the list.
    content->SetPivot(row.anchor);
    content->SetAnchors(row.anchor, row.anchor);
    if (tpl != nullptr) {
        tpl->SetPivot({0.5f, 0.5f});
        tpl->SetAnchors(row.anchor, row.anchor);
    }

    if (isModify || isModifyBag) {
        // a is the pitch of one column, r the width left over after whole columns and n the number
        // of gaps between them.
        const float a = w + space.x;
        const float r = a != 0 ? std::fmod(LastItemPos.x, a) : 0;
        const float n = a != 0 ? IntPart(LastItemPos.x / a) - 1 : 0;
        if (isModify) {
            if (r > a / 2 && n >= 1) {
                // The old gap is saved because the BeginPos line below still needs it after
                // space.x has changed. Width 400, item 100 and gap 10 give a = 110, r = 70 and n =
                // 2, so the gap becomes 10 + 25 = 35.
                const float s = space.x;
                space.x = s + IntPart((r - 2 * s) / n);
                // What the gaps could not share evenly is halved in whole units: a remainder of 3
                // moves the start by 1.
                BeginPos.x = static_cast<float>(static_cast<int32_t>(IntPart(std::fmod(r - 2 * s, n))) / 2);
            } else if (r > a / 2) {
                Log::Warning("LoopScroll: \"" + Owner()->Name() +
                             "\" has no gap in a row to spread the width over");
            } else if (r > space.x) {
                // Too little is left to widen the gaps, so half of it goes in front of the row to
                // centre it.
                BeginPos.x = r / 2;
            }
        }
        if (isModifyBag) {
            Vec2 candidate;
            if (r > a / 2 && n >= 1) {
                const float gap = space.x + IntPart((r - 2 * space.x) / n);
                // This can come out smaller than the present gap: gap 60, r = 40 and n = 2 give
                // 20. The test below then keeps 60.
                if (gap >= space.x) {
                    space.x = gap;
                }
                candidate = {(r - 2 * space.x) / 2, BeginPos.y};
            } else if (r > space.x && !(r > a / 2)) {
                candidate = {r / 2, BeginPos.y};
            }
            if (candidate.x >= BeginPos.x) {
                BeginPos = candidate;
            }
        }
    }

    LoadInRectPos = {};
    // The order matters: the first and last positions both include the offset, and the Old copies
    // must be taken after that, since Reset goes back to them.
    BeginPos += modifyBeginPos;
    FirstItemPos = BeginPos;
    LastItemPos += BeginPos;
    OldFirstItemPos = FirstItemPos;
    OldLastItemPos = LastItemPos;
    OldLoadInRectPos = LoadInRectPos;
    // The range is ordered left, right, bottom, top, so x shifts the first pair and y the second.
    // Widths and heights taken from it do not change.
    scrollRect = scrollRect + Vec4{BeginPos.x, BeginPos.x, BeginPos.y, BeginPos.y};
}

void LoopScroll::MeasureView() {
    RectTransform* view = RectTransform::Of(Owner());
    scrollRect = TranTool::GetRange(view);
    scrollRectWorld = TranTool::GetRangeWorld(view);
    // The range tested during the fill is 0.1 world units larger on each side than
    // scrollRectWorld, which the recycling uses.
    OldScrollRect = scrollRectWorld + Vec4{-0.1f, 0.1f, -0.1f, 0.1f};
}

void LoopScroll::RefreshScrollRect() {
    MeasureView();
    // A new measurement loses the BeginPos shift made in SetUp, so it is applied again.
    scrollRect = scrollRect + Vec4{BeginPos.x, BeginPos.x, BeginPos.y, BeginPos.y};
}

// Rewinds for a new fill but keeps the objects: they are hidden, and with LastIndex at -1
// LoadObject takes them again from slot 0. The template, the view measurement and any widened gap
// also stay as SetUp left them.
void LoopScroll::Reset() {
    for (const auto& ref : items) {
        if (RectTransform* item = ref.Get()) {
            item->Owner()->SetActive(false);
        }
    }
    BeginPos = oldBeginPos;
    FirstItemPos = OldFirstItemPos;
    LastItemPos = OldLastItemPos;
    LoadInRectPos = {};
    Sum = -1;
    FirstIndex = 0;
    LastIndex = -1;
    LastItemIndex = 0;
    LastMoveOutPos = {};
    if (RectTransform* content = Target()) {
        content->SetAnchoredPosition({});
    }
    TargetPos({});
    // Restarts the count of entries beyond the edge, so the new fill makes a full reserve again.
    OutIndex = -1;
    IsOut = false;
    allItemPos.clear();
    RectRange({});
}

// ================================================================ [fill]

void LoopScroll::Fill(Action completion) {
    // Stored in a member because a slow fill returns between entries and needs it some frames
    // later.
    m_fillDone = std::move(completion);
    FillStep();
}

// Places entries until MaxLen is reached, then runs the completion once. In slow mode it places
// one entry per frame while the view is still filling; after the first entry out of view the rest
// follow in one go.
void LoopScroll::FillStep() {
    LoopRoutine = {};
    for (;;) {
        Sum += 1;
        if (Sum >= MaxLen || LastIndex >= MaxLen) {
            // Taken out of the member before the call: the completion may start another fill,
            // whose own completion would otherwise be erased here.
            Action done = std::move(m_fillDone);
            m_fillDone = nullptr;
            if (done) {
                done();
            }
            return;
        }
        PlaceEntry(Sum);
        if (!IsOut && isSlow) {
            Ref<LoopScroll> self(this);
            LoopRoutine = MonoTool::Instance().WaitEndFrame([self] {
                if (LoopScroll* list = self.Get()) {
                    list->FillStep();
                }
            });
            return;
        }
    }
}

// Gives entry i its position and, if it is near enough to the view, an object. Positions are
// stored for every entry because the recycling looks them up by entry number.
void LoopScroll::PlaceEntry(int32_t i) {
    const Vec2 s = EntrySize(i);
    oneSize = s;
    // Half of the entry with its gap; NextPos takes one half step to the centre and one more to
    // the far edge.
    const Vec2 h = (s + space) / 2;
    const Vec2 pos = NextPos(h);
    if (beginDir != BeginDir::MiddleLeft && beginDir != BeginDir::MiddleRight && !isSetOneLen) {
        oneBegin += 1;
        // The first change of y shows where a row ends. With three entries in a row it is seen at
        // entry 3, when oneBegin is 4, so OneLen becomes 4 and OutLen 8.
        if (i != 0 && pos.y != oldPos.y) {
            OneLen = oneBegin;
            isSetOneLen = true;
            OutLen = 2 * oneBegin;
        }
    }
    oldPos = pos;
    allItemPos.push_back(pos);
    if (IsOut) {
        // The entry that first left the view is not counted, as IsOut is set later, inside
        // LoadObject. Counting from -1, an OutLen of 8 allows nine more objects.
        OutIndex += 1;
    }
    if (OutIndex <= OutLen) {
        LoadObject(pos);
    }
}

// ================================================================ [placement]

// Rows wrap at LastItemPos.x. TopLeft runs rightward and wraps downward; TopRight,
// DownLeft and DownRight mirror it horizontally, vertically or both. TopMiddle runs one
// column downward with `space` added to the entry, DownMiddle mirrors it upward;
// MiddleLeft runs one row rightward, MiddleRight mirrors it leftward.
LoopScroll::Vec2 LoopScroll::NextPos(Vec2 h) {
    // LoadInRectPos is the running pen: the middle of the previous entry's far edge, or zero
    // before the first entry.
    const Vec2 L = LoadInRectPos;
    const Vec2 B = BeginPos;
    const Vec2 R = LastItemPos;
    const bool first = Sum == 0;
    Vec2 c;
    Vec2 at;
    switch (beginDir) {
        case BeginDir::TopLeft:
        case BeginDir::TopRight:
        case BeginDir::DownLeft:
        case BeginDir::DownRight: {
            // sx: the direction along a row; sy: the direction in which rows follow.
            const float sx = beginDir == BeginDir::TopLeft || beginDir == BeginDir::DownLeft ? 1.0f : -1.0f;
            const float sy = beginDir == BeginDir::TopLeft || beginDir == BeginDir::TopRight ? -1.0f : 1.0f;
            c = first ? Vec2{B.x, L.y + sy * h.y} : Vec2{L.x + sx * h.x, L.y};
            // The centre that one more entry would have, compared with a limit that includes the
            // half-item offset. View 300, item 100 and no gap give a limit of 350: centres 50, 150
            // and 250 stay, and 350 wraps because 450 is past it.
            const float far = c.x + sx * 2 * h.x;
            if (sx > 0 ? far > R.x : far < R.x) {
                // The pen's y is a row centre, so a full pitch (two halves) leads to the next row.
                c = {B.x, L.y + sy * 2 * h.y};
            }
            at = c;
            LoadInRectPos = {c.x + sx * h.x, c.y};
            // The far corner of the latest entry; after the last one SetTargetSize reads the
            // content's length from it.
            TargetEndItemPos = {c.x + sx * h.x, c.y + sy * h.y};
            break;
        }
        case BeginDir::TopMiddle:
        case BeginDir::DownMiddle: {
            const float sy = beginDir == BeginDir::TopMiddle ? -1.0f : 1.0f;
            c = {L.x, L.y + sy * h.y};
            at = {c.x + space.x, c.y - sy * space.y};
            // The pen leaves out the shift by `space` made just above, so it does not add up:
            // entries of 80 with a gap of 20 stay 100 apart.
            LoadInRectPos = TargetEndItemPos = {c.x, c.y + sy * h.y};
            break;
        }
        case BeginDir::MiddleLeft:
        case BeginDir::MiddleRight: {
            const float sx = beginDir == BeginDir::MiddleLeft ? 1.0f : -1.0f;
            c = {L.x + sx * h.x, L.y};
            at = c;
            LoadInRectPos = TargetEndItemPos = {c.x + sx * h.x, c.y};
            break;
        }
    }
    return at;
}

// Puts the next entry into slot LastIndex, reusing the object there or cloning the template.
// During a fill from the start, slot and entry number are the same.
void LoopScroll::LoadObject(Vec2 pos) {
    if (!Alive()) {
        return;
    }
    LastIndex += 1;
    RectTransform* item = nullptr;
    const auto k = static_cast<size_t>(LastIndex);
    if (k < items.size()) {
        item = items[k].Get();
    }
    if (item == nullptr) {
        RectTransform* content = Target();
        RectTransform* tpl = BaseItem.Get();
        if (content == nullptr || tpl == nullptr) {
            Log::Error("LoopScroll: \"" + Owner()->Name() + "\" has no item template");
            // Taken back so that LastIndex still names the last entry that has an object.
            LastIndex -= 1;
            return;
        }
        Transform* clone =
            TranTool::AddOneItem(&content->Owner()->GetTransform(), &tpl->Owner()->GetTransform());
        item = RectTransform::Of(clone);
        if (k < items.size()) {
            items[k] = item;  // the old object was destroyed from outside
        } else {
            items.emplace_back(item);
            // m_unfilled runs parallel to `items` and must grow with it, as both are indexed by
            // slot.
            m_unfilled.push_back(false);
        }
        // Only new clones get a handler; reused objects keep theirs, which reads the list's
        // current callback when tapped.
        AttachTapHandler(*item);
    }
    NameWithIndex(item->Owner()->GetTransform(), Sum);
    item->SetAnchoredPosition3D({pos.x, pos.y, 0});
    TranTool::SetActive(&item->Owner()->GetTransform(), true);
    TranTool::SetAllGrey(&item->Owner()->GetTransform(), false, "", true);
    if (!isFirstMoveTo) {
        if (ShowItemEvent) {
            ShowItemEvent(&item->Owner()->GetTransform(), LastIndex, false);
        }
        m_unfilled[k] = false;
    } else {
        // The object is placed but its content is not requested yet; the flag records that it
        // still needs filling.
        m_unfilled[k] = true;
    }
    if (!IsOut) {
        // Tested after the item has its position. Once true it stays true for the rest of the
        // fill, even if a later entry would be inside.
        IsOut = TranTool::CheckIsOut(item, OldScrollRect);
    }
}

// The callbacks are looked up through the list at each tap, so those given to a later InitItems
// apply to objects made earlier. If both kinds are set, the second assignment replaces the first.
void LoopScroll::AttachTapHandler(RectTransform& item) {
    Ref<LoopScroll> self(this);
    EventTriggerListener* listener = EventTriggerListener::Get(item.Owner());
    if (ClickItem) {
        listener->onClick = [self](SceneObject* go) {
            LoopScroll* list = self.Get();
            if (list != nullptr && list->ClickItem) {
                list->ClickItem(go);
            }
        };
    }
    if (ChangeClickItem) {
        listener->onClick = [self](SceneObject* go) {
            LoopScroll* list = self.Get();
            if (list == nullptr || !list->ChangeClickItem) {
                return;
            }
            RectTransform* last = list->LastClickItem.Get();
            // Called before LastClickItem changes, so the callback gets the tapped object and the
            // one tapped before it, or null the first time.
            list->ChangeClickItem(go, last != nullptr ? last->Owner() : nullptr);
            list->LastClickItem = RectTransform::Of(go);
        };
    }
}

// ================================================================ [content size]

void LoopScroll::SetTargetSize() {
    if (!Alive() || Owner() == nullptr) {
        return;
    }
    RectTransform* content = Target();
    if (content == nullptr) {
        return;
    }
    const float W = scrollRect.y - scrollRect.x;
    const float H = scrollRect.w - scrollRect.z;
    // The far corner of the last entry. Four rows of 80 without a gap end at y = -320, which makes
    // a vertical content 320 high; the other axis takes the view's size.
    const Vec2 E = TargetEndItemPos;
    content->SetSizeDelta(movement == Movement::Horizontal ? Vec2{std::fabs(E.x), H}
                                                           : Vec2{W, std::fabs(E.y)});
    if (IsOut) {
        // Edge differences, where the common shift of scrollRect cancels out in each pair. Content
        // 320 high in a view 200 high gives c.z - c.w = -120, the distance it can travel.
        Vec4 c = TranTool::GetRange(content) - scrollRect;
        RectRange({0, c.y - c.x, c.z - c.w, 0});
    } else {
        RectRange({0, BeginPos.x, -BeginPos.y, 0});
    }
    // After a fill the ring starts at slot 0 again, whatever slot was in front before.
    FirstItemIndex = 0;
    LastItemIndex = static_cast<int32_t>(items.size()) - 1;
    content->SetAnchoredPosition({});
    TargetPos({});
}

// Adds a callback behind those already set, in the order of the calls; an empty one is ignored.
// The combined callback runs on every late update of an initialised list, moving or not.
void LoopScroll::SetOnSlideEvent(Action action) {
    if (!action) {
        return;
    }
    if (!OnSlideEvent) {
        OnSlideEvent = std::move(action);
        return;
    }
    OnSlideEvent = [before = std::move(OnSlideEvent), action = std::move(action)] {
        before();
        action();
    };
}

// ================================================================ [recycling]

void LoopScroll::OnLateUpdate() {
    if (!IsInited) {
        return;
    }
    DragSomeOne::OnLateUpdate();
    if (OnSlideEvent) {
        OnSlideEvent();
    }
    if (moveState() == MoveDir::idle || items.empty()) {
        return;
    }
    const bool forward = moveState() == MoveDir::rightToLeft || moveState() == MoveDir::downToUp;
    // Moves at most OneLen objects per frame, so a whole row can change ends together. Each pass
    // reads the ring's end again, because the pass before may have moved it.
    for (int32_t k = 0; k < OneLen; ++k) {
        if (forward) {
            RectTransform* front = items[static_cast<size_t>(FirstItemIndex)].Get();
            // When LastIndex is the last stored entry there is nothing further to show, and the
            // front object stays where it is.
            if (LastIndex + 1 != static_cast<int32_t>(allItemPos.size()) && front != nullptr &&
                TranTool::CheckAllIsOut(front, scrollRectWorld)) {
                ChangeFirstToLast(true);
            }
        } else {
            RectTransform* back = items[static_cast<size_t>(LastItemIndex)].Get();
            if (FirstIndex != 0 && back != nullptr && TranTool::CheckAllIsOut(back, scrollRectWorld)) {
                ChangeLastToFirst(true);
            }
        }
    }
}

// Gives the object in slot k the position and content of another entry. The callers change the
// ring indices, and do so even if nothing could be moved here, which keeps slots and entry numbers
// in step.
void LoopScroll::MoveRingObject(size_t k, int32_t entry, bool isSetItemEvent) {
    RectTransform* o = items[k].Get();
    if (o == nullptr || entry < 0 || entry >= static_cast<int32_t>(allItemPos.size())) {
        return;
    }
    const Vec2 p = allItemPos[static_cast<size_t>(entry)];
    o->SetAnchoredPosition3D({p.x, p.y, 0});
    TranTool::SetActive(&o->Owner()->GetTransform(), true);
    if (isSetItemEvent) {
        Refill(*o, entry);
        m_unfilled[k] = false;
    } else {
        // The suffix keeps the name from matching an entry number while the object still shows its
        // former content.
        o->Owner()->SetName(farsail::Format(entry) + "needSet");
        m_unfilled[k] = true;
    }
}

void LoopScroll::ChangeFirstToLast(bool isSetItemEvent) {
    if (LastIndex + 1 >= static_cast<int32_t>(allItemPos.size()) || items.empty()) {
        return;
    }
    // Called before the indices change, because it needs the old front slot. With five slots
    // showing entries 0 to 4, slot 0 takes entry 5; afterwards FirstIndex is 1, LastIndex 5,
    // FirstItemIndex 1 and LastItemIndex 0.
    MoveRingObject(static_cast<size_t>(FirstItemIndex), LastIndex + 1, isSetItemEvent);
    const auto n = static_cast<int32_t>(items.size());
    FirstIndex += 1;
    LastIndex += 1;
    FirstItemIndex = FirstItemIndex + 1 >= n ? 0 : FirstItemIndex + 1;
    LastItemIndex = LastItemIndex + 1 >= n ? 0 : LastItemIndex + 1;
}

// The reverse of ChangeFirstToLast: the back slot takes the entry before FirstIndex, and both slot
// numbers step back, wrapping from 0 to the last slot. At entry 0 nothing happens.
void LoopScroll::ChangeLastToFirst(bool isSetItemEvent) {
    if (FirstIndex == 0 || items.empty()) {
        return;
    }
    MoveRingObject(static_cast<size_t>(LastItemIndex), FirstIndex - 1, isSetItemEvent);
    const auto n = static_cast<int32_t>(items.size());
    FirstIndex -= 1;
    LastIndex -= 1;
    FirstItemIndex = FirstItemIndex - 1 < 0 ? n - 1 : FirstItemIndex - 1;
    LastItemIndex = LastItemIndex - 1 < 0 ? n - 1 : LastItemIndex - 1;
}

// ================================================================ [refills]

void LoopScroll::ReSetItems() {
    // Asks for the content of every existing object again without moving it, with the entry number
    // taken from its name. Hidden objects are included.
    for (size_t k = 0; k < items.size(); ++k) {
        RectTransform* item = items[k].Get();
        if (item == nullptr) {
            continue;
        }
        TranTool::SetAllGrey(&item->Owner()->GetTransform(), false, "", true);
        auto index = farsail::ParseInt32(item->Owner()->Name());
        if (!index) {
            Log::Error("LoopScroll.ReSetItems: \"" + item->Owner()->Name() +
                       "\" is not named with an entry index; skipped");
            // The object keeps its m_unfilled flag, as it was not filled.
            continue;
        }
        if (ShowItemEvent) {
            ShowItemEvent(&item->Owner()->GetTransform(), *index, false);
        }
        m_unfilled[k] = false;
    }
}

// A fixed set of num children without scrolling. IsInited is not set here, so on a list used only
// this way OnLateUpdate returns at once and nothing is recycled; the ShowItems argument is not
// used.
void LoopScroll::InitNoScroll(int32_t num, ShowItems, ClickAction clickItem) {
    IsElastic = false;
    for (Transform* child : TranTool::AddChilds(&Owner()->GetTransform(), num, "")) {
        TranTool::SetAllGrey(child, false, "", true);
        items.emplace_back(RectTransform::Of(child));
        m_unfilled.push_back(false);
        EventTriggerListener::Get(&child->Owner())->onClick = clickItem;
    }
}

void LoopScroll::OnDestroyed() {
    // Emptying the callbacks destroys whatever they captured, before the base class does its own
    // clean-up.
    OnSlideEvent = nullptr;
    DragEndEvent = nullptr;
    DragSomeOne::OnDestroyed();
}
