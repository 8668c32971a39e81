// LoopScroll navigation: bringing an entry into view by its index and handing its
// object to the caller. Objects are found by their names (the entry index in decimal).
#include <algorithm>
#include <string>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "ui/widgets/LoopScroll.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::ui::RectTransform;

namespace {
// Mark that follows the entry index in the name of a ring object moved without being filled, as in
// "12needSet". Until MoveAndClickItemByIndex strips it, a search for plain "12" does not match
// that object.
constexpr std::string_view kNeedSet = "needSet";
}

// The size of allItemPos is tested besides MaxLen because a slow fill adds positions over several
// frames, so a valid entry may have no position yet. Callers index allItemPos straight after this
// check.
bool LoopScroll::IndexUsable(int32_t index, const char* what) const {
    if (index >= 0 && index < MaxLen && index < static_cast<int32_t>(allItemPos.size())) {
        return true;
    }
    Log::Error(std::string("LoopScroll.") + what + ": \"" + Owner()->Name() + "\" has no entry " +
               farsail::Format(index) + " (entries 0 to " + farsail::Format(MaxLen - 1) + "); nothing moved");
    return false;
}

void LoopScroll::MoveAndClickItemByIndex(int32_t index, ItemCallback callback) {
    if (!IndexUsable(index, "MoveAndClickItemByIndex")) {
        return;
    }
    RectTransform* content = Target();
    // The content moves opposite to the entry's position, hence the negation. Only the scroll axis
    // is taken from t; the other keeps its present value.
    const Vec2 t = -GetInRangPos(allItemPos[static_cast<size_t>(index)]) + modifyBeginPos;
    const Vec2 now = TargetPos();
    const Vec2 placed = movement == Movement::Horizontal ? Vec2{t.x, now.y} : Vec2{now.x, t.y};
    TargetPos(placed);
    if (content != nullptr) {
        // Places the rectangle at once, so that the in-view tests below see the items at their new
        // place.
        content->SetAnchoredPosition(placed);
    }
    const int32_t d = index - FirstIndex;
    // Going forward, the ring stops OneLen entries short: with FirstIndex 3, index 10 and OneLen
    // 1, it makes 6 steps and starts at entry 9. Going back it makes the full distance, so the
    // entry itself becomes the first. A distance of OneLen or less leaves the ring alone and only
    // runs the callback.
    if (d > 0 && d - OneLen >= 1) {
        MoveRing(d - OneLen);
    } else if (d <= 0 && (FirstIndex - index) - OneLen >= 1) {
        MoveRing(-(FirstIndex - index));
    } else {
        if (callback) {
            if (RectTransform* item = FindItem(index)) {
                callback(&item->Owner()->GetTransform());
            }
        }
        return;
    }
    for (size_t k = 0; k < items.size(); ++k) {
        RectTransform* item = items[k].Get();
        if (item == nullptr) {
            continue;
        }
        if (!TranTool::CheckIsOut(item, OldScrollRect) && static_cast<int32_t>(k) < MaxLen) {
            TranTool::SetActive(&item->Owner()->GetTransform(), true);
        }
        std::string name = item->Owner()->Name();
        const size_t at = name.find(kNeedSet);
        if (at == std::string::npos) {
            continue;
        }
        // The mark must go before the parse, which needs a plain decimal name, and before FindItem
        // below, which looks for that same name.
        name.erase(at, kNeedSet.size());
        item->Owner()->SetName(name);
        auto entry = farsail::ParseInt32(name);
        if (!entry) {
            Log::Error("LoopScroll.MoveAndClickItemByIndex: \"" + name + "\" is not an entry index; skipped");
            continue;
        }
        Refill(*item, *entry);
        // Cleared so that FillUnfilledShown, which runs after this jump in InitItemByMoveTo, does
        // not fill the object a second time.
        m_unfilled[k] = false;
    }
    if (callback) {
        if (RectTransform* item = FindItem(index)) {
            callback(&item->Owner()->GetTransform());
        }
    }
}

