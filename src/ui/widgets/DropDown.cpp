/*
 * Wires a drop-down menu onto an existing object tree and passes item drags on to callbacks. For
 * the menu, Init must run first: it finds the parts, makes the entries and installs the handlers
 * that lead into Toggle, ChooseEntry and SetLook. Whether the menu is open is kept only in the
 * active state of Template. For drags, the begin handler records where the pointer took hold, and
 * the later handlers only report.
 */
#include "ui/widgets/DropDown.h"

#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Text.h"
#include "ui/EventTriggerListener.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;

namespace {

farsail::engine::SceneObject* Child(farsail::engine::Transform& root, std::string_view path) {
    farsail::engine::Transform* t = root.Find(path);
    return t != nullptr ? &t->Owner() : nullptr;
}

void Show(const farsail::engine::Ref<farsail::engine::SceneObject>& o, bool shown) {
    if (farsail::engine::SceneObject* obj = o.Get()) {
        obj->SetActive(shown);
    }
}

}  // namespace

// ================================================================ [drop-down menu]

void DropDown::Init(std::vector<std::string> _lst, int32_t _chooseIndex,
                    std::function<void(int32_t)> _clickMenu, Transform* mask) {
    Lst = std::move(_lst);
    ChooseIndex = _chooseIndex;
    ClickMenu = std::move(_clickMenu);
    Mask = mask != nullptr ? &mask->Owner() : nullptr;
    Transform& self = GetTransform();
    SceneObject* label = Child(self, "Label");
    mainText = label != nullptr ? label->GetComponent<farsail::engine::ui::Text>() : nullptr;
    upBtn = Child(self, "Arrowup");
    downBtn = Child(self, "Arrowdown");
    Template = Child(self, "Template");
    grid = Template ? Child(Template->GetTransform(), "Viewport/Content") : nullptr;

    EventTriggerListener::Get(Owner())->onClick = [this](SceneObject*) { Toggle(); };

    items.clear();
    if (grid) {
        std::vector<Transform*> entries =
            TranTool::AddChilds(&grid->GetTransform(), static_cast<int32_t>(Lst.size()), "");
        // The smaller of the two sizes bounds the loop, so Lst[i] stays in range even if AddChilds
        // returns a different number of entries.
        for (size_t i = 0; i < entries.size() && i < Lst.size(); ++i) {
            Transform* entry = entries[i];
            items.emplace_back(&entry->Owner());
            TranTool::SetText(entry, Lst[i], "nameenter");
            TranTool::SetText(entry, Lst[i], "nameexit");
            SetLook(&entry->Owner(), false);
            EventTriggerListener* listener = EventTriggerListener::Get(entry);
            listener->onClick = [this](SceneObject* go) { ChooseEntry(go); };
            listener->onEnter = [](SceneObject* go) { SetLook(go, true); };
            listener->onExit = [](SceneObject* go) { SetLook(go, false); };
        }
    }
    if (Mask) {
        EventTriggerListener::Get(Mask.Get())->onClick = [this](SceneObject*) {
            Show(Template, false);
            Show(Mask, false);
        };
    }
    ShowClosed();
}

void DropDown::SetLook(SceneObject* entry, bool hovered) {
    if (entry == nullptr) {
        return;
    }
    TranTool::SetActive(&entry->GetTransform(), hovered, "nameenter");
    TranTool::SetActive(&entry->GetTransform(), hovered, "bg");
    TranTool::SetActive(&entry->GetTransform(), !hovered, "nameexit");
}

void DropDown::ShowClosed() {
    if (mainText) {
        // With 3 entries, 0 to 2 are shown; -1 or 3 empties the label and is logged, while the
        // menu still closes below.
        if (ChooseIndex >= 0 && static_cast<size_t>(ChooseIndex) < Lst.size()) {
            mainText->SetText(Lst[static_cast<size_t>(ChooseIndex)]);
        } else {
            mainText->SetText("");
            Log::Error("DropDown: chosen index " + farsail::Format(ChooseIndex) + " is outside the " +
                       farsail::Format(static_cast<int32_t>(Lst.size())) + " entries");
        }
    }
    Show(downBtn, true);
    Show(upBtn, false);
    Show(Template, false);
    Show(Mask, false);
}

void DropDown::Toggle() {
    // Read from the panel itself, so a close through the mask is seen here and the next click
    // opens the menu again.
    const bool open = Template && Template->ActiveSelf();
    Show(downBtn, open);
    Show(upBtn, !open);
    Show(Template, !open);
    Show(Mask, !open);
    // A chosen entry still has its hover look when the panel closes, so opening resets each entry
    // without relying on an onExit.
    if (!open) {
        for (const Ref<SceneObject>& entry : items) {
            SetLook(entry.Get(), false);
        }
    }
}

void DropDown::ChooseEntry(SceneObject* entry) {
    if (entry == nullptr) {
        return;
    }
    auto parsed = farsail::ParseInt32(entry->Name());
    if (!parsed) {
        Log::Error("DropDown: entry \"" + entry->Name() + "\" has no index name");
        return;
    }
    // The index is stored before ShowClosed, which takes the label from it; the callback runs
    // last, when the menu is already closed.
    ChooseIndex = *parsed;
    ShowClosed();
    if (ClickMenu) {
        ClickMenu(ChooseIndex);
    }
}

// ================================================================ [scroll item drag]

void ScrollRectDragItem::Init(ItemAction beginDrag, DragAction drag, ItemAction endDrag) {
    actionForBeginDrag = std::move(beginDrag);
    actionForDrag = std::move(drag);
    actionForEndDrag = std::move(endDrag);
    rectTran = RectTransform::Of(Owner());
}

ScrollRectDragItem::Vec3 ScrollRectDragItem::PointerWorld(const PointerEventData& e) const {
    // The event supplies only the camera; the point is the current mouse position. Without a
    // rectangle, or without a hit on its plane, the raw screen coordinates with z 0 are returned.
    Vec2 mouse = farsail::engine::ui::input::MousePosition();
    if (rectTran) {
        if (auto p = farsail::engine::ui::rect_util::ScreenPointToWorldPointInRectangle(
                *rectTran, mouse, e.EnterEventCamera())) {
            return *p;
        }
    }
    return {mouse.x, mouse.y, 0};
}

void ScrollRectDragItem::OnBeginDrag(PointerEventData& e) {
    if (!actionForBeginDrag) {
        return;
    }
    Vec3 p = PointerWorld(e);
    oldPos = p;
    // Adding offsetPos to a later pointer point gives the parent position that keeps the grip:
    // parent at x 100 and pointer at 90 store 10, so a pointer at 120 means a parent at 130. Both
    // fields are set before the callback, which can read them.
    offsetPos = (ParentTran() != nullptr ? ParentTran()->Position() : Vec3{}) - p;
    actionForBeginDrag(this);
}

void ScrollRectDragItem::OnDrag(PointerEventData& e) {
    if (!actionForDrag) {
        return;
    }
    Vec2 mouse = farsail::engine::ui::input::MousePosition();
    // Keeps its default when there is no scroll view rectangle or the pointer has no point on it;
    // the callback runs all the same.
    Vec2 local;
    if (scrollRectTran) {
        if (auto l = farsail::engine::ui::rect_util::ScreenPointToLocalPointInRectangle(
                *scrollRectTran, mouse, e.EnterEventCamera())) {
            local = *l;
        }
    }
    actionForDrag(this, local, PointerWorld(e));
}

void ScrollRectDragItem::OnEndDrag(PointerEventData&) {
    if (actionForEndDrag) {
        actionForEndDrag(this);
    }
}
