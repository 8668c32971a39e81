// The point-file editor: markers of both point files, laying out markers by counts per floor,
// saving the moved markers back, and the program end to end on a temporary data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "boot/ConfigHost.h"
#include "common/MemoryBundles.h"
#include "common/TempDir.h"
#include "platform/base/AssetSource.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Renderers.h"
#include "scene/EnemyMove.h"
#include "scene/SceneData.h"
#include "scene/SceneFixture.h"
#include "scene/ScenePoint.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tools/pointedit/ScenePointEditor.h"
#include "util/GameTools.h"
#include "util/PathTool.h"
#include "util/toolbox/TranTool.h"

namespace farsail::testing {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vec3;

// Two stores are in play. Point tables are read from the in-memory asset source `files`, under
// names without an extension, while saves go to real files under `dir`/data/Res/table. A save
// therefore doesn't change what a later read sees, and tests compare the text put into `files`
// with what `FileText` finds on disk.
class PointEditorTest : public SceneTest {
protected:
    // The base SetUp runs first, because the scene objects made in `Enter` come from the base
    // fixture. ScenePoint, TableMgr and the SceneMainData statics belong to the whole process, so
    // they are put into a known state here instead of being trusted from the test before.
    void SetUp() override {
        SceneTest::SetUp();
        host = std::make_shared<boot::HeadlessConfigHost>(dir.path());
        // This folder is named but not created. Tests can therefore take a missing file, or a
        // missing data folder, as proof that a refused save touched nothing.
        host->dataPath = (dir / "data").string();
        PlatformService<boot::ConfigHost>::Install(host);
        PlatformService<AssetSource>::Install(files);
        ScenePoint::Instance().clear();
        TableMgr::Instance().clear();
        SceneMainData::isEditorTool = true;
        SceneMainData::isEditorStory = false;
        // Four floors with a gap between their ranges. The angles used in the tests fall one group
        // to a floor: 10 in 0..40 is floor index 0, 70 in 60..100 is index 1, 130 in 120..160 is
        // index 2 and 190 in 180..220 is index 3. Changing these ranges changes the expected
        // floors and captions throughout.
        SceneMainData::floorDatas =
            MakeFloors({MakeFloor({0, 100, 0, 40}, 60), MakeFloor({0, 100, 60, 100}, 60),
                        MakeFloor({0, 100, 120, 160}, 60), MakeFloor({0, 100, 180, 220}, 60)});
        Enter("2005");
    }
    // The services are taken down while the base fixture is still up, and in the reverse order of
    // their installation. The floors and the editor flags stay as they are, since the next SetUp
    // assigns them again.
    void TearDown() override {
        ScenePoint::Instance().clear();
        TableMgr::Instance().clear();
        GameTools::GotoSceneName.clear();
        PlatformService<AssetSource>::Reset();
        PlatformService<boot::ConfigHost>::Reset();
        SceneTest::TearDown();
    }
    // Sets up a scene id and the object tree the editor works on. The editor finds its place by
    // the path other/monsterPoint below `world`, and the template needs the paths
    // fontscale/namebg/name, scale/pic and scale/spine, so the node names here are part of the
    // contract. A second call builds new objects and points `world` and `defaultOne` at them.
    void Enter(const std::string& scene) {
        EnterScene(scene);
        GameTools::GotoSceneName = scene;
        world = Make("world");
        Make("monsterPoint", Make("other", world));
        defaultOne = Make("defaultOne");
        Make("name", Make("namebg", Make("fontscale", defaultOne)))->AddComponent<engine::TextMesh>();
        SceneObject* scale = Make("scale", defaultOne);
        Make("pic", scale);
        Make("spine", scale);
    }
    // Gives null for a null root as well as for a path that isn't there, so lookups can be nested
    // without a check between them.
    static SceneObject* At(SceneObject* root, const std::string& path) {
        engine::Transform* t = root ? root->GetTransform().Find(path) : nullptr;
        return t ? &t->Owner() : nullptr;
    }
    static std::string Caption(SceneObject* marker) {
        SceneObject* name = At(marker, "fontscale/namebg/name");
        auto* mesh = name ? name->GetComponent<engine::TextMesh>() : nullptr;
        return mesh ? mesh->text : "<none>";
    }
    // A null marker map and an empty one both give an empty list. A test that cares about the
    // difference has to look at the pointer itself.
    std::vector<std::string> Texts(const std::shared_ptr<ScenePoint::Markers>& markers) {
        std::vector<std::string> out;
        if (markers) {
            for (const auto& [marker, text] : *markers) out.push_back(text);
        }
        return out;
    }
    // Finds a marker by the key at the start of its text. The separator is part of the search, so
    // "0↕1" doesn't also match a text that starts with "0↕10". The map must not be null here; a
    // key without a marker gives null.
    static SceneObject* MarkerOf(const std::shared_ptr<ScenePoint::Markers>& markers,
                                 const std::string& prefix) {
        for (const auto& [marker, text] : *markers) {
            if (text.rfind(prefix + "⋚", 0) == 0)
                return marker.Get();
        }
        return nullptr;
    }
    // Reads the saved file from disk, not the in-memory table. The "<missing>" text lets one
    // comparison cover both the content and the absence of a file.
    std::string FileText(const std::string& name) {
        Result<std::string> bytes = ReadFileBytes((dir / "data/Res/table" / name).string());
        return bytes ? *bytes : "<missing>";
    }
    ScenePoint& sp() { return ScenePoint::Instance(); }

    TempDir dir;
    std::shared_ptr<boot::HeadlessConfigHost> host;
    // Created before SetUp runs, so a test can fill the tables at its first line, and the editor
    // sees them as soon as it reads.
    std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
    ScenePointEditor editor;
    SceneObject* world = nullptr;
    SceneObject* defaultOne = nullptr;
};

// Eight entries over four floors give two markers per floor, in file order. An entry is
// number_x#angle#floor; its marker's text has the same parts with ⋚ in place of the underscore.
TEST_F(PointEditorTest, PlainMarkersOverTheLayoutsFloors) {
    files->tables["normonsterPoint2005"] =
        "0_1#10#0|1_2#20#0|2_3#70#1|3_4#80#1|4_5#130#2|5_6#140#2|6_7#190#3|7_8.5#200#3";
    editor.ReadMonsterPointNor(world, defaultOne);
    SceneObject* root = At(world, "other/monsterPoint/nor");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Texts(sp().editorPointDataNor).size(), 8u);
    EXPECT_EQ(Texts(sp().editorPointDataNor)[7], "7⋚8.5#200#3");
    // For k = 5 the entry is 5_6#140#2: the marker stands at x 6, and its caption is lv5层3,
    // because the caption counts floors from 1 and 5 / 2 + 1 is 3. The last entry breaks the k + 1
    // pattern with 8.5 to show that a fraction survives.
    for (int k = 0; k < 8; ++k) {
        SceneObject* marker = (*sp().editorPointDataNor)[k].first.Get();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->Name(), std::to_string(k));
        EXPECT_EQ(marker->GetTransform().LocalPosition().x, k == 7 ? 8.5f : k + 1.0f);
        EXPECT_EQ(Caption(marker), "lv" + std::to_string(k) + "层" + std::to_string(k / 2 + 1));
        EXPECT_EQ(At(marker, "scale")->GetTransform().LocalPosition().z, -60);
        EXPECT_TRUE(marker->ActiveSelf());
    }
    // The typed markers have their own root: the plain ones stay as they are.
    files->tables["monsterPoint2005"] = "0↕1_1#10#0";
    editor.ShowMonsterPointEditor(world, defaultOne);
    EXPECT_EQ(root->GetTransform().ChildCount(), 8u);
    EXPECT_NE(At(world, "other/monsterPoint/typed"), nullptr);
}

