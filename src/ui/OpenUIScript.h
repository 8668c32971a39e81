#pragma once
// The three scene behaviours that start a window without a caller:
// - OpenUIScript opens the window `uiName` through the window manager when its object is
//   created (entering "Battle", the raw image "world/bg" beside the interface root first
//   shows the battle background of the scene left); for "UIActiveSiegePirate" its own child
//   "UIActiveSiegePirateEditor" is bound to the logic class of that name once the window has been revealed.
// - LoadUIScript binds its own object (already in the scene) to the logic class `uiName`
//   on its first frame; nothing is loaded and the back stack is not touched.
// - LoadUIScript100 does the same only in scene 100, and every frame, while the world
//   scene's view exists, turns the buildings of the current floor to the camera.
// Main thread only.
#include <string>

#include "platform/engine/Object.h"

class OpenUIScript : public farsail::engine::Copyable<OpenUIScript> {
public:
    std::string uiName;

protected:
    void OnCreate() override;
};

class LoadUIScript : public farsail::engine::Copyable<LoadUIScript> {
public:
    std::string uiName;

protected:
    void OnStart() override;
};

class LoadUIScript100 : public farsail::engine::Copyable<LoadUIScript100> {
public:
    std::string uiName;

protected:
    void OnStart() override;
    void OnUpdate() override;
};
