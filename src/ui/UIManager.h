#pragma once
// UIManager: the window manager. Only the static fields the rest of the client
// reads so far are here; opening and closing windows, the back stack and the
// sorting layers come with the window manager itself. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Camera.h"

class UIManager {
public:
    // The template name of the open full window ("" before the first one opens).
    static std::string OpenUIName;
    // The names of the open pop-up windows, oldest first.
    static std::vector<std::string> OpenTipNames;
    // The channel runs the PC layout (set from the channel row by the table manager).
    static bool isPC;
    // The camera of the interface canvas "UICanvas"; turns screen points into points of
    // interface rectangles. Missing until the interface has started.
    static farsail::engine::Ref<farsail::engine::ui::Camera> UICamera;
    // The world camera. Missing until the interface has started.
    static farsail::engine::Ref<farsail::engine::ui::Camera> MainCamera;
};
