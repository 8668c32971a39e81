#pragma once
// TableMgr: the process-wide table manager.
//
// Theory of operation. Next to the table reader it owns what the game derives
// from the tables once: the translation dictionaries, the on-demand caches of
// the two split tables (battle_array, explore_pirate) and the lookup members of
// heroes, items, ships, scenes, stories, skeletons and exploration. The script
// assembly calls Init() once per manager; its 57 steps run in a fixed order, the
// five translation steps first, so later steps already read translated texts.
// Each step runs guarded: a step that fails is logged with its name and the next
// step runs; isInited is set before the first step, so Init runs once per
// manager. The re-login reset empties NewBattleArrayTab and drops the manager;
// the next manager starts empty and Init runs again.
//
// Members created by the constructor are plain containers; every other
// container member is std::optional and absent until the step that fills it
// creates it (readers rely on the absence: a missing dictionary translates
// nothing). Main thread only; table texts are read synchronously.
//
// Sections: [state] [init] [reader] [menu] [translation] [split tables]
// [lookups: battle] [lookups: hero] [lookups: items] [lookups: ships] [lookups: scenes]
// [lookups: stories] [lookups: skeletons] [lookups: explore] [lookups: npc] [lookups: awards]
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Separators.h"
#include "platform/engine/Math.h"
#include "tables/TableDict.h"
#include "tables/rows/AwardData.h"
#include "tables/rows/RowsFwd.gen.h"
#include "tables/rows/TableName.gen.h"

namespace farsail::engine {
class Transform;
}

namespace farsail::tables {

// Text keys looked up by std::string_view without a copy.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextMap = OrderedMap<std::string, std::string, TextHash, std::equal_to<>>;

struct Vec2Hash {
    size_t operator()(const engine::Vec2& v) const {
        return std::hash<float>{}(v.x) * 31u ^ std::hash<float>{}(v.y);
    }
};

template <typename V>
using IntMap = OrderedMap<int32_t, V>;
template <typename V>
using TextKeyMap = OrderedMap<std::string, V, TextHash, std::equal_to<>>;

// Called with each step's name as Init reaches it (tests and diagnostics).
using InitStepObserver = std::function<void(std::string_view step)>;
void SetInitStepObserver(InitStepObserver observer);

// A table path below the table folder that came from data (index files, scene
// ids, table text): relative, '/'-separated, no empty or "." / ".." segment, no
// '\\' or ':' and under `folder` (for example "battle/"). Logs a refusal.
bool IsSafeTablePath(std::string_view path, std::string_view folder);

}  // namespace farsail::tables

class TaskNpcCtrData;
class TaskNpcSceneCtrData;

class TableMgr : public Single2<TableMgr> {
public:
    // ------------------------------------------------------------ [state]
    struct idandpath {
        int32_t n1 = 0;    // first id of the range
        int32_t n2 = 0;    // last id of the range
        std::string path;  // table path of the split file
    };
    struct rangeValue {
        int32_t min = 0;
        int32_t max = 0;
    };
    // Records of the lookups built with their own steps.
    struct UpStarField;
    struct HeroStarEF;
    struct HardBooks;
    struct BaseAddition;
    struct MergeData;
    // The story NPC records (features/tasks/TaskNpcCtrData.h), filed by InitStoryMainNpcPos.
    using TaskNpcCtrData = ::TaskNpcCtrData;
    using TaskNpcSceneCtrData = ::TaskNpcSceneCtrData;

    using TextMap = farsail::tables::TextMap;
    template <typename V>
    using IntMap = farsail::tables::IntMap<V>;
    template <typename V>
    using TextKeyMap = farsail::tables::TextKeyMap<V>;
    template <typename R>
    using RowMap = IntMap<std::shared_ptr<R>>;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;

    // Separators of the table text form.
    static constexpr int32_t exclusiveInsMaxStar = 15;
    static constexpr char16_t RowFlagChar = u'\u2195';
    static constexpr std::string_view RowFlag = farsail::sep::kCellUtf8;
    static constexpr std::string_view ColumnsFlag = "\xE2\x8B\x9A\r\n";
    static constexpr std::string_view ColumnsOne = farsail::sep::kRowUtf8;
    static constexpr char16_t ColumnsChar = u'\u22DA';

    // Folder constants; the *Save* and script paths lie under the application data folder.
    static std::string TableByteReadPath();
    static std::string TableByteSavePath();
    static std::string tablePath();
    static std::string tableScritPath();

