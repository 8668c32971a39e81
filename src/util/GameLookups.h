#pragma once
// What the game-text helpers of StringTool, TextTool, ColorTool and RegexTool
// read of other parts of the client: the configuration tables, the player
// data tree, item presentation and toasts, awards, task conditions, the world
// scene and the server clock.
//
// Each owner fills its own table of functions once it is up (the table
// manager fills Tables, the data-tree owner fills Tree, and so on); the text
// helpers ask at every call, so an owner that is dropped and rebuilt is seen
// at once. A function that is not filled reads as "no such row / no value":
// look-ups give std::nullopt, flags false, counts 0, texts empty, and a toast
// goes nowhere. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Result.h"

namespace farsail::lookups {

// A translated text column of one table row, or nullopt when the row is missing.
using RowText = std::function<std::optional<std::string>(int32_t rowId)>;
using RowInt = std::function<std::optional<int32_t>(int32_t rowId)>;

struct ActionSentence {
    std::string act;    // shown to the actor
    std::string acted;  // shown to the receiver
};

struct UnlockConditions {
    std::string OpenCondition1;  // '|'-separated condition strings, may be empty
    std::string OpenCondition2;
};

// Kinds of scene as the scene table writes them.
inline constexpr int32_t kSceneTypeOther = 3;
inline constexpr int32_t kSceneTypeBattle = 6;

struct Tables {
    // Derived lookups of the table manager's Init (hero / NPC battle row -> non-zero ModifyId).
    RowInt ModifyHeroId;
    RowInt ModifyNpcId;
    RowInt ShipSkinModifyId;  // ship_skin.ModifyId
    std::function<std::optional<UnlockConditions>(int32_t unlockId)> Unlock;
    RowText BaseColorName;       // basecolor.name, a colour code as it follows '#'
    RowText ChatTemplete;        // chat_content_type.Templete, translated
    RowText ChatSystemContent;   // chat_system_type.Content, translated
    std::function<std::optional<ActionSentence>(int32_t rowId)> ActionSentenceRow;
    RowText FightBattleVidioName;
    RowText SceneName;
    RowInt SceneType;            // scene.scene_type
    RowText ActivityTypeName;
    RowText GrowthRankName;
    RowInt FashionSkeletonId;    // fashion row's skeleton id
    RowText BattleArrayName;     // split battle line-up table, loaded on demand
    RowText ExplorePirateName;   // split explore pirate table, loaded on demand
    // back_prop row id of the row whose BindProp is the decimal text `itemId`.
    std::function<std::optional<int32_t>(std::string_view itemId)> BackPropId;
    // moblvlock RoleLv under the decimal scene id followed by the decimal monster type.
    std::function<std::optional<int32_t>(std::string_view key)> MoblvLock;
    // Story text in the current language; nullopt when the map is absent or lacks the text.
    std::function<std::optional<std::string>(std::string_view text)> StoryChinese;
};

struct ItemCount {
    int64_t Num = 0;
    int64_t Add = 0;
    int64_t Reduce = 0;
};

struct Tree {
    std::function<int32_t()> OnLevelId;    // Our.Level.OnLevelId; 0 before the server sent it
    std::function<std::string()> RoleName;  // Our.Role.Name
    std::function<int32_t()> RoleSerId;     // Our.Role.SerId
    std::function<bool(std::string_view key)> IsFriendKey;  // an Our.Friend.FriendList entry has this Key
    // Our.Item.Itemlist entry under the decimal item id.
    std::function<std::optional<ItemCount>(std::string_view itemId)> Item;
};

// The fields of an award record the text helpers read.
struct AwardView {
    int32_t id = 0;
    int64_t num = 0;
    bool showTime = false;
    int32_t realTime = 0;
};

struct Presentation {
    // Display name of an item id (-3: the plain name; other times add a duration tag).
    std::function<std::string(int32_t iconId, int32_t time)> GetIconName;
    // Display description of an item id (-3, -3: the plain description).
    std::function<std::string(int32_t iconId, int32_t realTime, int32_t endTime)> GetIconMsc;
    // Queues a finished (translated and filled) text as a toast.
    std::function<void(const std::string& text)> ShowToast;
    // The award record of the first item of an award text; nullopt for an empty text;
    // an error for a malformed one.
    std::function<Result<std::optional<AwardView>>(std::string_view award, bool checkRank)> ToOneAward;
    // The awards of a '|'-separated award text written out as item name, '*' and count, joined by ','.
    std::function<Result<std::string>(std::string_view award)> AwardNamesText;
};

struct Tasks {
    // Player-facing text of one condition string.
    std::function<std::string(std::string_view condition)> GetLockTitle;
};

struct World {
    std::function<bool(int64_t roleId)> InBlackRoleIds;  // SceneMainData.BlackRoleIds
    std::function<bool(int64_t roleId)> InBlockRoleIds;  // SceneMainData.BlockRoleIds
    std::function<bool()> SceneSyncIsCross;              // cross-server scene synchronisation runs
    // The end time (Unix seconds) has passed on the server clock.
    std::function<bool(int64_t endTime)> IsEnd;
};

Tables& TablesOf();
Tree& TreeOf();
Presentation& PresentationOf();
Tasks& TasksOf();
World& WorldOf();

// Empties every table (tests, and the re-login reset before the owners fill them again).
void ResetAll();

}  // namespace farsail::lookups