void LoopScroll::MoveRing(int32_t steps) {
    const auto n = static_cast<int32_t>(items.size());
    if (n == 0) {
        return;
    }
    // Steps beyond the ends do nothing; of the rest, only the last n touch an object for
    // good (every object is moved again by them), so the earlier ones only turn the ring.
    int32_t count = steps > 0 ? std::min(steps, static_cast<int32_t>(allItemPos.size()) - 1 - LastIndex)
                              : std::min(-steps, FirstIndex);
    if (count <= 0) {
        return;
    }
    if (count > n) {
        const int32_t skip = count - n;
        // Turning the ring by whole rounds changes nothing, so only the remainder counts. With n 8
        // and 21 steps, skip is 13: forward turns by 5, backward by 8 - 5 = 3, and the entry
        // indexes shift by 13 either way. The last 8 steps then move real objects. The outer
        // modulo turns a backward result of n into 0.
        const int32_t turn = (steps > 0 ? skip : n - skip % n) % n;
        const int32_t shift = steps > 0 ? skip : -skip;
        FirstIndex += shift;
        LastIndex += shift;
        FirstItemIndex = (FirstItemIndex + turn) % n;
        LastItemIndex = (LastItemIndex + turn) % n;
        count = n;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (steps > 0) {
            ChangeFirstToLast(false);
        } else {
            ChangeLastToFirst(false);
        }
    }
}

void LoopScroll::FillUnfilledShown() {
    for (size_t k = 0; k < items.size(); ++k) {
        RectTransform* item = items[k].Get();
        // Hidden objects keep their unfilled flag and are passed over; objects the jump already
        // filled have theirs cleared.
        if (item == nullptr || !m_unfilled[k] || !item->Owner()->ActiveSelf()) {
            continue;
        }
        auto entry = farsail::ParseInt32(item->Owner()->Name());
        if (!entry) {
            Log::Error("LoopScroll.InitItemByMoveTo: \"" + item->Owner()->Name() +
                       "\" is not an entry index; skipped");
            continue;
        }
        Refill(*item, *entry);
        m_unfilled[k] = false;
    }
}

void LoopScroll::InitItemByMoveTo(int32_t moveToIndex, int32_t maxlen, ShowItems showItems,
                                  ClickAction clickItem, const std::string& baseUIName, Action loadEvent,
                                  ChangeClickAction changeClickItem) {
    // Set before InitItems because the fill may finish inside that call; it stays set until the
    // completion has jumped and filled.
    isFirstMoveTo = true;
    Ref<LoopScroll> self(this);
    InitItems(maxlen, std::move(showItems), std::move(clickItem), baseUIName, std::move(loadEvent),
              std::move(changeClickItem), [self, moveToIndex] {
                  LoopScroll* list = self.Get();
                  if (list == nullptr) {
                      return;
                  }
                  // An empty list skips the jump, which would otherwise log an error. An index out
                  // of range is refused there, yet the shown objects are still filled below.
                  if (list->MaxLen > 0) {
                      list->MoveAndClickItemByIndex(moveToIndex, nullptr);
                  }
                  list->FillUnfilledShown();
                  list->isFirstMoveTo = false;
              });
}

namespace {
// Hands the entry's object to callback on arrival, when both exist then.
DragSomeOne::Action CallBackWithItem(farsail::engine::Ref<LoopScroll> self, int32_t index,
                                     LoopScroll::ItemCallback callback) {
    return [self, index, callback = std::move(callback)] {
        LoopScroll* list = self.Get();
        if (list == nullptr || !callback) {
            return;
        }
        // Looked up on arrival and not at the start, since the ring may hand objects to other
        // entries during the move.
        if (RectTransform* item = list->FindItem(index)) {
            callback(&item->Owner()->GetTransform());
        }
    };
}
}  // namespace

