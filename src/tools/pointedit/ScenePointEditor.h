#pragma once
// ScenePointEditor: the editor of the point files of the sea and island scenes, a tool
// outside the game client. In editor-tool mode it shows every point of the current scene
// as a marker under the world's child "other/monsterPoint" (plain points under its child
// "nor", typed points under "typed", so the two kinds never share children), with the
// point's picture or monster skeleton and a caption; markers are then moved and SaveData /
// SaveDataNor write their positions back into the point files of the data folder.
//
// The marker maps are ScenePoint's editorPointData and editorPointDataNor: the marker and
// its point-file key '⋚' value. Writes go only to "monsterPoint" / "normonsterPoint" + the
// scene id + ".txt" under the data folder's table folder, for a scene id of decimal digits,
// the whole file replaced at once. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "scene/ScenePoint.h"
#include "util/PathTool.h"

class SecneFloorData;

class ScenePointEditor {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using SceneObject = farsail::engine::SceneObject;
    using Vec3 = farsail::engine::Vec3;
    using Floors = std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>>;
    using StrMap = farsail::OrderedMap<std::string, std::string>;

    // Both point files of the current scene as markers; nothing outside editor-tool mode
    // or while a story is edited.
    void ReadMonterPoint(SceneObject* world, SceneObject* defaultOne);
    void ReadMonsterPointNor(SceneObject* world, SceneObject* defaultOne);
    void ShowMonsterPointEditor(SceneObject* world, SceneObject* defaultOne);
    // One typed marker cloned from parent's first child.
    SceneObject* AddPointTypeNor(SceneObject* parent, PointType pointType, std::int32_t lv,
                                 std::int32_t floor, Vec3 pos);
    // The markers of one type laid out by counts per floor (tabDatas: floor -> count, in
    // order); positions datas lacks are proposed and added to it.
    void AddOneScenePoint(StrMap& datas, SceneObject* parent, PointType pointType,
                          const std::string& pointName,
                          const farsail::OrderedMap<std::int32_t, std::int32_t>& tabDatas,
                          std::int32_t sceneId);

    // "floor#count:floor#count..." -> floor -> count; a piece that does not read so is
    // logged and skipped.
    static farsail::OrderedMap<std::int32_t, std::int32_t> GetFloorHaveLen(std::string_view str);
    // The same text read whole, for a caller that refuses a faulty one: the counts, or an
    // error naming the first piece that is not floor#count (an empty text is one such piece).
    static farsail::Result<farsail::OrderedMap<std::int32_t, std::int32_t>> ReadFloorHaveLen(
        std::string_view str);
    // The marker's picture (loaded into "scale/pic") or, for the monster types, its
    // skeleton object "scale/spine" (returned; null otherwise or without an explore row).
    SceneObject* LoadPic(const std::string& path, SceneObject* item, PointType pointType);
    // The candidate whose x is nearest to pos.x (the first of equals), taken out of the
    // list; (0, 0, 0) when there is none. The floor is not used.
    static Vec3 GetNearPos(Vec3 pos, std::int32_t floor, std::vector<Vec3>& floorPoses);
    // The base position of the slot plus the type's offset, as x#angle#floor.
    static std::string GetEditorPos(PointType pointType, bool isSea, std::int32_t oneHave, std::int32_t floor,
                                    std::int32_t index, const Floors& floorDatas);

    // The hand move of the engine's editor: the marker of a point-file key (type↕level, or a
    // plain number) goes to (x, 0, 0) turned by angle. False when no marker has that key.
    bool MoveMarker(const std::string& key, float x, float angle);
    // The rotation angle of a marker as the engine's editor shows it: the angle it was last
    // turned to by this editor while its rotation is still that one, otherwise the angle read
    // from its rotation (TranTool::GetInspectorRotationValueMethod).
    float InspectorAngle(SceneObject* marker) const;