// Five entries over four floors come to one marker per floor, which leaves the fifth entry without
// one. It must still be in the saved file, at its place and with its own spelling.
TEST_F(PointEditorTest, PlainEntriesWithoutAMarkerAreWrittenBackAsRead) {
    files->tables["normonsterPoint2005"] = "0_1#10#0|1_2#70#1|2_3#130#2|3_4#190#3|4_9.25#11#0";
    editor.ReadMonsterPointNor(world, defaultOne);
    EXPECT_EQ(Texts(sp().editorPointDataNor).size(), 4u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "normonsterPoint2005: 1 entries have no marker"));
    // The move reports whether a marker with that key was found. Key 4 exists in the file but has
    // no marker, so it is refused, and its text can't be changed through the editor.
    ASSERT_TRUE(editor.MoveMarker("0", 1.5f, 10));
    EXPECT_FALSE(editor.MoveMarker("4", 1, 1));  // no marker
    ASSERT_TRUE(editor.SaveDataNor().ok());
    EXPECT_EQ(FileText("normonsterPoint2005.txt"), "0_1.5#10#0|1_2#70#1|2_3#130#2|3_4#190#3|4_9.25#11#0");
}

TEST_F(PointEditorTest, PlainEntriesKeepTheirOwnNumbers) {
    // Numbered otherwise than 0, 1, 2, ...: each marker keeps its entry's number, so the
    // entry left without a marker (number 0) stands beside them instead of over one.
    const std::string plain = "1_1#10#0|2_2#70#1|3_3#130#2|4_4#190#3|0_9#11#0";
    files->tables["normonsterPoint2005"] = plain;
    editor.ReadMonsterPointNor(world, defaultOne);
    ASSERT_EQ(Texts(sp().editorPointDataNor).size(), 4u);
    // The object's name counts positions from 0, while the entry behind this first marker is
    // number 1. Moves go by the entry's number, which is why key "4" below reaches the fourth
    // entry and not a fifth one.
    EXPECT_EQ((*sp().editorPointDataNor)[0].first.Get()->Name(), "0");
    // Saving before a move must give the same text back. A renumbering from 0 would show here, as
    // it would collide with the entry 0 at the end.
    ASSERT_TRUE(editor.SaveDataNor().ok());
    EXPECT_EQ(FileText("normonsterPoint2005.txt"), plain);
    ASSERT_TRUE(editor.MoveMarker("4", 5.5f, 190));
    ASSERT_TRUE(editor.SaveDataNor().ok());
    EXPECT_EQ(FileText("normonsterPoint2005.txt"), "1_1#10#0|2_2#70#1|3_3#130#2|4_5.5#190#3|0_9#11#0");
}

TEST_F(PointEditorTest, AMovedEntryKeepsEveryByteAroundItsValue) {
    // The value runs to the next '_' or '|' and reads with blanks around its numbers: a moved
    // entry's new numbers take the place of the old ones, the blanks and line ends stay.
    struct Case {
        std::string lead;   // before the first entry's value
        std::string first;  // after the first entry's value
        std::string last;   // after the last entry's value, at the end of the file
    };
    const Case cases[] = {
        {"", "", "\r\n"}, {"", "\r\n", ""}, {"", "\n", "\n"},
        {"", " ", " "},   {"", "\t", "\t"}, {"", "_note", " _note\r\n"},
        {" \t", "", " "},
    };
    // Each round gets a cleared ScenePoint, a new world and a new editor, so entries and markers
    // read for the case before can't take part in this save.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lead + "|" + c.first + "|" + c.last));
        ScenePoint::Instance().clear();
        SceneObject* caseWorld = Make("world");
        Make("monsterPoint", Make("other", caseWorld));
        ScenePointEditor caseEditor;
        // With a lead of blank and tab and a last part of one blank, the second entry ends in
        // 120#2 and a blank. After the move of x from 35 to 36 that blank must still follow the
        // floor number, and the blank and tab must still stand before the first entry's x.
        files->tables["monsterPoint2005"] = "0↕1_" + c.lead + "1.5#10#1" + c.first + "|2↕1_35#120#2" + c.last;
        files->tables["normonsterPoint2005"] =
            "0_" + c.lead + "1#10#0" + c.first + "|1_2#70#1|2_3#130#2|3_4#190#3" + c.last;
        // This one call loads both files: the moves below reach plain entries too, though the
        // plain reader isn't called on its own.
        caseEditor.ReadMonterPoint(caseWorld, defaultOne);
        // The form of the key picks the file. A key with ↕ names a typed entry, a bare number a
        // plain one. The angles repeat the stored ones, so x is the one value that changes.
        for (const auto& [key, x, angle] : {std::tuple{"0↕1", 2.5f, 10.0f}, std::tuple{"2↕1", 36.0f, 120.0f},
                                            std::tuple{"0", 1.5f, 10.0f}, std::tuple{"3", 4.5f, 190.0f}}) {
            ASSERT_TRUE(caseEditor.MoveMarker(key, x, angle)) << key;
        }
        ASSERT_TRUE(caseEditor.SaveBoth().ok());
        EXPECT_EQ(FileText("monsterPoint2005.txt"),
                  "0↕1_" + c.lead + "2.5#10#1" + c.first + "|2↕1_36#120#2" + c.last);
        EXPECT_EQ(FileText("normonsterPoint2005.txt"),
                  "0_" + c.lead + "1.5#10#0" + c.first + "|1_2#70#1|2_3#130#2|3_4.5#190#3" + c.last);
    }
}

// Refuses the rename onto one file name, every sync or every write, as a failing disk would.
class RefusingCalls : public FileSystemCalls {
public:
    // Compared with the last part of the target path, so one of the two point files can fail while
    // the other goes through.
    std::string refuseRenameOnto;
    bool refuseSync = false;
    bool refuseWrite = false;
    // The refusal looks at the target and not at the source, as the saved text arrives by a rename
    // from a temporary file. Like the real call it returns -1 with errno set, which is where a
    // caller gets its reason. Renames onto other names are passed on, and that is what lets an
    // already replaced file be put back.
    int Rename(const char* from, const char* to) override {
        if (fs::path(to).filename() == refuseRenameOnto) {
            errno = EACCES;
            return -1;
        }
        return FileSystemCalls::Rename(from, to);
    }
    // Fails without doing the sync, so the failure comes after the data was written but before the
    // file may be relied on.
    int Fsync(int fd) override {
        if (refuseSync) {
            errno = EIO;
            return -1;
        }
        return FileSystemCalls::Fsync(fd);
    }
    // Fails before a byte is written, as on a full disk. This is the earliest of the three
    // failures, and the expected error text for it differs from that of the other two.
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (refuseWrite) {
            errno = ENOSPC;
            return -1;
        }
        return FileSystemCalls::Write(fd, data, size);
    }
};

