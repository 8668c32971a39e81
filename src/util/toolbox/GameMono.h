#pragma once
// GameMono: the interface's routine host.
//
// Theory of operation
// - One component on the carrier "Single" (SingleMono2). It runs the toolbox's timed
//   native work as engine routines: the tweens and the step-by-step grid builds of
//   TranTool, and later the toasts, movers, fades and the typewriter, whose fields are
//   declared here with their initial values.
// - Its runner repeats a predicate until it answers finished (true), once per frame
//   or every `time` game seconds; the first call runs inside StartRoutine, so a
//   predicate that is finished at once has run its callback when StartRoutine returns.
//   MonoTool's runner answers the opposite question (go on = true).
// - StopRoutineOwn(handle) ends a routine where it waits: its callback never runs.
//   Clear() (the re-login reset) destroys the component at once, which ends every
//   routine on it the same way; the next Instance() is a fresh component with the
//   initial values and no pools.
// - A predicate or callback that throws ends its own routine only (the engine logs it).
// - The component does no work of its own per frame. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/base/DateTime.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Canvas.h"
#include "util/BuffPool.h"
#include "util/toolbox/RoutineAndCallBack.h"

namespace farsail::anim {
struct Animation;
}
namespace farsail::engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace farsail::engine::ui

// The stop flags of the typewriters. Each typewriter has its own flag; the host's
// StopTalk reads and writes the flag of the typewriter started last, so the end of one
// typewriter, or a stop asked of it, leaves the others typing.
class TalkStopFlag {
public:
    TalkStopFlag() = default;
    // A copy gets a flag of its own with the same value.
    TalkStopFlag(const TalkStopFlag& other) : m_flag(std::make_shared<bool>(*other.m_flag)) {}
    TalkStopFlag& operator=(const TalkStopFlag& other) {
        m_flag = std::make_shared<bool>(*other.m_flag);
        return *this;
    }
    TalkStopFlag& operator=(bool value) {
        *m_flag = value;
        return *this;
    }
    explicit operator bool() const { return *m_flag; }
    // A fresh cleared flag for a typewriter that starts now; the host now addresses it.
    std::shared_ptr<bool> Fresh() {
        m_flag = std::make_shared<bool>(false);
        return m_flag;
    }

private:
    std::shared_ptr<bool> m_flag = std::make_shared<bool>(false);
};

class GameMono : public SingleMono2<GameMono> {
public:
    using RoutineHandle = farsail::engine::RoutineHandle;
    using Routine = farsail::engine::Routine;
    using Action = std::function<void()>;
    using ObjectPool = BuffPool<farsail::engine::Ref<farsail::engine::SceneObject>>;
    // A polled step: true means finished.
    using CallRoutine = std::function<bool()>;

    // The host when it exists (never creates it; Instance() does).
    static GameMono* Find();

    // ---- fields, in declaration order, with their initial values
    int32_t index312 = 0;
    std::shared_ptr<ObjectPool> MscPool;      // message toasts; none until supplied
    std::shared_ptr<ObjectPool> ItemAddPool;  // added-item notices
    std::shared_ptr<ObjectPool> SuccPool;     // success pops
    std::shared_ptr<ObjectPool> FailPool;     // failure pops
    std::vector<std::string> Warns;           // queued notices, oldest first
    bool isWarning = false;
    int32_t chance = 100;
    bool isCanPk = true;
    bool IsForward = true;
    farsail::engine::Ref<farsail::engine::ui::CanvasGroup> canvas;
    Action fadeCallback;
    farsail::DateTime oldTime{};  // the zero date-time
    int32_t OnelineHaveLen = 11;
    // The stop flag of the typewriter started last (see TalkStopFlag).
    TalkStopFlag StopTalk;
    bool isOutTime = false;

