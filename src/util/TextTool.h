#pragma once
// TextTool: parsers and writers of the game's separator texts.
//
// Theory of operation
// - Separator parsing: tables, server values and local files carry lists,
//   maps, points and vectors as plain text: '|' between items, '_' between the
//   fields of an item, ':' key/value, ',' inside "(x,y,z)", '#' inside scene
//   points, '-' inside story keys ('^', '/', '&', '↕', '⋚', '✟', '♂' elsewhere).
//   Splitting keeps empty pieces and trims nothing. Number items are read by
//   the strict parsers of util/NumberFormat.h (white space around an item is
//   allowed). The parsers never catch: a malformed number, a missing field or
//   a repeated key comes back as an error naming the text and the item, and no
//   partial result is returned; the caller decides what the player sees.
// - Counter texts: one symbol per counter in the 70-symbol alphabet NumIndex,
//   or decimal counters separated by '|'; the server stores the same texts,
//   so the alphabet must match it symbol for symbol. Indexes that pad a text
//   come from server values and are capped (util/Limits.h).
// - Chinese numerals, hour and minute texts, megabyte texts.
// - Code-generation text: line-based edits of generated source files and the
//   schema's base type names (tooling only).
// Every length and index counts UTF-16 code units. Static, stateless, main thread.
//
// Sections: [separators] TextTool.cpp, [counters] TextTool_counters.cpp,
// [codegen] TextTool_codegen.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "util/OrderedMap.h"
#include "util/Result.h"
#include "util/StringTool.h"

class TextTool {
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
    static std::string AddNameSpaceText(const std::vector<std::string>& lines, std::string_view className,
                                        std::string_view name);
    static std::string AddSerializableText(const std::vector<std::string>& lines, std::string_view className);
    static std::string ReplaceFunText(const std::vector<std::string>& lines, std::string_view funName,
                                      std::string_view newBody);
};
