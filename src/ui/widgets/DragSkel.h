#pragma once
// Drop-on-slot drags: pick an entry up and drop it on a slot of a line-up.
//
// - DragSkel (a hero entry, dragged as the hero's skeleton figure) and DragShipSkill (a
//   ship-skill entry, dragged as its icon) sit on the entries of a recycling list. The
//   direction of every drag event decides anew: mostly vertical (|dy| > |dx|) while
//   nothing is picked up goes to the list (`loop`), so it still scrolls; otherwise the
//   first such event picks the element up and the pointer carries it. A drag the list
//   took never picks up.
// - DragUISkel drags its own figure; DragUI drags a copy of its element onto `target`.
// - What they find is told through the SceneMainData hooks (Begin, End, OnEnter,
//   NealyIndexFun, ShipSkillNealyIndexFun, UISkelDragStar, UISkelDragEnd); a hook that
//   is unset hears nothing. The slots are SceneMainData::ItemPoses and
//   ShipSkillItemPoses; "near" means both x and y closer than the limit, and the earlier
//   slot wins.
// - The ids are the decimal names of the entries' parents (the list names its items);
//   an entry whose parent is not so named is not picked up (logged).
// The four are carried to clones of the objects they sit on (list items are clones).
// Main thread only; one drag at a time.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"

class LoopScroll;

namespace farsail::engine::ui {
class Camera;
}

// The hand-over to a list and the shared state of the two list-entry drags.
class ListEntryDrag : public farsail::engine::Behaviour,
                      public farsail::engine::ui::IBeginDragHandler,
                      public farsail::engine::ui::IDragHandler,
                      public farsail::engine::ui::IEndDragHandler {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    using PointerEventData = farsail::engine::ui::PointerEventData;

    // The list that takes over vertical drags; may be none.
    farsail::engine::Ref<LoopScroll> loop;

    void OnBeginDrag(PointerEventData& eventData) final;
    void OnDrag(PointerEventData& eventData) final;
    void OnEndDrag(PointerEventData& eventData) final;

    // Slot limits and counts of the line-ups.
    static constexpr int32_t kHeroSlots = 9;
    static constexpr int32_t kShipSkillSlots = 3;
    // The first of the first `count` slots with x and y closer than limit, else -1.
    static int32_t NearSlot(const std::vector<Vec3>& slots, int32_t count, Vec3 pos, float limit);
    // The slot reported when none is near: the last one, or `count` for longer arrays.
    static int32_t NoSlot(const std::vector<Vec3>& slots, int32_t count);
    // Where the pointer meets the plane of `element` in world space.
    static std::optional<Vec3> PointerOnPlane(Transform& element, Vec2 screen,
                                              farsail::engine::ui::Camera* camera);

protected:
    // The begin-drag order of the two widgets: true clears the flags before the
    // dragging test (DragShipSkill), false after it (DragSkel).
    virtual bool ClearsFlagsFirst() const = 0;
    virtual void DrawSkel(PointerEventData& eventData) = 0;
    virtual void Follow(PointerEventData& eventData) = 0;
    virtual void Drop() = 0;
    // The id of the entry: its parent's decimal name; nothing (logged) when not decimal.
    std::optional<int32_t> EntryId();

    farsail::engine::Ref<SceneObject> m_dragged;
    bool m_isClone = false;
    int32_t m_id = -1;
    Vec3 m_offset;
    Vec2 m_touchStart;
    bool m_firstDragDone = false;
    bool m_listHasDrag = false;
};

class DragSkel : public farsail::engine::Copyable<DragSkel, ListEntryDrag> {
public:
    // When set, a clone of it is dragged; else the entry's parent itself.
    farsail::engine::Ref<SceneObject> defaltSkel;
    // A UI skeleton graphic in the window (true) or a mesh skeleton figure (false).
    bool isUseUI = false;

    static constexpr float kUILimit = 1;
    static constexpr float kMeshLimit = 70;
    static constexpr int32_t kPickUpSound = 27;

protected:
    bool ClearsFlagsFirst() const override { return false; }
    void DrawSkel(PointerEventData& eventData) override;
    void Follow(PointerEventData& eventData) override;
    void Drop() override;

private:
    float Limit() const { return isUseUI ? kUILimit : kMeshLimit; }
    // The parent's sorting component moved to "Tip2" at pick-up (none for clones).
    bool m_depthFound = false;
};

class DragShipSkill : public farsail::engine::Copyable<DragShipSkill, ListEntryDrag> {
public:
    // When set, a clone of it is dragged; else the entry itself.
    farsail::engine::Ref<SceneObject> defalt;

    static constexpr float kLimit = 1;
    static constexpr float kBattleLimit = 50;

protected:
    bool ClearsFlagsFirst() const override { return true; }
    void DrawSkel(PointerEventData& eventData) override;
    void Follow(PointerEventData& eventData) override;
    void Drop() override;
};

// Drags its own figure over the hero slots.
class DragUISkel : public farsail::engine::Copyable<DragUISkel>,
                   public farsail::engine::ui::IBeginDragHandler,
                   public farsail::engine::ui::IDragHandler,
                   public farsail::engine::ui::IEndDragHandler {
public:
    using PointerEventData = farsail::engine::ui::PointerEventData;
    static constexpr float kScale = 1.2f;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    farsail::engine::Vec3 m_offset;
};

// Drags a screen-space copy of its element; a drop on `target` hands the copy over.
class DragUI : public farsail::engine::Copyable<DragUI>,
               public farsail::engine::ui::IBeginDragHandler,
               public farsail::engine::ui::IDragHandler,
               public farsail::engine::ui::IEndDragHandler {
public:
    using PointerEventData = farsail::engine::ui::PointerEventData;
    using Transform = farsail::engine::Transform;

    farsail::engine::Ref<farsail::engine::SceneObject> target;
    // Told the dropped copy, which then belongs to the callback's owner.
    std::function<void(Transform*)> callback;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    void Place(PointerEventData& eventData);
    farsail::engine::Vec2 m_offset;
    farsail::engine::Ref<farsail::engine::SceneObject> m_copy;
};
