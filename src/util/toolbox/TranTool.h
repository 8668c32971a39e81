#pragma once
// TranTool: the static operations through which native code and the script assembly
// show, fill, place, clone and walk interface elements.
//
// Theory of operation
// - Child path: every operation with a `path` works on `item` itself when the path is
//   empty (the default) and otherwise on the descendant the engine's path lookup finds
//   ('/'-separated names, one level each); a name that does not match finds nothing.
// - Missing: a null pointer or an object already destroyed (the engine's liveness
//   test). Transforms are raw pointers valid within the calling frame.
// - Failures are written to the engine log; nothing is raised. The guarded text setter
//   reports with its three fixed texts; the other setters report a missing element or
//   component with one error line naming the operation and the element, and change
//   nothing else.
// - Loads go through AssetLoadOld, which completes before it returns: an image or
//   template is in place when the setter or the grid builder returns.
// - Grids: a container whose direct children are its items, child 0 the template new
//   items are cloned from; items are named by their index in decimal. Only the
//   yielding laid-out build lives beyond its call, as a routine on GameMono.
// - TranTool keeps no state but the marquee state of [marquee]. Main thread only.
// - Tweens run on GameMono or MonoTool with their first step inside the call and one
//   step per frame; speeds are amounts per step. A tween stopped through its handle
//   leaves its element as the last step left it and never calls back. A missing
//   element starts nothing (or, where the tween says so, still calls back). Several
//   tweens on one element run side by side.
//
// Sections, each under its banner below and in its own source file:
// [access] TranTool_access.cpp: visibility, texts, images, skeletons, event keys, group
// alpha, components; [rect] TranTool_rect.cpp: ranges, point and rectangle tests, screen
// placement; [children] TranTool_children.cpp: grids, layout, clones, reparenting,
// clearing, hierarchy walks; [tweens] TranTool_tweens.cpp: scale tweens and the movers
// forwarded to GameMono; [fades] TranTool_fades.cpp: fades, colour, blur and fill tweens;
// [marquee] TranTool_marquee.cpp: marquees, waiting dots (and TranTool_triggers.cpp: the
// trigger graph tests); [hud] TranTool_hud.cpp: placement over world objects, depth and
// layers; [plates] TranTool_plates.cpp: 3D name plates; [talk] TranTool_talk.cpp: talk
// bubbles; [grey] TranTool_grey.cpp: greying and claim displays; [keyed] TranTool_keyed.cpp:
// the keyed widget setters; [flags] TranTool_flags.cpp: union flags; [awards]
// TranTool_awards.cpp: the reader of award strings and their display text,
// TranTool_usage.cpp: usage and special texts and the table selectors.
//
// Award strings: items of '_'-separated decimal fields, joined by '|' or another
// separator. Item fields: 0 id, 1 count (negative: a row of effective_time_type, see
// ToOneAward), 2 odds, 3 auction flag, 4 time flag and random-property id, 5 real
// time, 6 end time, 7 double flag, 8 special flag; later fields are ignored.
// Malformed data (a field that is not a number, fewer than two fields, a time kind
// without its row) is an error naming the text.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "tables/rows/AwardData.h"
#include "util/ArrayLoop.h"
#include "util/StringTool.h"
#include "util/toolbox/AnimationSteps.h"

namespace farsail::skeleton {
class SkeletonAnimation;
}

namespace farsail::engine {
class Material;
class MeshRenderer;
class TextMesh;
namespace ui {
class Graphic;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace farsail::engine

class SkillTriggerNode;
class TriggerTen;
class AbstractStoryAndAITrigger;
class BaseBehaviour;
enum class TaskType : std::int32_t;
namespace farsail::engine {
class Behaviour;
}
namespace farsail::engine::ui {
class Slider;
}

class TranTool {
public:
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    using RectTransform = farsail::engine::ui::RectTransform;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Vec4 = farsail::engine::Vec4;
    using RoutineHandle = farsail::engine::RoutineHandle;
    using GameObject = farsail::engine::SceneObject;
    using ItemCallback = std::function<void(int32_t, Transform*)>;

    // A missing element: a null pointer or an object already destroyed.
    static bool IsMissing(const Transform* t) { return t == nullptr || !t->Owner().Alive(); }

    // ================================================================ [access]
    // ---- visibility
    // A missing item is ignored.
    static void SetActive(Transform* item, bool isActive);
    // The same on the element at `path`; nothing when the path finds nothing.
    static void SetActive(Transform* item, bool isActive, std::string_view path);
    // The same for a scene object; nothing when it (or the element at path) is missing.
    static void SetActive(GameObject* item, bool isActive);
    static void SetActive(GameObject* item, bool isActive, std::string_view path);
    static void SetChildActive(Transform* tran, bool active);
    // Child i is active exactly when i == num (a num outside the children hides all).
    static void SetOneChildActive(Transform* item, int32_t num);
    // Shows child index and hides the others; an index outside the children changes nothing.
    static void ChildShowOne(Transform* grid, int32_t index);

