#pragma once
// GuideManager: the forced guide. It darkens the screen with the mask "CanvasWarn/guide"
// (under UIManager::Root), lifts one interface element or one world figure above it,
// points at it with the hand "guidehand", the arrow row "guidearrow" and the description
// "guidedesc", and waits for the press that ends the step.
//
// Theory of operation
// - A guide text ("Res/table/guide/" + name) holds one step per line, seven '_' fields
//   (description, description position, hand position, hand rotation, arrow count, arrow
//   row position, arrow row rotation). A text that is missing or does not parse is
//   refused before anything is shown; its finish callback never runs.
// - Steps never name elements: the window templates carry CompelGuideOne markers that
//   register themselves when created; step i is the i-th present marker of the guide in
//   `sort` order. A binding pass (Next) binds the markers present now, then advances:
//   the next step is shown (FindUI), or, when its marker is not there yet, the guide
//   waits for a new window (WaitNewUI) and binds again two frames after the window
//   manager's ContinueGuide. Past the last step the guide finishes, runs its callback
//   and starts the first queued guide.
// - Showing a step saves the world-scene hooks (SceneMainData::Begin, End, EmptyClose),
//   lifts the target to depth 2500 on the sorting layer "msg" (interface step) or
//   highlights the figure (scene step), and adds the release to the target's extra press
//   handlers. The release puts back everything the step changed and runs a binding pass.
// - A press on the mask outside the target ends a step that allows it (`goNext`) or asks
//   whether to quit the guide.
// - The behaviour that depends on the guide's name lives in one table in
//   GuideManager_rules.cpp.
//
// A process-wide singleton, dropped at re-login: clear() first puts back whatever a
// running guide had switched (input dispatcher, joystick, guide camera, scene
// highlight, world hooks, lifted elements). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// A step marker on a window template: which guide it belongs to, its place among that
// guide's markers and how its step behaves. Registers with GuideManager when created
// while enabled.
class CompelGuideOne : public farsail::engine::Copyable<CompelGuideOne> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    bool goNext = false;
    bool needCopy = false;
    bool DragNext = false;
    std::string CsvFile;
    int32_t sort = 0;
    bool childItem = false;
    int32_t childIndex = 0;
    Node childGoNext;
    int32_t sceneNpcId = 0;
    bool sceneOur = false;
    bool sceneNpcCanclick = false;
    bool noClick = false;
    bool FindNearNpc = false;
    Node followItem;

protected:
    void OnCreate() override;
};

