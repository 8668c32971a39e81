// farsail-pointedit: the point-file editor without the engine's editor.
//
// Builds the scene of --scene (or of the scene about to be entered) headless: its layout
// "Res/AutoMesh/Auto1/<id>.bytes" and its point files "monsterPoint<id>.txt" and
// "normonsterPoint<id>.txt" are read from the data folder's table folder through the
// asset source, every point becomes a marker, --layout lays out the markers of a point type
// by counts per floor, --move moves a marker (the hand move of the engine's editor), the
// entries are printed as the save writes them (typed then plain) and --save writes both
// files back. A scene id that is not decimal digits, a layout whose text does not read whole
// (or whose counts are out of range), or a move that names no marker or has a value that is
// not a finite number, is refused (exit 2) and nothing is written; a data folder that is not
// there, or one of the scene's files that is there but does not read, is a scene that does
// not build (exit 1), and nothing is written either. Every piece of a file that no command
// changed is written back byte for byte, in its place (see ScenePointEditor::SaveData); both
// files are written together, so a failed save leaves both as they were.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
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
#include "scene/ScenePoint.h"
#include "tools/offline/CommandLine.h"
#include "tools/pointedit/PointEditScene.h"
#include "tools/pointedit/ScenePointEditor.h"
#include "util/GameTools.h"
#include "util/PathTool.h"

namespace {

using farsail::engine::SceneObject;

namespace fs = std::filesystem;

// The bytes of a file the scene is built from; nothing when no such path is there. A path
// that is there but does not read (a file this user may not read, a folder, a link that
// leads nowhere) is an error naming it and why: taken as absent, a save would replace it.
farsail::Result<std::optional<std::string>> ReadIfThere(const std::string& path) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
        return std::optional<std::string>();
    }
    const fs::file_status status = fs::status(path, ec);
    if (ec) {
        const std::string why =
            status.type() == fs::file_type::not_found ? "it is a link to no file" : ec.message();
        return farsail::Error{"cannot read " + path + ": " + why};
    }
    if (!fs::is_regular_file(status)) {
        return farsail::Error{"cannot read " + path + ": it is not a file"};
    }
    farsail::Result<std::string> bytes = farsail::ReadFileBytes(path);
    if (!bytes) {
        return farsail::Error{bytes.error()};
    }
    return std::optional<std::string>(std::move(*bytes));
}

// "key=x,angle" applied to the marker of that point-file key; the reason it is refused otherwise
// (a value that does not read is named, and why).
std::optional<std::string> ApplyMove(ScenePointEditor& editor, const std::string& move) {
    const std::size_t eq = move.rfind('=');
    const std::string refused = "refused: the move \"" + move + "\" ";
    if (eq == std::string::npos) {
        return refused + "names no marker as KEY=x,angle; nothing written";
    }
    std::vector<std::string_view> parts = farsail::text::Split(std::string_view(move).substr(eq + 1), u',');
    if (parts.size() != 2) {
        return refused + "names no marker as KEY=x,angle; nothing written";
    }
    const farsail::ParseResult<float> x = farsail::ParseFloat(parts[0]);
    const farsail::ParseResult<float> angle = farsail::ParseFloat(parts[1]);
    for (const auto& [name, text, read] :
         {std::tuple{"x", parts[0], x}, std::tuple{"angle", parts[1], angle}}) {
        // The point files hold places on the drum: NaN and the infinities name none.
        const char* why = !read.has_value()       ? (read.error == farsail::ParseError::Overflow
                                                         ? "is beyond the range of a float"
                                                         : "is not a number")
                          : !std::isfinite(*read) ? "is not a finite number"
                                                  : nullptr;
        if (why != nullptr) {
            return refused + "has the " + name + " value \"" + std::string(text) + "\", which " + why +
                   "; nothing written";
        }
    }
    if (!editor.MoveMarker(move.substr(0, eq), *x, *angle)) {
        return refused + "names no marker as KEY=x,angle; nothing written";
    }
    return std::nullopt;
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
    // A stop by SIGINT or SIGTERM removes the temporaries of the files being written.
    farsail::tools::EndOnStopSignals();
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
    for (const auto& [map, name, path] :
         {std::tuple{&files->tables, "monsterPoint" + sceneId, Config::MonsterPointWritePath(id)},
          std::tuple{&files->tables, "normonsterPoint" + sceneId, Config::MonsterPointWritePathNor(id)},
          std::tuple{&files->tables, std::string("monsterPointAll"), Config::MonsterPointAllWritePath()},
          std::tuple{&files->assets, "Res/AutoMesh/Auto1/" + sceneId,
                     host->dataPath + "/Res/AutoMesh/Auto1/" + sceneId + ".bytes"}}) {
        farsail::Result<std::optional<std::string>> text = ReadIfThere(path);
        if (!text) {
            std::fprintf(stderr, "scene %s does not build: %s; nothing written\n", sceneId.c_str(),
                         text.error().c_str());
            return 1;
        }
        if (text->has_value()) {
            (*map)[name] = std::move(**text);
        }
    }
    farsail::PlatformService<farsail::AssetSource>::Install(files);

    farsail::engine::Engine engine;
    ScenePointEditor editor;
    farsail::Result<PointEditScene> scene = PointEditScene::Open(engine, sceneId, editor);
    if (!scene) {
        std::fprintf(stderr, "%s\n", scene.error().c_str());
        return 1;
    }
    // A layout finds the points the file has by type and level, however their keys are spelled.
    PathTool::StrMap datas = editor.TypedValues();
    for (const Layout& layout : readLayouts) {
        SceneObject* parent = engine.CreateObject("layout", &scene->world->GetTransform());
        engine.Clone(*scene->defaultOne, &parent->GetTransform());
        editor.AddOneScenePoint(datas, parent, layout.type, ScenePoint::GetPointTypeName(layout.type),
                                layout.counts, id);
    }
    for (const std::string& move : moves) {
        if (std::optional<std::string> refused = ApplyMove(editor, move)) {
            std::fprintf(stderr, "%s\n", refused->c_str());
            return 2;
        }
    }
    for (const std::vector<std::string>& pieces : {editor.TypedPieces(), editor.PlainPieces()}) {
        for (const std::string& piece : pieces) {
            if (piece.find('_') != std::string::npos) {
                std::printf("%s\n", piece.c_str());
            }
        }
    }
    if (save) {
        if (farsail::Result<void> saved = editor.SaveBoth(); !saved) {
            std::fprintf(stderr, "save: %s\n", saved.error().c_str());
            return 1;
        }
    }
    return 0;
}
