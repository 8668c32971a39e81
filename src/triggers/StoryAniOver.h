#pragma once
// The scene components of the prologue. The prologue scene's animation timeline calls the
// operations of StoryAniOver at fixed moments: the background mask when the prologue ends
// or is skipped, the hand-over to the playable world (animation and sea terrain off, city
// camera on, then the world-scene movement and its script window), the player's ship
// portrait, and the role-creation window. DisObjectInStoryScene hides its object in a
// world scene loaded on the way into a story scene.
//
// Objects are found by path from the component's object: "UICanvas/bgmask" under its
// parent; "world" and "donghua" under its grandparent; "seaterrain" and "terrain" under
// the world root; "citycam1001" under the world root's parent. A missing object logs one
// error naming it and skips that step; the other steps run. Main thread only.
#include "platform/engine/Object.h"

class StoryAniOver : public farsail::engine::Behaviour {
public:
    // The window that creates the player's role.
    static constexpr const char* kCreateRoleWindow = "UICreateRole";

    // The prologue has ended or has been skipped; only ever goes from false to true.
    bool isOver100SceneStory = false;

    // Marks the prologue over and shows the background mask.
    void Over100SceneStory();
    // False, doing nothing, once the prologue is over; otherwise Over100SceneStory and true.
    bool Jump100BgMask();
    // Hides the animation and the sea terrain and shows the city camera; at the end of the
    // frame adds SceneMove to the world root, shows the terrain and binds the script window
    // class "SceneCtr" to the world root.
    void Over100BgMask();
    // The player's ship portrait ("lihui/" + the display id of the player's ship skin) on
    // this component's object.
    void SetShip();
    // Closes the top pop-up, then opens the role-creation window.
    void FirstView();
    // Opens the role-creation window.
    void FirstNoCloseTipView();

private:
    static void OpenCreateRole();
    farsail::engine::SceneObject* Under(farsail::engine::Transform* from, const char* path,
                                        const char* what) const;
};

class DisObjectInStoryScene : public farsail::engine::Behaviour {
protected:
    // Shown unless SceneMainData::isGoingToStoryScene is set.
    void OnCreate() override;
};
