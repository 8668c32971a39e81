#pragma once
// StringTool: the static text helpers every subsystem calls.
//
// Theory of operation
// - Translation front-ends: every shown text is authored in simplified Chinese
//   and translated at display time. ChangeTextStr looks program texts up by
//   the text itself; ChangeConfigStr looks table cells up by translation id
//   (table name, row id and column joined by '_'), redirected once through
//   RepeatIds; ChangePrefabStr, ChangeGuideStr and ChangeActiveStr serve the
//   interface-template, guide and activity texts. The dictionaries belong to
//   the table manager (TableMgr) and are read from the live manager at every
//   call; nothing is cached here. Before the manager has built a dictionary,
//   nothing is translated with it. A missing translation gives the text given,
//   a null text gives the empty text.
// - String and path helpers: cutting and splitting at one separator (empty
//   pieces kept), file names and asset paths, character classes, white space
//   and line breaks, substrings between two literal markers, MD5, joining.
// - Number texts: tiered abbreviations (万/亿, K/M), percentages and
//   one-character codes, always through platform/base/NumberFormat.h.
// - Game ids and labels: skeleton ids of heroes, pets and ship skins, art
//   folders, section and level labels, the black, block and friend lists, and
//   the unlock texts built from the unlock table's condition groups.
// - Rich text: colour and size wrappers, quality colours, tag removal and
//   line wrapping that does not count colour tags.
// - Traditional Chinese: ICU's simplified-to-traditional transform, every
//   character keeping its length.
// Every length, index and character test counts UTF-16 code units
// (platform/base/Utf16.h). Tables, the data tree, the world scene and toasts are called
// directly (TableMgr, AllValueData, SceneMainData, Msg). Main thread only; no state.
//
// Sections: [translation] StringTool.cpp, [text and paths] StringTool_text.cpp,
// [numbers] StringTool_numbers.cpp, [ids] StringTool_ids.cpp, [rich text]
// StringTool_color.cpp, [traditional Chinese] StringTool_traditional.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"

namespace farsail {

// A nullable text argument: std::nullopt stands for null.
using NullableText = std::optional<std::string_view>;

// One argument of a composite format ("{0}"): integers in plain decimal,
// floats in their default text form, text as is.
class FormatArg {
public:
    FormatArg(std::string_view text) : m_text(text) {}
    FormatArg(const char* text) : m_text(text == nullptr ? "" : text) {}
    FormatArg(const std::string& text) : m_text(text) {}
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                               int> = 0>
    FormatArg(T value)
        : m_text(std::is_signed_v<T> ? Decimal(static_cast<int64_t>(value))
                                     : Decimal(static_cast<uint64_t>(value))) {}
    FormatArg(bool value) : m_text(value ? "True" : "False") {}
    FormatArg(float value);
    FormatArg(double value);

    const std::string& Text() const { return m_text; }

private:
    static std::string Decimal(int64_t value);
    static std::string Decimal(uint64_t value);
    std::string m_text;
};

// `format` with "{n}" replaced by the text of args[n] and "{{", "}}" by single
// braces. A placeholder that is malformed or names a missing argument is kept
// as it stands and logged with the template.
std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args);

// `text` made safe to put into a rich-text template: every rich-text tag
// (<color>, <size>, <b>, <i>, <material>, <quad>, opening or closing, any case)
// is removed, again until none is left, so that a player's name or message
// cannot colour, resize or hide the text around it.
std::string StripRichTextTags(std::string_view text);

// `text` through `transform` (UTF-16 units in and out), every character keeping its
// length in UTF-16 units. The whole text goes through at once, so that a transform that
// reads words keeps them; when the result does not line up with the text character by
// character, each character goes through alone, and one whose result has another length
// stays as it is.
std::string TransformKeepingLength(std::string_view text,
                                   const std::function<std::u16string(std::u16string_view)>& transform);

}  // namespace farsail

class StringTool {
public:
    // ---- [translation] ----
    static std::string ChangeTextStr(farsail::NullableText str);
    static std::string ChangeTextStr1(farsail::NullableText str, const farsail::FormatArg& arg0);
    static std::string ChangeTextStr2(farsail::NullableText str, const farsail::FormatArg& arg0,
                                      const farsail::FormatArg& arg1);
    static std::string ChangeTextStr3(farsail::NullableText str, const farsail::FormatArg& arg0,
                                      const farsail::FormatArg& arg1, const farsail::FormatArg& arg2);
    static std::string ChangeConfigStr(farsail::NullableText str, std::string_view translateId);
    static std::string ChangePrefabStr(farsail::NullableText str);
    static std::string ChangeGuideStr(farsail::NullableText str);
    static std::string ChangeActiveStr(farsail::NullableText str);

    // ---- [text and paths] ----
    static constexpr char16_t blank_space_1 = u'\u3000';
    static constexpr char16_t blank_space_2 = u' ';
    static constexpr char16_t blank_space_3 = u'\u00A0';