void LoopScroll::MoveToIndex(int32_t index, Vec2 modify, ItemCallback callback) {
    if (!IndexUsable(index, "MoveToIndex")) {
        return;
    }
    Vec2 v = allItemPos[static_cast<size_t>(index)] - BeginPos;
    if (movement == Movement::Horizontal) {
        v.y = 0;
    } else {
        v.x = 0;
    }
    // Added after the cross axis is zeroed, so modify can still shift that axis. Horizontally,
    // position (310, -105), BeginPos (10, -5) and modify (-20, 0) give (280, 0).
    v += modify;
    MoveToSmoothIndex(v, CallBackWithItem(Ref<LoopScroll>(this), index, std::move(callback)));
}

void LoopScroll::MoveAndClickItemByIndexOld(int32_t index, ItemCallback callback) {
    MoveToIndex(index == -1 ? 0 : index, {}, std::move(callback));
}

void LoopScroll::MoveAndClickItemByIndexSmooth(int32_t index, Vec2 modify, ItemCallback callback) {
    MoveToIndex(index == -1 ? 0 : index, modify, std::move(callback));
}

void LoopScroll::ClickMoveTo(int32_t index, bool isLeft, ItemCallback callback) {
    if (!IndexUsable(index, "ClickMoveTo")) {
        return;
    }
    Vec2 v = allItemPos[static_cast<size_t>(index)];
    if (!isLeft) {
        if (allItemPos.size() >= 2) {
            // The step between the first two positions stands for the entry's length, so that its
            // far end meets the view's far edge. Horizontally, with entries 100 apart from 0,
            // BeginPos.x 0 and a view 350 wide, entry 5 gives 500 + 100 - 350 = 250.
            v += allItemPos[1] - allItemPos[0];
        }
        RectTransform* view = RectTransform::Of(Owner());
        const Vec2 size = view != nullptr ? view->Size() : Vec2{};
        if (movement == Movement::Horizontal) {
            v -= Vec2{size.x, 0};
        } else {
            v += Vec2{0, size.y};
        }
    }
    v = movement == Movement::Horizontal ? Vec2{v.x - BeginPos.x, 0} : Vec2{0, v.y - BeginPos.y};
    MoveTo(v, CallBackWithItem(Ref<LoopScroll>(this), index, std::move(callback)));
}

void LoopScroll::ClickLeftOrRight(int32_t index, bool isLeft, ItemCallback callback) {
    if (index == -1) {
        index = 0;
    }
    RectTransform* item = FindItem(index);
    if (item != nullptr && !TranTool::CheckIsOut(item, OldScrollRect)) {
        if (callback) {
            callback(&item->Owner()->GetTransform());
        }
        return;
    }
    // Also reached when no object carries the index; ClickMoveTo then refuses indexes outside the
    // list, and the callback is dropped.
    ClickMoveTo(index, isLeft, std::move(callback));
}

void LoopScroll::ClickItemByIndex(int32_t index) {
    if (index == -1) {
        index = 0;
    }
    RectTransform* item = FindItem(index);
    if (item == nullptr) {
        return;
    }
    Log::Info("click");
    if (ClickItem) {
        ClickItem(item->Owner());
    }
    if (ChangeClickItem) {
        RectTransform* last = LastClickItem.Get();
        ChangeClickItem(item->Owner(), last != nullptr ? last->Owner() : nullptr);
        // Updated after the callback, which therefore receives the earlier selection, and only
        // when ChangeClickItem is set. It holds the object, not the entry, so after recycling it
        // may show another one.
        LastClickItem = item;
    }
}

LoopScroll::Vec2 LoopScroll::GetItemInScrollPos(RectTransform* rectTran) {
    if (rectTran == nullptr) {
        return {};
    }
    RectTransform* content = Target();
    // Items are children of the content, so both offsets add up: an item at x 300 in content at x
    // -250 lies at 50.
    return rectTran->AnchoredPosition() + (content != nullptr ? content->AnchoredPosition() : Vec2{});
}
