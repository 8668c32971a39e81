#pragma once
// UIClickEffect: the press feedback of a button, and two settings the input listener
// reads (isLockByEventListen, validTime).
//
// Press (ClickBig): the listed images, then the listed texts, darken from 1 by
// `speed` a frame until the level is at most 0.85 (8 steps to 0.84), or with
// ClickZoom the button shrinks from its rest scale to 0.85 of it around its centre.
// The press animation runs on the button's own object and stops when it is disabled.
// Release (ClickSmall): the press animation stops where it is; the images and texts
// that exist and whose old colour is not transparent get their old colour back, or
// with ClickZoom, after a press, the button grows back to its rest scale on the shared
// scheduler (MonoTool), so the zoom-out finishes even when the button is hidden.
// A button whose first text is greyed gives no feedback at all.
//
// Set-up: on creation, with both lists empty, the target (the object, or its child at
// needChangeChildPath) gives its image, else its text; every listed image records its
// colour as its old colour. The first enable records the rest scale. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class NewImage;
class NewText;
namespace farsail::engine::ui {
class RectTransform;
}

class UIClickEffect : public farsail::engine::Copyable<UIClickEffect> {
public:
    int32_t musicIndex = 1;
    farsail::engine::Vec3 OldScan;
    static inline bool isClicking = false;
    static inline float changeDiff = 0.08f;
    static inline float speed = 0.02f;
    static inline float validTime = 0.2f;
    bool isLockByEventListen = true;
    bool isChangeByColor = true;
    std::vector<farsail::engine::Ref<NewImage>> NeedChangeColorImages;
    std::vector<farsail::engine::Ref<NewText>> NeedChangeColorTexts;
    std::string needChangeChildPath;
    bool ClickZoom = false;
    farsail::engine::Vec3 oldSize{1, 1, 1};
    farsail::engine::RoutineHandle ChangeBigCo;
    bool ischanged = false;
    farsail::engine::RoutineHandle zoomOut;

    // Pressed.
    void ClickBig();
    // Released; `callback` is not called.
    void ClickSmall(std::function<void()> callback = {});
    // False with ClickZoom; otherwise whether the first listed text exists and is greyed.
    bool isTextGrey() const;
    // The centre of the rectangle's four world corners, z 0.
    static farsail::engine::Vec3 GetInpectorEulers(const farsail::engine::ui::RectTransform& rect);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    farsail::engine::Routine ChangeBig();
    static farsail::engine::Routine ZoomOut(farsail::engine::Ref<UIClickEffect> self,
                                            farsail::engine::Ref<farsail::engine::SceneObject> button);
    bool m_enabledOnce = false;
};