    int32_t TaskSideBase = 10000;

    // Translation dictionaries (built by the first five steps).
    std::optional<TextMap> gameMscs;
    std::optional<TextMap> configMscs;
    std::optional<TextMap> activeConfigMscs;
    std::optional<TextMap> RepeatIds;
    std::optional<TextMap> prefabMscs;
    std::optional<TextMap> guideMscs;
    std::optional<TextMap> StoryChinese;

    // Split tables.
    RowMap<Table::battle_array> NewBattleArrayTab;
    std::vector<std::string> AddedNewBattleArrayPath;
    RowMap<Table::explore_pirate> NewExplorePirateTab;
    std::vector<std::string> AddedNewExplorePiratePath;

    // Heroes.
    std::optional<IntMap<std::vector<std::shared_ptr<Table::hero_relations>>>> LinkHeros;
    std::optional<IntMap<std::vector<std::shared_ptr<Table::hero_relations>>>> LinkedHeros;
    std::optional<IntMap<int32_t>> ModifyHeroId;
    std::optional<IntMap<int32_t>> ModifyNpcId;
    std::optional<IntMap<int32_t>> norSkillNextLvStars;
    std::optional<IntMap<int32_t>> bigSkillNextLvStars;
    std::optional<IntMap<std::vector<int32_t>>> HeroSkin;
    std::optional<IntMap<std::vector<int32_t>>> PetSkin;
    std::optional<IntMap<std::string>> AllSkinName;
    std::optional<IntMap<std::shared_ptr<UpStarField>>> upStarFields;
    std::optional<IntMap<IntMap<int32_t>>> InsLock;
    std::optional<IntMap<std::string>> InsTypes;
    std::optional<IntMap<IntMap<int32_t>>> InsSkill;
    std::optional<IntMap<std::vector<int32_t>>> InsSkillLvNum;
    std::optional<IntMap<IntMap<std::vector<std::string>>>> PetStarData;

    // Items and equipment.
    std::optional<IntMap<int32_t>> ModifyInsId;
    std::optional<IntMap<int32_t>> ModifyPieceId;
    std::optional<IntMap<int32_t>> ModifyPropId;
    std::optional<IntMap<int32_t>> ModifyEquipId;
    std::optional<std::vector<int32_t>> EquipIdQua;
    std::optional<IntMap<std::shared_ptr<MergeData>>> MergeItemDatas;
    std::optional<RowMap<Table::prop>> TreasureData;
    IntMap<std::string> PropNames;
    IntMap<IntMap<std::vector<std::shared_ptr<AwardData>>>> EquipAwakenNeed;
    IntMap<IntMap<std::string>> EquipAwakenAddition;
    IntMap<std::vector<int32_t>> EquipAwakenLv;
    int32_t EquipAwakenMax = 0;
    std::optional<TextKeyMap<int32_t>> EquipMaxAdditions;
    TextKeyMap<std::shared_ptr<Table::back_prop>> BackProp;
    IntMap<TextMap> MountInfo;
    std::optional<IntMap<RowMap<Table::Fashion_shop>>> FashionShopData;

    // Ships and skills.
    std::optional<IntMap<std::vector<std::string>>> lvCondition;
    std::optional<IntMap<std::vector<int32_t>>> ShipSkillRound;
    std::optional<IntMap<std::string>> shipSkillYardName;
    std::optional<RowMap<Table::skillbooks>> SkillBookName;
    std::optional<TextKeyMap<int32_t>> MoblvLock;

    // Scenes and levels.
    std::optional<IntMap<std::vector<Vec3>>> SceneClickBoxes;
    std::optional<IntMap<IntMap<std::vector<int32_t>>>> LevelIds;
    IntMap<int32_t> ScoreIds;
    std::optional<IntMap<int32_t>> MonsterScene;
    std::optional<IntMap<int32_t>> SceneMainSea;
    std::optional<TextKeyMap<std::vector<int32_t>>> MonsterInScene;
    std::optional<TextMap> MonsterType;
    std::optional<RowMap<Table::place>> ModifyPlaceData;
    TextKeyMap<float> pcUIRatio;
    IntMap<farsail::OrderedMap<Vec2, std::vector<int32_t>, farsail::tables::Vec2Hash>> HeroExamPos;
    RowMap<Table::city_war_battle> CityWarScene;
    RowMap<Table::city_war_battle> CityWarNorMonster;