    // ---- texts
    // The guarded setter: a missing item logs "参数 item 不能为空", a path that finds
    // nothing "找不到<item name>下的<path>", an element without a text graphic
    // "在<element name>上没有找到Text组件"; each changes nothing.
    static void SetText(Transform* item, const std::string& str, std::string_view path = {});
    static void SetText(Transform* item, const char* str, std::string_view path = {});
    // Guarded; the text form of `o` (numbers through the one number formatter); a
    // fontSize above 0 then becomes the font size.
    static void SetText(Transform* item, const farsail::FormatArg& o, std::string_view path = {},
                        int32_t fontSize = -1);
    // Numbers of other types take the object form.
    static void SetText(Transform* item, int64_t o, std::string_view path = {}, int32_t fontSize = -1);
    static void SetText(Transform* item, float o, std::string_view path = {}, int32_t fontSize = -1);
    static void SetText(Transform* item, double o, std::string_view path = {}, int32_t fontSize = -1);
    static void SetText(Transform* item, bool o, std::string_view path = {}, int32_t fontSize = -1);
    // Decimal text through the guarded setter.
    static void SetText(Transform* item, int32_t str, std::string_view path = {});
    // StringTool::ChangeNum(str) on the element's text graphic.
    static void SetText(Transform* item, uint32_t str, std::string_view path = {});
    static void SetText(Transform* item, uint64_t str, std::string_view path = {});
    // StringTool::ChangeNum(str) on item's own text graphic, then item shown or hidden.
    template <std::same_as<bool> B>
    static void SetText(Transform* item, uint64_t str, B active) {
        SetTextShown(item, str, active);
    }
    // The guarded setter with "" for exactly "1", else with str.
    static void SetTextOneNoShow(Transform* item, const std::string& str, std::string_view path = {});
    // The text of the element's 3D text mesh.
    static void SetMeshText(Transform* item, const std::string& str, std::string_view path = {});

    // ---- images, textures, skeletons
    // The image graphic on the element filled by SetImage(image, ...); a missing item is ignored.
    static void SetImage(Transform* item, const std::string& imageName, std::string_view path = {},
                         bool isAutoSize = false, float transparency = 1);
    static void SetImage(Transform* item, int32_t imageName, std::string_view path = {},
                         bool isAutoSize = false);
    // Loads "ChangeImage/" + imageName: the sprite, native size when isAutoSize, the
    // colour's RGB kept and `transparency` as alpha; nothing loaded logs
    // "找不到图片:" + imageName and leaves the image alone.
    static void SetImage(farsail::engine::ui::Image* image, const std::string& imageName,
                         bool isAutoSize = false, float transparency = 1);
    // The same with the name below "Res/Image/", without language variant.
    static void SetImageFromOrigin(farsail::engine::ui::Image* image, const std::string& imageName,
                                   bool isAutoSize = false, float transparency = 1);
    // Textures: nothing loaded changes nothing and reports nothing. isAutoSize has no effect.
    static void SetRawImage(Transform* item, const std::string& imageName, std::string_view path = {},
                            bool isAutoSize = false);
    static void SetRawImage(farsail::engine::ui::RawImage* rawimage, const std::string& imageName);
    // "_MainTex" of the element's mesh renderer's own material.
    static void SetMeshImage(Transform* item, const std::string& imageName, std::string_view path = {},
                             bool isAutoSize = false);
    static void SetMeshImage(farsail::engine::Material* mat, const std::string& imageName);
    // The texture goes into meshRender's own material when it arrives.
    static void SetMeshImage(farsail::engine::MeshRenderer* meshRender, const std::string& imageName);
    // Binds the interface skeleton figure skelPath to the element; index has no effect.
    static void SetSkel(Transform* item, const std::string& skelPath, int32_t index = 0,
                        std::string_view path = {});

    // ---- keys, alpha, components
    // Stores keyIndexs on the element's existing EventTriggerListener; index has no effect.
    static void SetEvent(Transform* item, std::vector<int32_t> keyIndexs, int32_t index = 0,
                         std::string_view path = {});
    // The element's canvas group (added when missing) gets `alpha`; a missing element is ignored.
    static void SetAlpha(Transform* tran, float alpha, std::string_view path = {});
    // Precondition: tran is not missing.
    template <class T>
    static T* GetOrAddComponent(Transform* tran) {
        return tran->Owner().GetOrAddComponent<T>();
    }
    // The component T of `go`, added when missing; null for a missing object.
    template <class T>
    static T* GetOrAddComponent(GameObject* go) {
        return go != nullptr ? go->GetOrAddComponent<T>() : nullptr;
    }
    // Destroys, at the end of the frame, the object at the path item's name + name
    // (no separator) below item; nothing found, nothing done.
    static void DisEffect(Transform* item, std::string_view name);
    static void SetLocalPositionX(Transform* transform, float newValue);
    static void SetLocalScaleX(Transform* transform, float newValue);
    static void SetLocalScaleY(Transform* transform, float newValue);

    // ---- diagnostics: the object to the engine log
    static void TestTran(Transform* tran);
    static void TestTran(SceneObject* go);
    static void ChopEffect1(SceneObject* go);
    static void TwoChopEffect(SceneObject* go);
    // Does nothing.
    static void AutoIncreaseNum(farsail::engine::ui::Text* text, const std::string& prefixString,
                                int32_t increaseNum) {}

    // ================================================================ [rect]
    // Ranges are (left, right, bottom, top) from corners 0 and 2; an element without a
    // rectangle transform has the zero range.
    static Vec4 GetRange(RectTransform* rectTran);
    static Vec4 GetRangeWorld(RectTransform* rectTran);
    static Vec4 GetRange(Transform* transform);
    static Vec4 GetRangeWorld(Transform* transform);
    // The world centre of the element's rectangle (z 0).
    static Vec3 GetInpectorEulers(SceneObject* myGo);
    static bool CheckPosIsOutRange(Vec2 pos, Vec4 rectRange);
    static bool CheckIsOut(Vec2 pos, Vec4 rect);
    // pos.x < left or pos.y > bottom (the bottom, as callers rely on).
    static bool CheckPosIsOutRangeTopAndLeft(Vec2 pos, Vec4 rectRange);
    static bool CheckIsOutY(Vec2 pos, Vec4 rect);
    // Both bounds excluded.
    static bool CheckIsInX(Vec2 pos, Vec4 rect);
    // Both bounds included.
    static bool CheckIsInY(Vec2 pos, Vec4 rect);
    // All bounds included.
    static bool CheckIsIn(Vec2 pos, Vec4 rect);
    // rt's world range sticks out of rect on some side.
    static bool CheckIsOut(RectTransform* rt, Vec4 rect);
    // No overlap; touching counts as overlapping.
    static bool CheckAllIsOut(RectTransform* rt, Vec4 rect);
    static bool CheckAllIsOut(Transform* rt, Transform* target);
    static bool CheckIsHaveIn(Transform* rt, Transform* target);
    // hud's world position becomes the main camera's screen point of `position` minus
    // modify (z 0); a missing hud (or father) is ignored.
    static void StepHud(Transform* hud, Vec3 position, Vec2 modify);
    static void StepHud(Transform* hud, Transform* father, Vec2 modify);

