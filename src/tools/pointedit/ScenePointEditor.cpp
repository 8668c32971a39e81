/*
 * Turns the two point texts of the current scene into markers and the markers back into text.
 * Reading keeps each file as its list of pieces and pairs each marker with a "key⋚value" text in
 * the lists of points(). The map made holds the value text and pose a marker was made with, and
 * turned the angle it was given, so saving can tell a moved marker from an untouched one. Saving
 * lays the markers' values over the pieces read, so a file has to be read first for the rest of
 * its text to survive.
 */
#include "tools/pointedit/ScenePointEditor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "resources/AssetLoadOld.h"
#include "resources/SkelLoad.h"
#include "scene/EnemyMove.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/GameTools.h"
#include "util/PathTool.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;

// Both separators take more than one byte in UTF-8, so a cut after one steps over its whole size,
// not over one char.
constexpr const char* kMarkerSplit = "⋚";
constexpr const char* kKeySplit = "↕";
// This scene has two special cases below: its FishermanAndTimeBox points take their picture from
// "SceneBBox", and its spine rows are looked up under scene 6001.
constexpr std::int32_t kFlipScene = 1006;

// Story editing switches the readers off even while the editor-tool flag is on.
bool EditorMode() {
    return SceneMainData::isEditorTool && !SceneMainData::isEditorStory;
}

// Walks the path name by name and creates only what is missing, so a second call with the same
// path ends at the same node. The parent must not be null.
SceneObject* EnsureChild(SceneObject* parent, std::string_view path) {
    SceneObject* at = parent;
    for (std::string_view name : farsail::text::Split(path, u'/')) {
        SceneObject* next = TranTool::ChildObject(at, name);
        if (next == nullptr) {
            next = farsail::engine::Engine::Get().CreateObject(std::string(name), &at->GetTransform());
        }
        at = next;
    }
    return at;
}

// "x#angle#floor" read as numbers.
bool ReadValue(std::string_view value, float& x, float& angle, std::int32_t& floor) {
    Vec3 pos;
    if (!ScenePoint::ReadPointValue(value, pos, floor)) {
        return false;
    }
    // ReadPointValue hands the angle back in y. When the text does not read, x and angle keep what
    // the caller put in them.
    x = pos.x;
    angle = pos.y;
    return true;
}

// The same float, bit for bit (a NaN read from a file is the same NaN while it stays).
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Stricter than comparing turns: a quaternion and its negative are the same turn but differ here,
// as do 0 and -0. Such a marker counts as moved, and its value is then written anew from its pose.
bool SameRotation(farsail::engine::Quat a, farsail::engine::Quat b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// Writes the form that ReadValue reads. The floor counts from 0 in the text, while the captions
// show floor + 1.
std::string ValueText(float x, float angle, std::int32_t floor) {
    return farsail::Format(x) + "#" + farsail::Format(angle) + "#" + farsail::Format(floor);
}

std::string SceneText() {
    return SceneMainData::CurrentSceneName();
}

// The key and value of a marker text "key⋚value".
std::pair<std::string, std::string> SplitMarker(const std::string& text) {
    // "7↕2⋚10#5#0" gives the key "7↕2" and the value "10#5#0". A text without the separator is all
    // key, with an empty value.
    const std::size_t at = text.find(kMarkerSplit);
    if (at == std::string::npos) {
        return {text, std::string()};
    }
    return {text.substr(0, at), text.substr(at + std::string_view(kMarkerSplit).size())};
}

// The entry with `value` in place of its value's numbers. An entry's value runs to the next
// '_' and reads with blanks around its numbers (a line end, a blank, a tab): those stand as
// they were, as does everything else of the entry.
std::string WithNumbers(const PathTool::DicPiece& piece, const std::string& value) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::string& old = piece.value;
    const std::size_t begin = old.find_first_not_of(kBlanks);
    // A value of blanks only has no numbers to replace, so the new value takes its whole place.
    if (begin == std::string::npos) {
        return PathTool::WithValue(piece, value);
    }
    const std::size_t end = old.find_last_not_of(kBlanks) + 1;
    // With the old value " 3#4#0\n" and the new "5#4#0" the result holds " 5#4#0\n": the leading
    // blank and the line end stay.
    return PathTool::WithValue(piece, old.substr(0, begin) + value + old.substr(end));
}

// One "floor#count" piece of a counts text; empty when it does not read so.
std::optional<std::pair<std::int32_t, std::int32_t>> FloorCount(std::string_view piece) {
    std::vector<std::string_view> parts = farsail::text::Split(piece, u'#');
    // "2#5" gives floor 2 with count 5; "2#5#1" has three parts and is refused.
    if (parts.size() != 2) {
        return std::nullopt;
    }
    auto floor = farsail::ParseInt32(parts[0]);
    auto count = farsail::ParseInt32(parts[1]);
    if (!floor.has_value() || !count.has_value()) {
        return std::nullopt;
    }
    return std::pair{*floor, *count};
}

}  // namespace

// ------------------------------------------------------------------ showing

