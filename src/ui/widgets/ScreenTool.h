#pragma once
// ScreenTool: screen fitting for landscape screens designed between 1224 : 750 and
// 1624 : 750 (width : height).
//
// Theory of operation
// - The first Init() measures the screen once: the screen ratio against the design
//   range gives isOutMaxScreen (wider than the widest design) or isOutMinScreen
//   (narrower than the narrowest) and the camera viewport camRect, a centred
//   pillarbox, or a centred letterbox on narrow screens. It then derives the notch
//   margin modifyX from the safe area and fits the cameras.
// - FitCamera() applies camRect to every enabled camera but "blackcam" that exists at
//   that moment: on narrow screens after switching the canvas "UICanvas" to match its
//   width, on wide screens except in the cross-server scene 2003 and scenes 5300-5302.
//   Later Init() calls only fit again, so cameras created in a new scene are fitted.
// - Start-up reads the flags and design sizes to choose the canvas size
//   (GameRuningData) and writes DefaultWidth and DevelopMaxWidth back.
// - LoadConifgJson() reads the device adaptation file for the window logic: the
//   packaged copy is copied to a working copy in the persistent folder, and the working
//   copy is read (bounded: one flat object of numbers, each within the float range)
//   and deleted on every call.
// - A screen of zero width or height (no display) is not measured: it is logged once
//   and the cameras and flags stay as they are; a later call measures again.
// Main thread only; every member is static.
#include <cstdint>
#include <string>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"

namespace farsail::engine::ui {
class RectTransform;
}

class ScreenTool {
public:
    using Rect = farsail::engine::Rect;
    using RectTransform = farsail::engine::ui::RectTransform;

    ScreenTool() = delete;

    // The canvas width chosen at start-up; written by start-up, not read here.
    static inline float DefaultWidth = 0;
    static inline float DevelopMaxWidth = 1624;
    static inline float DevelopMinWidth = 1224;
    static inline float DevelopHeigh = 750;
    // DevelopHeigh / DevelopMaxWidth at the last measurement.
    static inline float DevelopRate = 0;
    static inline int32_t curScreenHeight = 0;
    static inline int32_t curScreenWidth = 0;
    // Screen height / width.
    static inline float ScreenRate = 0;
    // Share of the screen height a letterboxed camera uses.
    static inline float cameraRectHeightRate = 0;
    // Share of the screen width a pillarboxed camera uses.
    static inline float cameraRectWidthRate = 0;
    static inline bool isOutMaxScreen = false;
    static inline bool isOutMinScreen = false;
    // The camera viewport to apply, in viewport units.
    static inline Rect camRect{0, 0, 1, 1};
    static inline bool isInited = false;
    // Contents of the device adaptation file, in file order.
    static inline farsail::OrderedMap<std::string, float> deviceAdapter;
    // Notch flag for the window logic; never set natively.
    static inline bool isHaveLiuhai = false;
    // Side margin for a notch, in design units.
    static inline float modifyX = 0;

    // Target frame rate from Config; measures and fits on the first call, fits on later ones.
    static void Init();
    static void FitCamera();
    // Measures again and forces the pillarbox; nothing on a narrow screen.
    static void ReSetScreen();
    static void InitLiuhaiIOS() { SetModifyX(); }
    // modifyX from the safe area's intrusion at the left or right side.
    static void SetModifyX();
    // With a notch margin of 5 or more, a full-width element is narrowed by 2 x modifyX.
    static void SetAdapta(RectTransform* target, float x, float y);
    // With a notch margin of 5 or more, the element is centred at the widest design width.
    static void SetBgContent(RectTransform* target);
    // Reads the device adaptation file into deviceAdapter; a failure keeps the map.
    static void LoadConifgJson();

    // Every field back to its first value (the re-login reset and tests).
    static void Reset();

private:
    // Step 1 of the measurement; false (logged once) when the screen has no size.
    static bool Measure();
    static void ApplyCamRect();
    static inline bool s_loggedNoScreen = false;
};