// The same editor with the same two pending moves goes through all the failing saves and then a
// good one. That checks two things: the files on disk stay paired, and a failed save doesn't use
// up or lose the moves.
TEST_F(PointEditorTest, BothFilesAreSavedTogetherOrEachKeepsItsOldText) {
    files->tables["monsterPoint2005"] = "0↕1_1#10#0";
    files->tables["normonsterPoint2005"] = "0_1#10#0|1_2#70#1|2_3#130#2|3_4#190#3";
    editor.ReadMonterPoint(world, defaultOne);
    ASSERT_TRUE(editor.MoveMarker("0↕1", 2, 10));
    ASSERT_TRUE(editor.MoveMarker("0", 2, 10));
    const fs::path table = dir / "data/Res/table";
    // The folder has to exist before the loop, because the old texts are written into it with
    // plain streams that don't create folders.
    fs::create_directories(table);
    const std::string typed = (table / "monsterPoint2005.txt").string();
    const std::string plain = (table / "normonsterPoint2005.txt").string();
    const std::string kept = " is not written (it keeps its old text): ";
    struct Case {
        std::string refuseRenameOnto;
        bool refuseSync;
        bool refuseWrite;
        std::vector<std::string> told;  // parts of the error
    };
    // A refused rename or sync must name both files as keeping their old text, whichever of them
    // failed. A refused write is reported for the typed file, followed by the statement that no
    // point file was written.
    const Case cases[] = {
        // The plain file's rename fails after the typed one's: the typed file gets its old text back.
        {"normonsterPoint2005.txt", false, false, {"the point file " + typed + kept, plain + kept}},
        {"monsterPoint2005.txt", false, false, {"the point file " + typed + kept, plain + kept}},
        {"", true, false, {"the point file " + typed + kept, plain + kept}},
        {"", false, true, {"the point file " + typed + " is not written: ", "; no point file written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told.back());
        // Both files are set back to the old text for each case, so a case can't pass on what the
        // one before it left behind.
        std::ofstream(typed, std::ios::binary | std::ios::trunc) << "old typed";
        std::ofstream(plain, std::ios::binary | std::ios::trunc) << "old plain";
        // The refusing calls are installed for the rest of this round and go away with the scope
        // object. The save after the loop therefore runs on the ordinary calls.
        auto calls = PlatformServiceScope<FileSystemCalls, RefusingCalls>::Make();
        calls->refuseRenameOnto = c.refuseRenameOnto;
        calls->refuseSync = c.refuseSync;
        calls->refuseWrite = c.refuseWrite;
        const Result<void> saved = editor.SaveBoth();
        ASSERT_FALSE(saved.ok());
        for (const std::string& part : c.told) {
            EXPECT_NE(saved.error().find(part), std::string::npos) << saved.error();
        }
        EXPECT_EQ(FileText("monsterPoint2005.txt"), "old typed");
        EXPECT_EQ(FileText("normonsterPoint2005.txt"), "old plain");
        // Counts the entries of the folder: exactly the two point files. A temporary file left by
        // a failed save, or a backup made for putting the old text back, would raise the count.
        EXPECT_EQ(std::distance(fs::directory_iterator(table), fs::directory_iterator()),
                  2);  // no temporary left
    }
    // The moves made before the failures are still pending, and now reach both files: x goes from
    // 1 to 2 in the first entry of each.
    ASSERT_TRUE(editor.SaveBoth().ok());
    EXPECT_EQ(FileText("monsterPoint2005.txt"), "0↕1_2#10#0");
    EXPECT_EQ(FileText("normonsterPoint2005.txt"), "0_2#10#0|1_2#70#1|2_3#130#2|3_4#190#3");
}

// A typed key is type↕level. The file has type 2 between two entries of type 0, while the marker
// map comes out grouped by type and then level, so the map's order must not be taken for the
// file's order.
TEST_F(PointEditorTest, TypedMarkersWithTheirCaptionsAndKeys) {
    files->tables["monsterPoint2005"] = "0↕3_1.5#10#1|2↕1_35.5#120#2|0↕4_2#20#0";
    SceneMainData::isEditorTool = false;
    // With the mode off the read leaves the map null instead of creating an empty one, which is
    // why the pointer is compared here and not the list of texts.
    editor.ReadMonterPoint(world, defaultOne);  // not in editor-tool mode
    EXPECT_EQ(sp().editorPointData, nullptr);
    SceneMainData::isEditorTool = true;
    editor.ReadMonterPoint(world, defaultOne);
    EXPECT_EQ(Texts(sp().editorPointData),
              (std::vector<std::string>{"0↕3⋚1.5#10#1", "0↕4⋚2#20#0", "2↕1⋚35.5#120#2"}));
    SceneObject* small = At(world, "other/monsterPoint/typed/小怪");
    ASSERT_NE(small, nullptr);
    SceneObject* three = At(small, "3");
    ASSERT_NE(three, nullptr);
    // Built from the type's name, the level and the floor plus one: the entry 0↕3_1.5#10#1 has
    // floor 1, hence 层2.
    EXPECT_EQ(Caption(three), "小怪lv3层2");
    EXPECT_EQ(three->GetTransform().LocalPosition().x, 1.5f);
    // The angle is held as a rotation about x, and reading it back goes through a conversion. So
    // it is compared within a tolerance, while the x position is compared exactly.
    EXPECT_NEAR(three->GetTransform().LocalEulerAngles().x, 10, 1e-3);
    EXPECT_EQ(Caption(At(world, "other/monsterPoint/typed/Boss/1")), "Bosslv1层3");
}

TEST_F(PointEditorTest, SavingKeepsTheStoredFloorButACaveTakesTheFloorOfItsAngle) {
    files->tables["monsterPoint2005"] = "7↕1_5#10#0|0↕3_1.5#70#1";
    editor.ReadMonterPoint(world, defaultOne);
    // A precondition of the test. If angle 130 were on floor 0, the stored floor 0 and the
    // recomputed one would look the same, and the check below would prove nothing.
    ASSERT_NE(SceneMainData::GetRealOnFloorIndex(130, 0), 0);
    // Both markers go to the same x and angle, so a difference in the saved floors can come from
    // the type alone: type 7 gets the floor of angle 130, and type 0 keeps its stored 1.
    for (const char* key : {"7↕1", "0↕3"}) {
        ASSERT_TRUE(editor.MoveMarker(key, 6.25f, 130)) << key;
    }
    ASSERT_TRUE(editor.SaveData().ok());
    EXPECT_EQ(
        FileText("monsterPoint2005.txt"),
        "7↕1_6.25#130#" + std::to_string(SceneMainData::GetRealOnFloorIndex(130, 0)) + "|0↕3_6.25#130#1");
    // A marker turned some other way than by this editor: the angle read from its rotation.
    SceneObject* cave = MarkerOf(sp().editorPointData, "7↕1");
    // Turns the marker directly, past `MoveMarker`, so the angle the editor was last given (130)
    // no longer describes it and 20 has to come from the rotation.
    cave->GetTransform().SetLocalEulerAngles({20, 0, 0});
    EXPECT_NEAR(editor.InspectorAngle(cave), 20, 1e-3);
    // Saving leaves the markers; without a marker map nothing is written.
    EXPECT_NE(MarkerOf(sp().editorPointData, "7↕1"), nullptr);
    // Nothing to save counts as success, not as an error. A caller can't conclude from ok() that a
    // file exists.
    EXPECT_TRUE(editor.SaveDataNor().ok());
    EXPECT_EQ(FileText("normonsterPoint2005.txt"), "<missing>");
}

TEST_F(PointEditorTest, AnEntryNamingAShownPointAgainIsKeptAsItStood) {
    // The game reads the first entry of a point; the later spellings of its key stay as they
    // are. A ground point not moved keeps its floor even where its angle names another.
    const std::string text = "0↕1_1#2#0|00↕1_3#4#0|+0↕1_5#6#0|7↕1_5#130#0";
    // Keys are compared as numbers: 00↕1 and +0↕1 both read as type 0, level 1, the point of the
    // first entry. They get a warning and no marker, but keep their place and spelling in the
    // file.
    files->tables["monsterPoint2005"] = text;
    editor.ReadMonterPoint(world, defaultOne);
    EXPECT_EQ(Texts(sp().editorPointData), (std::vector<std::string>{"0↕1⋚1#2#0", "7↕1⋚5#130#0"}));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "monsterPoint2005: the entry 00↕1_3#4#0 names the point 0↕1 of an entry before it"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the entry +0↕1_5#6#0 names the point 0↕1"));
    // Angle 130 belongs to floor 2 while the entry says 0. This mismatch is what makes an unwanted
    // recomputation visible in the saves that follow.
    ASSERT_EQ(SceneMainData::GetRealOnFloorIndex(130, 0), 2);
    ASSERT_TRUE(editor.SaveData().ok());
    EXPECT_EQ(FileText("monsterPoint2005.txt"), text);
    // A move to the present place doesn't count as a change. If it did, type 7 would take floor 2
    // from its angle, and the file would differ.
    ASSERT_TRUE(editor.MoveMarker("7↕1", 5, 130));  // where it stood: nothing changes
    ASSERT_TRUE(editor.SaveData().ok());
    EXPECT_EQ(FileText("monsterPoint2005.txt"), text);
    ASSERT_TRUE(editor.MoveMarker("0↕1", 9, 2));
    // Now x really changes from 5 to 6, so the entry is written anew and its floor becomes 2. The
    // angle was 130 all along.
    ASSERT_TRUE(editor.MoveMarker("7↕1", 6, 130));
    ASSERT_TRUE(editor.SaveData().ok());
    EXPECT_EQ(FileText("monsterPoint2005.txt"), "0↕1_9#2#0|00↕1_3#4#0|+0↕1_5#6#0|7↕1_6#130#2");
}

TEST_F(PointEditorTest, LayingOutMarkersByCountsPerFloor) {
    auto floors = SceneMainData::floorDatas;
    const Vec3 base0 = SceneMainData::GetBasePos(2, 0, 0, floors);
    // Three candidates for floor 0, measured from the base position of the first marker: one 40
    // away and two 1 away on either side. The tie shows that order decides between equals, and the
    // far one is there to be left over.
    sp().TopHaveBegin[0] = {{base0.x + 40, 1, 0}, {base0.x + 1, 2, 0}, {base0.x - 1, 3, 0}};
    PathTool::StrMap datas;
    // Level 2 already has an entry. Laying out must neither overwrite it nor spend a candidate on
    // it.
    datas.emplace("0↕2", "9#99#0");
    SceneObject* parent = Make("layout", world);
    // The layout clones the child named "marker". This template has a scale node but no caption
    // nodes, so laying out has to cope with a marker that can't show a caption.
    Make("marker", parent);
    Make("scale", At(parent, "marker"));
    // The counts text asks for three markers on floor 0 and two on floor 1. Levels run on across
    // floors, so lv1 to lv3 stand on the first and lv4 and lv5 on the second.
    editor.AddOneScenePoint(datas, parent, PointType::sMonster, "小怪",
                            ScenePointEditor::GetFloorHaveLen("0#3:1#2"), 2005);
    EXPECT_EQ(parent->Name(), "小怪");
    ASSERT_EQ(Texts(sp().editorPointData).size(), 5u);
    std::vector<std::string> names;
    for (const auto& [marker, text] : *sp().editorPointData) names.push_back(marker.Get()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"lv1", "lv2", "lv3", "lv4", "lv5"}));
    // lv1: the nearer candidate of the first floor (the first of the two equally near ones).
    EXPECT_EQ(datas.at("0↕1"), Format(base0.x + 1) + "#2#0");
    EXPECT_EQ(datas.at("0↕2"), "9#99#0");             // kept
    // Three candidates less the two taken leaves one. A taken candidate is removed, so two markers
    // can't be put on the same spot.
    EXPECT_EQ(sp().TopHaveBegin[0].size(), 1u);       // lv1 and lv3 took theirs
    EXPECT_EQ(datas.at("0↕4"), "0#0#1");              // no candidates on the second floor
    EXPECT_EQ(Caption(At(parent, "lv5")), "<none>");  // the template had no caption
    EXPECT_EQ(Texts(sp().editorPointData)[4], "0↕5⋚0#0#1");
    EXPECT_EQ(At(parent, "lv5/scale")->GetTransform().LocalPosition().z, -60);

    // The marker of the editor's move key wanders; the others stand.
    EXPECT_EQ(At(parent, "lv1")->GetComponent<EnemyMove>(), nullptr);
    // Process-wide state that the layout looks at while it creates markers. It is set just before
    // the call and cleared right after, so later layouts don't get a wandering marker.
    SceneMainData::editorMoveKey = "0↕2";
    SceneObject* again = Make("again", world);
    Make("scale", Make("marker", again));
    editor.AddOneScenePoint(datas, again, PointType::sMonster, "小怪",
                            ScenePointEditor::GetFloorHaveLen("0#3"), 2005);
    SceneMainData::editorMoveKey.clear();
    auto* wander = At(again, "lv2")->GetComponent<EnemyMove>();
    ASSERT_NE(wander, nullptr);
    EXPECT_EQ(At(again, "lv1")->GetComponent<EnemyMove>(), nullptr);
    EXPECT_EQ(wander->runName, "walk");
    EXPECT_FALSE(wander->isFollowRole);

    // Types above 6 take the base position plus their offset.
    const Vec3 base = SceneMainData::GetBasePos(2, 1, 1, floors);
    // The expected text is built with the same number formatting the editor uses, so a base
    // position with a long fraction can't fail the comparison through its spelling. The two types
    // show different offsets: 2 and 2 for the first, 0 and 3 for the second.
    EXPECT_EQ(ScenePointEditor::GetEditorPos(PointType::sGround, false, 2, 1, 1, floors),
              Format(base.x + 2) + "#" + Format(base.y + 2) + "#1");
    EXPECT_EQ(ScenePointEditor::GetEditorPos(PointType::TimeCrack, true, 2, 1, 1, floors),
              Format(base.x) + "#" + Format(base.y + 3) + "#1");
}