    // Lets a monster or ship marker wander around currentPos (an EnemyMove on the marker):
    // range (30, 0) and speed 1 in a sea scene, (20, 0) and 0.5 elsewhere, monsters 2 more in
    // angle; a ship's skeleton is the first child of "scale/pic". Other types: nothing.
    static void AddExploreNpcScript(SceneObject* item, PointType pointType, SceneObject* skelObject,
                                    farsail::engine::Vec2 currentPos, bool isSea);

    // Write the markers back into the point file / the plain point file of the current
    // scene, each file replaced whole (the atomic replace). Nothing without a marker map.
    // Refused (nothing written) for a scene id that is not decimal digits or a path outside
    // the data folder. The file is written piece by piece as it was read: a piece no marker
    // changed (a marker not moved since it was made, an entry that does not read or has no
    // marker, a piece that is no key_value entry of its own, a second entry naming a point)
    // comes back byte for byte, in its place; a changed entry gets the marker's value in
    // place of its value's numbers, every other byte kept (its key as spelled, the blanks and
    // line end around the numbers, whatever follows the value); the entries
    // of markers laid out for points the file does not have follow the pieces.
    farsail::Result<void> SaveData();
    farsail::Result<void> SaveDataNor();
    // Both files together (one AtomicWriteBatch): either every file with a marker map is
    // replaced or each keeps its old text; the error names each file and what befell it.
    farsail::Result<void> SaveBoth();
    void SaveAll() {}

    // A scene id as the editor takes it: decimal digits naming a 32-bit id.
    static bool IsSceneId(std::string_view text);
    // The file SaveData / SaveDataNor writes for a scene id text, checked.
    static farsail::Result<std::string> PointFilePath(std::string_view sceneId, bool plain);
    // The pieces SaveData / SaveDataNor would write now, in order (joined by '|' they are the
    // file's text); none without a marker map.
    std::vector<std::string> TypedPieces() const;
    std::vector<std::string> PlainPieces() const;
    // The typed markers' keys (type↕level) with the values they were made with, in marker
    // order: the entries AddOneScenePoint takes for the points the file has.
    StrMap TypedValues() const;

private:
    // The pieces of one file as its markers have them now.
    std::vector<std::string> Pieces(bool plain) const;
    // The value a marker stands for now: the value it was made with while it stands where it
    // was put then, otherwise its position and angle with the floor of that value (a ground
    // point, type 7, of a typed file takes the floor of its angle where the scene has floors);
    // nothing for a marker that is gone.
    std::optional<std::string> ValueNow(SceneObject* node, const std::string& key, const std::string& value,
                                        bool groundFloorByAngle) const;
    // Remembers the value a marker is made with and where it stands then.
    void Remember(const SceneObject* marker, std::string value);
    SceneObject* KindRoot(SceneObject* world, const char* kind);
    // A file to write: its checked path and its text; nothing without a marker map.
    struct PointFile {
        std::string path;
        std::string text;
    };
    farsail::Result<std::optional<PointFile>> FileToSave(bool plain) const;
    farsail::Result<void> SaveOne(bool plain) const;
    static void WarnKept(const std::string& path, const std::vector<PathTool::DicPiece>& pieces);
    static void SetCaption(SceneObject* marker, const std::string& text);
    void Place(SceneObject* marker, float x, float angle);

    // The live point manager (looked up on each use: the singleton may be replaced).
    static ScenePoint& points() { return ScenePoint::Instance(); }
    // Each point file as it was read, piece by piece.
    std::vector<PathTool::DicPiece> piecesNor;
    std::vector<PathTool::DicPiece> piecesTyped;
    // The value each marker was made with, its x and its rotation then.
    struct Making {
        std::string value;
        float x;
        farsail::engine::Quat rotation;
    };
    farsail::OrderedMap<const SceneObject*, Making> made;
    // The angle each marker was turned to and the rotation that gave (the inspector's value;
    // a rotation read back as Euler angles would fold 130 into 50 and lose digits).
    struct Turned {
        float angle;
        farsail::engine::Quat rotation;
    };
    farsail::OrderedMap<const SceneObject*, Turned> turned;
};