    // ---- runner
    // `call` now and once per frame until it answers true; then `callback` (may be empty).
    RoutineHandle StartRoutine(CallRoutine call, Action callback = {});
    // The same with `time` game seconds between two calls.
    RoutineHandle StartRoutine(float time, CallRoutine call, Action callback = {});
    // The two routines above, not started.
    static Routine IEFun(CallRoutine call, Action callback);
    static Routine IEFun(float time, CallRoutine call, Action callback);
    // Ends a routine of this host without its callback; an empty or foreign handle is ignored.
    void StopRoutineOwn(RoutineHandle co);

    // Starts `animation` on the host its runner names: Game here (timed when its
    // waitSeconds is above 0), Mono on MonoTool. Its finish runs when the step says the
    // animation is over; a stopped animation never finishes.
    static RoutineHandle Start(farsail::anim::Animation animation);

    // ================================================================ motions, fades, gauges
    // GameMono_motions.cpp. Each starts one routine on this host whose first step runs
    // inside the call. Speeds are the most a step moves, once per frame; only MoveTolerp
    // and the smoothing of the MoveToSmooth forms use the frame time. A 2D point drives a
    // 3D position with z 0. A routine whose element is gone ends at its next step without
    // callback; a speed of zero or less never arrives (one warning at the start).
    using Transform = farsail::engine::Transform;
    using RectTransform = farsail::engine::ui::RectTransform;
    using SceneObject = farsail::engine::SceneObject;
    using Image = farsail::engine::ui::Image;
    using Text = farsail::engine::ui::Text;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;

    // World position toward target; arrives by MoveHelp's test and snaps onto it.
    void MoveToward(Transform* myTran, Vec2 target, float speed, Action callback = {});
    // The same toward the world x, y plus distance.
    void MoveDistance(Transform* myTran, Vec2 distance, float speed, Action callback = {});
    // Anchored position toward target by MoveHelp's test.
    void MoveTowardRt(RectTransform* myTran, Vec2 target, float speed, Action callback = {});
    // Anchored position toward target, `running` first in every step; arrives once within
    // speed + 1 and snaps.
    RoutineHandle MoveToward(RectTransform* myTran, Vec2 target, float speed, Action callback = {},
                             Action running = {});
    // The rectangle mover toward the anchored position + (0, y).
    void MoveDistanceY(RectTransform* tran, float y, float speed, Action callback = {});
    // Anchored position interpolated from its start to target over `time` seconds of frame time.
    RoutineHandle MoveTolerp(RectTransform* myTran, Vec2 target, float time, Action callback = {});
    // World position smoothed (critically damped, smoothing time `speed`) toward target;
    // on arrival logs "moveOver" as an error and snaps.
    RoutineHandle MoveToSmooth(Transform* myTran, Vec2 target, float speed, Action callback = {});
    // The same on the local position in 3D (arrival tested on x, y).
    RoutineHandle MoveToSmoothLocalPos(Transform* myTran, Vec3 target, float speed, Action callback = {});
    // Local position (3D) toward target, arrival tested on the local x, y.
    void MoveTowardLocalPos(Transform* myTran, Vec3 target, float speed, Action callback = {});
    // Local position toward target as seen on screen (main camera, then the interface
    // camera into the parent's rectangle); ends once the local y reaches the projected
    // y, without a snap. Without both cameras: "相机未初始化!", nothing moves, no callback.
    void MoveTowardTran(Transform* myTran, Transform* target, float speed, Action callback = {});
    // World x by 0.2 a frame (speed is not used) until check passes target's x.
    void MoveTowardX(Transform* myTran, Transform* target, Transform* check, float speed,
                     Action callback = {});
    // Turns myTran once, inside the call, so its up axis points at target as seen on
    // screen; speed is not used.
    void LookTran(Transform* myTran, Transform* target, float speed, Action callback = {});
    // Accelerating world move (speed x 1.04 a step) growing from about 0.25 to 0.5;
    // sorting order 160.
    void MoveTowardAndScanBig(Transform* myTran, Vec2 target, float speed, Action callback = {});
    // Anchored move shrinking from 0.5 toward 0.375; sorting order 100 on layer "Tip4".
    void MoveTowardAndScanSmall(RectTransform* myTran, Vec2 target, float speed, Action callback = {});
    // Toggles visibility now and every 0.2 game seconds; callback after the sixth toggle.
    void FlickSome(SceneObject* go, Action callback = {});
    // Stops the routines named "BigToSmallIE", then shows tran at scale 10 falling by
    // 0.8 a frame to 1, holds 1 game second and hides it.
    void BigToSmall(Transform* tran);
    // Image alpha from 1 down by 1 / time a frame (time counts frames) to exactly 0.
    void ChangeAlpha(Image* image, float time);
    static Routine ChangeAlphaIE(Image* image, float time);
    // The host fade: stores _canvas and callback in `canvas` and `fadeCallback` (read at
    // every step, so a later call redirects a running fade) and starts "FadeInIE" or
    // "FadeOutIE". The alpha moves by kFadeStep a frame.
    static constexpr float kFadeStep = 0.02f;
    void FadeIn(farsail::engine::ui::CanvasGroup* _canvas, Action callback = {});
    void FadeOut(farsail::engine::ui::CanvasGroup* _canvas, Action callback = {});
    Routine FadeInIE();
    Routine FadeOutIE();
    // Fill from have to `to` over `time` frames with the label "<whole value>/<max>".
    void MoveSlider(Image* image, int32_t have, int32_t to, int32_t max, Text* text, float time = 100,
                    Action callback = {});
    void MoveSliderToMax(Image* image, int32_t have, int32_t max, Text* text, float time = 100,
                         Action callback = {});
    // Fill from max down to `down` of baseMax in 200 frames, the label the whole value.
    void SliderDownNoMax(Image* sprite, int64_t max, int64_t down, int64_t baseMax, Text* label,
                         Action callback = {});
    void PlayPkEffect(Image* sprite);
    void StopPkEffect() { isCanPk = false; }