SceneObject* ScenePointEditor::KindRoot(SceneObject* world, const char* kind) {
    // The markers of the two files are kept apart below this node, under "nor" and "typed"; both
    // levels are made when first needed.
    SceneObject* root = EnsureChild(world, "other/monsterPoint");
    return EnsureChild(root, kind);
}

// A marker without the caption node or without its TextMesh is left as it is, with no report.
void ScenePointEditor::SetCaption(SceneObject* marker, const std::string& text) {
    if (SceneObject* name = TranTool::ChildObject(marker, "fontscale/namebg/name")) {
        if (auto* mesh = name->GetComponent<farsail::engine::TextMesh>()) {
            mesh->text = text;
        }
    }
}

// A marker's x is its only offset, and its angle turns it about the x axis. The angle is noted
// beside the rotation because a rotation does not give it back: 370 and 10 degrees are the same
// turn. The rotation is read after it is set, so that InspectorAngle compares with what the
// transform really holds.
void ScenePointEditor::Place(SceneObject* marker, float x, float angle) {
    marker->GetTransform().SetLocalPosition({x, 0, 0});
    marker->GetTransform().SetLocalEulerAngles({angle, 0, 0});
    turned.insert_or_assign(marker, Turned{angle, marker->GetTransform().LocalRotation()});
}

// The noted angle counts only while the marker still has the rotation that Place left. Once
// something else has turned the marker, the angle is worked out from its transform.
float ScenePointEditor::InspectorAngle(SceneObject* marker) const {
    if (auto it = turned.find(marker);
        it != turned.end() && it->second.rotation == marker->GetTransform().LocalRotation()) {
        return it->second.angle;
    }
    return TranTool::GetInspectorRotationValueMethod(&marker->GetTransform()).x;
}

// Looks through both lists and moves every live marker whose key is the same text; false means
// that there was none. Only the pose changes: the marker's text and its entry in made stay, which
// is how ValueNow later sees that it has moved.
bool ScenePointEditor::MoveMarker(const std::string& key, float x, float angle) {
    bool moved = false;
    for (const std::shared_ptr<ScenePoint::Markers>& markers :
         {points().editorPointData, points().editorPointDataNor}) {
        if (!markers) {
            continue;
        }
        for (const auto& [marker, text] : *markers) {
            SceneObject* node = marker.Get();
            if (node != nullptr && SplitMarker(text).first == key) {
                Place(node, x, angle);
                moved = true;
            }
        }
    }
    return moved;
}

// The scene type is set before the typed markers are shown, because ShowMonsterPointEditor works
// out IsSea from it. The typed list starts anew here, so markers of an earlier read are not saved
// with this scene's.
void ScenePointEditor::ReadMonterPoint(SceneObject* world, SceneObject* defaultOne) {
    if (!EditorMode()) {
        return;
    }
    ReadMonsterPointNor(world, defaultOne);
    points().editorPointData = std::make_shared<ScenePoint::Markers>();
    SceneMainData::sceneType = TextTool::GetSceneType(GameTools::GotoSceneName);
    ShowMonsterPointEditor(world, defaultOne);
}

void ScenePointEditor::ReadMonsterPointNor(SceneObject* world, SceneObject* defaultOne) {
    if (!EditorMode() || world == nullptr || defaultOne == nullptr) {
        return;
    }
    const std::string path = "normonsterPoint" + farsail::Format(SceneMainData::CurrentSceneNameInt());
    piecesNor = PathTool::ReadDicPieces(path);
    // These pointers lead into piecesNor, which must not change while the markers are being made.
    std::vector<const PathTool::DicPiece*> entries;
    for (const PathTool::DicPiece& piece : piecesNor) {
        if (piece.taken) {
            entries.push_back(&piece);
        }
    }
    if (entries.empty()) {
        return;
    }
    WarnKept(path, piecesNor);
    SceneObject* root = KindRoot(world, "nor");
    SceneObject* templ = farsail::engine::Engine::Get().Clone(*defaultOne, &root->GetTransform());
    templ->GetTransform().SetLocalPosition({0, 0, 0});
    templ->GetTransform().SetLocalRotation({});
    templ->GetTransform().SetLocalScale({1, 1, 1});
    const std::int32_t count = static_cast<std::int32_t>(entries.size());
    std::vector<farsail::engine::Transform*> items = TranTool::AddChilds(&root->GetTransform(), count);
    points().editorPointDataNor = std::make_shared<ScenePoint::Markers>();
    std::int32_t unplaced = 0;
    const std::size_t floors = SceneMainData::floorDatas ? SceneMainData::floorDatas->size() : 0;
    // Only as many entries as fill every floor equally get a marker. With 3 floors and 11 entries,
    // 11 / 3 * 3 = 9, so the last two are left without one; with no floors none is placed.
    const std::size_t placed = floors == 0 ? 0 : entries.size() / floors * floors;
    std::size_t k = 0;
    for (const PathTool::DicPiece* entry : entries) {
        float x = 0;
        float angle = 0;
        std::int32_t floor = 0;
        if (k >= placed || k >= items.size() || !ReadValue(entry->value, x, angle, floor)) {
            ++unplaced;
            if (k < items.size()) {
                items[k]->Owner().SetActive(false);
            }
            // k also counts the entries left out, so a marker's name and "lv" give its entry's
            // place in the file: the marker of the fifth entry is named 4.
            ++k;
            continue;
        }
        SceneObject* marker = &items[k]->Owner();
        marker->SetName(farsail::Format(static_cast<std::int32_t>(k)));
        Place(marker, x, angle);
        // Has to follow Place, since it records the pose the marker has at this moment. Recorded
        // earlier, the marker would look moved at the next save and its text would be written
        // anew.
        Remember(marker, entry->value);
        SetCaption(marker,
                   "lv" + farsail::Format(static_cast<std::int32_t>(k)) + "层" + farsail::Format(floor + 1));
        if (SceneObject* scale = TranTool::ChildObject(marker, "scale")) {
            scale->GetTransform().SetLocalPosition({0, 0, -60});
        }
        marker->SetActive(true);
        // The entry's own number: a file numbered otherwise than 0, 1, 2, ... keeps its numbers.
        points().editorPointDataNor->emplace_back(Node(marker), entry->key + kMarkerSplit + entry->value);
        ++k;
    }
    if (unplaced > 0) {
        Log::Warning(
            path + ": " + farsail::Format(unplaced) +
            " entries have no marker (the entries are not the same number per floor); they are kept as read");
    }
}