    // Stories and tasks (TaskItemNearDatas and LastStoryIds are keyed by TaskType value).
    std::optional<IntMap<RowMap<Table::side_mission>>> SideTaskTable;
    std::optional<IntMap<int32_t>> SideStoryLast;
    std::optional<IntMap<int32_t>> SideStoryFirst;
    std::optional<IntMap<int32_t>> SideStoryNeedMain;
    std::optional<IntMap<int32_t>> MainNextTabId;
    std::optional<IntMap<IntMap<std::vector<int32_t>>>> TaskItemNearDatas;
    std::optional<IntMap<std::vector<int32_t>>> LastStoryIds;
    std::optional<IntMap<RowMap<Table::achieve>>> achieveTable;

    // Skeletons.
    std::optional<TextKeyMap<int32_t>> SkelNames;
    std::optional<TextKeyMap<int32_t>> SkelNickNames;
    std::optional<TextKeyMap<int32_t>> MonsterIds;
    std::optional<IntMap<std::string>> MonsterNames;
    std::optional<IntMap<Vec3>> skelPos;
    std::optional<TextKeyMap<std::vector<std::string>>> skelEffectPaths;

    // Exploration.
    std::optional<TextMap> BattleExplore;
    std::optional<TextMap> LandCaveData;
    std::optional<IntMap<IntMap<IntMap<int32_t>>>> ExploreLvPirate;
    std::optional<IntMap<IntMap<IntMap<std::vector<int32_t>>>>> ExplorNorLvCur;
    std::optional<IntMap<IntMap<std::vector<int32_t>>>> ExplorNorLastMax;
    std::optional<IntMap<IntMap<farsail::OrderedMap<int64_t, int32_t>>>> ExplorePowerPirate;
    std::optional<IntMap<std::vector<int32_t>>> ExploreNpcType;
    std::optional<std::vector<int32_t>> OpenBattleSpeedLv;
    int32_t OpenBattleBreakLv = 0;
    std::optional<IntMap<std::string>> ExploreIsLandAward;
    std::optional<IntMap<std::string>> ExploreIsCaveAward;

    // Story NPC placements.
    IntMap<IntMap<std::vector<std::shared_ptr<TaskNpcCtrData>>>> StoryMainNpcPos;
    IntMap<std::shared_ptr<TaskNpcSceneCtrData>> StoryOurScenePos;
    IntMap<IntMap<std::vector<std::shared_ptr<TaskNpcSceneCtrData>>>> StoryNpcScenePos;
    TextKeyMap<int32_t> npcNameMap;
    IntMap<std::shared_ptr<TaskNpcCtrData>> npcTaskFind;
    IntMap<std::vector<int32_t>> mainStoryOverNpcMoveOur;
    IntMap<std::vector<std::shared_ptr<TaskNpcCtrData>>> mainStoryStartNpcMoveOur;

    // Reachable by the script assembly; nothing here creates or fills them.
    std::optional<IntMap<std::shared_ptr<HardBooks>>> CutString;
    std::optional<RowMap<Table::handbook_card>> TotalItem;
    std::optional<IntMap<int32_t>> InsmodifyId;
    std::optional<TextKeyMap<int32_t>> NameAndSkel;

    // Out of line: the members are many, and their construction and destruction is
    // compiled once here rather than in every user of Instance().
    TableMgr();
    ~TableMgr();

    // ------------------------------------------------------------ [init]
    // Builds the derived data in its 57 steps, once per manager.
    void Init();
    // Names of the steps of Init, in their order.
    static std::vector<std::string_view> InitStepNames();
    // Does nothing (the whole-table read is TableCache::ReadAllTab).
    void ReadAllTab() {}

    // ------------------------------------------------------------ [reader]
    // Read and save one table (tables/TableCacheSupport.h); the definitions are in
    // tables/manager/TableMgr_readers.h, which their callers include.
    template <typename T>
    farsail::tables::TablePtr<T> ReadTable(TableName name) const;
    template <typename T>
    farsail::tables::TablePtr<T> ReadTable(std::string_view name, bool isUseEditor) const;
    template <typename T>
    farsail::tables::TablePtr<T> ReadTableByte(TableName name) const;
    template <typename T>
    farsail::tables::TablePtr<T> ReadTableEditor(TableName name) const;
    template <typename T>
    bool SaveTableByte(const farsail::tables::TableDict<T>& t, TableName name) const;

