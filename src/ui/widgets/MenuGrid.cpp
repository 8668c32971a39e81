/*
 * Runs a row of tabs in which a tap moves a marker, switches a highlight child, shows the matching
 * page and enlarges the tab, each part being optional. Init wires the taps, measures the marker
 * offset and maps tab names to pages. Both ClickMenu forms end in ChangeState, either directly or
 * through a continuation handed to ClickEvent. ChangeState relies on the previous choice kept in
 * ChooseImage, ChooseView and ChooseItem, so Init has to come before the first tap.
 */
#include "ui/widgets/MenuGrid.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "resources/MusicMgr.h"
#include "ui/EventTriggerListener.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Transform;
using farsail::engine::ui::CanvasGroup;

namespace {

// A page without a CanvasGroup is left as it is.
void SetAlpha(farsail::engine::SceneObject* page, float alpha) {
    if (CanvasGroup* g = page->GetComponent<CanvasGroup>()) {
        g->alpha = alpha;
    }
}

farsail::engine::SceneObject* ChildOf(farsail::engine::SceneObject* o, int32_t index) {
    if (o == nullptr || index < 0 || index >= o->GetTransform().ChildCount()) {
        return nullptr;
    }
    return &o->GetTransform().Child(index)->Owner();
}

}  // namespace

void MenuGrid::OnStart() {
    // With isNeedAddChilds set, neither this nor ClickMenu starts the set-up, so Init has to be
    // called explicitly.
    if (IsFirst && !isNeedAddChilds) {
        Init();
    }
}

MenuGrid::GameObject* MenuGrid::Tappable(Transform* tab) const {
    // An index of -1 makes the tab itself the tap target; another value picks that child, or null
    // when it does not exist.
    if (LinkShowChildIndex == -1) {
        return &tab->Owner();
    }
    return ChildOf(&tab->Owner(), LinkShowChildIndex);
}

int32_t MenuGrid::PageCount() const {
    // The -1 means no page grid and lifts the limit in AddListen, whereas a grid with 0 pages
    // leaves every tab without a listener.
    return ViewGrid ? ViewGrid->GetTransform().ChildCount() : -1;
}

void MenuGrid::AddListen() {
    Transform& own = Owner()->GetTransform();
    const int32_t pages = PageCount();
    for (int32_t i = 0; i < own.ChildCount() && (pages < 0 || i < pages); ++i) {
        GameObject* button = Tappable(own.Child(i));
        if (button == nullptr) {
            continue;
        }
        Ref<MenuGrid> self = this;
        EventTriggerListener::Get(button)->onClick = [self](GameObject* go) {
            if (self) {
                self->ClickMenu(go);
            }
        };
    }
}

void MenuGrid::Init() {
    IsFirst = false;
    AddListen();
    Transform& own = Owner()->GetTransform();
    if (own.ChildCount() == 0) {
        return;
    }
    GameObject* first = &own.Child(0)->Owner();
    ChooseItem = first;
    if (Choose) {
        if (GameObject* tap = Tappable(own.Child(0))) {
            // Keeps the marker's offset from its tab. With the tab at x 100 and the marker at 90
            // the offset is 10, so a button at 300 later puts the marker at 290.
            Modify = tap->GetTransform().Position() - Choose->GetTransform().Position();
        }
    }
    if (ChooseChildIndex != -1 && !ChooseImage) {
        ChooseImage = ChildOf(first, ChooseChildIndex);
    }
    if (ViewGrid) {
        Transform& pages = ViewGrid->GetTransform();
        for (int32_t i = 0; i < pages.ChildCount(); ++i) {
            TranTool::SetActive(pages.Child(i), i == 0);
        }
        Views.clear();
        for (int32_t i = 0; i < own.ChildCount() && i < pages.ChildCount(); ++i) {
            if (GameObject* tap = Tappable(own.Child(i))) {
                // Pages are found by the tap target's name, so the names must differ; with a
                // duplicate the later page replaces the earlier one.
                Views[tap->Name()] = &pages.Child(i)->Owner();
            }
        }
        if (!ChooseView) {
            auto page = Views.find(first->Name());
            if (page != Views.end()) {
                ChooseView = page->second;
            }
        }
    }
}