// Shows the typed file in two passes: the entries are first checked and gathered by point type,
// then each type gets a group node with one marker per level.
void ScenePointEditor::ShowMonsterPointEditor(SceneObject* world, SceneObject* defaultOne) {
    const std::string path = "monsterPoint" + farsail::Format(SceneMainData::CurrentSceneNameInt());
    // The pieces are stored before the early return below, because Pieces builds the saved text
    // from them even when no marker is shown.
    piecesTyped = PathTool::ReadDicPieces(path);
    WarnKept(path, piecesTyped);
    if (world == nullptr || defaultOne == nullptr ||
        std::none_of(piecesTyped.begin(), piecesTyped.end(),
                     [](const PathTool::DicPiece& piece) { return piece.taken; })) {
        return;
    }
    // Set before the markers are made, as LoadPic uses it to choose the explore type of a spine
    // picture.
    points().IsSea = SceneMainData::sceneType == tableMenu::scene_type::Sea;
    if (!points().editorPointData) {
        points().editorPointData = std::make_shared<ScenePoint::Markers>();
    }
    SceneObject* root = KindRoot(world, "typed");
    SceneObject* holder = farsail::engine::Engine::Get().CreateObject("default", &root->GetTransform());
    holder->GetTransform().SetLocalPosition({0, 0, 0});
    holder->GetTransform().SetLocalScale({1, 1, 1});
    holder->GetTransform().SetAsFirstSibling();
    farsail::engine::Engine::Get().Clone(*defaultOne, &holder->GetTransform());

    struct Level {
        // Points into piecesTyped, which therefore must stay unchanged until the markers are made.
        const PathTool::DicPiece* piece = nullptr;
        std::int32_t lv = 0;
        float x = 0, angle = 0;
        std::int32_t floor = 0;
    };
    farsail::OrderedMap<std::int32_t, std::vector<Level>> byType;
    // The points shown: a later entry naming one of them again (another spelling of its key,
    // such as 00↕1 for 0↕1) is not read by the game, which keeps the first.
    std::set<std::pair<std::int32_t, std::int32_t>> shown;
    for (const PathTool::DicPiece& piece : piecesTyped) {
        if (!piece.taken) {
            continue;
        }
        Level one;
        one.piece = &piece;
        std::int32_t type = 0;
        // An entry claims its point in shown only after both its key and its value have read. A
        // broken first entry thus leaves the point to a later one, the same choice that Pieces
        // makes through byPoint.
        if (!ScenePoint::ReadPointKey(piece.key, type, one.lv) ||
            !ReadValue(piece.value, one.x, one.angle, one.floor)) {
            Log::Error(path + ": the entry " + piece.text +
                       " is not type↕level_x#angle#floor; it is kept as read");
            continue;
        }
        if (!shown.emplace(type, one.lv).second) {
            Log::Warning(path + ": the entry " + piece.text + " names the point " + farsail::Format(type) +
                         kKeySplit + farsail::Format(one.lv) +
                         " of an entry before it, which the game reads; it is kept as read");
            continue;
        }
        byType[type].push_back(one);
    }
    std::vector<farsail::engine::Transform*> groups =
        TranTool::AddChilds(&root->GetTransform(), static_cast<std::int32_t>(byType.size()));
    std::size_t g = 0;
    for (const auto& [type, levels] : byType) {
        // With fewer groups than types the group is null; AddPointTypeNor then makes no marker,
        // and the entries are still saved as read.
        SceneObject* group = g < groups.size() ? &groups[g++]->Owner() : nullptr;
        const auto pointType = static_cast<PointType>(type);
        if (group != nullptr) {
            group->SetName(ScenePoint::GetPointTypeName(pointType));
            group->SetActive(true);
        }
        for (const Level& one : levels) {
            // An entry whose marker could not be made is written back as read.
            if (SceneObject* marker =
                    AddPointTypeNor(group, pointType, one.lv, one.floor, {one.x, one.angle, 0})) {
                // AddPointTypeNor has already remembered a value formatted from the numbers. The
                // file's own text replaces it here, so an untouched marker is saved with the
                // spelling it was read with, not with a reformatted one.
                Remember(marker, one.piece->value);
            }
        }
    }
}