    // ================================================================ toasts
    // GameMono_toasts.cpp. Each toast is one routine on this host; a toast whose pool is
    // empty does nothing. Texts are shown as given (no translation, no de-duplication).
    // Pool actions for window logic's BuffPools of toast objects:
    static void Used(const farsail::engine::Ref<SceneObject>& go);
    static void Free(const farsail::engine::Ref<SceneObject>& go);
    static void AddUsed(const farsail::engine::Ref<SceneObject>& go);
    static void AddFree(const farsail::engine::Ref<SceneObject>& go);
    static void SuccUsed(const farsail::engine::Ref<SceneObject>& go);
    static void SuccFree(const farsail::engine::Ref<SceneObject>& go);
    static void FailUsed(const farsail::engine::Ref<SceneObject>& go);
    static void FailFree(const farsail::engine::Ref<SceneObject>& go);

    // Rising notice at the pooled object's place; dropped while GameTools::isInLoginLoading.
    void ShowWarn(const std::string& msc, bool needwait = true);
    // Rising notice at pos (world); msc is logged; shown during login loading too.
    void ShowWarn(const std::string& msc, Vec2 pos, bool needwait = true);
    // Appends to Warns; starts the queue (0.5 game seconds apart) unless it runs.
    void ShowWarns(const std::vector<std::string>& mscs);
    // Each text as a rising notice, 0.5 game seconds apart (the list is copied).
    void ShowTexts(const std::vector<std::string>& texts);
    void ShowList(const std::vector<std::string>& datas) { ShowTexts(datas); }
    // Added-item notice at the world origin or at pos.
    void ShowWarnAdd(const std::string& msc, bool isHaveBg = true, int32_t fontSize = 50);
    void ShowWarnAdd(const std::string& msc, Vec2 pos, bool isHaveBg = true, int32_t fontSize = 50);
    // Success and failure pops; (0, 0) places them at local zero.
    void ShowSucc() { ShowSucc(Vec2{0, 0}); }
    void ShowSucc(Vec2 pos);
    void ShowFail() { ShowFail(Vec2{0, 0}); }
    void ShowFail(Vec2 pos);
    // Timed message box: msc is written to "bg/Text" and "msc" and the box sized from
    // "bg/Text"; a msc ending in "..." cycles its dots every 0.4 game seconds.
    void ShowMscAsync(float time, const std::string& msc, Action callback = {});

