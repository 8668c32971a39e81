#pragma once
// DropDown: a drop-down menu built from a fixed template under its own object: a child
// "Label" (text graphic) showing the chosen entry, children "Arrowup" and "Arrowdown",
// and the list panel "Template" with the entry grid "Viewport/Content" whose first
// child is the entry template. Each entry has the children "nameenter" and "nameexit"
// (the hovered and the normal look) and "bg" (the hover background). Clicking the
// widget toggles the panel; an optional full-screen mask closes it when tapped.
// Choosing an entry takes the index from the entry's decimal name.
//
// ScrollRectDragItem: sits on an item (or a child of it) of a scroll view and reports
// the begin, the pointer points and the end of a drag of that item to its owner, which
// moves the objects and updates OldPos itself. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::engine::ui {
class Text;
}

class DropDown : public farsail::engine::Behaviour {
public:
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    template <class T>
    using Ref = farsail::engine::Ref<T>;

    std::vector<std::string> Lst;
    int32_t ChooseIndex = 0;
    std::function<void(int32_t)> ClickMenu;
    Ref<farsail::engine::ui::Text> mainText;
    Ref<SceneObject> upBtn;
    Ref<SceneObject> downBtn;
    Ref<SceneObject> Template;
    Ref<SceneObject> grid;
    Ref<SceneObject> Mask;  // may be none
    std::vector<Ref<SceneObject>> items;

    // Builds (or rebuilds) the menu and shows it closed. A chosen index outside the
    // entries leaves the label empty and logs the index.
    void Init(std::vector<std::string> _lst, int32_t _chooseIndex, std::function<void(int32_t)> _clickMenu,
              Transform* mask = nullptr);

private:
    void ShowClosed();
    void Toggle();
    void ChooseEntry(SceneObject* entry);
    static void SetLook(SceneObject* entry, bool hovered);
};

class ScrollRectDragItem : public farsail::engine::Behaviour,
                           public farsail::engine::ui::IBeginDragHandler,
                           public farsail::engine::ui::IDragHandler,
                           public farsail::engine::ui::IEndDragHandler {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Transform = farsail::engine::Transform;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;
    using ItemAction = std::function<void(ScrollRectDragItem*)>;
    using DragAction = std::function<void(ScrollRectDragItem*, Vec2 local, Vec3 world)>;

    Vec3 oldPos;
    Vec3 offsetPos;
    ItemAction actionForBeginDrag;
    ItemAction actionForEndDrag;
    DragAction actionForDrag;
    farsail::engine::Ref<farsail::engine::SceneObject> parentTran;  // the object the owner moves
    farsail::engine::Ref<RectTransform> scrollRectTran;             // the scroll view's area
    farsail::engine::Ref<RectTransform> rectTran;

    Vec3 OldPos() const { return oldPos; }
    void SetOldPos(Vec3 value) { oldPos = value; }
    Vec3 OffsetPos() const { return offsetPos; }
    Transform* ParentTran() const { return parentTran ? &parentTran->GetTransform() : nullptr; }
    void SetParentTran(Transform* value) { parentTran = value != nullptr ? &value->Owner() : nullptr; }
    void SetScrollRectTran(RectTransform* value) { scrollRectTran = value; }

    // Stores the callbacks and its own rectangle; a drag before this reports nothing.
    void Init(ItemAction beginDrag, DragAction drag, ItemAction endDrag);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    // The mouse position on the item's plane in world space.
    Vec3 PointerWorld(const PointerEventData& e) const;
};