// Only reports the pieces that are not taken; they stay in the list, and Pieces writes them back
// in their place.
void ScenePointEditor::WarnKept(const std::string& path, const std::vector<PathTool::DicPiece>& pieces) {
    const auto kept = std::count_if(pieces.begin(), pieces.end(),
                                    [](const PathTool::DicPiece& piece) { return !piece.taken; });
    if (kept > 0) {
        Log::Warning(path + ": " + farsail::Format(static_cast<std::int32_t>(kept)) +
                     " pieces are not key_value entries of their own; they are kept as read");
    }
}

// Stores x and the rotation as the pose to compare with when saving. The rest of the position is
// left out, since a value text has no field for it. A marker remembered again gets the new record
// in place of the old.
void ScenePointEditor::Remember(const SceneObject* marker, std::string value) {
    const farsail::engine::Transform& at = marker->GetTransform();
    made.insert_or_assign(marker, Making{std::move(value), at.LocalPosition().x, at.LocalRotation()});
}

// Makes one typed marker under parent and enters it in the list that is saved. pos carries x in x
// and the angle in y; its z is not used. Null comes back, with nothing entered, when there is no
// parent or no child could be added.
SceneObject* ScenePointEditor::AddPointTypeNor(SceneObject* parent, PointType pointType, std::int32_t lv,
                                               std::int32_t floor, Vec3 pos) {
    if (parent == nullptr) {
        return nullptr;
    }
    // This local hides the member map of the same name for the rest of the method; the map is
    // written through Remember.
    farsail::engine::Transform* made = TranTool::AddChildOne(&parent->GetTransform());
    if (made == nullptr) {
        return nullptr;
    }
    SceneObject* marker = &made->Owner();
    marker->SetName(farsail::Format(lv));
    std::string folder;
    // A type without a folder leaves the path empty, and LoadPic then adds no picture; the marker
    // is made all the same.
    if (auto it = points().TabPointPath.find(pointType); it != points().TabPointPath.end()) {
        folder = it->second;
    }
    if (pointType == PointType::FishermanAndTimeBox && SceneMainData::CurrentSceneNameInt() == kFlipScene) {
        folder = "SceneBBox";
    }
    LoadPic(folder, marker, pointType);
    Place(marker, pos.x, pos.y);
    SetCaption(marker, ScenePoint::GetPointTypeName(pointType) + "lv" + farsail::Format(lv) + "层" +
                           farsail::Format(floor + 1));
    marker->SetActive(true);
    if (!points().editorPointData) {
        points().editorPointData = std::make_shared<ScenePoint::Markers>();
    }
    const std::string value = ValueText(pos.x, pos.y, floor);
    Remember(marker, value);
    points().editorPointData->emplace_back(Node(marker),
                                           farsail::Format(static_cast<std::int32_t>(pointType)) + kKeySplit +
                                               farsail::Format(lv) + kMarkerSplit + value);
    return marker;
}