    // ================================================================ [children]
    // Every grid call with num below 0 or above GameTools::kMaxGridCells logs and changes nothing.
    // Template replacement when baseUIName is not empty, then reuse-and-clone.
    static std::vector<Transform*> AddChilds(Transform* grid, int32_t num, std::string_view baseUIName = {});
    // The previous, then every item at local scale (size.x, size.y, 0).
    static std::vector<Transform*> AddChilds(Transform* grid, int32_t num, Vec2 size,
                                             std::string_view baseUIName = {});
    // The previous with child 0's (x, y) scale, (1, 1) without a child.
    static std::vector<Transform*> AddChildsUseOneSize(Transform* grid, int32_t num,
                                                       std::string_view baseUIName = {});
    // Keeps a hidden copy of the template named "default" as the first child.
    static std::vector<Transform*> AddChildsNoUseDefault(Transform* grid, int32_t num,
                                                         std::string_view baseUIName = {});
    // GameTools::AddChilds, then each item shown and callback(i, item).
    static std::vector<Transform*> AddChilds(Transform* grid, int32_t num, const ItemCallback& callback);
    // The grid sized to datas, then item i shown and callback(i, item, datas[i]).
    template <class T, class F>
    static std::vector<Transform*> AddChilds(Transform* grid, const std::vector<T>& datas, F&& callback) {
        if (!GridUsable(grid, static_cast<int64_t>(datas.size()), "AddChilds")) {
            return {};
        }
        return farsail::anim::AddChildsWith(*grid, datas, std::forward<F>(callback));
    }
    // Laid-out build: item i at (space.x * column, space.y * row), rows of widthNum (0 one
    // row, -1 one column), shown, callback(i, item); endback after the last. Yielding:
    // one item now and one every waitTime game seconds on GameMono. num 0 runs nothing.
    static void AddChilds(Transform* grid, int32_t num, int32_t widthNum, bool isYield, Vec2 space,
                          const ItemCallback& callback, std::function<void()> endback = {},
                          float waitTime = 0.02f);
    // The same; returns the yielding routine (none when not yielding or num is 0).
    static RoutineHandle AddChildsCanDestory(Transform* grid, int32_t num, int32_t widthNum, bool isYield,
                                             Vec2 space, const ItemCallback& callback,
                                             std::function<void()> endback = {}, float waitTime = 0.02f);
    // Reuse-and-clone where clones are made free and attached keeping their world
    // placement, at scale one.
    static std::vector<Transform*> AddChilds(int32_t num, Transform* grid);
    // The previous, then item i at the anchored position space * i.
    static std::vector<Transform*> AddChilds(int32_t num, Transform* grid, Vec2 space);
    // A clone of child 0 at local position 0, scale 1, no rotation (the engine's clone name).
    static Transform* AddChildOne(Transform* grid);
    // A clone of item under its parent at the same local placement; null without parent.
    static Transform* CopyOne(Transform* item);
    // A clone of child 0 under grid; null without children.
    static Transform* CopyOneChild(Transform* grid);
    // A clone of item under father at world position zero, no rotation.
    static Transform* AddOneItem(Transform* father, Transform* item);
    // t itself, then num - 1 free clones.
    static std::vector<SceneObject*> CopyEngineObject(SceneObject* t, int32_t num);
    // Attaches child keeping its world placement, anchored 3D position 0, and (unless
    // setScale) its previous local scale.
    static void SetParentOverride(Transform* child, Transform* father, bool setScale = false);
    static void SetParentOverrideNoScale(Transform* child, Transform* father);
    // Attaches child keeping its world placement, then local position pos.
    static void SetParentOverride(Transform* child, Transform* father, Vec3 pos);
    // Attaches child, then world position pos.
    static void SetParentOverrideWorld(Transform* child, Transform* father, Vec3 pos);
    // Underlines every occurrence of str in text with a stretched child copy "Underline"
    // that draws only underscores; a missing text is ignored.
    static void CreateLink(farsail::engine::ui::Text* text, const std::string& str);
    // The scene object at `path` below `item` (the engine's path lookup); null when `item`
    // is null or the path finds nothing.
    static GameObject* ChildObject(GameObject* item, std::string_view path);
    // Immediate destruction; the child count is already lower on return.
    static void ClearChild(Transform* father);
    static void ClearChildLeftOne(Transform* father);
    // Keeps the children named exactly "other".
    static void ClearChildNoHaveOther(Transform* father);
    // Every descendant, depth first.
    static void GetAllChild(Transform* tran, const std::function<void(Transform*)>& callback);
    // callback(target, path), then each child with path + "/" + name (a leading '/' dropped).
    static void LoopChild(Transform* target,
                          const std::function<void(Transform*, const std::string&)>& callback,
                          const std::string& path = {});