TEST_F(PointEditorTest, WanderingMarkersByTypeAndSceneKind) {
    struct Case {
        PointType type;
        bool sea;
        bool wanders;
        engine::Vec2 range;  // the walker keeps a fifth of it
        float speed;
    };
    // Small types walk in the wider range at speed 1, and big ones in the narrower range at half
    // that. For sMonster {30, 2} becomes {6, 0.4} on the walker. The rows that don't wander leave
    // range and speed empty, as these aren't looked at.
    const Case cases[] = {
        {PointType::sMonster, true, true, {30, 2}, 1}, {PointType::bMonster, false, true, {20, 2}, 0.5f},
        {PointType::sShip, true, true, {30, 0}, 1},    {PointType::bShip, false, true, {20, 0}, 0.5f},
        {PointType::sVortex, true, false, {}, 0},      {PointType::FishermanAndTimeBox, true, false, {}, 0},
    };
    for (const Case& c : cases) {
        // A new clone per case: a component added for an earlier type would otherwise be found on
        // the next marker and hide a missing one.
        SceneObject* marker = engine.Clone(*defaultOne, nullptr);
        Make("ship", At(marker, "scale/pic"));
        ScenePointEditor::AddExploreNpcScript(marker, c.type, At(marker, "scale/spine"), {3, 4}, c.sea);
        auto* move = marker->GetComponent<EnemyMove>();
        ASSERT_EQ(move != nullptr, c.wanders) << PointTypeEnumName(c.type);
        // Stops here for types that get no walker; the checks below would go through a null
        // pointer.
        if (!move)
            continue;
        EXPECT_NEAR(move->range.x, c.range.x * 0.2f, 1e-4) << PointTypeEnumName(c.type);
        EXPECT_NEAR(move->range.y, c.range.y * 0.2f, 1e-4) << PointTypeEnumName(c.type);
        EXPECT_EQ(move->oldPos, (engine::Vec2{3, 4})) << PointTypeEnumName(c.type);
        EXPECT_EQ(move->speed, c.speed) << PointTypeEnumName(c.type);
    }
}