// Lays out the markers of one point type from the slot counts of its floors. Levels run from 1 on
// across the floors: counts of 2 and 3 give levels 1 and 2 on the first floor and 3 to 5 on the
// second. A slot whose key has a readable value in datas uses it; for any other slot a position is
// worked out and put into datas, so the caller's map is changed.
void ScenePointEditor::AddOneScenePoint(StrMap& datas, SceneObject* parent, PointType pointType,
                                        const std::string& pointName,
                                        const farsail::OrderedMap<std::int32_t, std::int32_t>& tabDatas,
                                        std::int32_t) {
    if (parent == nullptr) {
        return;
    }
    std::int32_t n = 0;
    for (const auto& [floor, count] : tabDatas) {
        // A negative count adds nothing here, just as the loop below makes no marker for it.
        n += count > 0 ? count : 0;
    }
    parent->SetName(pointName);
    std::vector<farsail::engine::Transform*> items = TranTool::AddChilds(&parent->GetTransform(), n);
    const float z = pointType == PointType::TimeCrack ? -70.0f : -60.0f;
    const auto typeValue = static_cast<std::int32_t>(pointType);
    std::string folder;
    if (auto it = points().TabPointPath.find(pointType); it != points().TabPointPath.end()) {
        folder = it->second;
    }
    if (!points().editorPointData) {
        points().editorPointData = std::make_shared<ScenePoint::Markers>();
    }
    std::int32_t level = 0;
    // Counts the entries of tabDatas in their order; the floor numbers used as keys there are not
    // looked at.
    std::int32_t floor = 0;
    for (const auto& [unused, count] : tabDatas) {
        for (std::int32_t j = 0; j < count; ++j) {
            // Fewer nodes than slots ends the layout here; the slots left over get neither a
            // marker nor a value in datas.
            if (static_cast<std::size_t>(level) >= items.size()) {
                return;
            }
            SceneObject* marker = &items[level]->Owner();
            ++level;
            marker->SetName("lv" + farsail::Format(level));
            marker->SetActive(true);
            SceneObject* picture = LoadPic(folder, marker, pointType);
            const std::string key = farsail::Format(typeValue) + kKeySplit + farsail::Format(level);
            float x = 0;
            float angle = 0;
            // Starts as the floor being laid out, but a value already known brings its own floor,
            // and the caption shows that one.
            std::int32_t valueFloor = floor;
            auto known = datas.find(key);
            if (known == datas.end() || !ReadValue(known->second, x, angle, valueFloor)) {
                std::string value;
                // Types above 6 are spread over the floor with their own offset. The others take
                // the nearest position still free in TopHaveBegin, and GetNearPos removes it there
                // so that the next slot gets another.
                if (typeValue > 6) {
                    value =
                        GetEditorPos(pointType, points().IsSea, count, floor, j, SceneMainData::floorDatas);
                } else {
                    // The slots of a floor spread over its width; a floor of one slot has it
                    // at the left edge (count - 1 would divide by zero).
                    Vec3 base = SceneMainData::GetBasePos(std::max(count - 1, 1), j, floor,
                                                          SceneMainData::floorDatas);
                    Vec3 near = GetNearPos(base, floor, points().TopHaveBegin[floor]);
                    const farsail::engine::Vec2 offset = ScenePoint::SeaPointY.at(PointType::none);
                    value = ValueText(near.x + offset.x, near.y + offset.y, floor);
                }
                datas.insert_or_assign(key, value);
                ReadValue(value, x, angle, valueFloor);
                // Until now known may be the end of the map or lead to a value that did not read;
                // the lines below take the marker's text from it.
                known = datas.find(key);
            }
            Place(marker, x, angle);
            Remember(marker, known->second);
            SetCaption(marker,
                       pointName + "lv" + farsail::Format(level) + "层" + farsail::Format(valueFloor + 1));
            if (SceneObject* scale = TranTool::ChildObject(marker, "scale")) {
                scale->GetTransform().SetLocalPosition({0, 0, z});
            }
            // In this layout only the marker whose key is being moved gets the walking script.
            if (SceneMainData::editorMoveKey == key) {
                AddExploreNpcScript(marker, pointType, picture, {0, 0}, points().IsSea);
            }
            points().editorPointData->emplace_back(Node(marker), key + kMarkerSplit + known->second);
        }
        ++floor;
    }
}

// ------------------------------------------------------------------ helpers

farsail::OrderedMap<std::int32_t, std::int32_t> ScenePointEditor::GetFloorHaveLen(std::string_view str) {
    // The lenient reader: a piece that does not read is logged and left out, and the others still
    // count. "0#2:x:1#3" gives 2 for floor 0 and 3 for floor 1. A floor named twice keeps its last
    // count.
    farsail::OrderedMap<std::int32_t, std::int32_t> out;
    if (str.empty()) {
        return out;
    }
    for (std::string_view piece : farsail::text::Split(str, u':')) {
        auto read = FloorCount(piece);
        if (!read) {
            Log::Error("GetFloorHaveLen: the piece \"" + std::string(piece) + "\" is not floor#count");
            continue;
        }
        out.insert_or_assign(read->first, read->second);
    }
    return out;
}

// The strict counterpart of GetFloorHaveLen: the first piece that does not read ends it with an
// error, and so do counts out of range. The limits are checked on the finished map, so in
// "0#2:0#3" only the 3 counts towards the sum.
farsail::Result<farsail::OrderedMap<std::int32_t, std::int32_t>> ScenePointEditor::ReadFloorHaveLen(
    std::string_view str) {
    farsail::OrderedMap<std::int32_t, std::int32_t> out;
    for (std::string_view piece : farsail::text::Split(str, u':')) {
        auto read = FloorCount(piece);
        if (!read) {
            return farsail::Error{"the piece \"" + std::string(piece) + "\" is not floor#count"};
        }
        out.insert_or_assign(read->first, read->second);
    }
    // The markers of a layout are made as one grid: every count and their sum within its cells.
    const std::string cells = farsail::Format(GameTools::kMaxGridCells);
    // Kept in 64 bits so that adding up many permitted counts does not overflow before the sum is
    // compared.
    std::int64_t sum = 0;
    for (const auto& [floor, count] : out) {
        if (count < 0 || count > GameTools::kMaxGridCells) {
            return farsail::Error{"the count " + farsail::Format(count) + " of floor " +
                                  farsail::Format(floor) + " is outside 0.." + cells};
        }
        sum += count;
    }
    if (sum > GameTools::kMaxGridCells) {
        return farsail::Error{"the counts add up to " + farsail::Format(sum) + ", over " + cells};
    }
    return out;
}

