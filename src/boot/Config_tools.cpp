// Config: files and folders of the development checkout that the editor tooling
// reads and writes. The running game does not use them, except that the script
// assembly reads ClientPath and DataCenterPath.
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "boot/ConfigText.h"
#include "platform/base/PlatformService.h"
#include "util/GameTools.h"
#include "util/PathTool.h"
#include "util/StringTool.h"

namespace {

// Asks the host on each call, so paths follow whichever ConfigHost is installed at that time. The
// names added to it here begin with a slash.
std::string DataFolder() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath();
}

// Under the data folder, through the table rename.
std::string TableFile(std::string_view relative) {
    // Only the relative part is renamed. A checkout that lies in a folder such as "/work/tables"
    // keeps its own name, because the data folder is added afterwards.
    return DataFolder() + farsail::boot::ModifyTableWord(relative);
}

// Joins without adding a separator: the relative names start without a slash, so ClintFatherPath
// must end with one.
std::string UnderFather(std::string_view relative) {
    return Config::ClintFatherPath() + std::string(relative);
}

std::string ServerDoc(std::string_view rest) {
    // The flag swaps the top folder only: "/config" gives "serverdoc/config" normally and
    // "tryserverdoc/config" while isPlanTest is set. The rest must bring its own leading slash.
    return UnderFather((GameTools::isPlanTest ? "tryserverdoc" : "serverdoc") + std::string(rest));
}

}  // namespace

// Does not go through TableFile, so this folder stays the same whatever modifyTabName holds.
std::string Config::guidePath() {
    return DataFolder() + "/Res/table/guide/";
}
std::string Config::EngineTabPath1() {
    // With modifyTabName "_x" this ends in "/Res/table_x/"; with an empty one it ends in
    // "/Res/table/".
    return TableFile("/Res/table/");
}
std::string Config::DataCenterPath() {
    return DataFolder() + "/Res/DataCenter/center.bin";
}
std::string Config::AutoTreeDataPath() {
    // A non-empty treeDataFolder replaces the whole path and is returned as it stands, so it needs
    // its own trailing slash if callers append file names.
    return treeDataFolder.empty() ? DataFolder() + "/Script/Http/Tree/Auto/" : treeDataFolder;
}
std::string Config::TabJsonPath() {
    return DataFolder() + "/Res/tabjson/";
}
std::string Config::StoryAndAIIdCache() {
    return DataFolder() + "Res/Cache/StoryAndAIIdCache.txt";
}
std::string Config::TaskFindPosPath() {
    return TableFile("/Res/table/taskFindPos.txt");
}
std::string Config::TaskBattleNpcWritePath() {
    return TableFile("/Res/table/taskBattleNpc.txt");
}
std::string Config::SkelEffectPath() {
    return DataFolder() + "/Res/effect/prefab/spineFX/";
}
std::string Config::SkelEffectWritePath() {
    return TableFile("/Res/table/spineEffect.txt");
}
std::string Config::MonsterPointWritePath(int sceneId) {
    // The scene number is added after the rename, so it never takes part in the word search. Scene
    // 12 without a suffix gives "/Res/table/monsterPoint12.txt" under the data folder.
    return TableFile("/Res/table/monsterPoint") + farsail::boot::DecimalText(sceneId) + ".txt";
}
std::string Config::MonsterPointWritePathNor(int sceneId) {
    // Same scheme as MonsterPointWritePath with another file prefix, so both files of one scene
    // can lie side by side.
    return TableFile("/Res/table/normonsterPoint") + farsail::boot::DecimalText(sceneId) + ".txt";
}
std::string Config::MonsterTypeWritePath() {
    return TableFile("/Res/table/monsterType.txt");
}
farsail::Result<void> Config::SaveMonsterTypeData() {
    // Writes to the path MonsterTypeWritePath gives at this moment, suffix included, and hands the
    // writer's result back; the caller has to look at it for a failure.
    return PathTool::WriteMonsterTypeByDic(MonsterTypeWritePath());
}
std::string Config::MonsterPointAllWritePath() {
    return TableFile("/Res/table/monsterPointAll.txt");
}
std::string Config::SkelPrefabPath() {
    return DataFolder() + "/Res/Prefab/Spine/middle/";
}
std::string Config::SkelPosCachePath() {
    return DataFolder() + "/Res/table/spineposcache.txt";
}

