#pragma once
// Pinch zoom and the queued effect toasts.
//
// ScanInputChange sits on the content of a scroll view. In the late update of every
// frame two fingers scale it: the pivot follows the fingers' midpoint, x and y grow by
// the change of the finger distance over 100, each clamped to smallScan..bigScsn, z is 1.
// From the frame a second finger touches down the scroll view is off, so the pinch does
// not drag the content, until the last finger lifts; a finger that touches down again
// restarts from the new distance, so the scale does not jump. The first frame also
// measures changeX and changeY (values for window logic that follow the screen height)
// and the pivot factors from the corners of UIManager::Root.
//
// SEffect shows short floating messages one after another: SEffect::Instance->Show queues
// a translated text once (an equal text waiting is not queued again) and every 30 frames
// the first waiting one starts on the fading lines of the pool over the third child, so
// after a quiet spell the first starts at once. A message taken while the login loading
// runs is dropped by the pool.
// Main thread only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/WarnOne.h"

class MsgOne;

namespace farsail::engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace farsail::engine::ui

class ScanInputChange : public farsail::engine::Copyable<ScanInputChange> {
public:
    farsail::engine::Ref<farsail::engine::ui::ScrollRect> scroll;
    float smallScan = 0.5f;
    float bigScsn = 1;
    bool isTwoTouch = false;
    farsail::engine::Vec2 firstTouch;
    farsail::engine::Vec2 secondTouch;
    float lastDistance = 0;
    float twoTouchDistance = 0;
    float w = 0;
    float h = 0;
    float px = 0;
    float py = 0;
    float oneAdd = 0.8722424f;
    float oneAddY = 0.0425f;
    // Screen-height-dependent values read by window logic.
    float changeX = 0;
    float changeY = 0;
    std::array<farsail::engine::Vec3, 4> bgconners{};

    // Moves the pivot under the screen point.
    void ChangePivot(farsail::engine::Vec2 pos);

protected:
    void OnLateUpdate() override;

private:
    void FirstFrame();
    void SetScroll(bool on);

    farsail::engine::Ref<farsail::engine::ui::RectTransform> m_rect;
    bool m_measured = false;
};

class SEffect : public farsail::engine::Copyable<SEffect> {
public:
    SEffect() = default;
    SEffect(const SEffect& other);
    ~SEffect() override;

    static inline farsail::engine::Ref<SEffect> Instance;
    // The fading lines over the third child.
    std::shared_ptr<MsgOne> Effect;
    std::vector<WarnOne> allNeedShows;
    int32_t sum = 30;

    // Queues the translated text unless an equal one is waiting.
    void Show(const std::string& desc);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};