// Fills a marker's picture in one of two ways. A folder path loads a prefab into "scale/pic" and
// returns null; the path "spine" puts a skeleton on "scale/spine" and returns that node, which
// AddOneScenePoint passes on to the walking script.
SceneObject* ScenePointEditor::LoadPic(const std::string& path, SceneObject* item, PointType pointType) {
    if (item == nullptr || path.empty()) {
        return nullptr;
    }
    if (path != "spine") {
        Node marker(item);
        // The callback finds the picture holder through the Node when it runs, not through the raw
        // item pointer. A missing template or holder leaves the marker without a picture.
        AssetLoadOld::Instance().LoadInScenePrefab("Scene/" + path, [marker](farsail::engine::Template* t) {
            SceneObject* pic = TranTool::ChildObject(marker.Get(), "scale/pic");
            if (t != nullptr && pic != nullptr) {
                t->Instantiate(&pic->GetTransform());
            }
        });
        return nullptr;
    }
    const std::int32_t type = points().ExploreTypeOf(pointType, points().IsSea);
    const std::int32_t current = SceneMainData::CurrentSceneNameInt();
    const std::int32_t scene = current == kFlipScene ? 6001 : current;
    // The first level listed for this scene and type is used; it stays 0 when the table has none.
    std::int32_t lv = 0;
    TableMgr& tables = TableMgr::Instance();
    if (tables.ExplorNorLastMax) {
        if (auto s = tables.ExplorNorLastMax->find(scene); s != tables.ExplorNorLastMax->end()) {
            if (auto t = s->second.find(type); t != s->second.end() && !t->second.empty()) {
                lv = t->second.front();
            }
        }
    }
    auto row = tables.GetExplorePirate(scene, type, lv);
    if (!row) {
        Log::Error(std::string(PointTypeEnumName(pointType)) + ":" + farsail::Format(lv));
        return nullptr;
    }
    SceneObject* spine = TranTool::ChildObject(item, "scale/spine");
    auto battle = farsail::ParseInt32(row->npcIds);
    // When npcIds does not read as one number, the node is still returned, but without a skeleton.
    if (spine == nullptr || !battle.has_value()) {
        return spine;
    }
    SkelLoad::LoadMeshSkel(&spine->GetTransform(),
                           "middle/" + farsail::Format(TableMgr::GetOutBattleSkelID(*battle, true)), 1,
                           BossState::none);
    return spine;
}

// Gives monsters and ships a walk and leaves every other type alone. Monsters get a y range of 2
// and ships one of 0: a monster at sea walks with {30, 2}, a ship on land with {20, 0}.
void ScenePointEditor::AddExploreNpcScript(SceneObject* item, PointType pointType, SceneObject* skelObject,
                                           farsail::engine::Vec2 currentPos, bool isSea) {
    const bool monster = pointType == PointType::sMonster || pointType == PointType::mMonster ||
                         pointType == PointType::bMonster;
    const bool ship = pointType == PointType::sShip || pointType == PointType::bShip;
    if (item == nullptr || (!monster && !ship)) {
        return;
    }
    farsail::engine::Vec2 range = isSea ? farsail::engine::Vec2{30, 0} : farsail::engine::Vec2{20, 0};
    const float speed = isSea ? 1.0f : 0.5f;
    if (monster) {
        range = range + farsail::engine::Vec2{0, 2};
    } else {
        // A ship walks with the first child of its picture holder, whatever skelObject was passed.
        // It is null while no picture has been put there.
        SceneObject* pic = TranTool::ChildObject(item, "scale/pic");
        skelObject = pic != nullptr && pic->GetTransform().ChildCount() > 0
                         ? &pic->GetTransform().Child(0)->Owner()
                         : nullptr;
    }
    // A marker that already has the component gets it set up again instead of receiving a second
    // one.
    auto* move = item->GetOrAddComponent<EnemyMove>();
    move->Init(range, currentPos, Node(skelObject), speed, "walk", false);
}

// Takes the position nearest in x out of floorPoses and returns it. For x 12 and positions at 0,
// 10 and 20 the distances are 12, 2 and 8, so 10 is taken and a second call for 12 gets 20. Of two
// equally near the earlier wins. An empty list, or one with nothing closer than 10000, gives {0,
// 0, 0}.
Vec3 ScenePointEditor::GetNearPos(Vec3 pos, std::int32_t, std::vector<Vec3>& floorPoses) {
    float best = 10000;
    std::size_t at = floorPoses.size();
    for (std::size_t i = 0; i < floorPoses.size(); ++i) {
        const float d = std::fabs(floorPoses[i].x - pos.x);
        if (d < best) {
            best = d;
            at = i;
        }
    }
    if (at == floorPoses.size()) {
        return {0, 0, 0};
    }
    Vec3 found = floorPoses[at];
    floorPoses.erase(floorPoses.begin() + static_cast<std::ptrdiff_t>(at));
    return found;
}

// Works out the starting value of a slot: its base position on the floor plus the offset of its
// type, from the sea or the land table. The y of both is the angle of the value text.
std::string ScenePointEditor::GetEditorPos(PointType pointType, bool isSea, std::int32_t oneHave,
                                           std::int32_t floor, std::int32_t index, const Floors& floorDatas) {
    Vec3 base = SceneMainData::GetBasePos(oneHave, index, floor, floorDatas);
    const auto& offsets = isSea ? ScenePoint::SeaPointY : ScenePoint::IsLandPointY;
    farsail::engine::Vec2 offset;
    if (auto it = offsets.find(pointType); it != offsets.end()) {
        offset = it->second;
    }
    return ValueText(base.x + offset.x, base.y + offset.y, floor);
}