    // ================================================================ [tweens]
    using Action = std::function<void()>;
    // Pulse on MonoTool: from the x scale up by speed to scan and back, Times pulses (a
    // negative Times never ends). Times 0 calls back at once and starts nothing (empty
    // handle). isContinue calls back at once and after the first pulse, and pulses until
    // stopped. The end restores the rest scale when the target exists, then calls back
    // (also when the target is gone).
    static RoutineHandle BigToSmall(Transform* target, float scan, float speed = 0.02f, Action callback = {},
                                    bool isContinue = false, int32_t Times = 1);
    // GameMono: shrinks to scan, then grows back to the start scale.
    static void SmallToBig(Transform* target, float scan, float speed = 0.02f, Action callback = {});
    // GameMono: grows to exactly scan.
    static void ToBig(Transform* target, float scan, float speed = 0.02f, Action callback = {});
    // MonoTool: grows to scan, then shrinks back to the start scale.
    static void BigToSmallOne(Transform* target, float scan, float speed = 0.02f, Action callback = {});
    // GameMono: shows item at maxScan and shrinks it to targetScan.
    static void ChopEffect(Transform* item, float maxScan = 10, float targetScan = 1, float speed = 1,
                           Action callback = {});
    // GameMono: scale and group alpha from 0 to targeScan and 1.
    static void BigAndShow(Transform* item, float targeScan = 1, float speed = 0.01f, Action callback = {});
    // GameMono: scale from beginScan to targeScan.
    static void BigAndShow(Transform* item, float beginScan, float targeScan, float speed,
                           Action callback = {});
    // GameMono: shrinks to 0 while flying to tarPos (world), arriving with scale 0.
    static void MoveAndDis(Transform* item, Vec3 tarPos, float speed = 0.01f, Action callback = {});
    // The same arriving when the scale reaches targetScan; ends at scale 0.
    static void MoveAndDisToTargetScan(Transform* item, Vec3 tarPos, float speed = 0.01f,
                                       float targetScan = 0, Action callback = {});
    // GameMono: shrinks to 0.
    static void DisSomeOne(Transform* item, float speed = 0.01f, Action callback = {});
    // GameMono, endless: `times` moves by dir on the element's own axes, 10 frames at rest,
    // back to the start point.
    static void MoveLoop(Transform* item, Vec2 dir, int32_t times);

    // Movers forwarded to GameMono, chosen by the element's static type (a 3D target loses z).
    static void MoveToAward(Transform* item, Vec3 tarPos, float speed = 0.01f, Action callback = {});
    static RoutineHandle MoveToAward(RectTransform* item, Vec3 tarPos, float speed = 0.01f,
                                     Action callback = {}, Action running = {});
    static void MoveToAwardRt(RectTransform* item, Vec3 tarPos, float speed = 0.01f, Action callback = {});
    static void MoveToAwardTran(Transform* item, Transform* target, float speed = 0.01f,
                                Action callback = {});
    static void LookAtTran(Transform* item, Transform* target, float speed = 0.01f, Action callback = {});
    static void MoveToAwardX(Transform* item, Transform* target, float speed = 0.01f,
                             Transform* check = nullptr, Action callback = {});
    static void MoveToAwardLocalPos(Transform* item, Vec3 tarPos, float speed = 0.01f, Action callback = {});
    static RoutineHandle MoveToLerp(RectTransform* item, Vec3 tarPos, float time = 0.01f,
                                    Action callback = {});
    static RoutineHandle MoveToSmooth(Transform* item, Vec3 tarPos, float speed = 0.01f,
                                      Action callback = {});
    static RoutineHandle MoveToSmoothLocalPos(Transform* item, Vec3 tarPos, float speed = 0.01f,
                                              Action callback = {});
    // A clone of tran (CopyOne) flies to target's world position and stays there; nothing
    // without a parent or a target.
    static void CopyAndMoveTo(Transform* tran, Transform* target, float speed = 0.1f, Action callback = {});