// Two readers of the same text are compared. `GetFloorHaveLen` logs a bad piece and goes on with
// the rest, while `ReadFloorHaveLen` refuses the whole text and names the piece.
TEST_F(PointEditorTest, CountsTextAndNearestCandidates) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> counts;
        size_t errors;
        const char* refusedPiece;  // the piece the whole read names; null when it reads
    };
    // The empty text is where the readers differ most: the lenient one gives no counts and logs
    // nothing, and the strict one refuses it. A colon at the end makes an empty last piece, which
    // is an error for both.
    const Case cases[] = {{"0#3:1#2", {{0, 3}, {1, 2}}, 0, nullptr},
                          {"0#3:x:1#2", {{0, 3}, {1, 2}}, 1, "\"x\""},
                          {"", {}, 0, "\"\""},
                          {"2#1#5", {}, 1, "\"2#1#5\""},
                          {"0#1:", {{0, 1}}, 1, "\"\""}};
    for (const Case& c : cases) {
        // The log keeps growing over the cases, so the errors of one case are the difference from
        // this earlier count.
        const size_t before = log.Count(engine::LogLevel::Error);
        auto got = ScenePointEditor::GetFloorHaveLen(c.text);
        const std::vector<std::pair<int, int>> read(got.begin(), got.end());
        EXPECT_EQ(read, c.counts) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error) - before, c.errors) << c.text;
        auto whole = ScenePointEditor::ReadFloorHaveLen(c.text);
        if (c.refusedPiece == nullptr) {
            ASSERT_TRUE(whole.ok()) << c.text << ": " << whole.error();
            const std::vector<std::pair<int, int>> wholeRead(whole->begin(), whole->end());
            EXPECT_EQ(wholeRead, c.counts) << c.text;
        } else {
            ASSERT_FALSE(whole.ok()) << c.text;
            EXPECT_EQ(whole.error(), std::string("the piece ") + c.refusedPiece + " is not floor#count");
        }
    }
    // From x 5 the candidates 4 and 6 are equally near, so the first call takes 4 by order. It is
    // removed from the list, and the second call gets 6.
    std::vector<Vec3> candidates{{10, 1, 0}, {4, 2, 0}, {6, 3, 0}, {20000, 4, 0}};
    EXPECT_EQ(ScenePointEditor::GetNearPos({5, 0, 0}, 0, candidates), (Vec3{4, 2, 0}));
    EXPECT_EQ(ScenePointEditor::GetNearPos({5, 0, 0}, 0, candidates), (Vec3{6, 3, 0}));
    // From -9990 the candidate at 10 is exactly 10000 away and the one at 20000 is 29990 away, so
    // neither qualifies. The result is the zero vector, and both candidates stay in the list, as
    // the size below shows.
    EXPECT_EQ(ScenePointEditor::GetNearPos({-9990, 0, 0}, 0, candidates), (Vec3{}));  // 10000 or more away
    EXPECT_EQ(candidates.size(), 2u);
    std::vector<Vec3> none;
    EXPECT_EQ(ScenePointEditor::GetNearPos({5, 0, 0}, 0, none), (Vec3{}));
}