    // ------------------------------------------------------------ [menu]
    // Keys of a table (or of a literal "1_A|2_B" list when there is no such table)
    // with each row's cell 1, untranslated; hasAll leads with -2 -> translated "全部".
    farsail::OrderedMap<int32_t, std::string> GetMenuName(std::string_view tabName, bool hasAll) const;
    // The distinct punctuation code units of str, walking until one repeats.
    static std::vector<char16_t> GetCharLst(std::string_view str);

    // ------------------------------------------------------------ [translation]
    void InitGameMscs();
    void InitConfigMscs();
    void InitPrefabMscs();
    void InitGuideMscs();
    void InitStoryMscs();

    // ------------------------------------------------------------ [split tables]
    void InitBattleId();
    void InitExploreId();
    std::shared_ptr<Table::battle_array> GetNewBATable(int32_t id);
    std::shared_ptr<Table::explore_pirate> GetNewEPTable(int32_t id);
    std::string ByIdBattle(int32_t id);
    std::string ByIdExplore(int32_t id);
    void SetBattleArrayTabOne(int32_t id, const std::string& tabPath, bool isUseEditor);
    void SetNewExplorePirateTabOne(const std::string& tabPath, int32_t id, bool isUseEditor);
    std::shared_ptr<Table::battle_array> GetBattleArrayTabOne(int32_t id, const std::string& tabPath,
                                                              bool isUseEditor);
    // The path of a battle split file by battle kind (tableMenu::battle_alltype),
    // order and level ("" when the level is not a decimal number).
    static std::string TypeBattleData(int32_t type, std::string_view order, std::string_view lv);
    // Drops the rows of one level file from the battle cache and forgets the file,
    // so the level's line-ups load again on their next use.
    void ClearBattleData(std::string_view order, std::string_view lv);

    const std::vector<idandpath>& BattleIndex() const { return idBattle; }
    const std::vector<idandpath>& ExploreIndex() const { return idExplore; }
    const std::vector<int32_t>& SceneExploreKinds() const { return sceneExplore; }
    const std::vector<int32_t>& VortexExploreKinds() const { return vortexExplore; }

    // ------------------------------------------------------------ [lookups: battle]
    // Reads the award index "award/path".
    void InitBattleAward();
    // Copies of the award records of a battle (callers may change them); empty when
    // no award file names the id. The first entry of a repeated id wins.
    std::vector<std::shared_ptr<AwardData>> GetBattleAward(int32_t id);
    // The path of an explore split file by enemy kind, order and difficulty.
    std::string TypeExploreData(int32_t type, std::string_view order, std::string_view diff);
    // The explore_pirate row of a scene, enemy kind and level; null (no log) when not listed.
    std::shared_ptr<Table::explore_pirate> GetExplorePirate(int32_t sceneId, int32_t typeId, int32_t lv);

    // ------------------------------------------------------------ [lookups: hero]
    void InitLinkHeros();
    void InitModifyHeros();
    void InitNpcHeros();
    void InitSkillLvData();
    void InitHeroSkin();
    void InitSkinName();
    void InitLockInsNum();
    void InitInsTypes();
    void InitUpStarFild();
    // Coloured effect text of the hero's exclusive inscription at a star; "" when missing.
    std::string GetInsMscByInsStar(int32_t heroId, int32_t insStar) const;
    // Coloured effect text of an inscription by its key; "" when missing.
    std::string GetInsMscByInsId(int32_t insSkillId) const;
    // Whether the hero has a relation to an owned hero (exact text) not linked yet.
    bool IsHaveLinkHot(const std::vector<std::string>& haveHeroIds, std::string_view heroId,
                       const std::vector<int32_t>& isLinkedIds) const;
    // The pet's skin ids led by 0 ([0] for a pet without skins); rebuilds PetSkin on a miss.
    const std::vector<int32_t>& GetPetSkin(int32_t petId);
    // PetStarData, built on the first call.
    const IntMap<IntMap<std::vector<std::string>>>& SetPetStarData();

