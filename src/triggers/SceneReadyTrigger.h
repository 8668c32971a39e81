#pragma once
// SceneReadyTrigger: the scene-preparation trigger of a story scene being loaded.
class SceneReadyTrigger {
public:
    SceneReadyTrigger() = default;
};
