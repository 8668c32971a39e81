/*
 * Moves list entries, hero figures and element copies with the pointer and reports where they
 * land. For list entries, ListEntryDrag decides between scrolling and picking up, then calls
 * DrawSkel once, Follow on each further drag event and Drop at the end; m_dragged is the state
 * that ties these steps together. Hover and drop both go through NearSlot, with the same slots and
 * limit for hero figures, so what was hovered is what gets reported. The results leave through the
 * SceneMainData hooks, each tested before it is called.
 */
#include "ui/widgets/DragSkel.h"

#include <cmath>
#include <string>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/MusicMgr.h"
#include "resources/SkelLoad.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIDepth.h"
#include "ui/widgets/LoopScroll.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::Camera;
using farsail::engine::ui::RectTransform;

namespace {

void SetLayer(SceneObject& o, const std::string& layer) {
    o.GetOrAddComponent<UIDepth>()->SetDepthLayout(layer);
}

void ScaleTo(Transform& t, float s) {
    t.SetLocalScale({s, s, s});
}

// The ancestor `levels` up, or null when the chain is shorter.
Transform* Ancestor(Transform& t, int levels) {
    Transform* at = &t;
    for (int i = 0; i < levels && at != nullptr; ++i) {
        at = at->Parent();
    }
    return at;
}

void TellEnter(int32_t slot) {
    if (SceneMainData::OnEnter) {
        SceneMainData::OnEnter(slot);
    }
}

// Hover reports use -100 for "no slot", not NearSlot's -1, so OnEnter listeners must test for this
// value.
constexpr int32_t kNoSlotHover = -100;

}  // namespace

// ================================================================ [hand-over to the list]

int32_t ListEntryDrag::NearSlot(const std::vector<Vec3>& slots, int32_t count, Vec3 pos, float limit) {
    // Caps the search at the shorter of the array and `count`, so a half-filled slot array is
    // never read past its end. The comparison is strict: with limit 1, a slot exactly 1 away in x
    // does not match.
    const auto n = std::min(static_cast<int32_t>(slots.size()), count);
    for (int32_t i = 0; i < n; ++i) {
        const Vec3 s = slots[static_cast<size_t>(i)];
        if (std::fabs(s.x - pos.x) < limit && std::fabs(s.y - pos.y) < limit) {
            return i;
        }
    }
    return -1;
}

// With count 9, an array of 9 gives 8, an array of 12 gives 9, and an empty array gives -1. The
// hooks therefore get an index that can look like a real slot; their last argument, false, is what
// marks a miss.
int32_t ListEntryDrag::NoSlot(const std::vector<Vec3>& slots, int32_t count) {
    const auto n = static_cast<int32_t>(slots.size());
    return n <= count ? n - 1 : count;
}

