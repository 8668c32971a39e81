/*
 * Registers a builder that makes the world and the marker template, has the engine load and run
 * the scene, sets the static scene state and then hands over to the editor. That order matters:
 * the editor takes the mode, the scene name and the floors from those statics, so they stand
 * before ReadMonterPoint is called. A failed load or a world that was not built returns an error
 * before the statics are touched.
 */
#include "tools/pointedit/PointEditScene.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "tools/pointedit/ScenePointEditor.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::SceneObject;

// The marker template: the caption text, the offset root, the picture holder and the skeleton.
SceneObject* MarkerTemplate(farsail::engine::Engine& engine, SceneObject* parent) {
    SceneObject* one = engine.CreateObject("defaultOne", &parent->GetTransform());
    SceneObject* font = engine.CreateObject("fontscale", &one->GetTransform());
    SceneObject* bg = engine.CreateObject("namebg", &font->GetTransform());
    engine.CreateObject("name", &bg->GetTransform())->AddComponent<farsail::engine::TextMesh>();
    SceneObject* scale = engine.CreateObject("scale", &one->GetTransform());
    engine.CreateObject("pic", &scale->GetTransform());
    engine.CreateObject("spine", &scale->GetTransform());
    // The template stays hidden; the editor switches on each marker it places.
    one->SetActive(false);
    return one;
}

}  // namespace

farsail::Result<PointEditScene> PointEditScene::Open(farsail::engine::Engine& engine,
                                                     const std::string& sceneId, ScenePointEditor& editor) {
    PointEditScene scene;
    engine.RegisterScene(sceneId, [&scene](farsail::engine::Engine& e) {
        scene.world = e.CreateObject("world", nullptr);
        e.CreateObject("monsterPoint",
                       &e.CreateObject("other", &scene.world->GetTransform())->GetTransform());
        scene.defaultOne = MarkerTemplate(e, scene.world);
    });
    if (auto loaded = engine.LoadSceneAsync(sceneId); !loaded) {
        return farsail::Error{"scene " + sceneId + ": " + loaded.error()};
    }
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    // The builder fills scene only when it runs, so a null world after the steps means that it did
    // not run.
    if (scene.world == nullptr) {
        return farsail::Error{"scene " + sceneId + " was not built"};
    }

    SceneMainData::isEditorTool = true;
    SceneMainData::isEditorStory = false;
    SceneMainData::IsUseEditorTool = true;
    SceneMainData::SceneId = farsail::ParseInt32(sceneId).value;
    GameTools::GotoSceneName = sceneId;
    if (auto layout = SceneData::ReadToFile(sceneId, false)) {
        SceneMainData::floorDatas = (*layout)->floorDatas;
    }
    editor.ReadMonterPoint(scene.world, scene.defaultOne);
    return scene;
}