std::string Config::AndroidPath() {
    constexpr std::string_view kFrom = "client/Assets";
    constexpr std::string_view kTo = "serverdoc/AndroidAB";
    std::string path = DataFolder();
    // Replaces every occurrence, and goes on searching behind the inserted text.
    // "/work/client/Assets" becomes "/work/serverdoc/AndroidAB"; a data folder without
    // "client/Assets" comes back unchanged.
    for (size_t at = path.find(kFrom); at != std::string::npos; at = path.find(kFrom, at + kTo.size())) {
        path.replace(at, kFrom.size(), kTo);
    }
    return path;
}

std::string Config::ClientPath() {
    return StringTool::CutDir(DataFolder(), 1);
}
std::string Config::ClintFatherPath() {
    // The base of every UnderFather path, cut one level higher than ClientPath. A change to its
    // trailing separator would break all of those joins.
    return StringTool::CutDir(DataFolder(), 2);
}

std::string Config::PlanPath() {
    return UnderFather("plan/");
}
std::string Config::ArtPath() {
    return UnderFather("art/");
}
std::string Config::ArtLanguagePath() {
    return UnderFather("art/other/多语言图片.xlsx");
}
std::string Config::ArtLanguageChangePath() {
    return UnderFather("art/other/变化的多语言图片.xlsx");
}
std::string Config::UnionFlagPath() {
    return UnderFather("art/other/unionflag_联盟旗帜表.xlsx");
}
std::string Config::WorldTaskPath() {
    return UnderFather("world/StoryExcel/task_任务道具相关.xlsx");
}
std::string Config::BattleCofPath() {
    return UnderFather("world/世界观文档/战斗配置表.xlsx");
}
std::string Config::WorldMainTaskPath() {
    return UnderFather("world/世界观文档/【脚本】主线任务 剧情脚本.xlsx");
}
std::string Config::PubMainTaskPath() {
    return UnderFather("world/世界观文档/【脚本】酒馆英雄任务 剧情脚本.xlsx");
}
std::string Config::WorldPubTaskPath() {
    return UnderFather("world/世界观文档/（测试）酒馆.xlsx");
}
std::string Config::WorldMainTaskAwardPath() {
    return UnderFather("world/世界观文档/断言和奖励.xlsx");
}
std::string Config::WorldTextPath() {
    // Ends without a slash, unlike StoryExcelPath, so a caller that appends a file name must add
    // the separator.
    return UnderFather("world/世界观文档");
}
std::string Config::MainStoryPath() {
    return UnderFather("world/世界观文档/story_剧情表.xlsx");
}
std::string Config::StoryExcelPath() {
    return UnderFather("world/StoryExcel/");
}
std::string Config::StoryExcelPathTest() {
    return UnderFather("world/StoryExcel/test.xlsx");
}
std::string Config::ProtoPath() {
    return UnderFather("serverdoc/iproto_auto/");
}
std::string Config::ProtoTestPath() {
    return UnderFather("serverdoc/interface_doc/");
}
std::string Config::AutoGoTreeDataPath() {
    // The override goTreeDataFolder wins when it is not empty and is used whole, not joined to the
    // father folder.
    return goTreeDataFolder.empty() ? UnderFather("serverdoc/iproto/") : goTreeDataFolder;
}
std::string Config::AutoProtoTreeDataPath() {
    return protoTreeDataFolder.empty() ? UnderFather("serverdoc/protobuf/") : protoTreeDataFolder;
}
std::string Config::SceneDataSerPath() {
    // This path and the other literal "serverdoc/" paths around it ignore isPlanTest; only those
    // built by ServerDoc below switch to "tryserverdoc".
    return UnderFather("serverdoc/config/sceneRoad_场景路面.xlsx");
}
std::string Config::GameMsgPath() {
    return UnderFather("serverdoc/config/gamemsg_游戏中提示.xlsx");
}
std::string Config::StoryChinesePath() {
    return UnderFather("serverdoc/config/storychinese_剧情中文.xlsx");
}
std::string Config::StoryOutExcelPath() {
    return UnderFather("serverdoc/config/task_联盟酒馆支线.xlsx");
}
std::string Config::StoryRulePath() {
    return UnderFather("serverdoc/config/story_剧情自动化相关.xlsx");
}
std::string Config::ConfigAnalyzePath() {
    return UnderFather("serverdoc/tool/解析配置/ExportConfig_解析配置.xlsx");
}
std::string Config::DefaultLeadingPath() {
    return UnderFather("serverdoc/tool/解析配置/Default_默认导入表.xlsx");
}

std::string Config::PlanTablePath() {
    // Follows isPlanTest on each call, so a path kept from before the flag changed still points to
    // the former folder.
    return ServerDoc("/config");
}
std::string Config::SercerdocPath() {
    return ServerDoc("");
}
std::string Config::LanguagePath() {
    return ServerDoc("/Language");
}