    // ================================================================ [fades]
    // Group alpha is the alpha of the element's canvas group, added when missing.
    // Stop flags of DisSomeOneByAlpha, keyed by the element's identity; an entry lives
    // while its fade runs.
    using YiedFlags = farsail::anim::StopFlags;
    // GameMono: group alpha 0 up to 1.
    static void AlphaShow(Transform* item, float speed = 0.01f, Action callback = {});
    // GameMono: shows item, group alpha 0 up to 1, each alpha logged.
    static void ShowByAlphBig(Transform* item, float speed = 0.01f, Action callback = {});
    // GameMono: group alpha 1 down below 0, ends at 0.
    static void ShowByAlphaSmall(Transform* item, float speed = 0.01f, Action callback = {});
    // GameMono: shows item, group alpha 1 down to 0.
    static RoutineHandle DisAlph(Transform* item, float speed = 0.01f, Action callback = {});
    // GameMono: as DisAlph, then alpha back to 1 and item hidden.
    static void HideByAlpha11(Transform* item, float speed = 0.01f, Action callback = {});
    // GameMono: group alpha 1 down to 0; StopRoutine(item) ends it where it stands.
    static void DisSomeOneByAlpha(Transform* item, float speed = 0.01f, Action callback = {});
    // GameMono: shows item, fades it in while it moves to targetPos (anchored).
    static void ShowByAlphToTarget(RectTransform* item, Vec2 targetPos, float speed = 0.01f,
                                   Action callback = {});
    // MonoTool: group alpha from 0 up (isAdd) or 1 down, runingCall(alpha) each step.
    // Nothing and no handle for a missing item.
    static RoutineHandle ChangeAlpha(Transform* item, bool isAdd, float speed = 0.01f,
                                     std::function<void(float)> runingCall = {}, Action callback = {});
    // MonoTool: group alpha and the skeleton's colour from 1 down to 0 (only the group
    // while the skeleton component has no skeleton).
    static RoutineHandle DisTranAndSkelAlph(Transform* item, farsail::skeleton::SkeletonAnimation* ske,
                                            float speed = 0.01f, Action callback = {});
    // MonoTool: the same from 0 up to 1.
    static RoutineHandle ShowTranAndSkelAlph(Transform* item, farsail::skeleton::SkeletonAnimation* ske,
                                             float speed = 0.01f, Action callback = {});
    // GameMono: the UI skeleton graphic on item from (1, 1, 1, 0) up to opaque white.
    static void ShowSkelAlpha(Transform* item, float speed = 0.01f, Action callback = {});
    // GameMono, endless: the image alpha swings between about rangsmall and its start.
    static void LoopAlph(farsail::engine::ui::Image* image, float rangsmall = 0.5f, float speed = 0.01f);
    // GameMono: grey from 1 down to about 0.6 (no snap); calls back also when the graphic is gone.
    static void ChangeImageBlack(farsail::engine::ui::Graphic* image, float speed = 0.01f,
                                 Action callback = {});
    // GameMono: grey from the red channel up to opaque white.
    static void ChangeImageWhite(farsail::engine::ui::Graphic* image, float speed = 0.01f,
                                 Action callback = {});
    // GameMono: "_BlurSize" of the element's image material from 0 up to target (no
    // snap); calls back while the material exists.
    static void ChaneGauss(Transform* item, float target = 8, float speed = 0.1f, Action callback = {});
    // GameMono: a falling fill to value in moveTimes steps; exp gets each fill as percent
    // text (StringTool::ToPTC). exp is required.
    static void MoveSlider(farsail::engine::ui::Image* image, double value, double moveTimes,
                           std::function<void(const std::string&)> exp, Action callback = {});
    // The same, exp getting the fill itself.
    static void MoveSliderWorld(farsail::engine::ui::Image* image, double value, double moveTimes,
                                std::function<void(double)> exp, Action callback = {});
    // Darken, 0.3 s of real time, brighten, callback.
    static void ChangeImageBlackToWhite(farsail::engine::ui::Graphic* image, float speed = 0.01f,
                                        Action callback = {});
    // In (ShowByAlphBig), hold `wait` seconds of real time, out (ShowByAlphaSmall), callback.
    static void ShowByAlphaOnce(Transform* item, float smallspeed = 0.01f, float bigSpeed = 0.01f,
                                float wait = 0.02f, Action callback = {});
    // In, hold, out, in again, callback.
    static void ShowByAlphaOnceBig(Transform* item, float smallspeed = 0.04f, float bigSpeed = 0.04f,
                                   float wait = 0.02f, Action callback = {});
    // In (ShowByAlphBig at smallspeed), hold `wait` seconds of real time, callback once;
    // bigSpeed has no effect.
    static void HideByAlpha(Transform* item, float smallspeed = 0.01f, float bigSpeed = 0.01f,
                            float wait = 0.02f, Action callback = {});
    // Asks a running DisSomeOneByAlpha of item to end at its next step without callback.
    static void StopRoutine(Transform* item);

    // ================================================================ [marquee]
    // TranTool_marquee.cpp. Announcement marquees on a text graphic whose parent is the
    // bar, the waiting dots and the lighting of children. The horizontal and the vertical
    // marquee share isHorseLamping and the queue: a message for either waits while either
    // runs, and whichever finishes serves the queue. A queued message keeps its own
    // speed, loop setting and callback; each message's callback runs when it ends (a
    // looping one ends when a waiting message takes over). The city marquee runs on its
    // own. Speeds are distances per frame.
    struct HorseLampEntry {
        std::string str;
        float speed = 2;
        bool isLoop = false;  // the vertical marquee does not loop
        Action callback;
    };
    static inline bool isHorseLamping = false;
    static inline ArrayLoop<HorseLampEntry> horsesLampLst{50};
    static inline bool isHorseLamping1 = false;
    static inline Vec2 oldHorseUpSize{0, 0};
    static inline float oldy = 0;
    static inline std::vector<std::string> elides{"", ".", "..", "..."};
    static inline std::optional<std::string> cityMessage;  // kept for window logic
    static inline bool isAlwaysUp = false;                 // kept for window logic

    using Text = farsail::engine::ui::Text;
    // Queues the message with its own settings while a marquee runs, otherwise ShowOneHorseLamp.
    static void HorseLamp(Text* text, const std::string& str, float speed = 2, bool isLoop = false,
                          Action callback = {});
    // One horizontal message: scrolls left until it has passed its own width. A text that
    // is gone or inactive at a step drops the queue silently.
    static void ShowOneHorseLamp(Text* text, const std::string& str, float speed = 2, bool isLoop = false,
                                 Action callback = {});
    // Sets str at once; starts the city scroll unless it runs (the running one carries it).
    static void HorseLampCity(Text* text, const std::string& str, float speed = 2, bool isLoop = false,
                              Action callback = {});
    static void ShowOneHorseLampCity(Text* text, float speed = 2, bool isLoop = false, Action callback = {});
    // Vertical marquee: measures the box on first use (width of its size, _oldwith), then
    // queues or starts ShowOneHorseUpLamp.
    static void HorseUpLamp(Text* text, const std::string& str, float _oldwith, float speed = 2,
                            Action callback = {});
    // Logs str, waits one second of real time, pushes the old content up out of the box
    // and the new one in (box height doubled for 31 characters or more).
    static void ShowOneHorseUpLamp(Text* text, const std::string& str, float speed = 2, Action callback = {});
    // str followed by each of elides in turn, every waitTime game seconds, while text lives.
    static void ElideText(Text* text, const std::string& str, float waitTime = 0.25f);
    // Lights father's children one by one every speed game seconds, while father lives.
    static void ElideEffect(Transform* father, float speed = 0.3f);
    // Clears GameMono, empties the queue and the marquee state; elides and stop flags stay.
    static void Clear();
    // ---- trigger graphs (TranTool_triggers.cpp)
    // True for a step root of a story: kind "场景准备" whose parameter "useType" has the
    // text "画布". A scene-preparation node without a "useType" value is an error of the
    // asset: one error line naming the node, and the answer no.
    static bool IsRootTrigger(const SkillTriggerNode& node);
    // The same test on a story trigger: type name "场景准备" and a SceneReadyTrigger
    // whose useType is "画布".
    static bool IsRootTriggerbstract(const AbstractStoryAndAITrigger* trigger);
    // Depth first over childs: a child that is a root is skipped with its subtree, every
    // other child gets rootIndex := rootId and is walked in turn.
    static void SetChildRootTrigger(const std::shared_ptr<SkillTriggerNode>& node, int32_t rootId);
    // Each parent in list order: a root parent goes to callback and ends the look at this
    // node's parents; another parent is searched upward first. Without parents nothing happens.
    static void GetFatherTrigger(
        const std::shared_ptr<SkillTriggerNode>& node,
        const std::function<void(const std::shared_ptr<SkillTriggerNode>&)>& callback);
    // A new map with the same keys and independent copies of the values.
    static farsail::OrderedMap<std::string, std::shared_ptr<TriggerTen>> CopyValues(
        const farsail::OrderedMap<std::string, std::shared_ptr<TriggerTen>>& values);