    // ================================================================ typewriter, scene load, quit timer
    // GameMono_text.cpp. Character counts and indexes are UTF-16 units. Colour markup:
    // an opening tag "<color...>" (up to the next '>') and the closing "</color>"; an
    // opening tag without its '>' is plain text.
    // The line breaking of both typewriters: a newline before every OnelineHaveLen-th
    // visible character, never at the end; at most one opening and then one closing tag
    // at a scan position are passed over (not counted).
    std::string BreakLines(const std::string& str) const;
    // Types str (broken into lines) into text one character per step, disTime game seconds
    // apart, tags typed like text; the first step (inside the call) shows "". At the end
    // sets its own stop flag and runs callback. isNeedInsert has no effect. Its flag set
    // from outside (StopTalk while it is the typewriter started last): callback, then
    // the whole text. A text gone ends it without callback.
    void ShowTextRes(Text* text, const std::string& str, float disTime, int32_t onelinenum = 11,
                     Action callback = {}, bool isNeedInsert = true);
    // The same passing over colour tags whole and closing an open colour with
    // "</color>"; breaks lines only with isNeedInsert; does not set its flag at the end.
    void ShowTextResNoHaveBg(Text* text, const std::string& str, float disTime, int32_t onelinenum = 11,
                             Action callback = {}, bool isNeedInsert = true);
    // Loads sceneName asynchronously in single mode (isAdd has no effect); an unknown
    // name ends after the engine's refusal.
    void GotoScene(const std::string& sceneName, bool isAdd = false);
    static Routine GotoSceneIE(std::string sceneName, bool isAdd = false);
    // Unstarted: logs 0, 1, ... once a game second; after 100 sets isOutTime, turns the
    // application's run-in-background off and logs "over".
    Routine WaitToQuitGame();

protected:
    void OnCreate() override { RecordInstance(this); }

private:
    friend class GameMonoTextProbe;
    // The path of myTran below its nearest ancestor (or itself) whose name contains
    // "Canvas": "" for that one, else parent's path + "/" + name. Without such an
    // ancestor the path runs from the root ("/Root/Panel").
    static std::string GetTargePath(Transform* myTran);
    // A typing step's end test: a set stop flag runs callback and shows whole; a gone
    // text ends quietly.
    static bool TypingEnds(const bool& stop, const farsail::engine::Ref<Text>& text, const std::string& whole,
                           const Action& callback);
    Routine TypeRaw(std::shared_ptr<bool> stop, farsail::engine::Ref<Text> text, std::string str,
                    float disTime, Action callback);
    Routine TypeSkippingTags(std::shared_ptr<bool> stop, farsail::engine::Ref<Text> text, std::string str,
                             float disTime, Action callback, bool isNeedInsert);
    Routine Alpha(Image* image);
    static Routine MoveTip(Transform* tip);
    void LookAt(Vec2 oriPos, Vec2 targetPos);
    static std::string GetEmpty(int32_t index);
    void StartPop(const std::shared_ptr<ObjectPool>& pool, Vec2 pos);
    void StartWarn(const std::string& msc, const Vec2* pos, bool needwait);
    void StartWarnAdd(const std::string& msc, Vec2 pos, bool isHaveBg, int32_t fontSize);
    Routine ShowWarnsIE();

    // `fun` now and, while it answers true, again every `time` game seconds; then `callback`.
    static Routine IE(CallRoutine fun, float time, Action callback);
};
