#pragma once
// TextTool: parsers and writers of the game's separator texts.
//
// Theory of operation
// - Separator parsing: tables, server values and local files carry lists,
//   maps, points and vectors as plain text: '|' between items, '_' between the
//   fields of an item, ':' key/value, ',' inside "(x,y,z)", '#' inside scene
//   points, '-' inside story keys ('^', '/', '&', '↕', '⋚', '✟', '♂' elsewhere).
//   Splitting keeps empty pieces and trims nothing. Number items are read by
//   the strict parsers of platform/base/NumberFormat.h (white space around an item is
//   allowed). The parsers never catch: a malformed number, a missing field or
//   a repeated key comes back as an error naming the text and the item, and no
//   partial result is returned; the caller decides what the player sees.
// - Counter texts: one symbol per counter in the 70-symbol alphabet NumIndex,
//   or decimal counters separated by '|'; the server stores the same texts,
//   so the alphabet must match it symbol for symbol. Indexes that pad a text
//   come from server values and are capped (platform/base/Limits.h).
// - Chinese numerals, hour and minute texts, megabyte texts, date-times of 1970 seconds.
// - Code-generation text: line-based edits of generated source files and the
//   schema's base type names (tooling only).
// - Text files and digests: whole files in UTF-8, files line by line, gzip reply
//   bodies, MD5 digests (members of the base TextToolFiles, util/TextTool_files.h).
// - Chat and broadcast texts: chat records (JSON objects of texts) turned into
//   the rich text of one chat line from the translated table templates. Names
//   and messages of players are stripped of rich-text tags before they go into
//   a template. Formatting failures show a fixed fallback text.
// - Step lists ('10&award^30&award') and range lists ('1_1&10^2_5&20'):
//   progress against the next step, awards by score or step, prices by use.
// - Item counts and game look-ups: owned counts with their back_prop copies,
//   id ranges, role asset paths, ship speed, social animations, scene kinds.
// Table rows come from TableCache; the table manager's lookups from TableMgr, the
// data tree from AllValueData and item names from UIToolMain, all called directly.
// Every length and index counts UTF-16 code units. Static, stateless, main thread.
//
// Sections: [separators] TextTool.cpp, [counters] TextTool_counters.cpp,
// [codegen] TextTool_codegen.cpp, [files] TextTool_files.cpp, [chat]
// TextTool_chat.cpp (text height in TextTool_height.cpp), [steps]
// TextTool_steps.cpp, [look-ups] TextTool_lookups.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/widgets/LoopScroll.h"
#include "util/StringTool.h"
#include "util/TextTool_files.h"

namespace tableMenu {
enum class scene_type : int32_t;
}
namespace farsail::engine::ui {
class Text;
}

class TextTool : public farsail::TextToolFiles {
public:
    template <typename T>
    using Parsed = farsail::Result<T>;
    using Vector2 = farsail::engine::Vec2;
    using Vector3 = farsail::engine::Vec3;

    // ---- [separators] flat lists ----
    // Null or empty text: empty list. SplitToInt reads an empty item as 0.
    static Parsed<std::vector<int32_t>> SplitToInt(farsail::NullableText str, char16_t c);
    static Parsed<std::vector<int64_t>> SplitToLong(farsail::NullableText str, char16_t c);
    static Parsed<std::vector<float>> SplitToFloat(farsail::NullableText str, char16_t c);
    static std::vector<std::string> SplitToString(farsail::NullableText str, char16_t c);
    // No empty-text rule: the empty text is one empty (malformed) item; null is an error.
    static Parsed<std::vector<int32_t>> ToListInt(farsail::NullableText str, char16_t c);
    static Parsed<std::vector<int64_t>> ToListLong(farsail::NullableText str, char16_t c);
    static Parsed<std::vector<float>> ToListFloat(farsail::NullableText str, char16_t c);