// ------------------------------------------------------------------ saving

bool ScenePointEditor::IsSceneId(std::string_view text) {
    // The digit check refuses signs and blanks, so "-5" ends here; the parse below then refuses
    // what does not fit 32 bits, such as "99999999999".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    return farsail::ParseInt32(text).has_value();
}

// Builds the path from the parsed number rather than from the given text, then checks that it lies
// in the data folder and joins it again through SafeJoin. An error means that there is no path to
// write to.
farsail::Result<std::string> ScenePointEditor::PointFilePath(std::string_view sceneId, bool plain) {
    if (!IsSceneId(sceneId)) {
        return farsail::Error{"the scene id \"" + std::string(sceneId) + "\" is not a decimal id"};
    }
    const std::int32_t id = *farsail::ParseInt32(sceneId);
    const std::string full = plain ? Config::MonsterPointWritePathNor(id) : Config::MonsterPointWritePath(id);
    const std::string data = farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath();
    // An empty data folder is refused first, since every path starts with an empty text.
    if (data.empty() || full.compare(0, data.size(), data) != 0) {
        return farsail::Error{"the point file " + full + " is not under the data folder"};
    }
    std::string relative = full.substr(data.size());
    // What is joined must be relative: with std::filesystem, joining an absolute path drops the
    // folder in front of it.
    while (!relative.empty() && relative.front() == '/') {
        relative.erase(0, 1);
    }
    farsail::Result<std::filesystem::path> joined = farsail::SafeJoin(data, relative);
    if (!joined) {
        return farsail::Error{joined.error()};
    }
    return joined->string();
}

// Gives the value text a marker stands for now. A marker that is gone gives none, one still in the
// pose it was made with gives its remembered text unchanged, and a moved one gets a text made from
// its transform.
std::optional<std::string> ScenePointEditor::ValueNow(SceneObject* node, const std::string& key,
                                                      const std::string& value,
                                                      bool groundFloorByAngle) const {
    if (node == nullptr) {
        return std::nullopt;
    }
    const farsail::engine::Transform& at = node->GetTransform();
    std::string from = value;
    if (auto it = made.find(node); it != made.end()) {
        if (SameBits(at.LocalPosition().x, it->second.x) &&
            SameRotation(at.LocalRotation(), it->second.rotation)) {
            return it->second.value;
        }
        // The remembered text is the base for a moved marker: its floor is kept, while x and the
        // angle are replaced below.
        from = it->second.value;
    }
    float x = 0;
    float angle = 0;
    std::int32_t floor = 0;
    if (!ReadValue(from, x, angle, floor)) {
        // Without readable numbers there is no floor to keep, so the caller's value is handed back
        // even though the marker has moved.
        return value;
    }
    x = at.LocalPosition().x;
    angle = InspectorAngle(node);
    // The separator belongs to the test, so that a type such as 70 does not pass for 7.
    if (groundFloorByAngle && key.rfind(std::string("7") + kKeySplit, 0) == 0) {
        // Without the scene's floors the angle names no floor: the point keeps its own.
        if (const std::int32_t byAngle = SceneMainData::GetRealOnFloorIndex(angle, 0); byAngle >= 0) {
            floor = byAngle;
        }
    }
    return ValueText(x, angle, floor);
}

