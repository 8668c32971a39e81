#pragma once
// SceneMove: the drum component of a world scene, the one live instance reached
// through Instance (null while no world scene is set up). So far it holds what the
// placement of the player uses (the facing of the player's figure, the scene camera's
// node) and what the window layer uses: showing the scene's object groups again, the
// character grid and the holder of other players, and the building turn of a floor
// (kept in `rotaAsked` as (floor, isFirst) until the drum turns them here).
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

class SceneMove : public farsail::engine::Behaviour {
public:
    SceneMove() = default;

    // The live drum component, or null.
    static SceneMove* Instance() { return s_instance.Get(); }

    // The scene camera's node.
    farsail::engine::Ref<farsail::engine::SceneObject> CameraTran;
    // The player's figure faces right (true) or left.
    bool faceRight = true;

    // The character grid object and the holder of other players.
    farsail::engine::Ref<farsail::engine::SceneObject> grid;
    farsail::engine::Ref<farsail::engine::SceneObject> otherPlayer;

    // While the view exists, shows or hides the object groups "npc", "otherPlayer",
    // "protal", "building", "serbuilding", "sernpc", "collect", "battleNpc" and
    // "monsterPoint" of its child "other"; each group is looked up once.
    void SetActiveOpenUI(bool isActive);
    // Turns the buildings and NPCs of a floor to face the camera.
    void RotaBuilding(std::int32_t runIndex, bool isFirst) { rotaAsked.emplace_back(runIndex, isFirst); }
    std::vector<std::pair<std::int32_t, bool>> rotaAsked;

    void SetAniRunRight() { faceRight = true; }
    void SetAniRunLeft() { faceRight = false; }

protected:
    void OnCreate() override { s_instance = this; }

private:
    std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> m_groups;
    bool m_groupsFound = false;
    static inline farsail::engine::Ref<SceneMove> s_instance;
};
