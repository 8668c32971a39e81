#pragma once
// GuideMgr: the soft guide. It takes the player to a screen or a button by playing a
// chain of interface elements: each swells once (or keeps pulsing when it is only a
// pointer) and is then pressed on the player's behalf, which opens the next window whose
// markers continue the chain.
//
// Theory of operation
// - A chain is an integer guide id. Elements that serve it carry GuideOne markers listing
//   the ids; markers register themselves when created. Begin(id) collects the present
//   markers of the chain (in `sort` order) and plays them one after another.
// - While the chain runs the global input lock EventTriggerListener::IsLock is set; the
//   window manager sets IsHaveOpenNewUI whenever it binds a window and calls
//   ContinueBegin after its fade-in, which collects the new window's markers two frames
//   later. Every press that gets through the input listener calls Stop first: the swells
//   end, every swelled element gets its scale back and the chain ends unless a window was
//   just bound, a marker of the chain appeared or a scene change belongs to it.
// - A chain recorded in Local.Guided (read at Begin) presses its pressable elements at
//   once; End records the id once, runs the end callback and clears the input lock.
// - A chain cut short (element missing, the check function refusing) ends the same way
//   but is not recorded as done.
//
// A process-wide singleton, dropped at re-login: clear() restores the swelled scales and
// releases the input lock of a running chain first. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boot/Single2.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// A soft-guide marker: the guide ids an element serves and how it is played.
class GuideOne : public farsail::engine::Copyable<GuideOne> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Action = std::function<void()>;

    bool canClick = true;
    bool CheckGuide = false;
    Node childItem;
    int32_t sort = 0;
    std::vector<int32_t> gotoIds;
    std::vector<int32_t> uiEventIds;
    bool needWaitUIAni = false;

    // Plays this marker of the running chain; `callback` runs once it is done.
    void Guide(Action callback);
    // Destroys the marker when uiEventIds is set and does not hold eventId.
    void SetGuideIsDestory(int32_t eventId);
    // Joins the running chain, then is destroyed unless eventId names a fun_event row.
    void SetUIStoryBtnCanDestory(const std::string& eventId);
    void SetMoreBtnCanDestory(bool needDel);
    void SetChildItem(farsail::engine::SceneObject* item);
    // Adds the running chain's id to gotoIds and registers the marker again.
    void AddGoToId();

protected:
    void OnCreate() override;

private:
    // The score-task check of chain 43: may set CheckGuide by the chain parameter.
    void ScoreTaskCheck();
    void Swell(farsail::engine::Transform* element, float step, Action callback);

    // childItem was given: when it is gone the marker has no element to play.
    bool m_childSet = false;
};

// On a window object: its opening animation calls Anifinl at its end.
class GuideWaitAni : public farsail::engine::Copyable<GuideWaitAni> {
public:
    std::function<void()> AniFinl;
    // Runs AniFinl when set.
    void Anifinl();
};

class GuideMgr : public Single2<GuideMgr> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using RoutineHandle = farsail::engine::RoutineHandle;

    GuideMgr() = default;
    GuideMgr(const GuideMgr&) = delete;
    GuideMgr& operator=(const GuideMgr&) = delete;

    std::vector<farsail::engine::Vec3> LastScale;
    std::vector<Node> LastItem;
    std::vector<farsail::engine::Ref<GuideOne>> guideDatas;
    bool IsGoScene = false;
    bool needAddActice = false;
    bool isGuiding = false;
    int32_t GuidingId = 0;
    // A window was bound since the markers were last collected.
    bool IsHaveOpenNewUI = false;
    // The parameter of the goto target being followed (the task rules set it).
    std::string param;
    int32_t gotoScene = 0;
    std::string Condition;
    std::vector<RoutineHandle> BigAndSmallIE;
    // The chain's markers in play order; true once played or not to be played.
    std::vector<std::pair<farsail::engine::Ref<GuideOne>, bool>> NeedGuides;
    std::function<void(int32_t id, bool onceGuide)> endCallBack;
    std::function<bool(int32_t id, bool onceGuide)> CheckGuide;
    bool onceGuide = false;
    std::vector<int32_t> GuidedIds;
    RoutineHandle WaitIE, EndIE;

    // Starts the chain gotoId.
    void Begin(int32_t gotoId);
    // Collects the chain's markers again two frames later (window manager).
    void ContinueBegin();
    // Stops every swell and, while a chain runs, checks its end (input listener).
    void Stop();
    void AddOneGuide(GuideOne* one);
    void Init() {}
    // Collects the present markers of chain `id` and plays them.
    void GetNeedGuids(int32_t id);
    // Ends the running chain; `record` false leaves it unrecorded (a chain cut short).
    void End(bool record = true);
    // The re-login reset: restores the swelled scales and the input lock, then drops the instance.
    void clear();

private:
    friend class GuideOne;
    void Play();
    void CheckEnd();
    void StopSwells();
};