class GuideManager : public Single2<GuideManager> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using GameObject = farsail::engine::SceneObject;
    using Transform = farsail::engine::Transform;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Action = std::function<void()>;
    using PressAction = std::function<void(GameObject*)>;

    // One line of a guide text.
    struct GuideLine {
        std::string desc;  // translated and broken into lines
        Vec2 descPos;
        Vec2 handPos;
        Vec3 handRota;
        int32_t arrowNum = 0;
        Vec2 arrowPos;
        Vec3 arrowRota;
    };
    // One bound step.
    struct BoundStep {
        Node Array;  // the target element
        bool goNext = false;
        bool needCopy = false;
        bool DragNext = false;
        Node childGoNext;
        int32_t sceneNpcId = 0;  // 0 interface, -1 the player's own figure, else an NPC id
        bool sceneNpcCanClick = false;
        bool noClick = false;
        Node followItem;
        farsail::engine::Ref<CompelGuideOne> needGuidesKey;
    };

    GuideManager() = default;
    ~GuideManager();
    GuideManager(const GuideManager&) = delete;
    GuideManager& operator=(const GuideManager&) = delete;

    // ---- operations
    // Starts the guide CsvFile at step `index`; `callback` runs when it finishes; `item`
    // replaces the first target of "pubtaskGuide1". Queued while another guide runs.
    void Init(const std::string& CsvFile, int32_t index, Action callback = {}, GameObject* item = nullptr);
    void AddOneGuide(CompelGuideOne* one);
    // A window or pop-up has faded in: a waiting guide binds again two frames later.
    void ContinueGuide();
    // Shows step `index` at once.
    void ShowHightLight(int32_t index);
    // Fits the description into the screen.
    void DescModify();
    // Parses a guide text; the error names the guide and the line.
    [[nodiscard]] static farsail::Result<std::vector<GuideLine>> SetInfo(const std::string& name,
                                                                         const std::string& text);
    // The re-login reset: puts back what the running guide switched, then drops the instance.
    void clear();

    // ---- guide state
    std::vector<GuideLine> lines;
    std::vector<BoundStep> bound;
    std::vector<farsail::engine::Ref<CompelGuideOne>> guideDatas;
    // Markers of the running guide in the order first seen, with their shown flag.
    std::vector<std::pair<farsail::engine::Ref<CompelGuideOne>, bool>> NeedGuides;
    std::string nowCsvFile;
    int32_t nowIndex = 0;
    bool Start = false;
    bool isFinish = false;
    bool WaitNewUI = false;
    Action FinishCallback;
    Node otherItem;
    // Set when "unionGuide", "pvpGuide" or "pubtaskGuide" finishes; read by the script assembly.
    bool continueGuide = false;
    std::vector<std::string> NextCsvFile;
    std::vector<int32_t> NextIndex;
    std::vector<Action> NextCallBack;

    // ---- presentation state
    Node maskTra;
    Node CurTrf;
    int32_t CurNowIndex = -1;
    bool NeedCopy = false;
    Node initialTrf;
    PressAction onclick;
    Action beginDrag, endDrag;
    std::function<void(Node)> emptyClose;
    std::vector<PressAction> childClick;
    std::vector<PressAction> sceneOnClick;
    int32_t oldOrder = 0;
    bool haveUIDepth = false;
    std::string oldSortLayer;
    int32_t oldFollowOrder = 0;
    bool haveFollowUIDepth = false;
    std::string oldFollowSortLayer;
    std::vector<std::string> layerString;
    Node descTrf, handTrf, arrowTrf;
    farsail::engine::RoutineHandle ArrIE, handMove;

    // The step that is shown now: none, an interface step or a scene step (with its figure).
    enum class Shown { None, Interface, Scene };
    Shown shown = Shown::None;
    Node sceneFigure;
    // The id of the nearest hero NPC that waits for a story press; 0 when there is none.
    static int32_t FindNearNpc();
    // Ends the interface step shown now (its target, a childGoNext child or a drag was pressed).
    void ReleaseStep();
    // Ends the scene step shown now (its figure was pressed).
    void ReleaseSceneStep();

private:
    // ---- lifecycle (GuideManager.cpp)
    void Next();
    void GoNext();
    void FindUI(int32_t index);
    void FinishGuide();
    void StartQueued();
    // The mask rule: a press on the mask outside the target.
    void Finish();
    void EndGuide();
    void AskQuit();
    void BindMaskPress();

    // ---- presentation (GuideManager_show.cpp)
    void ShowUI(int32_t index);
    void ReleaseUI(bool askNext);
    void ShowScene(int32_t index);
    void PlaceScene(int32_t index);
    void ReleaseScene(bool askNext);
    void SceneFigureLost(const char* where);
    void RestoreHooks();
    void SaveHooks();
    void PlacePointer(const Node& part, Vec2 pos);
    void ShowPointers(const GuideLine& line, bool slide);
    void StopAnimations();
    void ShowMask(bool on);
    void StartArrows(int32_t num);
    void StartHand(bool slide);
    void ApplySpecialRules(Transform* target, const BoundStep& step, int32_t index);
    void LiftAgain();
    void SetEventSystem(bool on);
    void RemoveRelease(GameObject* element);
    void RestoreAfterReset();
    Transform* Mask();

    std::shared_ptr<int> m_releaseToken = std::make_shared<int>(0);
    std::shared_ptr<int> m_sceneToken = std::make_shared<int>(0);
    // The listeners a DragNext step switched off.
    std::vector<farsail::engine::Ref<farsail::engine::Behaviour>> m_dragOff;
    std::vector<farsail::engine::Ref<farsail::engine::Behaviour>> m_followOff;
    // The first active own image of a noClick step, whose handler the step set.
    std::vector<farsail::engine::Ref<farsail::engine::Behaviour>> m_noClickOff;
    farsail::engine::RoutineHandle m_waitIE, m_sceneIE, m_askIE;
    bool m_hooksSaved = false;
    bool m_eventSystemOff = false;
    bool m_joystickOff = false;
    bool m_cameraOn = false;
};
