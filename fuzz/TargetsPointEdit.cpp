// The point editor over the files of one scene: the program's save without a command.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzTargets.h"
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "scene/SceneMainData.h"
#include "scene/ScenePoint.h"
#include "tools/pointedit/PointEditScene.h"
#include "tools/pointedit/ScenePointEditor.h"

namespace farsail::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kScene = 2005;

// A data folder of its own, with the table folder the point files are saved to.
struct PointEditWorld {
    fs::path root = fs::temp_directory_path() / ("farsail_fuzz_point_edit_" + std::to_string(::getpid()));
    std::shared_ptr<boot::HeadlessConfigHost> host = std::make_shared<boot::HeadlessConfigHost>(root);
    std::shared_ptr<MemoryAssetSource> assets = std::make_shared<MemoryAssetSource>();
    fs::path typed;
    fs::path plain;

    PointEditWorld() {
        host->dataPath = (root / "data").string();
        PlatformService<boot::ConfigHost>::Install(host);
        PlatformService<AssetSource>::Install(assets);
        typed = Config::MonsterPointWritePath(kScene);
        plain = Config::MonsterPointWritePathNor(kScene);
        fs::create_directories(typed.parent_path());
    }
    ~PointEditWorld() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The file's bytes; nothing when it is not there.
std::optional<std::string> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file as the input has it: written, or removed when the input has none.
void Lay(const fs::path& path, const std::optional<std::string>& bytes) {
    std::error_code ec;
    fs::remove(path, ec);
    if (bytes) {
        std::ofstream(path, std::ios::binary) << *bytes;
    }
}

void ClearScene() {
    ScenePoint::Instance().clear();
    SceneMainData::CacheSceneDatas.clear();
    SceneMainData::floorDatas = nullptr;
}

}  // namespace

// The input: the point file, then (after a NUL byte) the plain point file, then (after a
// second NUL byte) the layout asset of the scene; a file the input does not reach is not
// there. The scene is built as farsail-pointedit builds it and saved without a command:
// every file must come back byte for byte, and a file that was not there stays away.
void PointEdit(std::string_view bytes) {
    static PointEditWorld world;
    const std::size_t first = bytes.find('\0');
    const std::size_t second = first == std::string_view::npos ? first : bytes.find('\0', first + 1);
    const std::string typed(bytes.substr(0, first));
    std::optional<std::string> plain;
    std::optional<std::string> layout;
    if (first != std::string_view::npos) {
        plain = std::string(
            bytes.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
    }
    if (second != std::string_view::npos) {
        layout = std::string(bytes.substr(second + 1));
    }
    const std::string id = std::to_string(kScene);
    world.assets->tables.clear();
    world.assets->assets.clear();
    world.assets->requests.clear();
    world.assets->tables["monsterPoint" + id] = typed;
    if (plain) {
        world.assets->tables["normonsterPoint" + id] = *plain;
    }
    if (layout) {
        world.assets->assets["Res/AutoMesh/Auto1/" + id] = *layout;
    }
    Lay(world.typed, typed);
    Lay(world.plain, plain);
    ClearScene();
    {
        engine::Engine engine;
        ScenePointEditor editor;
        if (!PointEditScene::Open(engine, id, editor)) {
            Broken("point_edit", "the scene does not build");
        }
        if (!editor.SaveBoth()) {
            Broken("point_edit", "a save without a command failed");
        }
        if (Bytes(world.typed) != typed) {
            Broken("point_edit", "a save without a command changed the point file");
        }
        if (Bytes(world.plain) != plain) {
            Broken("point_edit", "a save without a command changed the plain point file");
        }
    }
    ClearScene();
}

}  // namespace farsail::fuzz