    // `str` without its last cutEndLen units; unchanged when shorter. Precondition: cutEndLen >= 0.
    static std::string CutLast(std::string_view str, int cutEndLen);
    // Without the first and the last unit (the quotes of a JSON text); the empty text stays empty.
    static std::string CutBeginLast(std::string_view str);
    // The first (pieces - num) '/' pieces, each followed by '/'; logs and returns str when num is too large.
    static std::string CutDir(std::string_view str, int num);
    static std::string GetSpitLast(std::string_view str, char16_t splitStr);
    // Precondition for the next two: at least two pieces.
    static std::string GetSpitLastDir(std::string_view str, char16_t splitStr);
    static std::string GetSpitLastDirAndFile(std::string_view str, char16_t splitStr);
    // Pieces from `index` on, each followed by the separator.
    static std::string GetSpitByIndex(std::string_view str, int index, char16_t splitStr);
    // The first (pieces - index) pieces joined by the separator.
    static std::string GetSpit(std::string_view str, char16_t splitStr, int index);
    static std::string GetSpitUpLast(std::string_view str, char16_t splitStr);
    // Length in units plus the number of pieces.
    static int GetSpitLen(std::string_view str, char16_t splitStr);
    static std::string Trim(std::string_view myString);

    static std::string GetFileNameByPath(std::string_view str);
    static std::string GetFileNameByPatHhaveEnd(std::string_view str);
    static std::string CutPathByLast(std::string_view myString, int index);
    // From the first occurrence of `begin` on; unchanged when `begin` does not occur.
    static std::string CutPathHaveBegin(std::string_view myString, std::string_view begin);
    // a/b/c.png -> a/b/UICommon_b_c.png.
    static std::string AddFileUpDir(std::string_view path);
    static std::string RemoveChinese(std::string_view fileName);
    static std::string RemoveLastChinese(std::string_view fileName);
    static std::string GetEngineAssetPath(std::string_view path);
    static std::string GetEngineAssetPathByLower(std::string_view path);
    static std::string GetEngineAssetPathLow(std::string_view path);
    static std::string GetFullPathByEnginePath(std::string_view path);

    // Tooling file operations.
    static void DelDirectory(std::string_view path);
    static void CopyFile(std::string_view a, std::string_view b);
    static void SaveFile(std::string_view fileName, std::string_view bytes);
    static std::vector<std::string> GetAllFileNameNoToLower(std::string_view path,
                                                            std::string_view searchPattern);
    static std::vector<std::string> GetNoHaveFilePathsIn(std::string_view pathB, std::string_view pathA);

    // A unit from U+4E00 to U+9FA5.
    static bool isChinese(char16_t str);
    static bool isHaveChinese(std::string_view str);
    static std::string GetChinese(std::string_view str);
    static std::string CutChinese(std::string_view str);
    // A unit from U+AC00 to U+D7FF occurs.
    static bool IsHan(std::string_view content);
    // Optional sign followed by ASCII digits (a lone sign counts); false for null or empty.
    static bool IsInt(farsail::NullableText value);
    // '1'..'9' followed by ASCII digits; false for null or empty.
    static bool IsNum(farsail::NullableText value);
    static std::string RemoveNum(std::string_view str);
    static std::string GetNum(std::string_view str);

    static std::string ChangeSpace(std::string_view value);
    static std::string ChangeSpaceFlag(std::string_view str);
    static std::string ChangeLineN(std::string_view str);
    static std::string AddKuoHao(std::string_view str);

    // The shortest text between an occurrence of `startStr` and the next
    // `endStr` (markers excluded, both matched literally); empty when none.
    static std::string SubstringSingle(std::string_view source, std::string_view startStr,
                                       std::string_view endStr);
    static std::vector<std::string> SubstringMultiple(std::string_view source, std::string_view startStr,
                                                      std::string_view endStr);
    // MD5 of the UTF-8 bytes, 32 lower-case hex digits.
    static std::string MD5(std::string_view msg);

    // ---- [numbers] ----
    // Below 100000 in full; then 万/亿 (K/M in English) cut to two decimals in
    // single precision. Negative amounts are shown in full.
    static std::string ChangeNum(uint64_t num);
    static std::string ChangeNum(int64_t num);
    // The same tiers with the whole quotient.
    static std::string ChangeNum(int32_t num);
    // The amount as decimal text; a text that is not a 64-bit integer is an error.
    [[nodiscard]] static farsail::Result<std::string> ChangeNum(std::string_view num);
    static std::string ChangeNumW(int64_t num);
    static std::string ChangeNumWArt(int64_t num);
    static std::string ChangeNumTenWArt(int64_t num);
    static std::string ChangeNumTenWArtCut(int64_t num);
    // Ratio 0..1 as a percentage; never "100%" before complete, never "0.00%" above 0.
    static std::string ToPTC(double num);
    static std::string ModifyToPercent(float num);
    // Precondition: 0 <= few <= 15.
    static std::string ModifyToPercentKeepNum(float num, int few);
    static std::string IntToOneChar(int num);
    static int OneCharToInt(std::string_view num);
    static uint64_t TouLong(uint32_t num);
    static uint64_t TouLong(int32_t num);
    // The text reads as a 32-bit float.
    static bool IsFloat(farsail::NullableText value);