// Begins with every piece exactly as read and changes only those whose marker now has another
// value; markers without a piece are added at the end. Order, unreadable entries and blanks of the
// file therefore survive a save.
std::vector<std::string> ScenePointEditor::Pieces(bool plain) const {
    const std::shared_ptr<ScenePoint::Markers>& markers =
        plain ? points().editorPointDataNor : points().editorPointData;
    if (!markers) {
        return {};
    }
    const std::vector<PathTool::DicPiece>& read = plain ? piecesNor : piecesTyped;
    std::vector<std::string> out;
    out.reserve(read.size());
    // The piece a marker's key stands for. A plain key is the entry's own text; a typed key
    // names a point: the entry the game reads for it (the first whose key and value read), or,
    // when none reads, the first whose key names it (a marker laid out since gives it a value).
    std::unordered_map<std::string, std::size_t> byText;
    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> byPoint;
    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> byPointKey;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const PathTool::DicPiece& piece = read[i];
        out.push_back(piece.text);
        if (!piece.taken) {
            continue;
        }
        // emplace does not overwrite, so in all three maps the first piece of a key or point is
        // the one that counts.
        byText.emplace(piece.key, i);
        std::int32_t type = 0;
        std::int32_t lv = 0;
        if (!plain && ScenePoint::ReadPointKey(piece.key, type, lv)) {
            byPointKey.emplace(std::pair{type, lv}, i);
            Vec3 pos;
            std::int32_t floor = 0;
            if (ScenePoint::ReadPointValue(piece.value, pos, floor)) {
                byPoint.emplace(std::pair{type, lv}, i);
            }
        }
    }
    auto pieceOf = [&](const std::string& key) -> std::optional<std::size_t> {
        std::int32_t type = 0;
        std::int32_t lv = 0;
        if (!plain && ScenePoint::ReadPointKey(key, type, lv)) {
            // byPoint goes first, so a piece with a readable value wins over an earlier one
            // without. With "0↕1_abc" before "00↕1_3#4#0", a moved marker 0↕1 changes the second
            // piece and leaves the first alone.
            for (const auto* index : {&byPoint, &byPointKey}) {
                if (auto it = index->find({type, lv}); it != index->end()) {
                    return it->second;
                }
            }
            // A key that names a point is not looked up by its text afterwards; without a piece
            // for the point the marker counts as added.
            return std::nullopt;
        }
        if (auto it = byText.find(key); it != byText.end()) {
            return it->second;
        }
        return std::nullopt;
    };
    farsail::OrderedMap<std::string, std::string> added;
    for (const auto& [marker, text] : *markers) {
        auto [key, value] = SplitMarker(text);
        const std::optional<std::string> now = ValueNow(marker.Get(), key, value, !plain);
        if (const std::optional<std::size_t> at = pieceOf(key)) {
            // A marker that is gone has no value now, and its piece stays as read instead of being
            // removed.
            if (now && *now != read[*at].value) {
                out[*at] = WithNumbers(read[*at], *now);
            }
        } else {
            // An added marker that is gone is still written, with the value in its marker text.
            // When two added markers share a key, the later one's value is kept.
            added.insert_or_assign(key, now.value_or(value));
        }
    }
    for (const auto& [key, value] : added) {
        out.push_back(key + "_" + value);
    }
    return out;
}

std::vector<std::string> ScenePointEditor::TypedPieces() const {
    return Pieces(false);
}

std::vector<std::string> ScenePointEditor::PlainPieces() const {
    return Pieces(true);
}

// Gives each point the text its marker was made with, not its present pose: a marker moved since
// then still shows its former value here. Markers that are gone are left out, and the first of
// several with the same key counts.
ScenePointEditor::StrMap ScenePointEditor::TypedValues() const {
    StrMap out;
    if (points().editorPointData) {
        for (const auto& [marker, text] : *points().editorPointData) {
            if (auto it = made.find(marker.Get()); it != made.end()) {
                out.emplace(SplitMarker(text).first, it->second.value);
            }
        }
    }
    return out;
}

// Has three outcomes: an error when the scene id or path is refused, an empty optional when no
// marker list exists and there is nothing to save, or the path with its full text. Nothing is
// written here.
farsail::Result<std::optional<ScenePointEditor::PointFile>> ScenePointEditor::FileToSave(bool plain) const {
    if (!(plain ? points().editorPointDataNor : points().editorPointData)) {
        return std::optional<PointFile>();
    }
    farsail::Result<std::string> path = PointFilePath(SceneText(), plain);
    if (!path) {
        Log::Error(std::string(plain ? "SaveDataNor: " : "SaveData: ") + path.error());
        return farsail::Error{path.error()};
    }
    return std::optional<PointFile>(PointFile{std::move(*path), PathTool::DicPiecesText(Pieces(plain))});
}

farsail::Result<void> ScenePointEditor::SaveOne(bool plain) const {
    farsail::Result<std::optional<PointFile>> file = FileToSave(plain);
    if (!file) {
        return farsail::Error{file.error()};
    }
    // No marker list counts as success, and a file already there is left alone.
    if (!file->has_value()) {
        return {};
    }
    return farsail::WriteFileAtomic((*file)->path, (*file)->text);
}

farsail::Result<void> ScenePointEditor::SaveData() {
    return SaveOne(false);
}

farsail::Result<void> ScenePointEditor::SaveDataNor() {
    return SaveOne(true);
}

// Prepares both files in one batch before either is put in place, so a refused path or a failed
// Add leaves both old files standing. A kind without a marker list is skipped, and the other is
// still saved.
farsail::Result<void> ScenePointEditor::SaveBoth() {
    farsail::AtomicWriteBatch batch;
    for (const bool plain : {false, true}) {
        farsail::Result<std::optional<PointFile>> file = FileToSave(plain);
        if (!file) {
            return farsail::Error{file.error() + "; no point file written"};
        }
        if (!file->has_value()) {
            continue;
        }
        if (farsail::Result<void> added = batch.Add((*file)->path, (*file)->text); !added) {
            return farsail::Error{"the point file " + (*file)->path + " is not written: " + added.error() +
                                  "; no point file written"};
        }
    }
    std::string failed;
    // Commit reports per file, so one can fail while the other is in place. Every failure goes
    // into the one error text, which tells for each file whether it now holds the new text or the
    // old.
    for (const farsail::AtomicWriteBatch::Failure& failure : batch.Commit()) {
        failed += (failed.empty() ? "" : "; ") + std::string("the point file ") + failure.path.string() +
                  (failure.replaced ? " is written but not safely on disk: "
                                    : " is not written (it keeps its old text): ") +
                  failure.error;
    }
    if (!failed.empty()) {
        return farsail::Error{failed};
    }
    return {};
}
