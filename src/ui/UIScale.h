#pragma once
// UIScale: a screenshot behaviour. While its object is active, pressing the A key saves a
// capture of the screen as Config::ScreenShotPath() + "/" + the server time +
// ".png"; the time is written "yyyy-MM-dd_HH-mm-ss" (no ':' or '/'), with "_2", "_3" ...
// added for further captures within the same second. ScreenShot captures a rectangle of
// what the camera has drawn into the data folder's "Resources/screenshot.png". Files are
// replaced atomically. Main thread only.
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::engine {
class Texture2D;
namespace ui {
class Camera;
}
}  // namespace farsail::engine

class UIScale : public farsail::engine::Copyable<UIScale, farsail::engine::Behaviour> {
public:
    // Kept for the templates; nothing reads them.
    float timer = 0;
    bool isstart = false;

    void OnUpdate() override;
    // The pixels of `rect` (sides cut to whole pixels) as drawn for `camera`, written as
    // PNG to the data folder + "/Resources/screenshot.png"; the texture is returned.
    farsail::engine::Texture2D* ScreenShot(farsail::engine::ui::Camera* camera, farsail::engine::Rect rect);

    // The capture file name for the current server time.
    static std::string CaptureFileName();
};