    // ---- [separators] nested lists and maps ----
    static std::vector<std::vector<std::string>> SplitToString2(farsail::NullableText str, char16_t first,
                                                                char16_t second);
    static Parsed<std::vector<std::vector<int32_t>>> ToListListInt(farsail::NullableText str, char16_t cBig,
                                                                   char16_t c2);
    // First number of each piece is the key, the second the value; a repeated key is an error.
    static Parsed<farsail::OrderedMap<int32_t, int32_t>> ToMapInt(farsail::NullableText str, char16_t cBig,
                                                                  char16_t c2);
    static Parsed<farsail::OrderedMap<std::string, std::string>> ToMap(farsail::NullableText str,
                                                                       char16_t cBig, char16_t c2);

    // ---- [separators] vectors and points ----
    static Parsed<Vector2> StringToVector2(farsail::NullableText str);
    static Parsed<Vector3> StringToVector3(farsail::NullableText str);
    static Parsed<Vector3> StringToVector3(farsail::NullableText str, char16_t splitStr);
    static Parsed<Vector3> StringToVector3Base(farsail::NullableText str);
    static Parsed<Vector2> ToVector2(farsail::NullableText str);
    static Parsed<std::vector<Vector2>> SplitToPos(farsail::NullableText str);
    static Parsed<Vector2> SitStrGetPos(farsail::NullableText sitStr);

    // ---- [separators] other operations ----
    static std::string CutFirstByChar(std::string_view str, char16_t c);
    // The value of an IsInt text, else -1 (also for a lone sign or a value beyond 32 bits).
    static int32_t ToInt(farsail::NullableText str);
    static std::string CutNoUse(std::string_view str);
    static std::string Cufeed(std::string_view str);
    // Regular-expression escapes (\n, \t, \x41, \u4e00, \., ...) turned into their characters.
    static std::string CutLinefeed(std::string_view str);
    static void GetData(std::string_view str, const std::vector<char16_t>& param);
    // '1-2-13' -> "10213"; null or empty -> "0".
    static Parsed<std::string> GetStoryId(farsail::NullableText str);
    // GetStoryId as a number when IsInt accepts it (and it fits 32 bits), else 0.
    static Parsed<int32_t> GetStoryIdInt(farsail::NullableText str);
    // 10213 -> '1-2-13'. Precondition: at least five digits.
    static std::string GetStrStoryId(int32_t id);

    // ---- [counters] ----
    static const std::vector<std::string>& NumIndex();
    static void InitNumCount();
    static int StringGetOne(std::string_view str, int index);
    // Pads with '0' up to index; num of 70 or more stores '0'. Rejects an index
    // outside 0..kMaxCounterIndex and a negative num.
    static Parsed<std::string> StringSetOne(std::string_view str, int index, int num);
    // An item of more digits than 32 bits hold is an error.
    static Parsed<int> StringGetOneCont(std::string_view str, int index);
    // Rejects an index outside 0..kMaxCounterIndex.
    static Parsed<std::string> StringSetOneCont(std::string_view str, int index, int num);
    // Precondition: 0 <= index <= 30.
    static bool IntGetOne(int n, int index);
    // Precondition: number >= 0.
    static std::string NumberToChinese(int number);
    static std::string HourTurnToDays(int hour);
    static std::string MinTurnToHour(int Min);
    // A byte count as megabytes with one decimal ("1.5M").
    static std::string ToMStr(int64_t size);
    // The date-time `time` seconds after 1970 (GameTime::GetDateTimeFrom1970Ticks). A time
    // outside the date-times of the years 1 to 9999 is refused.
    [[nodiscard]] static Parsed<farsail::DateTime> ToDateTime(int64_t time);

    // ---- [chat] ----
    using ChatRecord = farsail::OrderedMap<std::string, std::string>;
    using ChatCallback = std::function<void(const ChatRecord&)>;

