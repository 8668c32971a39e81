#pragma once
// Settings of the whole client.
//
// Every setting is a static field with its default fixed here; three sources
// change them at run time: the channel configuration shipped in the package
// (ChannelConfig.h), the user profile "UserProfile" in the persistent data folder
// (LoadUserProfile) and the build settings asset kept in `buildSet` (BuildCache.h).
// The path getters name the resource layout (run-time asset paths) and the
// development checkout used by the editor tooling. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/BuildSettings.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

class BuildCache;

enum class Language : int { chinese = 0, FChinese = 1, English = 2 };
enum class Dollarsign : int { Rmb = 1, Dollar = 2, Yen = 3, Won = 4 };
enum class GamePlatform : int { Android = 0, IOS = 1, PC = 2 };

class Config {
public:
    // ---- settings -------------------------------------------------------------------------
    static inline Language language = Language::chinese;
    static inline Dollarsign Dollar = Dollarsign::Rmb;
    static inline farsail::OrderedMap<Dollarsign, std::string> DollarSign = {
        {Dollarsign::Rmb, "¥"}, {Dollarsign::Dollar, "$"}, {Dollarsign::Yen, "￥"}, {Dollarsign::Won, "₩"}};
    static inline bool IsHaveEnglish = true;
    static inline bool IsHaveDebugReal = false;
    static inline bool IsReadTabByBytes = false;
    static inline bool IsTestBuy = false;
    static inline bool IsHaveDebug = false;
    static inline bool IsSurveyDebug = false;
    static inline bool isCheckReLogin = false;
    static inline int usingSDK = 1;
    static inline int AndroidSDKInt = 0;
    static inline bool needNotification = true;
    static inline bool sdkInit = false;
    static inline bool ReadPrivacy = false;
    static inline bool ReadUserPri = false;
    static inline Language SystemisZh_Hans = Language::chinese;
    static inline int CheckIndex = 0;
    static inline bool isFirstLogin = true;
    static inline bool isAccountLogin = false;
    static inline std::array<std::string, 5> CheckingSerNames = {"CheckVersion", "Login", "LoginSer",
                                                                 "EnterScene", "LvUp"};
    static inline bool MoveLockOneLine = false;
    static inline bool LockCam = false;
    static inline std::string IsInFlagState;
    // Suffix put after the folder words "table" and "Skill" of table and skill asset paths.
    static inline std::string modifyTabName;
    static inline std::string HttoAddress = std::string(farsail::build::kGameServerAddress);
    // Set from GetAppVersion() when the settings are first loaded.
    static std::string AppVersion;
    static inline std::string ChangeHttp;
    static inline std::vector<std::string> ImagePathToSetImp = {"Res/Image/", "Res/FChinese/",
                                                                "Res/English/"};
    static inline bool _isOpenHot = false;
    static inline bool IsUseScriptRunTime = false;
    static inline bool IsUseJsonTab = false;
    static inline int _frame = 60;
    static inline bool IsSkelUseClothes = true;
    static inline std::shared_ptr<BuildCache> buildSet;
    static inline GamePlatform gamePlatForm = GamePlatform::Android;
    static inline int ServerChannel = 0;
    static inline std::string IosEmojiText = "\u0635\u0636 ";
    static inline int HeroMaxStarLv = 15;
    static inline int InsMaxLv = 15;
    static inline int EquitMaxLv = 15;
    // Android activity behind EngineContext(); opaque to the game.
    static inline std::shared_ptr<void> _engineContext;
    static inline bool isInGameBegin = false;
    static inline bool isAndroidHasGoogle = false;
    static inline bool isAndroidConnGoogle = false;
    static inline std::string MarketShop = std::string(farsail::build::kAndroidMarketPackage);
    static inline std::string FirebaseUninstallToken = "-1";

    // ---- operations ---------------------------------------------------------------------------
    // "chinese", "FChinese" or "English" for language 0, 1, 2; empty for any other value.
    static std::string GetCurLanguage();
    static std::string GetHttpAddress();
    // "tv" + the application's version + "/".
    static std::string GetAppVersion();
    // Reads "UserProfile" into language, ReadPrivacy and ReadUserPri; a missing or
    // unreadable file changes nothing (an unreadable one is logged).
    static void LoadUserProfile();
    // Always true: resources are always compared with the resource server.
    static bool IsOpenHot() { return true; }
    static void SetIsOpenHot(bool value) { _isOpenHot = value; }
    static int Frame() { return _frame; }
    static std::shared_ptr<void> EngineContext();
    static void JumpToStore();
    static void JumpToGoogle();
    static void JumpMarketShop(const std::string& appPackage, const std::string& marketPackage);
    static void JumptoAppleStore();
    static void QuitGame();