void MenuGrid::ClickMenu(int32_t index) {
    // A call from code may arrive before OnStart, and ChangeState needs the page map and the
    // marker offset.
    if (IsFirst && !isNeedAddChilds) {
        Init();
    }
    GameObject* button = ChildOf(Owner(), index);
    if (button == nullptr) {
        Log::Error("ClickMenu" + farsail::Format(index) + ": the menu has no such tab");
        return;
    }
    Log::Info("ClickMenu" + farsail::Format(index) + button->Name());
    ClickMenu(button);
}

void MenuGrid::ClickMenu(GameObject* button) {
    MusicMgr::Instance().PlaySound(20);
    if (ClickEvent) {
        Ref<MenuGrid> self = this;
        Ref<GameObject> target = button;
        // The handler decides whether and when the tab changes by calling the continuation. It may
        // do so late, so both references are checked again first.
        ClickEvent(button, [self, target] {
            if (self && target) {
                self->ChangeState(target.Get());
            }
        });
        return;
    }
    ChangeState(button);
}

void MenuGrid::ChangeState(GameObject* button) {
    if (button == nullptr) {
        return;
    }
    Transform& own = Owner()->GetTransform();
    GameObject* first = own.ChildCount() > 0 ? &own.Child(0)->Owner() : nullptr;
    auto moveMarker = [&] {
        Transform& marker = Choose->GetTransform();
        // The position is set after the new parent, so the final place does not depend on what
        // reparenting does to it.
        marker.SetParent(&button->GetTransform());
        marker.SetPosition(button->GetTransform().Position() - Modify);
    };
    if (Choose) {
        if (isCanClickOur) {
            // Before any tap the first tab counts as the previous one, so tapping it first toggles
            // the marker instead of moving it.
            GameObject* previous = chooeButton ? chooeButton.Get() : first;
            if (previous == button) {
                Choose->SetActive(!Choose->ActiveSelf());
            } else {
                Choose->SetActive(true);
                moveMarker();
            }
            chooeButton = button;
        } else {
            moveMarker();
        }
    }
    if (ChooseChildIndex != -1) {
        GameObject* h = ChildOf(button, ChooseChildIndex);
        if (isCanClickOur && !ChooseImage) {
            ChooseImage = ChildOf(first, ChooseChildIndex);
        }
        if (isCanClickOur && ChooseImage.Get() == h) {
            if (h != nullptr) {
                h->SetActive(!h->ActiveSelf());  // a repeat tap toggles the highlight
            }
        } else {
            // The old highlight goes off before the new one comes on. Without isCanClickOur a
            // repeat tap has the same object on both sides, and the reverse order would leave it
            // hidden.
            if (ChooseImage) {
                ChooseImage->SetActive(false);
            }
            if (h != nullptr) {
                h->SetActive(true);
            }
        }
        ChooseImage = h;
    }
    if (ViewGrid) {
        // The old page is hidden first for the same reason: tapping the current tab again must end
        // with its page visible.
        if (ChooseView) {
            if (isUseAlpha) {
                SetAlpha(ChooseView.Get(), 0);
            } else {
                ChooseView->SetActive(false);
            }
        }
        auto page = Views.find(button->Name());
        if (page == Views.end() || !page->second) {
            Log::Error("MenuGrid: no page for tab \"" + button->Name() + "\"");
            // The old page is already hidden, so no page counts as chosen until a tap finds one.
            ChooseView = nullptr;
        } else {
            ChooseView = page->second;
            if (isUseAlpha) {
                SetAlpha(ChooseView.Get(), 1);
            } else {
                ChooseView->SetActive(true);
            }
        }
    }
    if (isChangeByBig) {
        // Restoring the old size before enlarging keeps a tab that is tapped twice at bigScan.
        if (ChooseItem) {
            ChooseItem->GetTransform().SetLocalScale({oldScan, oldScan, oldScan});
        }
        ChooseItem = button;
        button->GetTransform().SetLocalScale({bigScan, bigScan, bigScan});
    }
}