    // ================================================================ [hud]
    // TranTool_hud.cpp. Placement over world objects, depth and layer helpers, lengths and
    // small tests.
    // Interface mode (isUI): hud goes under follow (SetParentOverride); with a follow its
    // anchored 3D position gets modify and the result is follow's world position + modify
    // (2D); without one it is left unparented at zero and the result (0, 0).
    // World mode: follow's local position + modify through follow's own transform
    // (SetBattleHUDWorld: its world position + modify), projected by UIManager::MainCamera,
    // into UIManager::Root's rectangle as UIManager::UICamera sees it; hud's local position
    // becomes (x, y, 0) and the point is returned. Missing cameras log "相机未初始化!" and
    // give (0, 0) with nothing moved; a missing follow gives (0, 0).
    static Vec2 SetBattleHUD(Transform* hud, Transform* follow, Vec3 modify, bool isUI = false);
    static Vec2 SetBattleHUDWorld(Transform* hud, Transform* follow, Vec3 modify, bool isUI = false);
    // UIDepth (added when missing) SetDepth.
    static void SetDepth(Transform* tran, int32_t depth);
    // SetDepth, then every UIDepth of tran and its active descendants at depth.
    static void SetAllDepth(Transform* tran, int32_t depth);
    // Every canvas and renderer below tran onto the sorting layer "msg".
    static void SetDepthTop(Transform* tran);
    // tran and all its descendants, inactive ones included, on layer.
    static void SetTranLayer(Transform* tran, int32_t layer);
    // The large figure "big/<heroId>" bound to tran at scale 0.01875; two frames later, when
    // tran still exists, its renderer's material draws in render queue 3001.
    static void HeroUseBig(Transform* tran, int32_t heroId);
    // Bytes of str in GB2312 (characters outside it count one byte each).
    static int32_t GetStringLength(std::string_view str);
    static bool StringOutLength(std::string_view str, int32_t length);
    // Yes means usable: present with a live transform.
    static bool IsNull(const BaseBehaviour* behaviour);
    static bool IsNull(const farsail::engine::Behaviour* behaviour);
    // The member name of the task type ("" for a value without one).
    static std::string GetTaskTypeName(TaskType type);
    // A run-time listener on the value-changed event that runs callback without the value.
    static void SliderAddListener(farsail::engine::ui::Slider* slider, Action callback);
    // Removes every listener added at run time.
    static void SliderRemoveAllListener(farsail::engine::ui::Slider* slider);
    // The local rotation's Euler angles (there is no editor to ask for its display).
    static Vec3 GetInspectorRotationValueMethod(Transform* tran);

    // ================================================================ [plates]
    // TranTool_plates.cpp. 3D name plates: a text mesh for the name and, under its
    // parent, "name/teambg" (tag background), "name/teamicon", "name/unionicon",
    // "name/title" and optionally "namemask". Names of players, teams and unions are
    // shown without their rich-text tags. A plate without its children logs one error
    // naming the missing child and is left as it was.
    // Fills the plate of `str`: the own plate (isChangeYellow) in yellow with the
    // player's team (caves) and union (union-war island, scene 2003); another player's
    // (serKey not 0) with the team in caves and the union from
    // SceneMainData::UnionWarUnionName (on scene 2003 a union id whose name arrives
    // later and lays the plate out again); on scene 2003 with cross-server rankings the
    // green "[{0}区]" tag of SerId.
    static void SetNameBgName(farsail::engine::TextMesh* text, const std::string& str,
                              bool isChangeYellow = false, int64_t serKey = 0, int32_t SerId = 0);
    // Lays the tags out for a name of `nameLength` characters (5 leaves them where they are).
    static void SetNamePos(farsail::engine::TextMesh* text, bool haveTeam, bool haveUnion,
                           int32_t nameLength);

    // ================================================================ [talk]
    // TranTool_talk.cpp. Talk bubbles over world-scene speakers, made from the templates
    // "Assets/Res/Prefab/HUD/talkmsc.prefab", "ourtalkmsc.prefab" and "imagetalkmsc.prefab"
    // (AssetLoadOld::LoadTriggerPrefab). A missing template logs "找不到预制:" and the path:
    // nothing shows and no callback runs. Typing and removal belong to TalkMsc.
    static void ShowNpcTalk(Transform* skel, const std::string& str, Vec2 pos, int32_t oneLineNum = 20,
                            Action callback = {}, bool isLevel = false, int32_t fontSize = 21,
                            float speed = 0.04f, float time = 1.0f, bool isUI = false,
                            bool ShowAllWithClick = false);
    static void ShowOurTalk(Transform* skel, const std::string& str, Vec2 pos, int32_t oneLineNum = 20,
                            Action callback = {});
    // The background "talkbg/<bgName>" under the speaker for `waittime` seconds; "beflower"
    // shows text, count and icon, "beskin" the text. A bubble gone before the end runs no callback.
    static void ShowImageTalk(Transform* skel, const std::string& str, Vec2 pos, const std::string& bgName,
                              float waittime = 3.0f, const std::string& iconName = {},
                              const std::string& num = {}, Action callback = {});

