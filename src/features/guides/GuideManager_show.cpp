// GuideManager: presenting a bound step and putting everything back when it ends.
//
// An interface step lifts its target (or a copy of it) to depth 2500 on the sorting layer
// "msg" and moves the description, hand and arrow row under it at depth 2600; a scene
// step highlights a world figure and places the pointers over it. The step's release is
// added to the target's extra press handlers; releasing restores the world hooks, the
// depths and layers, the press handlers it took over and the pointers, then binds again.
//
// [SECTION] mask and hooks
// [SECTION] interface steps
// [SECTION] scene steps
// [SECTION] pointers and animations
// [SECTION] re-login reset
#include <algorithm>
#include <cmath>

#include "features/guides/GuideManager.h"
#include "features/guides/GuideManager_rules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIDepth.h"
#include "ui/UIManager.h"
#include "ui/widgets/NewImage.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::ui::Canvas;
using farsail::engine::ui::GraphicRaycaster;
using farsail::engine::ui::RectTransform;
using guide_rules::Has;
using guide_rules::Rule;

namespace {

// Also the amount ReleaseUI subtracts again under RecordLayers, so lifting and releasing must use
// the same value.
constexpr int32_t kLiftDepth = 2500;
// Must stay above kLiftDepth, because the pointers are drawn over the element they point at.
constexpr int32_t kPointerDepth = 2600;
// Compared with SceneMainData::sceneType to choose the fixed pointer offsets in PlaceScene.
constexpr int32_t kSeaScene = 2;
constexpr float kArrowStep = 0.3f;
constexpr float kSceneDelay = 0.3f;
// Together with kHandSpeed this makes one sweep last about a second: 40 units at 40 units per
// second.
constexpr float kHandSlide = 40.0f;
constexpr float kHandSpeed = 40.0f;

// The release a step adds to an element's extra press handlers; recognised by its token.
struct GuideRelease {
    // Compared by identity. Interface and scene steps use different tokens, so taking one kind of
    // release off a listener leaves the other kind in place.
    std::shared_ptr<int> token;
    bool scene = false;
    void operator()(SceneObject*) const {
        // The functor holds no pointer to the manager and looks it up on each press, so a handler
        // that outlives the manager does nothing.
        if (!GuideManager::Exists())
            return;
        GuideManager& self = GuideManager::Instance();
        if (scene) {
            // Checking the kind of step on show makes a leftover scene release harmless during an
            // interface step, and the other way round.
            if (self.shown == GuideManager::Shown::Scene)
                self.ReleaseSceneStep();
        } else if (self.shown == GuideManager::Shown::Interface) {
            self.ReleaseStep();
        }
    }
};

// Looks inside the stored callable. A handler of another type yields null from target() and is
// never taken for a release.
bool IsRelease(const EventTriggerListener::Action& action, const std::shared_ptr<int>& token) {
    const GuideRelease* release = action.target<GuideRelease>();
    return release != nullptr && release->token == token;
}

// Keeps at most one release per token on a listener, so showing a step again on the same element
// does not make one press release twice.
void AddOnce(EventTriggerListener& listener, const GuideRelease& release) {
    for (const auto& action : listener.oldClick) {
        if (IsRelease(action, release.token))
            return;
    }
    listener.oldClick.emplace_back(release);
}

// SetDepth runs first because it may be what adds the UIDepth that is then looked up and moved to
// "msg".
void Lift(farsail::engine::Transform* tran, int32_t depth) {
    TranTool::SetDepth(tran, depth);
    if (auto* uiDepth = tran->Owner().GetComponent<UIDepth>())
        uiDepth->SetSortingLayer("msg");
}

// Removes what SetDepth added to an element without a depth component of its own.
void RemoveLift(SceneObject& element) {
    element.RemoveComponent<GraphicRaycaster>();
    element.RemoveComponent<Canvas>();
    element.RemoveComponent<UIDepth>();
}

// An element without a canvas reports "Default", so the caller always has a layer name to give
// back.
std::string CanvasLayer(const SceneObject& element) {
    const Canvas* canvas = element.GetComponent<Canvas>();
    return canvas != nullptr ? canvas->SortingLayerName() : std::string("Default");
}

// Accepts null, so callers can pass the result of Child() or Mask() unchecked. An element without
// an Image is left alone.
void SetRaycast(farsail::engine::Transform* tran, bool on) {
    if (tran == nullptr)
        return;
    if (auto* image = tran->Owner().GetComponent<farsail::engine::ui::Image>())
        image->raycastTarget = on;
}

// Listeners destroyed in the meantime are skipped. Turning them on also empties the list, so a
// second call does nothing; the drag handler, the release and the reset can therefore each call
// it.
void SetListenersEnabled(std::vector<farsail::engine::Ref<farsail::engine::Behaviour>>& listeners, bool on) {
    for (const auto& l : listeners) {
        if (l)
            l->SetEnabled(on);
    }
    if (on)
        listeners.clear();
}

farsail::engine::Transform* Joystick() {
    SceneObject* root = UIManager::Root.Get();
    return root != nullptr ? root->GetTransform().Find("UIMain/UIControl") : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] mask and hooks
// ---------------------------------------------------------------------------

GuideManager::Transform* GuideManager::Mask() {
    // Found references are cached and looked up again only once they are empty. This matters while
    // a step is shown: the pointers then hang under the target, where a search below the mask
    // would not find them. ShowUI and PlaceScene call this just to fill the three pointer
    // references. Returns null while the interface root or the mask is absent.
    if (!maskTra) {
        if (SceneObject* root = UIManager::Root.Get()) {
            if (Transform* mask = root->GetTransform().Find("CanvasWarn/guide"))
                maskTra = &mask->Owner();
        }
    }
    if (maskTra) {
        Transform& mask = maskTra->GetTransform();
        if (!descTrf) {
            if (Transform* t = mask.Find("guidedesc"))
                descTrf = &t->Owner();
        }
        if (!handTrf) {
            if (Transform* t = mask.Find("guidehand"))
                handTrf = &t->Owner();
        }
        if (!arrowTrf) {
            if (Transform* t = mask.Find("guidearrow"))
                arrowTrf = &t->Owner();
        }
        return &mask;
    }
    return nullptr;
}

// Must run before a step replaces any of the three handlers, otherwise the step's own handlers
// would be saved as the ones to restore.
void GuideManager::SaveHooks() {
    beginDrag = SceneMainData::Begin;
    endDrag = SceneMainData::End;
    emptyClose = SceneMainData::EmptyClose;
    m_hooksSaved = true;
}

// Does nothing before the first save. The flag stays set, so restoring twice, as a release
// followed by the reset does, writes the same saved handlers again.
void GuideManager::RestoreHooks() {
    if (!m_hooksSaved)
        return;
    SceneMainData::Begin = beginDrag;
    SceneMainData::End = endDrag;
    SceneMainData::EmptyClose = emptyClose;
}

void GuideManager::SetEventSystem(bool on) {
    if (farsail::engine::ui::EventSystem* dispatcher = SceneMainData::eventSystem()) {
        dispatcher->SetEnabled(on);
    }
    // Recorded even when there is no dispatcher. The release and reset paths read this flag to
    // decide whether presses must be switched on again.
    m_eventSystemOff = !on;
}

void GuideManager::ShowMask(bool on) {
    if (Transform* mask = Mask())
        mask->Owner().SetActive(on);
}

// Applies the highlight or lift again to whatever is on show. It records nothing, so the depth and
// layer saved by ShowUI remain the ones from before the step.
void GuideManager::LiftAgain() {
    if (shown == Shown::Scene && sceneFigure) {
        SceneMainData::SetMaskGuideHIghtShow(sceneFigure, true);
    } else if (shown == Shown::Interface && CurTrf) {
        Lift(&CurTrf->GetTransform(), kLiftDepth);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] interface steps
// ---------------------------------------------------------------------------

void GuideManager::ShowUI(int32_t index) {
    // The index must be valid in both bound and lines, and the bound element must still exist:
    // none of this is checked here.
    const BoundStep& step = bound[static_cast<size_t>(index)];
    const GuideLine& line = lines[static_cast<size_t>(index)];
    SceneObject* source = step.Array.Get();
    Transform* target = &source->GetTransform();
    NeedCopy = step.needCopy;
    initialTrf = nullptr;
    onclick = nullptr;
    if (step.needCopy) {
        // The copy stands in for the element, which stays hidden until ReleaseUI shows it again.
        // The source's click handler is kept and given to the copy, so pressing the copy still
        // does the element's own work. The copy is shown only after its CompelGuideOne markers are
        // gone and its handler is set.
        initialTrf = source;
        if (auto* listener = source->GetComponent<EventTriggerListener>())
            onclick = listener->onClick;
        source->SetActive(false);
        SceneObject* copy = Engine::Get().Clone(*source, target->Parent());
        for (CompelGuideOne* marker : copy->GetComponentsInChildren<CompelGuideOne>(true)) {
            Engine::Get().DestroyImmediate(marker);
        }
        if (onclick)
            EventTriggerListener::Get(copy)->onClick = onclick;
        copy->SetActive(true);
        if (Has(nowCsvFile, index, Rule::CopyFirstChild))
            copy->GetTransform().SetAsFirstSibling();
        // From here on the lift, the pointers and the release act on the copy; the original keeps
        // its depth and handlers.
        target = &copy->GetTransform();
    }
    CurTrf = &target->Owner();
    shown = Shown::Interface;

    // Lift, remembering what the target had.
    SceneObject& element = target->Owner();
    // Read before SetDepth, which can add a UIDepth. haveUIDepth later picks the way back: restore
    // the old order and layer, or remove the added components.
    const UIDepth* own = element.GetComponent<UIDepth>();
    haveUIDepth = own != nullptr;
    if (haveUIDepth) {
        oldOrder = own->order;
        oldSortLayer = CanvasLayer(element);
    }
    TranTool::SetDepth(target, kLiftDepth);
    layerString.clear();
    if (Has(nowCsvFile, index, Rule::RecordLayers)) {
        // Recorded with the lift's own canvas, so that the release lines up with the record.
        for (const Canvas* canvas : element.GetComponentsInChildren<Canvas>(true)) {
            layerString.push_back(canvas->SortingLayerName());
        }
        // Renderers are appended after the canvases in one list. With two canvases and three
        // renderers, entries 0 and 1 are canvases and 2 to 4 are renderers; ReleaseUI walks them
        // in the same order with one running index.
        for (const farsail::engine::Renderer* renderer :
             element.GetComponentsInChildren<farsail::engine::Renderer>(true)) {
            layerString.push_back(renderer->sortingLayerName);
        }
    }
    // Comes after the recording, so that the record holds the layers from before the move to
    // "msg".
    if (auto* uiDepth = element.GetComponent<UIDepth>())
        uiDepth->SetSortingLayer("msg");

    // Point.
    Mask();
    // The pointers become children of the target before they are placed, since their anchored
    // positions are relative to their parent.
    for (const Node& part : {descTrf, handTrf, arrowTrf}) {
        if (part)
            TranTool::SetParentOverride(&part->GetTransform(), target, false);
    }
    if (descTrf) {
        for (auto* layout : descTrf->GetComponents<farsail::engine::ui::LayoutGroup>())
            layout->SetEnabled(true);
        for (auto* fitter : descTrf->GetComponents<farsail::engine::ui::ContentSizeFitter>())
            fitter->SetEnabled(true);
    }
    if (handTrf) {
        if (auto* image = handTrf->GetComponent<farsail::engine::ui::Image>())
            image->SetEnabled(true);
    }
    if (arrowTrf) {
        for (auto* layout : arrowTrf->GetComponents<farsail::engine::ui::LayoutGroup>())
            layout->SetEnabled(true);
    }
    PlacePointer(descTrf, line.descPos);
    PlacePointer(handTrf, line.handPos);
    PlacePointer(arrowTrf, line.arrowPos);
    if (handTrf)
        handTrf->GetTransform().SetLocalEulerAngles(line.handRota);
    if (arrowTrf)
        arrowTrf->GetTransform().SetLocalEulerAngles(line.arrowRota);
    ShowPointers(line, Has(nowCsvFile, index, Rule::HandSlide));
    if (Has(nowCsvFile, index, Rule::FitDescription)) {
        // Runs after this frame's text, placement and layout switches, because DescModify measures
        // the corners of the finished box. The manager may be gone by then, hence the check.
        MonoTool::Instance().WaitEndFrame([] {
            if (Exists())
                Instance().DescModify();
        });
    }

    // Has to precede ApplySpecialRules: the FirstStepPresses rule turns the mask's press catching
    // off again.
    if (Transform* mask = Mask())
        SetRaycast(mask, true);
    ApplySpecialRules(target, step, index);
    // ReleaseUI finds the step's childGoNext and followItem through this index, so it must name
    // the step on show.
    CurNowIndex = index;

    // Under NoTargetRelease the step has to end another way, for example through the children of
    // childGoNext.
    if (!Has(nowCsvFile, index, Rule::NoTargetRelease)) {
        AddOnce(*EventTriggerListener::Get(target), GuideRelease{m_releaseToken, false});
    }
    if (step.DragNext) {
        // A step that waits for a drag switches off the listeners on and below the target, so
        // presses there do not act. They are remembered in m_dragOff to be switched on again.
        for (EventTriggerListener* l : element.GetComponentsInChildren<EventTriggerListener>(true)) {
            l->SetEnabled(false);
            m_dragOff.emplace_back(l);
        }
        auto dragged = [] {
            if (!Exists())
                return;
            GuideManager& self = Instance();
            // The listeners come back even if the step has already ended; only the release depends
            // on an interface step still being on show.
            SetListenersEnabled(self.m_dragOff, true);
            if (self.shown == Shown::Interface)
                self.ReleaseStep();
        };
        // Whichever of the two runs first releases the step, and that release puts both saved
        // hooks back.
        SceneMainData::Begin = dragged;
        SceneMainData::End = dragged;
    }
    ShowMask(true);
}

void GuideManager::ApplySpecialRules(Transform* target, const BoundStep& step, int32_t index) {
    if (Has(nowCsvFile, index, Rule::FirstStepPresses)) {
        // Neither the mask, the target nor its first two children catch presses, so a press goes
        // through to what lies behind and is judged by the EmptyClose handler below.
        SetRaycast(Mask(), false);
        SetRaycast(target, false);
        SetRaycast(target->Child(0), false);
        SetRaycast(target->Child(1), false);
        SceneMainData::EmptyClose = [](Node pressed) {
            if (!Exists())
                return;
            // While the "UIWarnTip" window is open its presses must neither release the step nor
            // ask about quitting.
            const auto& tips = UIManager::OpenTipNames;
            if (std::find(tips.begin(), tips.end(), "UIWarnTip") != tips.end())
                return;
            GuideManager& self = Instance();
            // Only "UIControl" moves the guide on. A press on something else, or on nothing, asks
            // whether to quit.
            if (pressed && pressed->Name() == "UIControl") {
                if (self.shown == Shown::Interface)
                    self.ReleaseStep();
                return;
            }
            self.AskQuit();
        };
    }
    // Each child's handler is saved by position and replaced by the release. ReleaseUI gives them
    // back by the same position, so the children must keep their order while the step is shown.
    if (SceneObject* container = step.childGoNext.Get()) {
        childClick.clear();
        Transform& parent = container->GetTransform();
        for (int i = 0; i < parent.ChildCount(); ++i) {
            EventTriggerListener* l = EventTriggerListener::Get(parent.Child(i));
            childClick.push_back(l->onClick);
            l->onClick = GuideRelease{m_releaseToken, false};
        }
    }
    // A second element is lifted next to the target. Its old depth is kept in separate fields, so
    // both can be restored independently.
    if (SceneObject* follow = step.followItem.Get()) {
        const UIDepth* own = follow->GetComponent<UIDepth>();
        haveFollowUIDepth = own != nullptr;
        if (haveFollowUIDepth) {
            oldFollowOrder = own->order;
            oldFollowSortLayer = CanvasLayer(*follow);
        }
        Lift(&follow->GetTransform(), kLiftDepth);
        Node followRef = follow;
        // The follow item's listeners are switched off two frames later, and not at all if no
        // interface step is on show by then or the item is gone.
        MonoTool::Instance().WaitTwoFrame([followRef] {
            if (!Exists() || !followRef)
                return;
            GuideManager& self = Instance();
            if (self.shown != Shown::Interface)
                return;
            for (EventTriggerListener* l : followRef->GetComponentsInChildren<EventTriggerListener>(true)) {
                l->SetEnabled(false);
                self.m_followOff.emplace_back(l);
            }
        });
    }
    if (Has(nowCsvFile, index, Rule::AnyPressReleases)) {
        SceneMainData::EmptyClose = [](Node) {
            if (Exists() && Instance().shown == Shown::Interface)
                Instance().ReleaseStep();
        };
    }
    if (step.noClick) {
        SceneObject& element = target->Owner();
        for (auto* slider : element.GetComponentsInChildren<farsail::engine::ui::Slider>(true))
            slider->SetEnabled(false);
        for (auto* graphic : element.GetComponentsInChildren<farsail::engine::ui::Graphic>(true)) {
            // NewImage is left out here because the loop below decides for each of those whether
            // it catches presses.
            if (dynamic_cast<NewImage*>(graphic) == nullptr)
                graphic->raycastTarget = false;
        }
        bool found = false;
        // Only the first active NewImage gets the releasing handler. With A inactive, B active and
        // C active, A and B catch presses, B releases the step, and C stops catching them.
        for (NewImage* image : element.GetComponentsInChildren<NewImage>(true)) {
            if (found) {
                image->raycastTarget = false;
                continue;
            }
            image->raycastTarget = true;
            if (!image->Owner()->ActiveInHierarchy())
                continue;
            found = true;
            EventTriggerListener* l = EventTriggerListener::Get(image->Owner());
            l->onClick = [](SceneObject* pressed) {
                if (Exists() && Instance().shown == Shown::Interface)
                    Instance().ReleaseStep();
                // Runs after the release. A copied target is only destroyed at the end of the
                // frame, so the pressed object can still be reached here. Its listener is then
                // switched off, so it answers one press only.
                if (pressed != nullptr) {
                    if (auto* own = pressed->GetComponent<EventTriggerListener>()) {
                        own->SetEnabled(false);
                        own->onClick = nullptr;
                    }
                }
            };
        }
    }
    // Counterpart of TeamChildClear: child 4 turns white for steps 1 and 3, and is cleared on
    // release when nowIndex has reached 2 or 4.
    if (Has(nowCsvFile, index, Rule::TeamChildWhite)) {
        TranTool::SetImageOneTransparent(target->Child(4), false);
    }
}

void GuideManager::ReleaseStep() {
    ReleaseUI(true);
}

// Undoes ShowUI in a fixed order: hooks and child handlers, pointers, depths, listeners,
// animations, mask, then the copy. The element may already be destroyed; its own parts are then
// skipped while the shared state is still put back. With askNext false no further step is bound,
// which the reset relies on.
void GuideManager::ReleaseUI(bool askNext) {
    if (shown != Shown::Interface)
        return;
    // Cleared first, so a release triggered again from within this work returns at once.
    shown = Shown::None;
    RestoreHooks();
    SceneObject* element = CurTrf.Get();
    const BoundStep* step = CurNowIndex >= 0 && CurNowIndex < static_cast<int32_t>(bound.size())
                                ? &bound[static_cast<size_t>(CurNowIndex)]
                                : nullptr;
    if (step != nullptr) {
        if (SceneObject* container = step->childGoNext.Get()) {
            Transform& parent = container->GetTransform();
            // Bounded by both counts: children added since the step was shown have no saved
            // handler and keep what they have.
            for (int i = 0; i < parent.ChildCount() && i < static_cast<int>(childClick.size()); ++i) {
                EventTriggerListener::Get(parent.Child(i))->onClick = childClick[static_cast<size_t>(i)];
            }
        }
        childClick.clear();
    }
    // The pointers leave the element first, so that the layers given back below it are
    // the element's own, in the order they were recorded.
    Transform* mask = Mask();
    for (const Node& part : {descTrf, handTrf, arrowTrf}) {
        if (!part)
            continue;
        // Only pointers that hang under the element are moved. Left there, they would be destroyed
        // together with a copied target.
        if (mask != nullptr && element != nullptr &&
            part->GetTransform().IsChildOf(&element->GetTransform())) {
            TranTool::SetParentOverride(&part->GetTransform(), mask, false);
        }
        part->SetActive(false);
    }
    if (element != nullptr) {
        if (haveUIDepth) {
            if (auto* depth = element->GetComponent<UIDepth>()) {
                depth->SetDepth(oldOrder);
                depth->SetSortingLayer(oldSortLayer);
            }
        } else {
            // The index runs on from the canvases into the renderers, matching the recorded list;
            // anything beyond the record falls back to "Default". Orders drop by the lift depth,
            // so a canvas at 2510 returns to 10.
            if (!layerString.empty() || Has(nowCsvFile, CurNowIndex, Rule::RecordLayers)) {
                size_t i = 0;
                for (Canvas* canvas : element->GetComponentsInChildren<Canvas>(true)) {
                    canvas->SetOverrideSorting(true);
                    canvas->SetSortingLayerName(i < layerString.size() ? layerString[i]
                                                                       : std::string("Default"));
                    canvas->SetSortingOrder(canvas->SortingOrder() - kLiftDepth);
                    ++i;
                }
                for (auto* renderer : element->GetComponentsInChildren<farsail::engine::Renderer>(true)) {
                    renderer->sortingLayerName =
                        i < layerString.size() ? layerString[i] : std::string("Default");
                    renderer->sortingOrder -= kLiftDepth;
                    ++i;
                }
                for (UIDepth* depth : element->GetComponentsInChildren<UIDepth>(true))
                    depth->order -= kLiftDepth;
            }
            // Tests nowIndex, not CurNowIndex: on release nowIndex already stands for the step
            // that follows, here step 1.
            if (Has(nowCsvFile, nowIndex, Rule::UnionTipLayer)) {
                if (Transform* child = element->GetTransform().Child(3)) {
                    if (auto* depth = child->Owner().GetComponent<UIDepth>())
                        depth->SetSortingLayer("Tip2");
                }
            }
            // Kept until after the loops above, because the record was taken with the lift's own
            // canvas in place.
            RemoveLift(*element);
        }
        if (Has(nowCsvFile, nowIndex, Rule::TeamChildClear)) {
            Transform* child = element->GetTransform().Child(4);
            if (child != nullptr && child->Owner().GetComponent<farsail::engine::ui::Image>() != nullptr) {
                TranTool::SetImageOneTransparent(child, true, {}, 0);
            }
        }
    }
    if (step != nullptr) {
        // Follows the same rule as the target: restore the old depth if it had one, otherwise
        // remove what the lift added.
        if (SceneObject* follow = step->followItem.Get()) {
            SetListenersEnabled(m_followOff, true);
            if (haveFollowUIDepth) {
                if (auto* depth = follow->GetComponent<UIDepth>()) {
                    depth->SetDepth(oldFollowOrder);
                    depth->SetSortingLayer(oldFollowSortLayer);
                }
            } else {
                RemoveLift(*follow);
            }
        }
    }
    // Still needed when the follow item was destroyed, since the block above was then skipped and
    // the list would carry over into the next step.
    m_followOff.clear();
    SetListenersEnabled(m_dragOff, true);
    StopAnimations();
    // The mask stays up between steps and goes down after the last one. With five lines, nowIndex
    // 4 keeps it and nowIndex 5 hides it.
    ShowMask(nowIndex < static_cast<int32_t>(lines.size()));
    if (element != nullptr)
        RemoveRelease(element);
    if (NeedCopy) {
        // The copy is hidden now and destroyed at the end of the frame: the press that
        // released the step may still be running on it.
        if (element != nullptr) {
            element->SetActive(false);
            Engine::Get().Destroy(element);
        }
        if (initialTrf)
            initialTrf->SetActive(true);
        NeedCopy = false;
        initialTrf = nullptr;
    }
    // Cleared before Next(), which may show another step and fill these fields again.
    CurTrf = nullptr;
    if (askNext)
        Next();
}

// Removes only the entries carrying the interface token; other extra press handlers on the element
// stay.
void GuideManager::RemoveRelease(GameObject* element) {
    if (auto* listener = element->GetComponent<EventTriggerListener>()) {
        std::erase_if(listener->oldClick, [this](const auto& a) { return IsRelease(a, m_releaseToken); });
    }
}

// ---------------------------------------------------------------------------
// [SECTION] scene steps
// ---------------------------------------------------------------------------

void GuideManager::ShowScene(int32_t index) {
    // The figure comes from one of three places: id -1 means the player's own item, the siege rule
    // takes a fixed child of the NPC node, and other ids are looked up in the scene's NPC data. A
    // null at any point of the search ends in SceneFigureLost.
    const BoundStep& step = bound[static_cast<size_t>(index)];
    SceneObject* figure = nullptr;
    if (step.sceneNpcId == -1) {
        figure = SceneMainData::OurItemPos ? SceneMainData::OurItemPos->item.Get() : nullptr;
        if (Transform* joystick = Joystick()) {
            joystick->Owner().SetActive(false);
            // Set only when the joystick was really found and hidden, so the release knows whether
            // to bring it back.
            m_joystickOff = true;
        }
    } else if (Has(nowCsvFile, index, Rule::SiegeNpcChild)) {
        SceneObject* root = UIManager::Root.Get();
        Transform* parent = root != nullptr ? root->GetTransform().Parent() : nullptr;
        Transform* npcs = parent != nullptr ? parent->Find("world/other/npc") : nullptr;
        Transform* child = npcs != nullptr ? npcs->Child(4) : nullptr;
        figure = child != nullptr ? &child->Owner() : nullptr;
    } else if (SceneMainData::sceneData) {
        auto found = SceneMainData::sceneData->npcDatas.find(step.sceneNpcId);
        if (found != SceneMainData::sceneData->npcDatas.end() && found->second)
            figure = found->second->tran.Get();
    }
    CurNowIndex = index;
    if (figure == nullptr) {
        sceneFigure = nullptr;
        // shown must be Scene before SceneFigureLost is called, because ReleaseScene returns early
        // otherwise and the joystick would stay hidden.
        shown = Shown::Scene;
        SceneFigureLost("is not in the scene");
        return;
    }
    sceneFigure = figure;
    CurTrf = figure;
    shown = Shown::Scene;
    SceneMainData::SetMaskGuideHIghtShow(sceneFigure, true);
    // Presses are blocked until PlaceScene has set the handlers, which covers the 0.3 s wait of
    // SceneDelay too. If the step ends during the wait, ReleaseScene stops the timer and unblocks
    // them through m_eventSystemOff.
    SetEventSystem(false);
    if (Has(nowCsvFile, index, Rule::SceneDelay)) {
        m_sceneIE = MonoTool::Instance().Wait(kSceneDelay, [index] {
            if (!Exists())
                return;
            GuideManager& self = Instance();
            self.m_sceneIE = {};
            if (self.shown == Shown::Scene)
                self.PlaceScene(index);
        });
        return;
    }
    PlaceScene(index);
}

void GuideManager::PlaceScene(int32_t index) {
    // Read again because the figure can disappear during the delay.
    SceneObject* figure = sceneFigure.Get();
    if (figure == nullptr) {
        SceneFigureLost("was destroyed before its step was shown");
        return;
    }
    const BoundStep& step = bound[static_cast<size_t>(index)];
    const GuideLine& line = lines[static_cast<size_t>(index)];
    Mask();
    // The pointers aim at the picture node if the figure has one, otherwise at the figure itself.
    Transform* pic = figure->GetTransform().Find("scale/pic");
    if (pic == nullptr)
        pic = &figure->GetTransform();
    // In this case the description and hand use fixed offsets instead of the line's; the arrows
    // take theirs from the line either way.
    const bool ownAtSea =
        step.sceneNpcId == -1 && static_cast<int32_t>(SceneMainData::sceneType) == kSeaScene;
    if (descTrf) {
        if (Has(nowCsvFile, index, Rule::SiegeDescFixed)) {
            if (auto* rt = RectTransform::Of(&descTrf->GetTransform()))
                rt->SetAnchoredPosition({780, 208});
        } else {
            const Vec3 offset = ownAtSea ? Vec3{1.7f, -2.2f, 0} : Vec3{line.descPos.x, line.descPos.y, 0};
            TranTool::SetBattleHUD(&descTrf->GetTransform(), pic, offset, false);
        }
    }
    if (handTrf) {
        const Vec3 offset = ownAtSea ? Vec3{0.8f, -1.1f, 0} : Vec3{line.handPos.x, line.handPos.y, 0};
        TranTool::SetBattleHUD(&handTrf->GetTransform(), pic, offset, false);
    }
    if (arrowTrf) {
        TranTool::SetBattleHUD(&arrowTrf->GetTransform(), pic, Vec3{line.arrowPos.x, line.arrowPos.y, 0},
                               false);
    }
    ShowPointers(line, Has(nowCsvFile, index, Rule::HandSlide));
    ShowMask(true);
    sceneOnClick.clear();
    // Unless the figure may be clicked, each listener's own handler is saved in order and replaced
    // by an empty one, leaving the press to the release in oldClick.
    for (EventTriggerListener* l : figure->GetComponentsInChildren<EventTriggerListener>(true)) {
        if (!step.sceneNpcCanClick) {
            sceneOnClick.push_back(l->onClick);
            l->onClick = [](SceneObject*) {};
        }
        AddOnce(*l, GuideRelease{m_sceneToken, true});
    }
    // Last, so that no press arrives before the release is in place.
    SetEventSystem(true);
}

// Gives up a step whose figure is missing. Presses are unblocked first, so a missing figure cannot
// leave the player without input.
void GuideManager::SceneFigureLost(const char* where) {
    Log::Error("GuideManager: the figure of step " + std::to_string(CurNowIndex) + " of " + nowCsvFile + " " +
               where);
    SetEventSystem(true);
    ReleaseScene(false);
    // Bound again once the caller has moved past this step.
    MonoTool::Instance().WaitEndFrame([] {
        // The reset clears Start, so a guide that was reset before the end of the frame is not
        // bound again.
        if (Exists() && Instance().Start)
            Instance().Next();
    });
}

void GuideManager::ReleaseSceneStep() {
    ReleaseScene(true);
}

// Undoes ShowScene and PlaceScene, also when only the first of them ran. If the figure is gone,
// its highlight and handlers are skipped, but the hooks, joystick, input and mask are still
// restored.
void GuideManager::ReleaseScene(bool askNext) {
    if (shown != Shown::Scene)
        return;
    shown = Shown::None;
    TimeTool::Stop(m_sceneIE);
    m_sceneIE = {};
    RestoreHooks();
    SceneObject* figure = sceneFigure.Get();
    if (figure != nullptr)
        SceneMainData::SetMaskGuideHIghtShow(sceneFigure, false);
    if (m_joystickOff) {
        if (Transform* joystick = Joystick())
            joystick->Owner().SetActive(true);
        m_joystickOff = false;
    }
    // Worked out from the same flag PlaceScene used, so handlers are written back only if they
    // were taken.
    const bool tookPresses = CurNowIndex >= 0 && CurNowIndex < static_cast<int32_t>(bound.size()) &&
                             !bound[static_cast<size_t>(CurNowIndex)].sceneNpcCanClick;
    if (figure != nullptr) {
        size_t i = 0;
        for (EventTriggerListener* l : figure->GetComponentsInChildren<EventTriggerListener>(true)) {
            // The size check covers a release during the delay: sceneOnClick is still empty then,
            // and the figure's handlers were never replaced.
            if (tookPresses && i < sceneOnClick.size())
                l->onClick = sceneOnClick[i];
            ++i;
            std::erase_if(l->oldClick, [this](const auto& a) { return IsRelease(a, m_sceneToken); });
        }
    }
    sceneOnClick.clear();
    if (m_eventSystemOff)
        SetEventSystem(true);
    StopAnimations();
    ShowMask(nowIndex < static_cast<int32_t>(lines.size()));
    sceneFigure = nullptr;
    CurTrf = nullptr;
    if (askNext)
        Next();
}

// ---------------------------------------------------------------------------
// [SECTION] pointers and animations
// ---------------------------------------------------------------------------

void GuideManager::PlacePointer(const Node& part, Vec2 pos) {
    if (!part)
        return;
    if (auto* rt = RectTransform::Of(&part->GetTransform()))
        rt->SetAnchoredPosition(pos);
}

// Call it after the pointers are placed: StartHand takes the hand's current position as the start
// of its slide. The arrow children are created before StartArrows hides and steps through them.
void GuideManager::ShowPointers(const GuideLine& line, bool slide) {
    if (descTrf)
        TranTool::SetText(&descTrf->GetTransform(), line.desc, "guidedesc");
    if (arrowTrf)
        TranTool::AddChilds(&arrowTrf->GetTransform(), line.arrowNum);
    for (const Node& part : {handTrf, descTrf, arrowTrf}) {
        if (!part)
            continue;
        Lift(&part->GetTransform(), kPointerDepth);
        part->SetActive(true);
    }
    StartArrows(line.arrowNum);
    StartHand(slide);
}

// The handles are emptied after stopping, so calling this again, as the reset does after a
// release, stops nothing twice.
void GuideManager::StopAnimations() {
    TimeTool::Stop(ArrIE);
    TimeTool::Stop(handMove);
    ArrIE = {};
    handMove = {};
}

void GuideManager::StartArrows(int32_t num) {
    TimeTool::Stop(ArrIE);
    ArrIE = {};
    if (!arrowTrf)
        return;
    Transform& row = arrowTrf->GetTransform();
    // The row starts dark; the routine then lights its children one at a time.
    for (int i = 0; i < row.ChildCount(); ++i) row.Child(i)->Owner().SetActive(false);
    // Shared, because the lambda's captures are read-only in its body and the count must last from
    // one tick to the next.
    auto next = std::make_shared<int32_t>(0);
    Node rowRef = arrowTrf;
    ArrIE = MonoTool::Instance().StartRoutine(kArrowStep,
                                              [rowRef, next, num]() -> bool {
                                                  SceneObject* grid = rowRef.Get();
                                                  if (grid == nullptr)
                                                      return false;
                                                  Transform& t = grid->GetTransform();
                                                  // With num 3 the ticks show child 0, show child 1,
                                                  // then hide the whole row and start over. With num 0
                                                  // or 1 each tick only hides.
                                                  if (*next >= num - 1) {
                                                      for (int i = 0; i < t.ChildCount(); ++i)
                                                          t.Child(i)->Owner().SetActive(false);
                                                      *next = 0;
                                                      return true;
                                                  }
                                                  Transform* arrow = t.Child(*next);
                                                  if (arrow == nullptr)
                                                      return false;
                                                  arrow->Owner().SetActive(true);
                                                  ++*next;
                                                  return true;
                                              },
                                              {});
}

// The hand either plays its animator or is moved by the routine below, never both, since the two
// would compete for its position.
void GuideManager::StartHand(bool slide) {
    TimeTool::Stop(handMove);
    handMove = {};
    if (!handTrf)
        return;
    auto* player = handTrf->GetComponent<farsail::engine::Animator>();
    if (!slide) {
        if (player != nullptr)
            player->SetEnabled(true);
        return;
    }
    if (player != nullptr)
        player->SetEnabled(false);
    // Resets any scale the animator may have left on the hand.
    handTrf->GetTransform().SetLocalScale({1, 1, 1});
    RectTransform* rt = RectTransform::Of(&handTrf->GetTransform());
    if (rt == nullptr)
        return;
    const Vec2 from = rt->AnchoredPosition();
    const Vec2 to{from.x + kHandSlide, from.y};
    Node hand = handTrf;
    handMove = MonoTool::Instance().StartRoutine(
        [hand, from, to]() -> bool {
            SceneObject* h = hand.Get();
            RectTransform* r = h != nullptr ? RectTransform::Of(&h->GetTransform()) : nullptr;
            if (r == nullptr)
                return false;
            Vec2 p = r->AnchoredPosition();
            // Scaled by the frame time, so the speed does not depend on the frame rate: at 0.02 s
            // a frame the hand moves 0.8 units.
            const float stepLength = kHandSpeed * Engine::Get().Time().deltaTime;
            const float dx = to.x - p.x;
            const float dy = to.y - p.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Stops the last step from overshooting. It also keeps the division below off zero, as
            // the distance there is larger than the step length.
            if (distance <= stepLength) {
                p = to;
            } else {
                p = {p.x + dx / distance * stepLength, p.y + dy / distance * stepLength};
            }
            // Within 0.1 of the end the hand jumps back and the sweep repeats. Starting at x 100
            // it runs towards 140 and returns to 100.
            const float left = std::hypot(to.x - p.x, to.y - p.y);
            r->SetAnchoredPosition(left < 0.1f ? from : p);
            return true;
        },
        {});
}

// Shifts the finished description box back into the visible area. It returns quietly if the box or
// the root is gone, which can happen because ShowUI defers the call.
void GuideManager::DescModify() {
    if (!descTrf || !GameTools::Root)
        return;
    RectTransform* rt = RectTransform::Of(&descTrf->GetTransform());
    if (rt == nullptr)
        return;
    const farsail::engine::Vec4 screen = GameTools::WorldScreenFourPos();  // left, top, right, bottom
    const std::array<Vec3, 4> corners = rt->GetWorldCorners();             // bl, tl, tr, br
    Vec3 pos = descTrf->GetTransform().Position();
    // Either edge ends 0.5 inside the screen.
    if (corners[2].x > screen.z) {
        // With the screen's right edge at 9 and the box's at 10.2, the box moves left by 1.2 + 0.5
        // = 1.7 and ends at 8.5.
        pos.x -= (corners[2].x - screen.z) + 0.5f;
    } else if (corners[0].x < screen.x) {
        pos.x += (screen.x - corners[0].x) + 0.5f;
    }
    // Uses the bottom right corner: the box's lower edge is kept at least 2 below the top of the
    // screen. With the top at 5 and that corner at 4, the box moves down by 1.
    if (corners[3].y > screen.y - 2) {
        pos.y -= corners[3].y - (screen.y - 2);
    }
    pos.z = 0;
    descTrf->GetTransform().SetPosition(pos);
}

// ---------------------------------------------------------------------------
// [SECTION] re-login reset
// ---------------------------------------------------------------------------

void GuideManager::RestoreAfterReset() {
    // Both releases get false, so the reset does not bind a new step. With nothing on show neither
    // runs, and the lines below still clear whatever is left over.
    if (shown == Shown::Scene) {
        ReleaseScene(false);
    } else if (shown == Shown::Interface) {
        ReleaseUI(false);
    }
    RestoreHooks();
    SetListenersEnabled(m_dragOff, true);
    SetListenersEnabled(m_followOff, true);
    StopAnimations();
    // Pending timers must not fire into the state after the reset.
    for (auto* handle : {&m_waitIE, &m_sceneIE, &m_askIE}) {
        TimeTool::Stop(*handle);
        *handle = {};
    }
    // The flags make these steps conditional: only what the guide itself switched is switched
    // back.
    if (m_eventSystemOff)
        SetEventSystem(true);
    if (m_joystickOff) {
        if (Transform* joystick = Joystick())
            joystick->Owner().SetActive(true);
        m_joystickOff = false;
    }
    if (m_cameraOn) {
        SceneMainData::SetGuideCamera(false);
        m_cameraOn = false;
    }
    // A release above leaves the mask up while steps remain, so it is hidden here. Start is read
    // before it is cleared, and clearing it also stops a pending rebind from SceneFigureLost.
    if (Start)
        ShowMask(false);
    Start = false;
}
