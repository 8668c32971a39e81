// farsail-pointedit: the point-file editor without the engine's editor.
//
// Builds the scene of --scene (or of the scene about to be entered) headless: its layout
// "Res/AutoMesh/Auto1/<id>.bytes" and its point files "monsterPoint<id>.txt" and
// "normonsterPoint<id>.txt" are read from the data folder's table folder through the
// asset source, every point becomes a marker, --layout lays out the markers of a point type
// by counts per floor, --move moves a marker (the hand move of the engine's editor), the
// entries are printed ("key_value", typed then plain) and --save writes both files back.
// A scene id that is not decimal digits, or a layout whose text does not read whole, is
// refused (exit 2) and nothing is written; a data folder that is not there is a scene that
// does not build (exit 1), and nothing is written either.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/AssetSource.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/ScenePoint.h"
#include "tools/offline/CommandLine.h"
#include "tools/pointedit/ScenePointEditor.h"
#include "util/GameTools.h"
#include "util/PathTool.h"

namespace {

using farsail::engine::SceneObject;

std::optional<std::string> ReadIfThere(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    farsail::Result<std::string> bytes = farsail::ReadFileBytes(path);
    return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
}

// The marker template: the caption text, the offset root, the picture holder and the skeleton.
SceneObject* MarkerTemplate(farsail::engine::Engine& engine, SceneObject* parent) {
    SceneObject* one = engine.CreateObject("defaultOne", &parent->GetTransform());
    SceneObject* font = engine.CreateObject("fontscale", &one->GetTransform());
    SceneObject* bg = engine.CreateObject("namebg", &font->GetTransform());
    engine.CreateObject("name", &bg->GetTransform())->AddComponent<farsail::engine::TextMesh>();
    SceneObject* scale = engine.CreateObject("scale", &one->GetTransform());
    engine.CreateObject("pic", &scale->GetTransform());
    engine.CreateObject("spine", &scale->GetTransform());
    one->SetActive(false);
    return one;
}

// "key=x,angle" applied to the marker of that point-file key.
bool ApplyMove(ScenePointEditor& editor, const std::string& move) {
    const std::size_t eq = move.rfind('=');
    if (eq == std::string::npos) {
        return false;
    }
    std::vector<std::string_view> parts = farsail::text::Split(std::string_view(move).substr(eq + 1), u',');
    if (parts.size() != 2) {
        return false;
    }
    auto x = farsail::ParseFloat(parts[0]);
    auto angle = farsail::ParseFloat(parts[1]);
    return x.has_value() && angle.has_value() && editor.MoveMarker(move.substr(0, eq), *x, *angle);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"farsail point-file editor"};
    std::string dataFolder;
    std::string sceneId;
    std::vector<std::string> layouts;
    std::vector<std::string> moves;
    bool save = false;
    app.add_option("--data", dataFolder, "the data folder (its Res/table holds the point files)")->required();
    app.add_option("--scene", sceneId, "the scene id (default: the scene about to be entered)");
    app.add_option(
        "--layout", layouts,
        "TYPE=floor#count:floor#count...: lay out the markers of a point type by counts per floor");
    app.add_option("--move", moves,
                   "KEY=x,angle: move the marker of a point-file key (type↕level, or a plain number)");
    app.add_flag("--save", save, "write both point files back");
    if (auto status = farsail::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }
    // Only the engine log's warnings and errors reach stderr; its progress lines stay off.
    farsail::engine::Log::SetEchoFrom(farsail::engine::LogLevel::Warning);

    if (sceneId.empty()) {
        sceneId = GameTools::GotoSceneName;
    }
    if (!ScenePointEditor::IsSceneId(sceneId)) {
        std::fprintf(stderr, "refused: the scene id \"%s\" is not a decimal id; nothing written\n",
                     sceneId.c_str());
        return 2;
    }
    const std::int32_t id = *farsail::ParseInt32(sceneId);
    // Every layout is read whole before anything is built or written.
    struct Layout {
        PointType type;
        farsail::OrderedMap<std::int32_t, std::int32_t> counts;
    };
    std::vector<Layout> readLayouts;
    for (const std::string& layout : layouts) {
        const std::size_t eq = layout.find('=');
        auto type =
            eq == std::string::npos ? farsail::ParseInt32("") : farsail::ParseInt32(layout.substr(0, eq));
        auto counts = ScenePointEditor::ReadFloorHaveLen(
            eq == std::string::npos ? std::string_view() : std::string_view(layout).substr(eq + 1));
        if (!type.has_value() || !counts) {
            const std::string why = type.has_value() ? ": " + counts.error() : std::string();
            std::fprintf(stderr,
                         "refused: the layout \"%s\" is not TYPE=floor#count:...%s; nothing written\n",
                         layout.c_str(), why.c_str());
            return 2;
        }
        readLayouts.push_back({static_cast<PointType>(*type), std::move(*counts)});
    }
    // The scene is built from the data folder's files: without that folder there is no scene.
    std::error_code folderError;
    if (!std::filesystem::is_directory(dataFolder, folderError)) {
        std::fprintf(stderr, "scene %s does not build: the data folder %s is not a folder; nothing written\n",
                     sceneId.c_str(), dataFolder.c_str());
        return 1;
    }

