#pragma once
// SceneDoor: a double door placed in a scene by its author (floor counted from 1 and the
// two wings set in the scene). It starts open or closed by whether somebody may open it,
// re-checks every 20th frame and swings its wings over 120 frames to -90 (open) or 0
// (closed), a new swing replacing a running one. Somebody may open it when standing on
// the door's floor with the door's x less the character's x below 15 (so any character
// to its right, or less than 15 to its left): the troop leader, the player, then every
// shown other player. A door without doorDown swings its one wing. Main thread only.
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class SceneDoor : public farsail::engine::Copyable<SceneDoor, farsail::engine::Behaviour> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    std::int32_t floor = 0;
    std::int32_t modifyFloor = 0;
    Node doorUp;
    Node doorDown;
    bool isInited = false;
    bool isOpened = false;
    float currentRotaY = 0;
    farsail::engine::RoutineHandle MoveIE;
    std::int32_t sum = 0;

    void SetDoorOpened();
    void SetDoorClosed();
    void DoorOpen();
    void DoorClose();
    // Whether a character at otherX on floor inFloor may open the door at doorX.
    bool IsNeedOpen(float doorX, float otherX, std::int32_t inFloor) const;
    void SetDoorRota(float rotaY);
    bool CheckIsCanOpen() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Swing(float target);
    farsail::engine::Routine SwingIE(float target);
};