    // ---- run-time resource names ------------------------------------------------------------
    static std::string UserProfileLoadPath();
    static std::string ConfigJsonPath();
    static std::string ConfigJsonLoadPath();
    static std::string DeviceModelAdapterPath();
    static std::string DeviceModelAdapterLoadPath();
    static std::string ScreenShotPath();
    static std::string DataCenterJsonPath();
    static std::string UIPrefabPath() { return "Res/Prefab/UIPrefab/"; }
    static std::string PrefabPath() { return "Res/Prefab/"; }
    // "Res/table/" with modifyTabName right after the word "table".
    static std::string TablePath();
    static std::string EngineTabPath() { return TablePath(); }
    static std::string GuidePath() { return "Res/table/guide/"; }
    static std::string TableBytesPath() { return "Res/tableByte/tab"; }
    static std::string TableJsonPath() { return "Res/tabjson/"; }
    static std::string ImagePath() { return "Res/Image/"; }
    static std::string FChineseImagePath() { return "Res/FChinese/"; }
    static std::string MusicPath() { return "Res/music/"; }
    static std::string UIEffectPath() { return "Res/effect/prefab/ui/"; }
    static std::string UIHeroEffectPath() { return "Res/effect/prefab/hero/"; }
    static std::string UIRoleEffectPath() { return "Res/effect/prefab/lihui/"; }
    static std::string BuffEffectPath() { return "Res/effect/prefab/buff/"; }
    static std::string SceneEffectPath() { return "Res/effect/prefab/scene/"; }
    static std::string SkelPath() { return "Res/Spine/"; }
    static std::string TaskFindPosPath1() { return "taskFindPos"; }
    static std::string TaskBattleNpcPathReadPath() { return "taskBattleNpc"; }
    static std::string SkelEffectReadPath() { return "spineEffect"; }
    static std::string MonsterTypeReadPath() { return "monsterType"; }
    static std::string MonsterPointAllReadPath() { return "monsterPointAll"; }
    static std::string MonsterPointReadPath(int sceneId);
    static std::string MonsterPointReadPathNor(int sceneId);
    static std::string ExploreLvPiratePath() { return "explore/pretreatment/ExploreLvPirate"; }
    static std::string ExplorNorLvCurPath() { return "explore/pretreatment/ExplorNorLvCur"; }
    static std::string ExplorNorLastMaxPath() { return "explore/pretreatment/ExplorNorLastMax"; }
    static std::string BattleExplorePath() { return "explore/pretreatment/BattleExplore"; }
    static std::string LandCaveDataPath() { return "explore/pretreatment/LandCaveData"; }
    static std::string SensitiveFilterPath() { return "SensitiveFilter"; }

    // ---- development checkout (editor tooling; see Config_tools.cpp) ------------------------
    // The folder AutoTreeDataPath() names when not empty (the tree tool's --tree-data); empty:
    // the source folder under the data folder.
    static inline std::string treeDataFolder;
    // The folders AutoGoTreeDataPath() and AutoProtoTreeDataPath() name when not empty (the
    // tree tool's --go-tree and --proto-tree); empty: the server documents beside the checkout.
    static inline std::string goTreeDataFolder;
    static inline std::string protoTreeDataFolder;
    static std::string guidePath();
    static std::string EngineTabPath1();
    static std::string DataCenterPath();
    static std::string AutoTreeDataPath();
    static std::string TabJsonPath();
    static std::string StoryAndAIIdCache();
    static std::string TaskFindPosPath();
    static std::string TaskBattleNpcWritePath();
    static std::string SkelEffectPath();
    static std::string SkelEffectWritePath();
    static std::string MonsterPointWritePath(int sceneId);
    static std::string MonsterPointWritePathNor(int sceneId);
    static std::string MonsterTypeWritePath();
    // Writes the monster type file of the editor tools at MonsterTypeWritePath().
    [[nodiscard]] static farsail::Result<void> SaveMonsterTypeData();
    static std::string MonsterPointAllWritePath();
    static std::string SkelPrefabPath();
    static std::string SkelPosCachePath();
    static std::string AndroidPath();
    // The data folder without its last folder / last two folders (each piece keeps its '/').
    static std::string ClientPath();
    static std::string ClintFatherPath();
    static std::string PlanPath();
    static std::string ArtPath();
    static std::string ArtLanguagePath();
    static std::string ArtLanguageChangePath();
    static std::string UnionFlagPath();
    static std::string WorldTaskPath();
    static std::string BattleCofPath();
    static std::string WorldMainTaskPath();
    static std::string PubMainTaskPath();
    static std::string WorldPubTaskPath();
    static std::string WorldMainTaskAwardPath();
    static std::string WorldTextPath();
    static std::string MainStoryPath();
    static std::string StoryExcelPath();
    static std::string StoryExcelPathTest();
    static std::string ProtoPath();
    static std::string ProtoTestPath();
    static std::string AutoGoTreeDataPath();
    static std::string AutoProtoTreeDataPath();
    static std::string SceneDataSerPath();
    static std::string GameMsgPath();
    static std::string StoryChinesePath();
    static std::string StoryOutExcelPath();
    static std::string StoryRulePath();
    static std::string ConfigAnalyzePath();
    static std::string DefaultLeadingPath();
    // "serverdoc" folders, or "tryserverdoc" while GameTools::isPlanTest is set.
    static std::string PlanTablePath();
    static std::string SercerdocPath();
    static std::string LanguagePath();
};

namespace GameVersionSpace {

// The user profile file: one JSON object with these members.
struct UserProfile {
    int Language = 0;
    bool ReadPrivacy = false;
    bool ReadUserPri = false;
};

// The channel configuration file: one JSON object with these members.
struct ChannelData {
    int ChannelId = 0;
    std::string IosEmojiText;
    std::string Path;
};

}  // namespace GameVersionSpace
