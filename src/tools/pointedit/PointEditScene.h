#pragma once
// PointEditScene: the scene a run of the point editor works on, built headless the way
// farsail-pointedit builds it, from the asset source and data folder installed: the world
// with its "other/monsterPoint", the marker template, editor-tool mode on, the current scene
// set to the scene id, the floors of its layout ("Res/AutoMesh/Auto1/<id>", none when it does
// not read), and both point files shown as markers by the editor. Main thread only.
#include <string>

#include "platform/base/Result.h"
#include "platform/engine/Engine.h"

class ScenePointEditor;

struct PointEditScene {
    farsail::engine::SceneObject* world = nullptr;
    farsail::engine::SceneObject* defaultOne = nullptr;

    // The scene of sceneId (decimal digits) in engine, its markers made by editor; the error
    // tells why the scene was not built.
    static farsail::Result<PointEditScene> Open(farsail::engine::Engine& engine, const std::string& sceneId,
                                                ScenePointEditor& editor);
};
