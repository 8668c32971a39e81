/*
 * Extends the scroll view with edge arrows, tap detection, snapping to rows and a family of moves
 * that bring an item or row into place. Drag handlers record where and when a press began; the
 * release decides between tap and drag, and the per-frame update then settles the grid on a row.
 * Most moves follow one pattern: switch the movement type to Clamped, move the content at once or
 * over several frames, and set the final type at the end of a frame. Work that runs later holds a
 * Ref to the view and is dropped when the view is gone, so a callback handed to a move is not
 * certain to run.
 */
#include "ui/widgets/NewScrollRect.h"

#include <cmath>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Layout.h"
#include "ui/widgets/Layouts.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::NextFrame;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::ContentSizeFitter;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Scrollbar;

namespace {

// Smooth moves on the view: smoothing time, maximum speed, arrival distance.
constexpr float kSmoothATime = 0.1f;
constexpr float kSmoothAArrive = 1;
// The second set is quicker and ends sooner: it snaps over the last 5 units where the first closes
// in to 1.
constexpr float kSmoothBTime = 0.08f;
constexpr float kSmoothBArrive = 5;
constexpr float kSmoothMaxSpeed = 7200;
constexpr float kSettleTime = 0.5f;

float FrameTime() {
    return Engine::Get().Time().deltaTime;
}

// Arrows are optional; an empty Ref is skipped.
void Show(const Ref<farsail::engine::SceneObject>& arrow, bool shown) {
    if (farsail::engine::SceneObject* o = arrow.Get()) {
        o->SetActive(shown);
    }
}

RectTransform* RectOf(farsail::engine::Transform* t) {
    return t == nullptr ? nullptr : RectTransform::Of(t);
}

// Items without a rectangle fall back to their local position. The item itself must not be null,
// as the fallback reads from it.
Vec2 ItemPos(farsail::engine::Transform* item) {
    RectTransform* rt = RectOf(item);
    return rt != nullptr ? rt->AnchoredPosition() : Vec2{item->LocalPosition().x, item->LocalPosition().y};
}

Routine SmoothRoutine(Ref<RectTransform> moved, Vec2 to, float smoothTime, float arrive,
                      std::function<void()> arrival) {
    // If the moved rectangle disappears on the way, the routine ends without calling arrival.
    while (RectTransform* rt = moved.Get()) {
        // The velocity state starts from rest in every step.
        Vec2 velocity{0, 0};
        const Vec2 pos =
            Vec2::SmoothDamp(rt->AnchoredPosition(), to, velocity, smoothTime, FrameTime(), kSmoothMaxSpeed);
        rt->SetAnchoredPosition(pos);
        if (Vec2::Distance(pos, to) <= arrive) {
            // Lands on the exact target, since the smoothed position may still be up to arrive
            // units short.
            rt->SetAnchoredPosition(to);
            if (arrival) {
                arrival();
            }
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace

// ---------------------------------------------------------------- start and arrows

NewScrollRect::NewScrollRect(const NewScrollRect& other)
    : Copyable<NewScrollRect, ScrollRect>(other),
      oldPos(other.oldPos),
      ClickItem(other.ClickItem),
      time(other.time),
      shipTarge(other.shipTarge),
      Left(other.Left),
      Right(other.Right),
      isHaveDirect(other.isHaveDirect),
      isPress(other.isPress),
      move(other.move),
      isInited(other.isInited),
      one(other.one),
      grid(other.grid),
      speed(other.speed),
      _oldPos(other._oldPos),
      _newPos(other._newPos),
      max(other.max),
      Target(other.Target),
      changeTarget(other.changeTarget),
      m_pressX(other.m_pressX) {}

// After cloning, these fields still refer to the source's objects until they are mapped to the
// clone's own. Any new field that refers to an object inside the template has to be added here.
void NewScrollRect::RemapReferences(const farsail::engine::ui::CloneMap& map) {
    ScrollRect::RemapReferences(map);
    Left = map.Remap(Left);
    Right = map.Remap(Right);
    grid = map.Remap(grid);
}

void NewScrollRect::OnStart() {
    ScrollRect::OnStart();
    if (content == nullptr) {
        return;
    }
    // The arrows are first worked out at the end of the frame and keep the template's state until
    // then.
    AtEndOfFrame([](NewScrollRect& self) { self.HookArrows(); });
}

// Arranges for the arrows to follow the content's size. This depends on the fitter: a
// NewContentSizeFitter is used as it is, a plain ContentSizeFitter is exchanged for one, and
// without a fitter the arrows are worked out just once.
void NewScrollRect::HookArrows() {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    farsail::engine::SceneObject& holder = *c->Owner();
    Ref<NewScrollRect> self(this);
    // The fitter sits on the content, which can outlive this view, so the handler holds a Ref
    // instead of this.
    auto update = [self] {
        if (NewScrollRect* view = self.Get()) {
            view->ChangeArrow();
        }
    };
    if (auto* own = holder.GetComponent<NewContentSizeFitter>()) {
        ChangeArrow();
        own->ChangeEvent = update;
        return;
    }
    if (auto* plain = holder.GetComponent<ContentSizeFitter>()) {
        // Both modes must be read before the old fitter is destroyed. It is removed immediately so
        // that two fitters never size the same object side by side.
        const ContentSizeFitter::FitMode horizontalFit = plain->HorizontalFit();
        const ContentSizeFitter::FitMode verticalFit = plain->VerticalFit();
        Engine::Get().DestroyImmediate(plain);
        auto* own = holder.AddComponent<NewContentSizeFitter>();
        own->SetHorizontalFit(horizontalFit);
        own->SetVerticalFit(verticalFit);
        // This branch does not call ChangeArrow itself; the arrows wait for the new fitter's first
        // ChangeEvent.
        own->ChangeEvent = update;
        return;
    }
    ChangeArrow();
}

void NewScrollRect::OnDestroyed() {
    ScrollRect::OnDestroyed();
    if (RectTransform* c = content.Get()) {
        if (auto* own = c->Owner()->GetComponent<NewContentSizeFitter>()) {
            // Releases the handler installed by HookArrows, as the fitter may live on.
            own->ChangeEvent = nullptr;
        }
    }
}

void NewScrollRect::ChangeArrow() {
    RectTransform* view = RectTransform::Of(Owner());
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr) {
        return;
    }
    // Scrolling makes sense only when the content is longer than the view on the scrolling axis,
    // such as 900 against 600. SizeDelta equals the real size only while the anchors are not
    // stretched.
    isHaveDirect =
        horizontal ? view->SizeDelta().x < c->SizeDelta().x : view->SizeDelta().y < c->SizeDelta().y;
    if (!isHaveDirect) {
        Show(Left, false);
        Show(Right, false);
        return;
    }
    // Shows the state for content resting at its beginning, whatever the real position; the next
    // value change corrects it.
    Show(Left, false);
    Show(Right, true);
    // This method runs again on every size change, and the stored handle keeps the listener from
    // being added twice. The listener also stays when the content shrinks to fit, which is why
    // ApplyPositionRule tests isHaveDirect.
    if (m_valueListener == 0) {
        Ref<NewScrollRect> self(this);
        m_valueListener = onValueChanged.AddListener([self](Vec2 normalized) {
            if (NewScrollRect* v = self.Get()) {
                v->ApplyPositionRule(normalized);
            }
        });
    }
}

void NewScrollRect::ApplyPositionRule(Vec2 normalized) {
    if (!isHaveDirect) {
        return;
    }
    // The normalized y is 1 at the top, while the normalized x is 0 at the left, so the two axes
    // need opposite arrows. At the top of a vertical view p is 1, which hides Left and shows
    // Right, just as p 0 does in a horizontal one.
    const float p = horizontal ? normalized.x : normalized.y;
    if (p <= 0) {
        Show(Left, !horizontal);
        Show(Right, horizontal);
    } else if (p >= 1) {
        Show(Left, horizontal);
        Show(Right, !horizontal);
    } else {
        Show(Left, true);
        Show(Right, true);
    }
}

// ---------------------------------------------------------------- drags

void NewScrollRect::OnBeginDrag(PointerEventData& e) {
    ScrollRect::OnBeginDrag(e);
    isDrag = true;
    // Position and time of the press are kept for OnEndDrag, which tells a tap from a drag by
    // them.
    oldPos = e.position.y;
    m_pressX = e.position.x;
    time = Engine::Get().Time().time;
    if (OnDragBegin) {
        OnDragBegin();
    }
    if (isInited) {
        if (RectTransform* g = grid.Get()) {
            // The grid's height at the press is what SettleDecision compares with to find the
            // direction of the drag.
            _oldPos = g->AnchoredPosition().y;
        }
        // isPress blocks a new settle decision while the finger is down, and clearing move stops a
        // settle that is still running.
        isPress = true;
        move = false;
    }
}

void NewScrollRect::OnDrag(PointerEventData& e) {
    // With two or more fingers down the content does not follow; the begin and end of the drag are
    // still passed on.
    if (farsail::engine::ui::input::TouchCount() < 2) {
        ScrollRect::OnDrag(e);
    }
}

void NewScrollRect::OnEndDrag(PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    isDrag = false;
    // DragEnd fires on every release, taps included, while OnDragEnd below fires only when the
    // release was not a tap.
    if (DragEnd) {
        DragEnd();
    }
    if (isInited) {
        // Lets OnUpdate decide on a row once the view has slowed down. This applies after a tap as
        // well.
        isPress = false;
    }
    // The distance in both axes: a quick swipe along either one is no tap.
    const float away = std::hypot(e.position.x - m_pressX, e.position.y - oldPos);
    const bool tap = away < kTapDistance && Engine::Get().Time().time - time < kTapSeconds;
    if (tap) {
        // A tap that hit no object, or has no ClickItem handler, still returns without OnDragEnd.
        if (SceneObject* pressed = e.LastPress(); pressed != nullptr && ClickItem) {
            ClickItem(pressed);
        }
        return;
    }
    if (OnDragEnd) {
        OnDragEnd();
    }
}

// ---------------------------------------------------------------- row snapping

void NewScrollRect::InitChooseTarget(Transform* _grid, int32_t _one) {
    // The row height is a divisor in SettleDecision, so zero is refused. A refused call leaves an
    // earlier set-up in force.
    if (_grid == nullptr || _one <= 0) {
        Log::Error("NewScrollRect: row snapping needs a grid and a positive row height (got " +
                   farsail::Format(_one) + ")");
        return;
    }
    // The number of rows is read once; after adding or removing rows this has to be called again.
    max = _grid->ChildCount();
    grid = RectTransform::Of(_grid);
    one = _one;
    isInited = true;
}

void NewScrollRect::OnUpdate() {
    if (!isInited || grid == nullptr) {
        return;
    }
    // Rests while the position at the press and the one at the last decision are equal. A 0 in
    // either does not count as a match.
    if (_oldPos != 0 && _newPos != 0 && _oldPos == _newPos) {
        return;
    }
    // Waits until the inertia has nearly run out. Setting isPress here makes the decision happen
    // once per release, because only the next OnEndDrag clears it.
    if (!isPress && std::fabs(Velocity().y) < kSettleSpeed) {
        isPress = true;
        move = true;
        SettleDecision();
    }
    if (move) {
        SettleStep();
    }
}

void NewScrollRect::SettleDecision() {
    const float y = grid->AnchoredPosition().y;
    _newPos = y;
    // With rows of 100 and a press at 200, releasing at 230 gives k 2 and Target 3, so the grid
    // goes on to 300. Releasing at 170 gives k 1 and Target 1, so it goes back to 100.
    const float k = std::trunc(y / static_cast<float>(one));
    Target = y > _oldPos ? k + 1 : k;
    // The remaining scroll velocity becomes the starting speed of the settle. It has to be read
    // before the view's own velocity is cleared, and it is cleared so that the two do not move the
    // grid together.
    speed = {0, Velocity().y, 0};
    SetVelocity({0, 0});
    if (changeTarget) {
        // Near the end the reported row jumps to max: with 10 rows a Target of 9 is reported as
        // 10, while 8 stays 8. Target itself is not changed.
        changeTarget(Target > static_cast<float>(max - 2) ? max : static_cast<int32_t>(Target));
    }
}

void NewScrollRect::SettleStep() {
    RectTransform* g = grid.Get();
    const float target = Target * static_cast<float>(one);
    const Vec2 at = g->AnchoredPosition();
    // speed carries the velocity from frame to frame, unlike in SmoothRoutine. The goal has x 0,
    // so a sideways offset is smoothed away too.
    const Vec3 next = Vec3::SmoothDamp({at.x, at.y, 0}, {0, target, 0}, speed, kSettleTime, FrameTime());
    g->SetAnchoredPosition({next.x, next.y});
    // The settle stops within one unit of the row and leaves the grid there.
    if (std::fabs(next.y - target) < 1) {
        move = false;
    }
}

// ---------------------------------------------------------------- move helpers

void NewScrollRect::AtEndOfFrame(std::function<void(NewScrollRect&)> step) {
    // The step runs once at the end of the frame, or not at all if the view is gone by then. Steps
    // must check content and items again, because either may vanish in between.
    Ref<NewScrollRect> self(this);
    MonoTool::Instance().WaitEndFrame([self, step = std::move(step)] {
        if (NewScrollRect* view = self.Get()) {
            step(*view);
        }
    });
}

void NewScrollRect::TypeAtEndOfFrame(MovementType type) {
    // Writes the type unconditionally, so it replaces whatever was set earlier in the same frame.
    AtEndOfFrame([type](NewScrollRect& view) { view.movementType = type; });
}

void NewScrollRect::Jump(Vec2 target) {
    // content must be set; the moves that run at the end of the frame test it before they call
    // this.
    content->SetAnchoredPosition(target);
}

Vec2 NewScrollRect::Current() const {
    return content->AnchoredPosition();
}

void NewScrollRect::SmoothMove(RectTransform* target, Vec2 to, float smoothTime, float arrive,
                               Action arrival) {
    // Without a target nothing starts and arrival is not called.
    if (target == nullptr) {
        return;
    }
    StartRoutine(SmoothRoutine(Ref<RectTransform>(target), to, smoothTime, arrive, std::move(arrival)),
                 "SmoothMove");
}

// Limits an offset for content centred on the view, so that no edge is pulled inside it. Content
// 2000 wide at scale 1 in a view of 600 may shift by 1000 - 300 = 700 either way, so 900 becomes
// 700.
Vec2 NewScrollRect::Bounded(Vec2 t, Vec2 scale, float w, float h) const {
    const float W = content->SizeDelta().x * scale.x;
    const float H = content->SizeDelta().y * scale.y;
    const float lx = std::fabs(W / 2 - w / 2);
    const float ly = std::fabs(H / 2 - h / 2);
    if (std::fabs(t.x) > lx) {
        t.x = t.x > 0 ? lx : -lx;
    }
    if (std::fabs(t.y) > ly) {
        // When the content is lower than the view, an offset beyond the limit goes back to the
        // centre instead of to the limit.
        t.y = H < h ? 0 : (t.y > 0 ? ly : -ly);
    }
    return t;
}

// ---------------------------------------------------------------- moves acting at once

void NewScrollRect::MoveTo(int32_t index, float diff) {
    movementType = MovementType::Clamped;
    // Going to a later column moves the content left, hence the minus: index 3 with a diff of 120
    // gives x -360. The y stays as it is.
    Jump({-static_cast<float>(index) * diff, Current().y});
    TypeAtEndOfFrame(MovementType::Elastic);
}

void NewScrollRect::MoveToY(int32_t index, float diff, float time) {
    MoveToY(index, diff, 0, time);
}

void NewScrollRect::MoveToY(int32_t index, float diff, float offset, float time) {
    movementType = MovementType::Clamped;
    // Going to a later row moves the content up, so y is positive: index 3, diff 100 and offset 20
    // give 320. ScrollToY subtracts its offset and would give 280.
    Jump({Current().x, static_cast<float>(index) * diff + offset});
    Ref<NewScrollRect> self(this);
    MonoTool::Instance().Wait(time, [self] {
        if (NewScrollRect* view = self.Get()) {
            view->movementType = MovementType::Clamped;
        }
    });
}

void NewScrollRect::ScrollToY(int32_t index, float diff, float offsetY, Action callback) {
    movementType = MovementType::Clamped;
    const Vec2 to{Current().x, static_cast<float>(index) * diff - offsetY};
    Ref<NewScrollRect> self(this);
    SmoothMove(content.Get(), to, kSmoothATime, kSmoothAArrive, [self, callback = std::move(callback)] {
        if (NewScrollRect* view = self.Get()) {
            // The type is set at the end of the frame, after the callback has run, so it overrides
            // a type chosen by the callback.
            view->TypeAtEndOfFrame(MovementType::Clamped);
        }
        if (callback) {
            callback();
        }
    });
}

void NewScrollRect::ScrollToY2(int32_t index, float diff, float offsetY, float time, Action callback) {
    // The view stays elastic during the travel and becomes clamped only time seconds after
    // arrival. The callback does not wait for that; it runs on arrival.
    movementType = MovementType::Elastic;
    const Vec2 to{Current().x, static_cast<float>(index) * diff - offsetY};
    Ref<NewScrollRect> self(this);
    SmoothMove(content.Get(), to, kSmoothBTime, kSmoothBArrive, [self, time, callback = std::move(callback)] {
        MonoTool::Instance().Wait(time, [self] {
            if (NewScrollRect* view = self.Get()) {
                view->movementType = MovementType::Clamped;
            }
        });
        if (callback) {
            callback();
        }
    });
}

void NewScrollRect::MoveToward(RectTransform* myTran, Vec2 target, Action callback) {
    // Moves any rectangle, not just the content, and leaves the movement type alone.
    SmoothMove(myTran, target, kSmoothATime, kSmoothAArrive, std::move(callback));
}

// The unnamed float has no effect; the pace comes from the second set of constants.
void NewScrollRect::MoveToward2(RectTransform* myTran, Vec2 target, float, Action callback) {
    SmoothMove(myTran, target, kSmoothBTime, kSmoothBArrive, std::move(callback));
}

// ---------------------------------------------------------------- moves at the end of the frame

void NewScrollRect::MoveToItem(Transform* item, Action callback) {
    // The item may be destroyed before the end of the frame, so it is held by Ref. A null or
    // vanished item ends the move without the callback.
    Ref<SceneObject> held(item != nullptr ? &item->Owner() : nullptr);
    AtEndOfFrame([held, callback = std::move(callback)](NewScrollRect& view) {
        SceneObject* o = held.Get();
        if (o == nullptr || view.content == nullptr) {
            return;
        }
        // The type is read at the end of the frame, not at the time of the call, and is put back
        // one end of frame after the jump.
        const MovementType saved = view.movementType;
        view.movementType = MovementType::Clamped;
        view.Jump(-ItemPos(&o->GetTransform()));
        if (callback) {
            callback();
        }
        view.TypeAtEndOfFrame(saved);
    });
}

void NewScrollRect::MoveToItemX(Transform* item, int32_t modify) {
    Ref<SceneObject> held(item != nullptr ? &item->Owner() : nullptr);
    AtEndOfFrame([held, modify](NewScrollRect& view) {
        SceneObject* o = held.Get();
        if (o == nullptr || view.content == nullptr) {
            return;
        }
        view.movementType = MovementType::Clamped;
        // An item at x 500 with modify 50 puts the content at -450. The y is reset to 0, whereas
        // MoveToItemXAnysc keeps it.
        view.Jump({static_cast<float>(modify) - ItemPos(&o->GetTransform()).x, 0});
        view.TypeAtEndOfFrame(MovementType::Elastic);
    });
}

void NewScrollRect::MoveToItemXAnysc(Transform* item, int32_t modify, float speed, Action callback) {
    Ref<SceneObject> held(item != nullptr ? &item->Owner() : nullptr);
    AtEndOfFrame([held, modify, speed, callback = std::move(callback)](NewScrollRect& view) {
        SceneObject* o = held.Get();
        if (o == nullptr || view.content == nullptr) {
            return;
        }
        view.movementType = MovementType::Clamped;
        const Vec2 to{static_cast<float>(modify) - ItemPos(&o->GetTransform()).x, view.Current().y};
        Ref<NewScrollRect> self(&view);
        TranTool::MoveToAward(view.content.Get(), Vec3(to), speed, [self, callback] {
            // The callback runs while the view is still clamped; the view turns elastic at the end
            // of that frame.
            if (callback) {
                callback();
            }
            if (NewScrollRect* v = self.Get()) {
                v->TypeAtEndOfFrame(MovementType::Elastic);
            }
        });
    });
}

void NewScrollRect::MoveToItemY(Transform* item, int32_t modify, Action callback) {
    Ref<SceneObject> held(item != nullptr ? &item->Owner() : nullptr);
    AtEndOfFrame([held, modify, callback = std::move(callback)](NewScrollRect& view) {
        SceneObject* o = held.Get();
        if (o == nullptr || view.content == nullptr) {
            return;
        }
        view.movementType = MovementType::Clamped;
        // Items further down have a negative y: -800 with modify 100 gives 700. The x is reset to
        // 0.
        view.Jump({0, -ItemPos(&o->GetTransform()).y - static_cast<float>(modify)});
        // The callback waits for a second end of frame, after the jump, and the type changes only
        // once it has returned.
        view.AtEndOfFrame([callback](NewScrollRect& v) {
            if (callback) {
                callback();
            }
            v.movementType = MovementType::Elastic;
        });
    });
}

void NewScrollRect::MoveToItemLimit(Transform* item, Vec2 modify, float speed, Action callback, bool Move) {
    Ref<SceneObject> held(item != nullptr ? &item->Owner() : nullptr);
    AtEndOfFrame([held, modify, speed, Move, callback = std::move(callback)](NewScrollRect& view) {
        SceneObject* o = held.Get();
        RectTransform* viewRect = RectTransform::Of(view.Owner());
        if (o == nullptr || view.content == nullptr || viewRect == nullptr) {
            return;
        }
        const MovementType saved = view.movementType;
        view.movementType = MovementType::Clamped;
        const Vec3 scale = view.content->GetTransform().LocalScale();
        const farsail::engine::Rect r = viewRect->GetRect();
        // modify is added after the limit is applied, so it can push the content past the edge by
        // that amount.
        const Vec2 to =
            view.Bounded(-ItemPos(&o->GetTransform()), {scale.x, scale.y}, r.width, r.height) + modify;
        Ref<NewScrollRect> self(&view);
        // Both ways of moving share this ending. Without Move it runs in the same step as the
        // jump.
        auto arrival = [self, saved, callback] {
            if (callback) {
                callback();
            }
            if (NewScrollRect* v = self.Get()) {
                v->TypeAtEndOfFrame(saved);
            }
        };
        if (Move) {
            TranTool::MoveToAward(view.content.Get(), Vec3(to), speed, arrival);
        } else {
            view.Jump(to);
            arrival();
        }
    });
}

void NewScrollRect::MoveToItemLimitSweep(Transform* item, Vec2 modify, float speed, Action callback) {
    Ref<SceneObject> held(item != nullptr ? &item->Owner() : nullptr);
    AtEndOfFrame([held, modify, speed, callback = std::move(callback)](NewScrollRect& view) {
        SceneObject* o = held.Get();
        if (o == nullptr || view.content == nullptr) {
            return;
        }
        const Vec2 p = ItemPos(&o->GetTransform());
        RectTransform* itemRect = RectOf(&o->GetTransform());
        const float height = itemRect != nullptr ? itemRect->GetRect().height : 0;
        // An item at y -300 with modify.y 50 and height 100 gives 350. Negative results are raised
        // to 0, so the content is not pulled below its start.
        float v = -p.y - modify.y + height;
        if (v <= 0) {
            v = 0;
        }
        Ref<NewScrollRect> self(&view);
        TranTool::MoveToAward(view.content.Get(), Vec3(-p.x, v, 0), speed, [self, callback] {
            if (callback) {
                callback();
            }
            if (NewScrollRect* w = self.Get()) {
                w->TypeAtEndOfFrame(MovementType::Elastic);
            }
        });
    });
}

void NewScrollRect::MoveShipToItemLimit(Transform* scrollBar, float endFloat, Transform* item, Vec2 modify,
                                        Vec2 size, float speed, Action callback) {
    Ref<SceneObject> heldItem(item != nullptr ? &item->Owner() : nullptr);
    // The bar is optional; without a Scrollbar only the content moves.
    Ref<Scrollbar> bar(scrollBar != nullptr ? scrollBar->Owner().GetComponent<Scrollbar>() : nullptr);
    AtEndOfFrame(
        [heldItem, bar, endFloat, modify, size, speed, callback = std::move(callback)](NewScrollRect& view) {
            SceneObject* o = heldItem.Get();
            RectTransform* viewRect = RectTransform::Of(view.Owner());
            if (o == nullptr || view.content == nullptr || viewRect == nullptr) {
                return;
            }
            const MovementType saved = view.movementType;
            view.movementType = MovementType::Clamped;
            const Vec2 p = ItemPos(&o->GetTransform());
            const auto corners = viewRect->GetLocalCorners();
            const float w = corners[2].x - corners[0].x;
            const float h = corners[2].y - corners[0].y;
            // The item's position is scaled by size, and modify is added before the limit here, so
            // the result stays in bounds, unlike in MoveToItemLimit.
            const Vec2 t = view.Bounded(Vec2{-p.x * size.x, -p.y * size.y} + modify, size, w, h);
            // ShipRoutine moves the content in world space, so the target is converted once here.
            // shipTarge belongs to the view, so another call also redirects a routine that is
            // still running.
            const Vec3 world = view.GetTransform().TransformPoint({t.x, t.y, 0});
            view.shipTarge = {world.x, world.y};
            view.StartRoutine(view.ShipRoutine(bar, endFloat, speed, saved, callback), "MoveShipToItemLimit");
        });
}

Routine NewScrollRect::ShipRoutine(Ref<Scrollbar> bar, float endFloat, float speed, MovementType saved,
                                   Action callback) {
    const float s0 = bar != nullptr ? bar->Value() : 0;
    const Vec3 start = content->GetTransform().Position();
    Vec2 last{start.x, start.y};
    // The whole distance is measured once and turns each step into a share of the bar's change. It
    // is 0 when the content is already in place, and the bar then skips the division and goes
    // straight to endFloat.
    const float D = Vec2::Distance(last, shipTarge);
    while (RectTransform* c = content.Get()) {
        const Vec3 at = c->GetTransform().Position();
        // speed is in world units per frame, without frame-time scaling. It has to be positive, or
        // a distant target is never reached.
        const Vec2 next = Vec2::MoveTowards({at.x, at.y}, shipTarge, speed);
        if (Scrollbar* b = bar.Get(); b != nullptr && D != 0) {
            // With the bar going from 0.2 to 0.8 over a distance of 300, a step of 30 adds 0.1 *
            // 0.6 = 0.06.
            b->SetValue(b->Value() + Vec2::Distance(last, next) / D * (endFloat - s0));
        }
        last = next;
        c->GetTransform().SetPosition({next.x, next.y, 0});
        // Ends when about one more step would arrive, then places both content and bar exactly,
        // which also removes rounding gathered by the bar.
        if (Vec2::Distance(next, shipTarge) <= speed + 0.5f) {
            c->GetTransform().SetPosition({shipTarge.x, shipTarge.y, 0});
            if (Scrollbar* b = bar.Get()) {
                b->SetValue(endFloat);
            }
            if (callback) {
                callback();
            }
            TypeAtEndOfFrame(saved);
            co_return;
        }
        co_await NextFrame{};
    }
}