    // Display text of a chat line of kind CType; callback (may be empty) gets the record read.
    static std::string GetChatStr(int32_t Channel, int32_t CType, std::string_view Message,
                                  const ChatCallback& callback);
    // Display text of a system broadcast; a Message that is not a JSON object of texts is an error.
    [[nodiscard]] static Parsed<std::string> GetSystemChatStr(std::string_view Message,
                                                              const ChatCallback& callback);
    // "  【name*count】" for every '|' item of an award text.
    [[nodiscard]] static Parsed<std::string> ToProps(std::string_view str);
    // Names of the first numbers of the 'id_count' items, joined by ','.
    [[nodiscard]] static Parsed<std::string> StrArrToPropName(farsail::NullableText str);
    // Display height of the text component's text at its rectangle's width, times the
    // canvas scale; emoji codes '【x】' measure as two emoji and a space when isEmojiText.
    // 0 for a destroyed component.
    static float GetHeight(const farsail::engine::Ref<farsail::engine::ui::Text>& item, bool isEmojiText);
    // With CJK, kana or Hangul: at most hasHan units; otherwise letters and digits weigh 1,
    // every other unit 2, at most noHan.
    static bool VerifyLengthLimit(std::string_view str, int32_t hasHan, int32_t noHan);

    // ---- [steps] ----
    // [state, progress, step size, threshold]; state 0 working, 1 reached, 2 no such step.
    static Parsed<std::array<int64_t, 4>> GetProcessState(std::string_view process, int64_t lv,
                                                          int32_t lastLevel);
    static Parsed<std::array<int64_t, 3>> GetEquipOrInsProcessState(std::string_view process, int64_t score,
                                                                    int32_t lastLevel);
    static Parsed<std::string> GetProcessAwardByScore(std::string_view process, int64_t score);
    // Precondition: index >= 0.
    static Parsed<std::string> GetProcessAwardByIndex(std::string_view process, int32_t index);
    static Parsed<std::string> GetUseStr(std::string_view str, int32_t Times);
    // Filled fraction 0..1 of a bar with evenly spaced marks; 0 below the first mark.
    static float GetRate(const std::vector<int32_t>& rates, int32_t nowRate);

    // ---- [look-ups] ----
    static inline float minSpeedX = 5;
    static inline float minSpeedY = 5;
    static inline float MaxSpeedX = 10;
    static inline float MaxSpeedY = 10;
    static const farsail::OrderedMap<std::string, int32_t> AniNamesTypes;
    static const farsail::OrderedMap<int32_t, std::string> AniIdNames;

    static int64_t GetItemNum(int32_t id);
    static int64_t GetItemNum(int64_t id);
    static int64_t GetBackItemNum(int64_t id);
    static int64_t GetItemNumTotalAdd(int32_t id);
    static int64_t GetItemNumTotalReduce(int32_t id);
    static bool IsResourceProp(int32_t id);
    static int32_t getSex(int32_t iconId);
    static bool HaveRole(int32_t skelId);
    static std::string GetRoleFashionSkelPathByIconId(int32_t roleId, int64_t FTime, int32_t fashionId);
    static std::string GetUIRoleFashionSkelPathByIconId(int32_t roleId, int64_t FTime, int32_t fashionId);
    static std::string GetRoleIcon(int32_t iconId, int32_t fashion, int64_t FTime);
    static std::string GetRoleIconBg(int32_t iconBgId);
    static std::string GetRoleTile(int32_t titleId);
    static std::string GetUnionIcon(int32_t iconId);
    static int32_t MoidfyShipSpeed(int32_t shipSpeed);
    [[nodiscard]] static Parsed<int32_t> GetAniId(std::string_view aniName);
    [[nodiscard]] static Parsed<std::string> GetAniName(int32_t aniId);
    // Battle for "Battle"; the scene row's kind for a scene id; Other for anything else.
    static tableMenu::scene_type GetSceneType(farsail::NullableText sceneId);
    static int32_t GetMonsterTypeLock(int32_t SceneId, int32_t MonsType);
    static std::string ChangeStoryTextStr(farsail::NullableText str);

    // Award grids on the grid's recycling list: item spacing (24.8, 5.9), one item view per
    // entry, each named after its index and filled by action(view, item, index). Nothing
    // happens when the grid has no recycling list (logged).
    template <typename T, typename Action>
    static void InitItems(farsail::engine::Transform& awardgrid, const std::vector<T>& dayAwardList,
                          Action action);
    template <typename T, typename Action>
    static void InitItems(farsail::engine::Transform& awardgrid, const farsail::OrderedMap<int32_t, T>& dic,
                          Action action);
    // As above; `pos` has no effect.
    template <typename T, typename Action>
    static void InitItems(farsail::engine::Transform& awardgrid, const farsail::OrderedMap<int32_t, T>& dic,
                          Action action, Vector2 pos);