    // ================================================================ [grey]
    // TranTool_grey.cpp. Greying whole elements and the two-state claim displays. "Below"
    // means the element (item, or the descendant at path) and all its descendants.
    // Graphics and effects on objects named "guidehand", "guidedesc" or "guidearrow" are
    // never touched. Grey texts and images remember their first colour (NewText and
    // NewImage Color()) and get it back on restore only while marked grey.
    static constexpr float kTextGrey = 60.0f / 255.0f;
    static constexpr float kTextGreyNoBg = 56.0f / 255.0f;
    static constexpr float kImageGrey = 126.0f / 255.0f;
    // Images below (inactive ones too) get GameTools::grey (the sprite
    // "Icon_JiNengWeiJieSuo" none) or none; active NewTexts the text grey or their first
    // colour back; active gradients on exactly when not grey, outlines too when outLineGrey.
    static void SetAllGrey(Transform* tran, bool state = true, std::string_view path = {},
                           bool outLineGrey = true);
    // The same over active images only, leaving images named "bg", and the grey 56/255.
    static void SetAllGreyNoBg(Transform* tran, bool state = true, std::string_view path = {},
                               bool outLineGrey = true);
    // Active NewImages below tinted 126/255 or back to their first colour; no materials.
    static void SetImageColorGrey(Transform* tran, bool state = true, std::string_view path = {},
                                  bool outLineGrey = true);
    // The image graphic on tran: the grey material, or none.
    static void SetGrey(Transform* tran, bool isGrey);
    static void SetImageGrey(farsail::engine::ui::Image* image, bool state);
    static void SetImageGrey(Transform* tran, bool state, std::string_view path = {});
    // Active images below: (0, 0, 0, 0) when state, else opaque white.
    static void SetImageTransparent(Transform* tran, bool state, std::string_view path = {});
    // The element's image: white with alpha a when state, else opaque white.
    static void SetImageOneTransparent(Transform* tran, bool state, std::string_view path = {}, float a = 0);
    // Reward box: state 0 grey closed, 1 closed, 2 open, other neither; with action the
    // box's click handler passes the clicked object to it.
    static void SetBoxState(Transform* box, int32_t state, std::string_view close = "close",
                            std::string_view open = "open", std::function<void(GameObject*)> action = {});
    // Claim button: greyed and "已领取" for state 2, else restored and "领取" (both
    // translated) on the text at path; get and geted have no effect.
    static void SetAwardState(Transform* btn, int32_t state, std::string_view path = {},
                              std::string_view get = {}, std::string_view geted = {});

    // ================================================================ [keyed]
    // TranTool_keyed.cpp. The game's own widgets on the element at path: the text and
    // image setters stamp keyIndex first, so later keyed updates for another index are
    // ignored. An element without the widget logs and changes nothing.
    static void SetText(Transform* item, const std::string& str, int32_t index, std::string_view path = {});
    static void SetText(Transform* item, int64_t str, int32_t index, std::string_view path = {});
    static void SetText(Transform* item, int32_t str, int32_t key, std::string_view path = {});
    // keyIndex, then the sprite through SetImage(image, imageName, isAutoSize, 1).
    static void SetImage(Transform* item, const std::string& imageName, int32_t index,
                         std::string_view path = {}, bool isAutoSize = false);
    static void SetImage(Transform* item, int32_t imageName, int32_t key, std::string_view path = {},
                         bool isAutoSize = false);
    // NewSlider::SetFill(fill); index has no effect.
    static void SetSlider(Transform* item, float fill, int32_t index, std::string_view path = {});
    // The ShaderMask on tran (added when missing) initialised; with isAddDepth every
    // UIDepth below, inactive ones too, gets SetAddDepth(tipCount * 1000). A missing tran
    // is ignored.
    static void AddEffectMask(Transform* tran, int32_t tipCount, bool isAddDepth = false);

    // ================================================================ [flags]
    // TranTool_flags.cpp. Union flags from the flag text "bg,face,icon,bgColour,faceColour,
    // iconColour[,kind]": ids in decimal digits only, colour fields "x#p#q#r" (the part
    // before the first '#' ignored), kind 1 (the default) HSV in 0..1, any other kind the
    // numbers divided by 360. A layer whose id or colour does not read logs and is left
    // as it was; a text with fewer than six fields or an unreadable kind changes nothing.
    // Interface form: own image the background, "faceicon" the face, "flagicon" the icon.
    static void SetUninoFlag(Transform* obj, std::string_view str);
    // 3D form: the mesh renderers of children "3", "2" and "1".
    static void SetUninoFlagMash(Transform* obj, std::string_view str);
    // The colour of the NewImage on tra (through its Color property).
    static void SetColor(Transform* tra, float n1, float n2, float n3, int32_t kinds);
    // The main colour of the material of the mesh renderer on tra.
    static void SetColor2(Transform* tra, float n1, float n2, float n3, int32_t kinds);
    // "name" the text Name, "flagbg" the image "unionflagBg/<flagBg>", "flag"
    // "unionflagIcon/<Flag>", plain decimal, opaque, current size.
    static void SetUnionFlag(Transform* item, int32_t flagBg, int32_t Flag, const std::string& Name);
    // The flag colour of three numbers and a kind.
    static farsail::engine::Color FlagColor(float n1, float n2, float n3, int32_t kinds);

