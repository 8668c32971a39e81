#pragma once
// MenuGrid: the children of its object are a row of tabs. A tap selects a tab: the
// marker `Choose` moves onto it (keeping the offset it had from the first tab), the
// tab's highlight child lights, its page under `ViewGrid` is shown (or faded in by its
// canvas group with isUseAlpha) and the previous page hidden, and with isChangeByBig
// the selected tab is enlarged. `ClickEvent` lets window logic hold a tap back until it
// runs the continuation handed to it. Pages pair with tabs by position and are looked up
// by tab name (the name of the tab's tappable object).
//
// LoopAni: keeps an animator for window templates; Begin and Over do nothing.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Renderers.h"

class MenuGrid : public farsail::engine::Copyable<MenuGrid> {
public:
    using Transform = farsail::engine::Transform;
    using GameObject = farsail::engine::SceneObject;
    template <class T>
    using Ref = farsail::engine::Ref<T>;

    int32_t ChooseChildIndex = -1;  // highlight child of each tappable object; -1 none
    Ref<GameObject> Choose;         // selection marker
    std::function<void(GameObject*, std::function<void()>)> ClickEvent;  // (tapped, apply)
    Ref<GameObject> ViewGrid;                                            // parent of the pages
    farsail::engine::Vec3 Modify;                             // first tab minus marker, measured at set-up
    Ref<GameObject> ChooseView;                               // the page shown
    farsail::OrderedMap<std::string, Ref<GameObject>> Views;  // page by tab name
    int32_t LinkShowChildIndex = -1;                          // tappable child of each tab; -1 the tab itself
    bool IsFirst = true;
    Ref<GameObject> ChooseImage;  // the highlight lit
    bool isChangeByBig = false;
    float oldScan = 0.9f;
    float bigScan = 1;
    Ref<GameObject> ChooseItem;  // the enlarged tab
    bool isNeedAddChilds = false;
    bool isUseAlpha = false;
    bool isCanClickOur = false;
    Ref<GameObject> chooeButton;  // the tab selected last (isCanClickOur)

    void Init();
    // Selects the menu's child `index` as if tapped (set-up first when it has not run).
    void ClickMenu(int32_t index);
    // The tap handler: the click sound, then ClickEvent or ChangeState.
    void ClickMenu(GameObject* button);
    void ChangeState(GameObject* button);
    void AddListen();

protected:
    void OnStart() override;

private:
    // The tab's tappable object (the tab, or its child at LinkShowChildIndex).
    GameObject* Tappable(Transform* tab) const;
    int32_t PageCount() const;
};

class LoopAni : public farsail::engine::Copyable<LoopAni> {
public:
    farsail::engine::Ref<farsail::engine::Animator> ator;
    std::string stateinfo;  // the animator state last read

    void Begin() {}
    void Over() {}
};