    auto host = std::make_shared<farsail::boot::HeadlessConfigHost>(dataFolder);
    host->dataPath = std::filesystem::absolute(dataFolder).lexically_normal().string();
    while (host->dataPath.size() > 1 && host->dataPath.back() == '/') {
        host->dataPath.pop_back();
    }
    farsail::PlatformService<farsail::boot::ConfigHost>::Install(host);

    auto files = std::make_shared<farsail::MemoryAssetSource>();
    for (const auto& [name, path] :
         {std::pair{"monsterPoint" + sceneId, Config::MonsterPointWritePath(id)},
          std::pair{"normonsterPoint" + sceneId, Config::MonsterPointWritePathNor(id)},
          std::pair{std::string("monsterPointAll"), Config::MonsterPointAllWritePath()}}) {
        if (auto text = ReadIfThere(path)) {
            files->tables[name] = *text;
        }
    }
    if (auto layout = ReadIfThere(host->dataPath + "/Res/AutoMesh/Auto1/" + sceneId + ".bytes")) {
        files->assets["Res/AutoMesh/Auto1/" + sceneId] = *layout;
    }
    farsail::PlatformService<farsail::AssetSource>::Install(files);

    farsail::engine::Engine engine;
    SceneObject* world = nullptr;
    SceneObject* defaultOne = nullptr;
    engine.RegisterScene(sceneId, [&](farsail::engine::Engine& e) {
        world = e.CreateObject("world", nullptr);
        e.CreateObject("monsterPoint", &e.CreateObject("other", &world->GetTransform())->GetTransform());
        defaultOne = MarkerTemplate(e, world);
    });
    if (auto loaded = engine.LoadSceneAsync(sceneId); !loaded) {
        std::fprintf(stderr, "scene %s: %s\n", sceneId.c_str(), loaded.error().c_str());
        return 1;
    }
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    if (world == nullptr) {
        std::fprintf(stderr, "scene %s was not built\n", sceneId.c_str());
        return 1;
    }

    SceneMainData::isEditorTool = true;
    SceneMainData::isEditorStory = false;
    SceneMainData::IsUseEditorTool = true;
    SceneMainData::SceneId = id;
    GameTools::GotoSceneName = sceneId;
    if (auto layout = SceneData::ReadToFile(sceneId, false)) {
        SceneMainData::floorDatas = (*layout)->floorDatas;
    }

    ScenePointEditor editor;
    editor.ReadMonterPoint(world, defaultOne);
    PathTool::StrMap datas = PathTool::ReadToDicStr("monsterPoint" + sceneId);
    for (const Layout& layout : readLayouts) {
        SceneObject* parent = engine.CreateObject("layout", &world->GetTransform());
        engine.Clone(*defaultOne, &parent->GetTransform());
        editor.AddOneScenePoint(datas, parent, layout.type, ScenePoint::GetPointTypeName(layout.type),
                                layout.counts, id);
    }
    for (const std::string& move : moves) {
        if (!ApplyMove(editor, move)) {
            std::fprintf(stderr, "refused: the move \"%s\" names no marker as KEY=x,angle; nothing written\n",
                         move.c_str());
            return 2;
        }
    }
    for (const auto& [key, value] : editor.TypedEntries()) {
        std::printf("%s_%s\n", key.c_str(), value.c_str());
    }
    for (const auto& [key, value] : editor.PlainEntries()) {
        std::printf("%s_%s\n", key.c_str(), value.c_str());
    }
    if (save) {
        farsail::Result<void> typed = editor.SaveData();
        farsail::Result<void> plain = typed ? editor.SaveDataNor() : farsail::Result<void>{};
        for (const farsail::Result<void>* written : {&typed, &plain}) {
            if (!*written) {
                std::fprintf(stderr, "save: %s\n", written->error().c_str());
                return 1;
            }
        }
    }
    return 0;
}