    // ---- [ids] ----
    static int32_t ModifyHeroId(int32_t heroId, int32_t fashionId);
    // The skeleton id of a hero or NPC battle row (needs the table manager's Init).
    static int32_t GetNewHeroId(int32_t tabId);
    static int32_t ModifyPetId(int32_t petId, int32_t fashionId);
    // 100000..109998 and 350000..359999.
    static bool IsHeroId(int32_t skelId);
    static bool IsMoifyHeroId(int32_t tabId);
    static float GetSkelScale(int32_t skelId);
    // 139999 when the ship_skin row is missing.
    static int32_t ModifyShipSkinId(int32_t shipSkinId);
    static int32_t GetIslandSeaId(int32_t isLandId);
    static std::string ChangeToMinterPath(uint32_t minId);
    static std::string ChangeToMinterPath(int32_t minId);
    // A text that is not an unsigned 32-bit number is an error.
    [[nodiscard]] static farsail::Result<std::string> ChangeToMinterPath(std::string_view minId);
    static int32_t GetRealSectionId(int32_t sectionId);
    // "chapter-section-level" of the current main-line level; "1-1-1" until the level arrives.
    static std::string dealLevel();
    static float ModifyRota(float rota);
    static farsail::engine::Vec2 ModifyRotaVec(farsail::engine::Vec2 rota);
    static std::string ModifyTablePath(std::string_view str);
    static std::string ModifySkillPath(std::string_view str);
    static bool InBlackLis(int64_t userId);
    static bool InBlockLis(int64_t userId);
    static bool IsFriend(std::string_view userId);
    // Entries 1 and 2: the condition strings of both groups; empty map when the row is missing.
    static farsail::OrderedMap<int32_t, std::vector<std::string>> GetLockCondition(int32_t unlockId);
    static std::vector<std::string> GetLockConditionList(int32_t unlockId);
    // The unlock text, returned (returnDesc) or shown as a toast (then the empty text is returned).
    static std::string LockDesc(int32_t unlockId, bool returnDesc);
    static std::string LockConditionDesc(int32_t lv, std::string_view condition, bool returnDesc);

    // ---- [rich text] ----
    static const std::array<std::string, 6> typecolor;

    static std::string ChangeColor(std::string_view str, std::string_view color);
    static std::string ChangeSize(std::string_view str, int32_t size);
    static std::string ChangeSize(int32_t str, int32_t size);
    // Precondition: 1 <= quality <= 6.
    static std::string ChangeColorByQuality(std::string_view str, uint32_t quality);
    // Precondition: 1 <= type <= 6.
    static std::string ChangeColorByType(std::string_view str, std::string_view itemId, int32_t type);
    static std::string ChangeColorByIndex(std::string_view str, int32_t index);
    static std::string ChangeGreyColor(std::string_view str);
    static std::string ChangeGrey(std::string_view str);
    static std::string ChangeGreenColor(std::string_view str);
    static std::string ChangeGreenColor1(std::string_view str);
    static std::string ChangeGreenColor2(std::string_view str);
    static std::string ChangeGreen1Color(std::string_view str);
    static std::string ChangeQingColor(std::string_view str);
    static std::string ChangeWhiteColor(std::string_view str);
    static std::string ChangeRedColor(std::string_view str);
    static std::string ChangeYellowColor(std::string_view str);
    static std::string ChangeYellowName(std::string_view str);
    static std::string ChangeYellowColor02(std::string_view str);
    static std::string ChangeBlueColor(std::string_view str);
    static std::string ChangeBlueColor1(std::string_view str);
    static std::string ChangeBuleColor(std::string_view str);
    static std::string ChangeBrownColor(std::string_view str);
    static std::string ChangePupleColor(std::string_view str);
    static std::string ChangeOrangeColor(std::string_view str);
    static std::string ChangeFadeColor(std::string_view str);
    static std::string ChangeOne(std::string_view str);
    static std::string ChangeTwo(std::string_view str);
    static std::string ChangeThree(std::string_view str);

    // Every "<color...>" and "</colo...>" tag removed; null and empty are returned unchanged.
    static std::string RemoveColor(farsail::NullableText str);
    // Lower-case tag pairs replaced by their inner text, one pass.
    static std::string RemoveRichText(std::string_view str);
    // Line breaks after every `online` visible characters. Precondition: online >= 2.
    static std::string InsertLine(std::string_view str, int32_t online);

    // ---- [traditional Chinese] ----
    // The traditional-Chinese form of `origin` (ICU's Simplified-Traditional transform, which
    // reads words), as long as `origin` in UTF-16 units: a character whose traditional form
    // has another length stays as it is. Invalid UTF-8 reads as U+FFFD.
    static std::string ToTraditional(std::string_view origin);

    template <typename T, typename Fn>
    static std::string Join(std::string_view mark, const std::vector<T>& arr, Fn&& func) {
        std::string out;
        for (size_t i = 0; i < arr.size(); ++i) {
            if (i > 0) {
                out += mark;
            }
            out += func(arr[i]);
        }
        return out;
    }
};
