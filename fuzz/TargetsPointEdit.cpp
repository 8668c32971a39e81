// The point editor over the files of one scene: the program's save without a command, then
// its save of markers moved.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FuzzTargets.h"
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/base/TextSplit.h"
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

// Where a marker was moved to.
struct Move {
    float x;
    float angle;
};

// FNV-1a of the input: the moves of a run follow from its bytes.
std::uint64_t Seed(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// SplitMix64's step: one draw per marker.
std::uint64_t Draw(std::uint64_t seed) {
    seed += 0x9e3779b97f4a7c15ull;
    seed = (seed ^ (seed >> 30)) * 0xbf58476d1ce4e5b9ull;
    seed = (seed ^ (seed >> 27)) * 0x94d049bb133111ebull;
    return seed ^ (seed >> 31);
}

// Moves about half the markers of both files, as --move does, each by the key its marker
// stands for; where every moved marker went.
std::vector<Move> MoveSome(ScenePointEditor& editor, std::uint64_t seed) {
    std::vector<std::string> keys;
    for (const auto* markers :
         {&ScenePoint::Instance().editorPointData, &ScenePoint::Instance().editorPointDataNor}) {
        if (*markers) {
            for (const auto& [marker, text] : **markers) {
                keys.push_back(text.substr(0, text.find("⋚")));
            }
        }
    }
    std::vector<Move> moves;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint64_t draw = Draw(seed + i);
        if ((draw & 1) == 0) {
            continue;
        }
        // Quarter steps within ±2048 and whole degrees within ±360 (130 among them, which a
        // rotation read back as Euler angles folds): each reads back as it was given.
        const Move move{static_cast<float>(static_cast<std::int32_t>((draw >> 8) & 0x3fff) - 8192) / 4.0f,
                        static_cast<float>(static_cast<std::int32_t>((draw >> 24) % 721) - 360)};
        if (editor.MoveMarker(keys[i], move.x, move.angle)) {
            moves.push_back(move);
        }
    }
    return moves;
}

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Whether `now`, a file saved after `moves`, keeps every byte of `before` but the numbers of
// moved entries: piece by piece ('|'), a piece that changed is an entry of `before` ("key_value"
// with the value up to the next '_') whose numbers (the value less the blanks around it) are
// now "x#angle#floor" of a place a marker was moved to, every byte before and after them as
// it was.
bool KeptAroundMoves(std::string_view before, std::string_view now, const std::vector<Move>& moves) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::vector<std::string_view> was = text::Split(before, u'|');
    const std::vector<std::string_view> is = text::Split(now, u'|');
    if (was.size() != is.size()) {
        return false;
    }
    for (std::size_t i = 0; i < was.size(); ++i) {
        const std::string_view piece = was[i];
        const std::string_view changed = is[i];
        if (changed == piece) {
            continue;
        }
        const std::size_t key = piece.find('_');
        if (key == std::string_view::npos) {
            return false;
        }
        const std::size_t valueEnd = std::min(piece.find('_', key + 1), piece.size());
        const std::string_view value = piece.substr(key + 1, valueEnd - key - 1);
        const std::size_t first = value.find_first_not_of(kBlanks);
        if (first == std::string_view::npos) {
            return false;  // a value of blanks alone has no numbers to change
        }
        const std::string_view head = piece.substr(0, key + 1 + first);
        const std::string_view tail = piece.substr(key + 1 + value.find_last_not_of(kBlanks) + 1);
        if (changed.size() < head.size() + tail.size() || changed.substr(0, head.size()) != head ||
            changed.substr(changed.size() - tail.size()) != tail) {
            return false;
        }
        const std::string_view numbers =
            changed.substr(head.size(), changed.size() - head.size() - tail.size());
        engine::Vec3 place;
        std::int32_t floor = 0;
        if (!ScenePoint::ReadPointValue(numbers, place, floor) ||
            std::none_of(moves.begin(), moves.end(), [&](const Move& move) {
                return SameBits(move.x, place.x) && SameBits(move.angle, place.y);
            })) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The input: the point file, then (after a NUL byte) the plain point file, then (after a
// second NUL byte) the layout asset of the scene; a file the input does not reach is not
// there. The scene is built as farsail-pointedit builds it and saved without a command:
// every file must come back byte for byte, and a file that was not there stays away. Then
// about half the markers are moved (which, and where to, drawn from the input's bytes) and
// the files saved again: each must keep every byte but the numbers of the moved entries.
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
        const std::vector<Move> moves = MoveSome(editor, Seed(bytes));
        if (!editor.SaveBoth()) {
            Broken("point_edit", "a save of moved markers failed");
        }
        const std::optional<std::string> typedNow = Bytes(world.typed);
        if (!typedNow || !KeptAroundMoves(typed, *typedNow, moves)) {
            Broken("point_edit", "a save of moved markers changed the point file past their numbers");
        }
        const std::optional<std::string> plainNow = Bytes(world.plain);
        if (plain ? !plainNow || !KeptAroundMoves(*plain, *plainNow, moves) : plainNow.has_value()) {
            Broken("point_edit", "a save of moved markers changed the plain point file past their numbers");
        }
    }
    ClearScene();
}

}  // namespace farsail::fuzz
