#pragma once
// SetLevel: the training-camp screen (scene 5000). The levels of the shown section stand in
// a row as figures; the player walks along the row, figures speak when the player comes
// near, pressing a figure walks the player to it and starts its battle through the script
// assembly, and the section's exit finishes the section.
//
// Order: the component's start runs the build routine (player data read and mended, floor
// bounds, the figures near the current level and the two camp NPCs at once, the others one
// per frame, then the proximity talk). The proximity routine runs until the component goes.
//
// Input: a press on the current level locks input (EventTriggerListener::IsLock) for the
// walk. The lock is given back exactly once: on arrival, when the walk ends without
// arrival, when the component goes away, or after a guard time (walk time plus
// kLockGuardExtraSeconds). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace TreeData {
class Level;
}
class SceneNpcData;

// One level figure of the row: the element the speech bubble attaches to, its position in
// the section and what it says.
class TalkAndItem {
public:
    farsail::engine::Ref<farsail::engine::SceneObject> top;
    int32_t Index = 0;
    std::string talk;
};

class SetLevel : public farsail::engine::Behaviour {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using GameObject = farsail::engine::SceneObject;
    using Action = std::function<void()>;

    // Seconds added to the walk's own time before a press's input lock is given back anyway.
    static constexpr float kLockGuardExtraSeconds = 3.0f;
    // Levels in one section.
    static constexpr int32_t kGatesPerSection = 15;
    // Training guide and section exit NPCs of the camp scene.
    static constexpr int32_t kGuideNpcId = 37;
    static constexpr int32_t kExitNpcId = 71;

    // The screen built last.
    static inline farsail::engine::Ref<SetLevel> Instance;

    std::shared_ptr<SceneNpcData> followNpc;
    float space = 20.5f;
    // Figure position key (space × index − 10) -> figure, in build order.
    farsail::OrderedMap<float, std::shared_ptr<TalkAndItem>> PosItems;
    float modifyX = 31;
    std::string roleId;
    Node chooseItem;
    bool isTalking = false;

    // Press on a level figure (the pressed element is the figure's "spine").
    void ClickSkel(GameObject* btn);
    // Press on the section's exit; `callback` runs right after the chest dialog opens.
    void ClickMen1(GameObject* btn, Action callback = {});
    // Finishes the section and reloads the camp.
    void GoNextLevel();
    // Shows `text` in a bubble over `top`; isTalking while it shows.
    void SkelTalk(const Node& top, const std::string& text);
    // Places the training guide (with its talk after a battle) and the section exit.
    void SetNpcPos(int32_t onId, const std::vector<int32_t>& list);
    // Builds the figure of level `levelId` at position `index` of the row.
    void ShowOne(int32_t levelId, int32_t index);
    // Our.Level of the current tree; null without a tree.
    static TreeData::Level* LevelData();

    // Whether this screen holds the input lock of a press now.
    bool HoldsInputLock() const { return m_lockHeld; }

protected:
    void OnStart() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    farsail::engine::Routine Build();
    farsail::engine::Routine Proximity();
    farsail::engine::Routine LockGuard(farsail::engine::RoutineHandle walk, float seconds, uint64_t press);
    void ReleaseInputLock(const char* why);
    // The figure ids of the row in build order (set by Build).
    std::vector<int32_t> m_list;
    // The current level's marker (it moves under that figure).
    Node m_choose;
    int32_t m_onLevelId = 1;
    bool m_inSection = false;
    bool m_lockHeld = false;
    uint64_t m_press = 0;
};