    // ------------------------------------------------------------ [lookups: items]
    void InitModifyInss();
    void InitPieceInss();
    void InitPropInss();
    void InitMergeItemDatas();
    void InitTreasureDatas();
    // Adds the names of the nine item tables still missing from PropNames.
    void GetPropName();
    void InitEquipAwaken();
    void InitEquipAdditions();
    void InitBackProp();
    void InitModifyEquip();
    void InitMounts();
    // The item's name; the translated " 缺少道具" when no table names it.
    std::string GetPropName(int32_t id);
    // EquipMaxAdditions[desc + quality + star], or -1.
    int32_t GetMaxEquipValue(std::string_view desc, int32_t quality, int32_t star) const;
    // FashionShopData, built on the first call.
    const IntMap<RowMap<Table::Fashion_shop>>& GetFashionShopData();

    // ------------------------------------------------------------ [lookups: ships]
    void InitShipLvCondition();
    void InitShipSkillRound();
    // Keys "<sceneId><MonsType>"; the first row of a key wins, a repeat is logged.
    void InitMobLvLock();
    // The name of the shipyard type of a ship skill; "" when none (last row wins).
    std::string GetShipSkillYardName(int32_t skillId);
    // The skill book that teaches a skill; null when none (last row wins).
    std::shared_ptr<Table::skillbooks> GetSkillBook(int32_t skillId);

    // ------------------------------------------------------------ [lookups: scenes]
    void InitSceneClickBoxes();
    void InitLevelIds();
    void InitScoreIds();
    void InitMonsterScene();
    void InitPicPlaceDatas();
    void InitSceneMonster();
    void InitMonsterType();
    void InitSceneMainSea();
    void InitPcUI();
    void InitHeroExamPos();
    // Fills CityWarScene and CityWarNorMonster once per manager (not an Init step).
    void InitCityWarTable();

    // ------------------------------------------------------------ [lookups: stories]
    void InitAchieveDatas();
    void InitSideTaskDatas();
    void InitSideStoryLast();
    void InitSideStoryFirst();
    void InitSideStoryNeedMain();
    void InitTaskNearData();
    void GetStoryLastIds();
    void InitMainNextTabId();

    // ------------------------------------------------------------ [lookups: skeletons]
    void InitSkelNames();
    void AddSkelPos();
    void ReadSkelEffect();
    // Places the children "top", "middle" and "down" of a skeleton object at the stored heights.
    void SetSkelPos(int32_t id, farsail::engine::Transform& item) const;
    // Skeleton id of the first unit of a line-up; 0 when the line-up is missing.
    static int32_t GetSkelByFirstBattlenpcInfo(int32_t battleNpcId);
    // Skeleton id of a line-up's monster; the fallback 110018 when the line-up is missing.
    static int32_t GetOutBattleSkelID(int32_t battleNpcId, bool isRealScene);
    // Skeleton id of a monster (its sea skeleton at sea in a real scene); 110018 without a row.
    static int32_t GetMonsterSkelId(int32_t monsterId, bool isRealScene);
    static constexpr int32_t kFallbackMonsterSkel = 110018;
    void GetSkelId() {}

    // ------------------------------------------------------------ [lookups: explore]
    void InitExplorePirate();
    void InitExploreNpcType();
    void InitOpenBattleSpeedLv();
    void InitExploreIsLandAward();

    // ------------------------------------------------------------ [lookups: npc]
    // Story NPC placements of the main talk; needs the NPC scenes of the route finding.
    void InitStoryMainNpcPos();

    // ------------------------------------------------------------ [lookups: awards]
    // The awards of `str` ('|'-separated, no bonus) through TranTool::ToAward; a text
    // that does not read is logged with `what` and gives no awards.
    static std::vector<std::shared_ptr<AwardData>> AwardsOf(std::string_view str, bool checkRank,
                                                            std::string_view what);
    // The award of the text before the first '|'; null when there is none.
    static std::shared_ptr<AwardData> OneAwardOf(std::string_view str, bool checkRank, std::string_view what);

private:
    struct InitStep;
    static std::span<const InitStep> Steps();
    void InitExploreData();

    bool isInited = false;
    std::vector<int32_t> sceneExplore;
    std::vector<int32_t> vortexExplore;
    std::vector<idandpath> idBattle;
    std::vector<idandpath> idExplore;
    std::vector<std::pair<std::shared_ptr<rangeValue>, std::string>> BattleAwardPaths;
    IntMap<std::vector<std::shared_ptr<AwardData>>> allAward;

    // ------------------------------------------------------------ [lookups: private]
    bool cityWarBuilt = false;
};