std::optional<Vec3> ListEntryDrag::PointerOnPlane(Transform& element, Vec2 screen, Camera* camera) {
    if (RectTransform* rect = RectTransform::Of(&element)) {
        return farsail::engine::ui::rect_util::ScreenPointToWorldPointInRectangle(*rect, screen, camera);
    }
    const Vec3 at = element.Position();
    // Without a camera the screen coordinates are taken directly as world coordinates, and only z
    // comes from the element.
    if (camera == nullptr) {
        return Vec3{screen.x, screen.y, at.z};
    }
    Transform& eye = camera->GetTransform();
    // Depth is the element's distance along the view axis, not the straight-line distance. A
    // camera at z = -10 looking along +z and an element at z = 5 give 15, whatever the element's x
    // and y. The pointer is thus projected onto the plane through the element that faces the
    // camera.
    const float depth = Vec3::Dot(at - eye.Position(), eye.Forward());
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

std::optional<int32_t> ListEntryDrag::EntryId() {
    Transform* parent = GetTransform().Parent();
    const std::string name = parent != nullptr ? parent->Owner().Name() : std::string();
    auto id = farsail::ParseInt32(name);
    if (!id) {
        Log::Error("Drag: the entry \"" + Owner()->Name() + "\" sits under \"" + name +
                   "\", which is not an entry id; not picked up");
        return std::nullopt;
    }
    return *id;
}

void ListEntryDrag::OnBeginDrag(PointerEventData& eventData) {
    if (ClearsFlagsFirst()) {
        m_firstDragDone = false;
        m_listHasDrag = false;
    }
    // An element still being carried makes this begin a no-op past this point: the start point
    // stays and Begin is not told again. For DragSkel the two flags also stay as they were,
    // because it clears them only below.
    if (m_dragged) {
        return;
    }
    if (!ClearsFlagsFirst()) {
        m_firstDragDone = false;
        m_listHasDrag = false;
    }
    m_touchStart = eventData.position;
    if (SceneMainData::Begin) {
        SceneMainData::Begin();
    }
}

void ListEntryDrag::OnDrag(PointerEventData& eventData) {
    // Measured from the touch start, not from the previous event, so the direction reflects the
    // whole movement so far. With dx = 3 and dy = -10 the list gets the event; with dx = 10 and dy
    // = 4 the entry is picked up. Equal distances count as a pick-up.
    const float dx = eventData.position.x - m_touchStart.x;
    const float dy = eventData.position.y - m_touchStart.y;
    if (dx == 0 && dy == 0) {
        return;
    }
    LoopScroll* list = loop.Get();
    if (std::fabs(dy) > std::fabs(dx) && list != nullptr && !m_dragged) {
        // The list gets its begin event late, on the first vertical drag event, and exactly once
        // per drag, since it must precede any OnDrag passed on.
        if (!m_listHasDrag) {
            m_listHasDrag = true;
            list->OnBeginDrag(eventData);
        }
        list->OnDrag(eventData);
        return;
    }
    // Once the list has the drag, a turn to horizontal neither picks up nor scrolls; a later
    // vertical event is passed on again by the branch above.
    if (m_listHasDrag) {
        return;
    }
    // Set before DrawSkel, so a pick-up that fails, for example on a bad entry name, is not tried
    // again until the next begin.
    if (!m_firstDragDone) {
        m_firstDragDone = true;
        DrawSkel(eventData);
    }
    if (m_dragged) {
        Follow(eventData);
    }
}

void ListEntryDrag::OnEndDrag(PointerEventData& eventData) {
    // End is told before Drop runs, so its listeners hear it ahead of the hook that reports the
    // slot, and also when nothing was picked up.
    if (SceneMainData::End) {
        SceneMainData::End();
    }
    LoopScroll* list = loop.Get();
    if (list != nullptr && m_listHasDrag) {
        list->OnEndDrag(eventData);
        return;
    }
    // Both Drop overrides dereference m_dragged without a check and rely on this test.
    if (m_dragged) {
        Drop();
    }
}

// ================================================================ [ship skills]

void DragShipSkill::DrawSkel(PointerEventData&) {
    // Stops the list's own movement first, so the entry does not slide away while it is being
    // picked up.
    if (LoopScroll* list = loop.Get()) {
        list->StopMove();
    }
    auto id = EntryId();
    if (!id) {
        return;
    }
    m_id = *id;
    SceneObject* tpl = defalt.Get();
    m_isClone = tpl != nullptr;
    if (!m_isClone) {
        m_dragged = Owner();
        SetLayer(*Owner(), "msg");
        return;
    }
    // The clone hangs four levels above the entry, not under it. A shorter chain yields null,
    // which is passed on as the parent.
    SceneObject* clone = Engine::Get().Clone(*tpl, Ancestor(GetTransform(), 4));
    // Stored before the table lookup, so a missing row below costs only the icon: the clone still
    // follows the pointer and is still dropped.
    m_dragged = clone;
    SetLayer(*clone, "msg");
    if (RectTransform* rt = RectTransform::Of(clone)) {
        rt->SetAnchoredPosition({});
    }
    clone->SetActive(true);
    auto table = TableCache::Instance().shipyard_typeTable();
    auto row = table ? table->Get(m_id) : nullptr;
    if (row == nullptr) {
        Log::Error("DragShipSkill: shipyard_type has no row " + farsail::Format(m_id) +
                   " for the skill icon");
        return;
    }
    TranTool::SetImage(&clone->GetTransform(), "roleskill/" + farsail::Format(row->SkillId), "icon", false,
                       1);
}

void DragShipSkill::Follow(PointerEventData& eventData) {
    SceneObject* dragged = m_dragged.Get();
    if (dragged == nullptr) {
        return;
    }
    // When the pointer does not meet the plane, the element keeps its last position for this
    // event.
    if (auto at = PointerOnPlane(dragged->GetTransform(), eventData.position, eventData.EnterEventCamera())) {
        dragged->GetTransform().SetPosition(*at + m_offset);
    }
}

void DragShipSkill::Drop() {
    SceneObject* dragged = m_dragged.Get();
    // Read before the clone is destroyed; the slot search below needs it.
    const Vec3 pos = dragged->GetTransform().Position();
    if (m_isClone) {
        Engine::Get().DestroyImmediate(dragged);
    } else {
        dragged->GetOrAddComponent<UIDepth>()->SetDepthLayout(3);
    }
    // Cleared before the hook is called, so the drag is already over from the hook's point of
    // view.
    m_dragged = nullptr;
    if (!SceneMainData::ShipSkillNealyIndexFun) {
        return;
    }
    const auto& slots = SceneMainData::ShipSkillItemPoses;
    // The limit depends on the scene: a slot 30 away in x and 10 in y is near in battle (50) but
    // not elsewhere (1).
    const float limit = SceneMainData::sceneType == tableMenu::scene_type::Battle ? kBattleLimit : kLimit;
    const int32_t slot = NearSlot(slots, kShipSkillSlots, pos, limit);
    if (slot >= 0) {
        SceneMainData::ShipSkillNealyIndexFun(m_id, slot, m_isClone, true);
    } else {
        SceneMainData::ShipSkillNealyIndexFun(m_id, NoSlot(slots, kShipSkillSlots), m_isClone, false);
    }
}

// ================================================================ [hero figures]

void DragSkel::DrawSkel(PointerEventData& eventData) {
    if (LoopScroll* list = loop.Get()) {
        list->StopMove();
    }
    auto id = EntryId();
    if (!id) {
        return;
    }
    m_id = *id;
    Transform* parent = GetTransform().Parent();
    SceneObject* tpl = defaltSkel.Get();
    m_isClone = tpl != nullptr;
    m_depthFound = false;
    if (!m_isClone) {
        m_dragged = &parent->Owner();
        auto at = PointerOnPlane(*parent, eventData.position, eventData.PressEventCamera());
        // Figure minus pointer, so adding it back to the pointer in Follow's mesh branch keeps the
        // grabbed spot under the pointer. A pointer at x = 5 and a parent at x = 8 give 3. The
        // press camera is used here because that branch uses it too.
        m_offset = at ? parent->Position() - *at : Vec3{};
        // The parent should carry its sorting component; one is added when it does not.
        SetLayer(parent->Owner(), "Tip" + farsail::Format(2));
        m_depthFound = true;
    } else {
        SceneObject* clone = Engine::Get().Clone(*tpl, parent);
        m_dragged = clone;
        if (RectTransform* rt = RectTransform::Of(clone)) {
            rt->SetAnchoredPosition({});
        }
        clone->SetActive(true);
        MusicMgr::Instance().PlaySound(kPickUpSound);
        const int32_t figure = StringTool::ModifyHeroId(m_id, SceneMainData::GetMyHeroFashion(m_id));
        const std::string path = "middle/" + farsail::Format(figure);
        Transform* spine = clone->GetTransform().Find("spine");
        if (isUseUI) {
            SkelLoad::LoadUISkel(spine, path, false);
            auto at = PointerOnPlane(clone->GetTransform(), eventData.position, eventData.EnterEventCamera());
            // Pointer minus figure, the opposite sign, as Follow's UI branch subtracts it. It is
            // measured after the clone is re-anchored, because that moves the clone.
            m_offset = at ? *at - clone->GetTransform().Position() : Vec3{};
        } else {
            SkelLoad::LoadMeshSkel(spine, path, 1, BossState::none);
            // A fixed offset, independent of where the entry was grabbed: the mesh figure is
            // carried 10 units below the pointer.
            m_offset = {0, -10, 0};
        }
    }
    ScaleTo(m_dragged->GetTransform(), 1.2f);
}

void DragSkel::Follow(PointerEventData& eventData) {
    SceneObject* dragged = m_dragged.Get();
    if (dragged == nullptr) {
        return;
    }
    Transform& t = dragged->GetTransform();
    if (isUseUI) {
        if (auto at = PointerOnPlane(t, eventData.position, eventData.EnterEventCamera())) {
            t.SetPosition(*at - m_offset);
        }
    } else if (auto at = PointerOnPlane(t, eventData.position, eventData.PressEventCamera())) {
        t.SetPosition(*at + m_offset);
    }
    // Tests the figure's position after the move, offset included, not the pointer itself. Drop
    // tests the same position with the same limit.
    const int32_t slot = NearSlot(SceneMainData::ItemPoses, kHeroSlots, t.Position(), Limit());
    TellEnter(slot >= 0 ? slot : kNoSlotHover);
}

void DragSkel::Drop() {
    SceneObject* dragged = m_dragged.Get();
    const Vec3 pos = dragged->GetTransform().Position();
    if (m_isClone) {
        Engine::Get().DestroyImmediate(dragged);
    } else {
        // Only a parent whose layer was changed at pick-up gets "Default" back.
        if (m_depthFound) {
            dragged->GetOrAddComponent<UIDepth>()->SetDepthLayout("Default");
        }
        // Pick-up wrote 1.2 as an absolute scale, so 1 is written back rather than dividing by
        // 1.2.
        ScaleTo(dragged->GetTransform(), 1);
    }
    m_dragged = nullptr;
    if (!SceneMainData::NealyIndexFun) {
        return;
    }
    const auto& slots = SceneMainData::ItemPoses;
    const int32_t slot = NearSlot(slots, kHeroSlots, pos, Limit());
    if (slot >= 0) {
        SceneMainData::NealyIndexFun(m_id, slot, m_isClone, true);
    } else {
        SceneMainData::NealyIndexFun(m_id, NoSlot(slots, kHeroSlots), m_isClone, false);
    }
}

// ================================================================ [own figure]

void DragUISkel::OnBeginDrag(PointerEventData& eventData) {
    Transform& t = GetTransform();
    Owner()->SetActive(true);
    auto at = ListEntryDrag::PointerOnPlane(t, farsail::engine::ui::input::MousePosition(),
                                            eventData.EnterEventCamera());
    // Taken before the hooks and the scaling below, so it describes the figure as it was grabbed.
    // OnDrag subtracts it again.
    m_offset = at ? *at - t.Position() : Vec3{};
    if (SceneMainData::UISkelDragStar) {
        SceneMainData::UISkelDragStar(Ref<SceneObject>(Owner()));
    }
    // Multiplies the current scale instead of setting one, and OnEndDrag divides by the same
    // factor: 0.5 becomes 0.6 and then 0.5 again. Each begin therefore needs exactly one end.
    t.SetLocalScale(t.LocalScale() * kScale);
    if (SceneMainData::Begin) {
        SceneMainData::Begin();
    }
}

void DragUISkel::OnDrag(PointerEventData& eventData) {
    Transform& t = GetTransform();
    if (auto at = ListEntryDrag::PointerOnPlane(t, farsail::engine::ui::input::MousePosition(),
                                                eventData.EnterEventCamera())) {
        t.SetPosition(*at - m_offset);
    }
    const int32_t slot = ListEntryDrag::NearSlot(SceneMainData::ItemPoses, ListEntryDrag::kHeroSlots,
                                                 t.Position(), DragSkel::kUILimit);
    TellEnter(slot >= 0 ? slot : kNoSlotHover);
}

void DragUISkel::OnEndDrag(PointerEventData&) {
    Transform& t = GetTransform();
    t.SetLocalScale(t.LocalScale() / kScale);
    if (SceneMainData::UISkelDragEnd) {
        SceneMainData::UISkelDragEnd(Ref<SceneObject>(Owner()));
    }
    if (SceneMainData::End) {
        SceneMainData::End();
    }
}

// ================================================================ [copy onto a target]

void DragUI::OnBeginDrag(PointerEventData& eventData) {
    const Vec3 at = GetTransform().Position();
    // Subtracts a world position from a screen position, which holds only where one world unit is
    // one pixel, as in a screen-space window.
    m_offset = eventData.position - Vec2{at.x, at.y};
    m_copy = Engine::Get().Clone(*Owner(), GetTransform().Parent());
    Place(eventData);
}

void DragUI::OnDrag(PointerEventData& eventData) {
    Place(eventData);
}

void DragUI::Place(PointerEventData& eventData) {
    if (SceneObject* copy = m_copy.Get()) {
        const Vec2 p = eventData.position - m_offset;
        // z is forced to 0, whatever depth the original element has.
        copy->GetTransform().SetPosition({p.x, p.y, 0});
    }
}

void DragUI::OnEndDrag(PointerEventData&) {
    SceneObject* copy = m_copy.Get();
    // The widget lets go of the copy before deciding its fate, so the callback can keep it and
    // later drag events no longer move it.
    m_copy = nullptr;
    if (copy == nullptr) {
        return;
    }
    SceneObject* area = target.Get();
    if (area != nullptr && TranTool::CheckIsHaveIn(&copy->GetTransform(), &area->GetTransform())) {
        Log::Error("haveIn");
        if (callback) {
            callback(&copy->GetTransform());
        }
        // Returns before the destroy below, since an accepted copy has to outlive the drag.
        return;
    }
    Engine::Get().DestroyImmediate(copy);
}