    // ================================================================ [awards]
    // TranTool_awards.cpp and TranTool_usage.cpp. The award strings (see the top).
    using Awards = std::vector<std::shared_ptr<AwardData>>;
    // The record of the first item of `str` (the text before its first '|'); null for an
    // empty text. With CheckRank, a field 4 naming a rand_prop row whose Modify is not 0
    // turns the award into that row's item with count 1.
    [[nodiscard]] static farsail::Result<std::shared_ptr<AwardData>> ToOneAward(std::string_view str,
                                                                                bool CheckRank = true);
    // The records of every non-empty item of `str` separated by `split`, in text order,
    // with the bonus `perStr` ("id_percent" items joined by '|') applied.
    [[nodiscard]] static farsail::Result<Awards> ToAward(std::string_view str, std::string_view perStr = {},
                                                         char split = '|', bool CheckRank = true);
    // Raises the count of each record whose id has a bonus by its percent (summed per id),
    // truncated toward zero; returns the same records.
    [[nodiscard]] static farsail::Result<Awards> ToAward(Awards awards, std::string_view perStr = {});
    // Per record the plain item name, "*" and the count, joined by ","; "" for none.
    static std::string ToAwardStrs(const Awards& awards);
    // Reads the list (CheckRank set) merging equal ids, then applies the bonus. Time
    // kinds (negative counts) are appended as read; equipment 330000-349999 and
    // inscriptions 470000-479999 stay one record per piece; a record whose id first
    // appeared time-limited is appended as it is. Every record not merged is a new
    // record of its id, count, odds and auction flag only (a time through field 4 is
    // dropped), and every record of the result is new, so no record of the caller is
    // ever increased. Two counts whose sum leaves the 64-bit range refuse the list with
    // the error a bonus past that range gives.
    [[nodiscard]] static farsail::Result<Awards> ToRemovalAward(std::string_view str,
                                                                std::string_view perStr = {},
                                                                char split = '|');
    // The same merge over records; perStr and split are not used. A record whose count
    // would take the merged count past the 64-bit range is appended unmerged instead.
    static Awards ToRemovalAward(const Awards& str, std::string_view perStr = {}, char split = '|');
    // The list with its bonus written back as "id_num" items joined by '|'.
    [[nodiscard]] static farsail::Result<std::string> ToAwardStr(std::string_view str,
                                                                 std::string_view perStr = {});
    // Every field, nine per record ("id_num_odds_auction_time_real_end_double_special",
    // odds in the shortest text that reads back the same), joined by '|'.
    static std::string ToAwardStr(const Awards& awards, std::string_view perStr = {});
    // "id_1" per record, joined by '|'.
    static std::string ToAwardOne(const Awards& awards, std::string_view perStr = {});
    // Task form: '-' read as '_', items "id_count"; "" and "0" give no records.
    [[nodiscard]] static farsail::Result<Awards> ToTaskAward(std::string_view str);
    // Per-day form "key#list[#...]" joined by '^'; one entry per key, in order.
    [[nodiscard]] static farsail::Result<farsail::OrderedMap<std::string, Awards>> ToDayAward(
        std::string_view str, std::string_view perStr = {});
    // Usage form: items joined by '|', each "n^...^kind#...#payload" (the numbers before
    // the first '#' joined by '^', the last of them the kind, empty ones 0; the payload
    // after the last '#'). Kind 1: an award list joined by '&', read with the bonus;
    // 2 and 4: GetEquip; 3: GetIns; 6: GetIns exclusive; 7: GetHero; 8:
    // GetEquipWithoutSuitType; any other kind adds nothing. Records of all items in order.
    [[nodiscard]] static farsail::Result<Awards> ToGetUsed(std::string_view str,
                                                           std::string_view perStr = {});
    // Selector walks: selectors joined by '&', each integers joined by '_'. Per selector
    // the whole table is walked in row order and every matching row gives a record of
    // its key, so a row matched twice is listed twice; a filter of 0 matches any value.
    // equip "quality_star_type_suit" (later fields ignored), count 1.
    [[nodiscard]] static farsail::Result<Awards> GetEquip(std::string_view str);
    // inscriptions "randQuality_star_count": the star matches exactly; exclusive takes
    // only rows bound to a hero (heroId not 0), otherwise only rows bound to none.
    [[nodiscard]] static farsail::Result<Awards> GetIns(std::string_view str, bool exclusive = false);
    // hero "quality_profession_race", count 1.
    [[nodiscard]] static farsail::Result<Awards> GetHero(std::string_view str);
    // One equip filter (not a list) of up to four fields, missing ones 0: quality is
    // field 1, star field 2; fields 0 and 3 are read but not compared. Count 1.
    [[nodiscard]] static farsail::Result<Awards> GetEquipWithoutSuitType(std::string_view str);
    // Special form: only the part after the first '^' is read: items joined by '|', each
    // "kind#x#payload". Kind 1: "id_count" items joined by '&'; kind 2: equip selectors
    // "quality_star_suit_count" joined by '&', all three exact; kind 3: inscriptions
    // selectors "quality_star_count" (prop_quality and star exact); other kinds nothing.
    [[nodiscard]] static farsail::Result<Awards> ToAwardSpc(std::string_view str);
    // Each of the five readers above refuses a text that would give more than
    // limits::kMaxAwardRecordsPerCall records.

private:
    static void SetTextShown(Transform* item, uint64_t str, bool active);
    // Logs and answers false for a missing grid, a count out of range, or items
    // asked of a grid with no child.
    static bool GridUsable(Transform* grid, int64_t num, std::string_view operation);
};