    // ---- [codegen] ----
    static std::string SetGoType(std::string_view str);
    static std::string SetProtoBufType(std::string_view str);
    static bool IsBaseType(std::string_view str);
    static std::string SetFirstToUpper(farsail::NullableText str);
    [[nodiscard]] static farsail::Result<void> AddNameSpace(std::string_view path, std::string_view name);
    [[nodiscard]] static farsail::Result<void> AddSerializable(std::string_view path);
    [[nodiscard]] static farsail::Result<std::string> GetClassStrByRepaceFun(std::string_view path,
                                                                             std::string_view funName,
                                                                             std::string_view newBody);
    [[nodiscard]] static farsail::Result<void> ReplaceClassFunToOther(std::string_view path,
                                                                      std::string_view writePath,
                                                                      std::string_view funName,
                                                                      std::string_view newBody);
    [[nodiscard]] static farsail::Result<void> ReplaceClassFun(std::string_view path,
                                                               std::string_view funName,
                                                               std::string_view newBody);

    // The text edits behind the file operations above, on the lines of one file.
    // The lines of a file's text as the file operations read them: without terminators ("\n",
    // "\r" or "\r\n"), no empty line for a final line break, a leading byte-order mark dropped.
    static std::vector<std::string> TextLines(std::string_view text);
    static std::string AddNameSpaceText(const std::vector<std::string>& lines, std::string_view className,
                                        std::string_view name);
    static std::string AddSerializableText(const std::vector<std::string>& lines, std::string_view className);
    static std::string ReplaceFunText(const std::vector<std::string>& lines, std::string_view funName,
                                      std::string_view newBody);
};

// ---- award grids ----

namespace farsail::detail {
LoopScroll* AwardGridList(engine::Transform& awardgrid);
void NameAfterIndex(engine::Transform& item, int32_t index);
}  // namespace farsail::detail

template <typename T, typename Action>
void TextTool::InitItems(farsail::engine::Transform& awardgrid, const std::vector<T>& dayAwardList,
                         Action action) {
    LoopScroll* list = farsail::detail::AwardGridList(awardgrid);
    if (list == nullptr) {
        return;
    }
    list->InitItems(
        static_cast<int32_t>(dayAwardList.size()),
        [list, items = dayAwardList, action](farsail::engine::Transform* item, int32_t index, bool onlySize) {
            if (!onlySize && item != nullptr && index >= 0 && static_cast<size_t>(index) < items.size()) {
                farsail::detail::NameAfterIndex(*item, index);
                action(*item, items[static_cast<size_t>(index)], index);
            }
            return list->ItemDefaultSize();
        });
}

template <typename T, typename Action>
void TextTool::InitItems(farsail::engine::Transform& awardgrid, const farsail::OrderedMap<int32_t, T>& dic,
                         Action action) {
    LoopScroll* list = farsail::detail::AwardGridList(awardgrid);
    if (list == nullptr) {
        return;
    }
    // The keys are taken once, in the map's order; the list keeps its own copy of the
    // items because it fills item views long after this call.
    std::vector<T> values;
    values.reserve(dic.size());
    for (const auto& [key, value] : dic) {
        values.push_back(value);
    }
    const auto count = static_cast<int32_t>(values.size());
    list->InitItems(count, [list, items = std::move(values), action](farsail::engine::Transform* item,
                                                                     int32_t index, bool onlySize) {
        if (!onlySize && item != nullptr && index >= 0 && static_cast<size_t>(index) < items.size()) {
            farsail::detail::NameAfterIndex(*item, index);
            action(*item, items[static_cast<size_t>(index)], index);
        }
        return list->ItemDefaultSize();
    });
}

template <typename T, typename Action>
void TextTool::InitItems(farsail::engine::Transform& awardgrid, const farsail::OrderedMap<int32_t, T>& dic,
                         Action action, Vector2 /*pos*/) {
    InitItems(awardgrid, dic, std::move(action));
}