TEST_F(PointEditorTest, PicturesAndSkeletons) {
    ASSERT_NE(
        OpenBundle("res/prefab/scene/xuanwosmall", {TemplateAsset("xuanwosmall", R"({"name": "vortex"})")}),
        nullptr);
    SceneObject* marker = engine.Clone(*defaultOne, nullptr);
    // A prefab picture is hung below scale/pic, and the result is null even on success, because
    // the return value is the skeleton node and this picture has none. The child count is what
    // shows that it loaded.
    EXPECT_EQ(editor.LoadPic("xuanwosmall", marker, PointType::sVortex), nullptr);
    EXPECT_EQ(At(marker, "scale/pic")->GetTransform().ChildCount(), 1u);
    // A monster type without an explore row at the scene's last normal level.
    sp().IsSea = true;
    // Without the table rows the lookup finds no level, and the failure is told in the log. The
    // null alone would look just like the picture case above.
    EXPECT_EQ(editor.LoadPic("spine", marker, PointType::sMonster), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sMonster:0"));
    // The skeleton is reached through three tables, and the numbers must agree: scene 2005 gives
    // level 30 as its last normal level, level 30 gives row id 77, and row 77 names the npc. A
    // break at one link gives the null result from above again.
    auto row = std::make_shared<Table::explore_pirate>();
    row->id = 77;
    row->npcIds = "5";
    TableMgr::Instance().NewExplorePirateTab[77] = row;
    // The table holder starts out empty and has to be given a value before it is dereferenced. The
    // same goes for the level table below.
    TableMgr::Instance().ExplorNorLastMax.emplace();
    (*TableMgr::Instance().ExplorNorLastMax)[2005][1] = {30};
    TableMgr::Instance().ExploreLvPirate.emplace();
    (*TableMgr::Instance().ExploreLvPirate)[2005][1][30] = 77;
    EXPECT_EQ(editor.LoadPic("spine", marker, PointType::sMonster), At(marker, "scale/spine"));
}

TEST_F(PointEditorTest, AnUnsafeOrNonNumericSceneIdWritesNothing) {
    EXPECT_EQ(*ScenePointEditor::PointFilePath("2005", false),
              (dir / "data/Res/table/monsterPoint2005.txt").string());
    EXPECT_EQ(*ScenePointEditor::PointFilePath("2005", true),
              (dir / "data/Res/table/normonsterPoint2005.txt").string());
    // The id becomes part of a file name, so it has to be a plain number. The cases are a letter
    // among digits, a path that would leave the table folder, no text, a sign, and a number with
    // more digits than an int holds.
    for (const char* id : {"20a5", "../2005", "", "-3", "99999999999"}) {
        EXPECT_FALSE(ScenePointEditor::PointFilePath(id, false).ok()) << id;
    }
    Enter("sea2005");
    // A marker is put in by hand, with an empty object reference, so there is something to save.
    // With a null map the save would succeed for want of work, and the scene id wouldn't be
    // tested.
    sp().editorPointData = std::make_shared<ScenePoint::Markers>();
    sp().editorPointData->emplace_back(engine::Ref<SceneObject>(), "0↕1⋚1#2#0");
    EXPECT_FALSE(editor.SaveData().ok());
    // Not even the folder may appear: the id has to be refused before directories are created.
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// ------------------------------------------------------------------ the program

int RunProgram(const std::string& args, std::string* out) {
    // The process id keeps test processes that run side by side from writing over each other's
    // output.
    const std::string capture =
        (fs::temp_directory_path() / ("farsail_pointedit_" + std::to_string(::getpid()))).string();
    // The command passes through the shell, so arguments with blanks, # or | have to come quoted
    // in `args`. Error output is joined to normal output, and tests can look for messages without
    // knowing which stream they went to.
    const int status = std::system(
        (std::string("\"") + FARSAIL_POINTEDIT + "\" " + args + " > \"" + capture + "\" 2>&1").c_str());
    if (out) {
        Result<std::string> text = ReadFileBytes(capture);
        *out = text ? *text : "";
    }
    fs::remove(capture);
    // A program that was killed by a signal has no exit code. It gives -1, which can't be mistaken
    // for a code between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Here the program reads the tables from the data folder on disk, so the same files are input and
// output, and a second run sees what the first one saved.
TEST(PointEditProgram, MovesAMarkerAndWritesBothFiles) {
    TempDir data;
    const fs::path table = data / "Res/table";
    fs::create_directories(table);
    std::ofstream(table / "monsterPoint2005.txt", std::ios::binary) << "0↕1_1.5#10#1|2↕1_35#120#2";
    std::ofstream(table / "normonsterPoint2005.txt", std::ios::binary) << "0_3#4#0|1_5.5#6#1";
    std::string out;
    ASSERT_EQ(
        RunProgram("--data \"" + data.path().string() + "\" --scene 2005 --move \"0↕1=2.5,10\" --save", &out),
        0)
        << out;
    // The program also prints the entries, one per line and in the spelling of the file. The line
    // end is part of the search, so a longer entry with the same start doesn't match.
    EXPECT_NE(out.find("0↕1_2.5#10#1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2↕1_35#120#2\n"), std::string::npos) << out;
    EXPECT_EQ(*ReadFileBytes((table / "monsterPoint2005.txt").string()), "0↕1_2.5#10#1|2↕1_35#120#2");
    // Without a layout the plain entries have no marker and are written back as read.
    EXPECT_EQ(*ReadFileBytes((table / "normonsterPoint2005.txt").string()), "0_3#4#0|1_5.5#6#1");

    // Exit code 2 stands for a refused command line: first an id that isn't a number, then a move
    // whose key names no marker. Although --save is given in both, the last check still finds the
    // text of the first run.
    EXPECT_EQ(RunProgram("--data \"" + data.path().string() + "\" --scene ../2005 --save", &out), 2);
    EXPECT_NE(out.find("refused"), std::string::npos) << out;
    EXPECT_EQ(
        RunProgram("--data \"" + data.path().string() + "\" --scene 2005 --move \"9↕9=1,1\" --save", &out),
        2);
    EXPECT_EQ(*ReadFileBytes((table / "monsterPoint2005.txt").string()), "0↕1_2.5#10#1|2↕1_35#120#2");
}

TEST(PointEditProgram, ALayoutThatDoesNotReadOrAMissingDataFolderWritesNothing) {
    TempDir data;
    const fs::path table = data / "Res/table";
    fs::create_directories(table);
    const std::string typed = "0↕1_1.5#10#1";
    const std::string plain = "0_3#4#0";
    std::ofstream(table / "monsterPoint2005.txt", std::ios::binary) << typed;
    std::ofstream(table / "normonsterPoint2005.txt", std::ios::binary) << plain;
    const std::string here = "--data \"" + data.path().string() + "\" --scene 2005 ";
    // This path is deliberately not created; the loop checks after each case that the program
    // didn't create it either.
    const fs::path missing = data / "missing";
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Status 2 is for a layout text that is refused, status 1 for a scene that can't be built from
    // its data folder. The counts are checked singly and as a sum: 3000 and 3000 both lie within
    // 0..4096, yet together they make 6000 and are refused.
    const Case cases[] = {
        {here + "--layout \"3=abc\" --save", 2,
         "refused: the layout \"3=abc\" is not TYPE=floor#count:...: the piece \"abc\" is not floor#count; "
         "nothing written"},
        {here + "--layout \"0=0#1:1#x\" --save", 2, "the piece \"1#x\" is not floor#count"},
        // The first layout reads; the second does not, so neither is applied.
        {here + "--layout \"0=0#1\" --layout \"5=\" --save", 2, "the layout \"5=\" is not TYPE=floor#count"},
        // Counts the markers' grid cannot hold.
        {here + "--layout \"3=1#5000\" --save", 2,
         "refused: the layout \"3=1#5000\" is not TYPE=floor#count:...: the count 5000 of floor 1 is outside "
         "0..4096; nothing written"},
        {here + "--layout \"3=0#3000:1#3000\" --save", 2, "the counts add up to 6000, over 4096"},
        {here + "--layout \"3=0#-1\" --save", 2, "the count -1 of floor 0 is outside 0..4096"},
        {"--data \"" + missing.string() + "\" --scene 2005 --save", 1,
         "scene 2005 does not build: the data folder " + missing.string() +
             " is not a folder; nothing written"},
        {"--data \"" + (table / "monsterPoint2005.txt").string() + "\" --scene 2005 --save", 1,
         "scene 2005 does not build: the data folder "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out;
        EXPECT_EQ(RunProgram(c.args, &out), c.status) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // Both files are read back after each case. The save must be given up as a whole, and not
        // leave one file written when the trouble shows.
        EXPECT_EQ(*ReadFileBytes((table / "monsterPoint2005.txt").string()), typed);
        EXPECT_EQ(*ReadFileBytes((table / "normonsterPoint2005.txt").string()), plain);
        EXPECT_FALSE(fs::exists(missing));
    }
}

TEST(PointEditProgram, EntriesThatDoNotReadAreWrittenBackAsRead) {
    TempDir data;
    const fs::path table = data / "Res/table";
    fs::create_directories(table);
    struct Case {
        std::string typed;
        std::string typedSaved;
        std::string plain;  // written back as read: no marker without a layout
    };
    // In every case the move changes x of the first typed entry from 1.5 to 2.5, and the text
    // after it has to come through byte for byte. An entry that can't be read doesn't stop the
    // save: the program still ends with 0.
    const Case cases[] = {
        // A letter typed for a zero: the entry in its place, as read.
        {"0↕1_1.5#10#1|2↕1_35#12O#2|0↕2_3#4#0", "0↕1_2.5#10#1|2↕1_35#12O#2|0↕2_3#4#0", "0_3#4#0|1_5.5#6#1"},
        // A file cut short in the middle of a value, and of a key (no '_' left).
        {"0↕1_1.5#10#1|0↕2_3#4", "0↕1_2.5#10#1|0↕2_3#4", "0_3#4#0|1_5."},
        {"0↕1_1.5#10#1|0↕", "0↕1_2.5#10#1|0↕", "0_3#4#0|1"},
        // A key there twice (the second is read by no one) and a '|' at the end.
        {"0↕1_1.5#10#1|0↕1_7#7#0|", "0↕1_2.5#10#1|0↕1_7#7#0|", "0_3#4#0|0_9#9#0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Written anew for each case, since the run before saved into these same files.
        std::ofstream(table / "monsterPoint2005.txt", std::ios::binary | std::ios::trunc) << c.typed;
        std::ofstream(table / "normonsterPoint2005.txt", std::ios::binary | std::ios::trunc) << c.plain;
        std::string out;
        ASSERT_EQ(
            RunProgram("--data \"" + data.path().string() + "\" --scene 2005 --move \"0↕1=2.5,10\" --save",
                       &out),
            0)
            << out;
        EXPECT_EQ(*ReadFileBytes((table / "monsterPoint2005.txt").string()), c.typedSaved);
        EXPECT_EQ(*ReadFileBytes((table / "normonsterPoint2005.txt").string()), c.plain);
    }
}

// Goes beyond the cases above: entries that do read must also keep their spelling when no command
// touched them, such as 1.50#010 or +2#20.0, which the editor would write with fewer characters.
TEST(PointEditProgram, ASaveWritesEveryPieceNoCommandChangedAsItStood) {
    TempDir data;
    const fs::path table = data / "Res/table";
    fs::create_directories(table);
    const std::string here = "--data \"" + data.path().string() + "\" --scene 2005 --save";
    struct Case {
        std::string typed;
        std::string plain;
        std::string command;
        // The empty default keeps the table short and fits the rule under test: what isn't named
        // as changed must be equal to the input.
        std::string typedSaved;  // empty: as it stood
        std::string plainSaved;  // empty: as it stood
    };
    // In 1↕1_4#5#0.0↕2_7.25#3#2 the piece up to the next | has two underscores. It is kept as one
    // piece, also when another entry is moved. In the spellings of one point the move reaches the
    // first in the file, so 0↕01_1#2#0 becomes 0↕01_9#2#0 with its key as typed.
    const Case cases[] = {
        // What follows a second '_': the rest of an entry, or entries a '.' was typed for '|' between.
        {"0↕1_1.5#10#1_note|0↕2_3_4#0", "0_3_4#0|1_5.5#6#1", "", "", ""},
        {"0↕1_1.5#10#1_note|0↕2_3_4#0", "0_3_4#0|1_5.5#6#1", "--move \"0↕1=2.5,10\"",
         "0↕1_2.5#10#1_note|0↕2_3_4#0", ""},
        {"1↕1_4#5#0.0↕2_7.25#3#2|0↕1_1#1#0", "", "", "", ""},
        {"1↕1_4#5#0.0↕2_7.25#3#2|0↕1_1#1#0", "", "--move \"0↕1=3,1\"", "1↕1_4#5#0.0↕2_7.25#3#2|0↕1_3#1#0",
         ""},
        // Numbers spelled otherwise than the editor writes them, and entries out of type order.
        {"0↕3_1.50#010#1|2↕1_35.5#120#2|0↕4_+2#20.0#0", "0_3.0#4#0", "", "", ""},
        // Two spellings of one point: the game reads the first, the others stand as they were.
        {"0↕1_1#2#0|00↕1_3#4#0|+0↕1_5#6#0", "", "", "", ""},
        {"0↕1_1#2#0|00↕1_3#4#0|+0↕1_5#6#0", "", "--move \"0↕1=9,2\"", "0↕1_9#2#0|00↕1_3#4#0|+0↕1_5#6#0", ""},
        {"0↕01_1#2#0| 0↕1_3#4#0|\n0↕1_5#6#0", "", "--move \"0↕1=9,2\"", "0↕01_9#2#0| 0↕1_3#4#0|\n0↕1_5#6#0",
         ""},
        // A layout finds the point whatever the spelling of its key.
        {" 0↕1_1.5#10#0", "", "--layout \"0=0#1\"", "", ""},
        // A ground point without the scene's floors keeps its floor, moved or not.
        {"7↕1_5#10#0|0↕1_1#1#0", "", "", "", ""},
        {"7↕1_5#10#0|0↕1_1#1#0", "", "--move \"0↕1=2,1\"", "7↕1_5#10#0|0↕1_2#1#0", ""},
        {"7↕1_5#10#0", "", "--move \"7↕1=6,20\"", "7↕1_6#20#0", ""},
        // A moved entry keeps the line end after its value.
        {"0↕1_1.5#10#1|2↕1_35#120#2\r\n", "", "--move \"2↕1=36,120\"", "0↕1_1.5#10#1|2↕1_36#120#2\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " " + c.command);
        std::ofstream(table / "monsterPoint2005.txt", std::ios::binary | std::ios::trunc) << c.typed;
        std::ofstream(table / "normonsterPoint2005.txt", std::ios::binary | std::ios::trunc) << c.plain;
        std::string out;
        // Success is required before the files are compared; otherwise a refused run, which leaves
        // the files alone, would pass the cases that expect no change.
        ASSERT_EQ(RunProgram(here + " " + c.command, &out), 0) << out;
        EXPECT_EQ(*ReadFileBytes((table / "monsterPoint2005.txt").string()),
                  c.typedSaved.empty() ? c.typed : c.typedSaved);
        EXPECT_EQ(*ReadFileBytes((table / "normonsterPoint2005.txt").string()),
                  c.plainSaved.empty() ? c.plain : c.plainSaved);
    }
}

// The plain file is left out on purpose. A refused move must not create it, which the last check
// of the loop looks at.
TEST(PointEditProgram, AMoveWithAValueThatDoesNotReadNamesItAndWritesNothing) {
    TempDir data;
    const fs::path table = data / "Res/table";
    fs::create_directories(table);
    const std::string typed = "0↕1_1.5#10#1";
    std::ofstream(table / "monsterPoint2005.txt", std::ios::binary) << typed;
    struct Case {
        std::string move;
        std::string why;
    };
    // A float reaches to about 3.4e38, so 1e39 is a number but too large, and is told apart from
    // text that isn't a number. The spelling matters as well: "nan" and "inf" don't read at all,
    // while "NaN" and "Infinity" read and are then refused as not finite.
    const Case cases[] = {
        {"0↕1=1e39,10", "has the x value \"1e39\", which is beyond the range of a float"},
        {"0↕1=5,-1e39", "has the angle value \"-1e39\", which is beyond the range of a float"},
        {"0↕1=nan,10", "has the x value \"nan\", which is not a number"},
        {"0↕1=5,inf", "has the angle value \"inf\", which is not a number"},
        {"0↕1=,10", "has the x value \"\", which is not a number"},
        {"0↕1=1,2,3", "names no marker as KEY=x,angle"},
        // Spelled as the number reader takes them, but no place on the drum.
        {"0↕1=NaN,1", "has the x value \"NaN\", which is not a finite number"},
        {"0↕1=Infinity,1", "has the x value \"Infinity\", which is not a finite number"},
        {"0↕1=-Infinity,1", "has the x value \"-Infinity\", which is not a finite number"},
        {"0↕1=1,NaN", "has the angle value \"NaN\", which is not a finite number"},
        {"0↕1=2,-Infinity", "has the angle value \"-Infinity\", which is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        std::string out;
        EXPECT_EQ(RunProgram(
                      "--data \"" + data.path().string() + "\" --scene 2005 --move \"" + c.move + "\" --save",
                      &out),
                  2)
            << out;
        // The expected message is put together whole: the move as it was typed, the value at fault
        // and the reason. A message that named the wrong one of x and angle would fail.
        EXPECT_NE(out.find("refused: the move \"" + c.move + "\" " + c.why + "; nothing written"),
                  std::string::npos)
            << out;
        EXPECT_EQ(*ReadFileBytes((table / "monsterPoint2005.txt").string()), typed);
        EXPECT_FALSE(fs::exists(table / "normonsterPoint2005.txt"));
    }
}

TEST(PointEditProgram, AFileOfTheSceneThatIsThereButDoesNotReadWritesNothing) {
    // Run as root, a file of mode 000 still reads: the paths that do not read are a link to
    // itself, a link to no file and a folder, each where a file of the scene would be.
    TempDir data;
    const fs::path table = data / "Res/table";
    const fs::path layout = data / "Res/AutoMesh/Auto1/2005.bytes";
    fs::create_directories(table);
    fs::create_directories(layout.parent_path());
    const std::string typed = "0↕1_1.5#10#1";
    const std::string plain = "0_3#4#0";
    struct Case {
        fs::path path;
        std::string make;  // "self", "nowhere" or "folder"
        std::string why;
    };
    // A missing file is something the program accepts, as the other tests show by leaving files
    // out. These paths are different: something stands there, and taking it for a missing file
    // could end in a save over it.
    const Case cases[] = {
        {table / "monsterPoint2005.txt", "self", "Too many levels of symbolic links"},
        {table / "monsterPoint2005.txt", "nowhere", "it is a link to no file"},
        {table / "normonsterPoint2005.txt", "folder", "it is not a file"},
        {table / "monsterPointAll.txt", "nowhere", "it is a link to no file"},
        {layout, "folder", "it is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " " + c.make);
        for (const auto& [name, text] :
             {std::pair{"monsterPoint2005.txt", typed}, std::pair{"normonsterPoint2005.txt", plain}}) {
            // Removes whatever stands at the name first. Opening a leftover symbolic link for
            // writing would follow the link instead of replacing it.
            fs::remove_all(table / name);
            std::ofstream(table / name, std::ios::binary) << text;
        }
        fs::remove_all(c.path);
        if (c.make == "folder") {
            fs::create_directory(c.path);
        } else {
            // Link targets are relative to the link's own folder. The file's own name as target
            // makes the link lead back to itself, and "nowhere" is a name that doesn't exist
            // there.
            fs::create_symlink(c.make == "self" ? c.path.filename() : fs::path("nowhere"), c.path);
        }
        std::string out;
        EXPECT_EQ(RunProgram("--data \"" + data.path().string() + "\" --scene 2005 --save", &out), 1) << out;
        EXPECT_NE(out.find("scene 2005 does not build: cannot read " + c.path.string() + ": " + c.why +
                           "; nothing written"),
                  std::string::npos)
            << out;
        std::error_code ec;
        // symlink_status looks at the link itself and doesn't follow it. If the program had
        // replaced the link by a regular file, the type would show it.
        EXPECT_EQ(fs::symlink_status(c.path, ec).type(),
                  c.make == "folder" ? fs::file_type::directory : fs::file_type::symlink);
        for (const auto& [name, text] :
             {std::pair{"monsterPoint2005.txt", typed}, std::pair{"normonsterPoint2005.txt", plain}}) {
            // The broken path is left out, as there is no text to read there. Its partner must
            // still have its old text.
            if (table / name != c.path) {
                EXPECT_EQ(*ReadFileBytes((table / name).string()), text) << name;
            }
        }
        // The loop start restores the two point files alone. Without this the broken list file or
        // layout folder would still be there in the next case and could be reported in place of
        // that case's own path.
        fs::remove_all(c.path);
    }
}

TEST(PointEditProgram, PlainMarkersOverTheLayoutAndALaidOutType) {
    TempDir data;
    const fs::path table = data / "Res/table";
    fs::create_directories(table);
    {
        // The host is needed in the test process for a moment, so that `SaveToFile` puts the
        // layout below the folder the program is then given with --data.
        auto host = std::make_shared<boot::HeadlessConfigHost>(data.path());
        host->dataPath = data.path().string();
        PlatformService<boot::ConfigHost>::Install(host);
        SceneCacheData layout;
        layout.floorDatas = MakeFloors({MakeFloor({0, 100, 0, 40}, 60), MakeFloor({0, 100, 60, 100}, 60)});
        Result<void> saved = layout.SaveToFile("2005");
        // Reset comes before the check, because a failed ASSERT leaves the function at once and
        // the host would stay installed for later tests.
        PlatformService<boot::ConfigHost>::Reset();
        ASSERT_TRUE(saved.ok()) << saved.error();
    }
    std::ofstream(table / "monsterPoint2005.txt", std::ios::binary) << "0↕1_1.5#10#0";
    std::ofstream(table / "normonsterPoint2005.txt", std::ios::binary)
        << "0_3#4#0|1_5.5#6#0|2_7#70#1|3_8#80#1";
    std::string out;
    // The layout asks for one marker of type 0 on floor 0 and one on floor 1. The bare key 2 in
    // the move belongs to the plain file, which gets markers here because the layout supplies two
    // floors for its four entries.
    ASSERT_EQ(RunProgram("--data \"" + data.path().string() +
                             "\" --scene 2005 --layout \"0=0#1:1#1\" --move \"2=7.25,75\" --save",
                         &out),
              0)
        << out;
    // Four plain markers over the two floors, the third moved; the laid-out type keeps its
    // first point and gets a proposed one on the second floor.
    EXPECT_EQ(*ReadFileBytes((table / "normonsterPoint2005.txt").string()),
              "0_3#4#0|1_5.5#6#0|2_7.25#75#1|3_8#80#1");
    // Level 1 is in the file already and keeps its values. Level 2 is new on floor 1, where there
    // are no candidates, so it is proposed at 0#0 with floor 1. The save adds it behind the
    // existing entry.
    EXPECT_EQ(*ReadFileBytes((table / "monsterPoint2005.txt").string()), "0↕1_1.5#10#0|0↕2_0#0#1");
    EXPECT_NE(out.find("0↕2_0#0#1\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace farsail::testing
