// [chat] Chat lines, system broadcasts, award list texts and length limits.
//
// A chat record is a JSON object of texts. GetChatStr formats one line and
// guards all of it: whatever fails (bad record, missing field or row,
// malformed number, failing broadcast) shows "该信息已被屏蔽". GetSystemChatStr
// reports a record that is not JSON to its caller and shows "该消息已过期" for
// every later failure. In both, the callback sees the record (or an empty one).
//
// Chat records are composed by other players' clients, so every field that
// goes into a line (names, union and team names, messages, numbers) is
// stripped of rich-text tags first, and a template's placeholders are filled
// in one pass, so a name that reads "[power]" or "<color=...>" stays plain
// text. Broadcasts are the server's: their "message" texts keep their markup,
// the names and values they carry are stripped the same way.
#include <utility>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/world/CrossAreaAccessor.h"
#include "platform/base/Json.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Separators.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIToolMain.h"
#include "util/ColorTool.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::Error;
using ChatRecord = TextTool::ChatRecord;

// Why a chat text could not be formatted; caught by the two guards below.
struct FormatFailure {
    // Goes to the log only; the player sees one of the two fixed texts instead.
    std::string what;
};

// Marked noreturn so that helpers can use a checked value right after the test. The thrown type
// does not derive from std::exception, so a handler for that class would not see it.
[[noreturn]] void Fail(std::string what) {
    throw FormatFailure{std::move(what)};
}

// Turns a Result's error into a FormatFailure. Call it only on paths that run under a guard.
// ToProps and StrArrToPropName have none and hand back an Error instead.
template <typename T>
T Must(farsail::Result<T> result) {
    if (!result) {
        Fail(result.error());
    }
    return std::move(*result);
}

// Flattens a JSON object into texts, all or nothing: one nested object or array rejects the whole
// record. It returns an Error instead of throwing because GetSystemChatStr calls it outside its
// try block.
farsail::Result<ChatRecord> ReadRecord(std::string_view message) {
    rapidjson::Document doc;
    auto parsed = farsail::ParseJsonBounded(message, doc);
    if (!parsed) {
        return Error{"chat record: " + parsed.error()};
    }
    if (!doc.IsObject()) {
        return Error{"chat record: not a JSON object"};
    }
    ChatRecord record;
    for (const auto& member : doc.GetObject()) {
        // The length is passed along so that a key with an embedded zero character is not cut
        // short. The value below is copied the same way.
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        std::string text;
        if (value.IsString()) {
            text.assign(value.GetString(), value.GetStringLength());
        } else if (value.IsInt64()) {
            // The order of the number tests matters: integers keep their exact digits and only the
            // rest is formatted as a double. For example, 9223372036854775808 is one too large for
            // the signed test and is taken by the unsigned one.
            text = farsail::Format(value.GetInt64());
        } else if (value.IsUint64()) {
            text = farsail::Format(value.GetUint64());
        } else if (value.IsDouble()) {
            text = farsail::Format(value.GetDouble());
        } else if (value.IsBool()) {
            text = value.GetBool() ? "True" : "False";
        } else if (value.IsNull()) {
            // A null member is left out, so Field fails on it as on a missing key and NonEmpty
            // treats it as absent.
            continue;
        } else {
            return Error{"chat record: member \"" + key + "\" is not a text"};
        }
        // If a key occurs twice, the later text replaces the earlier one.
        record[key] = std::move(text);
    }
    return record;
}

// Returns the raw text, tags included, as a reference into the record. It suits comparing and
// parsing; a player's text that is to be shown goes through Player. An empty field counts as
// present.
const std::string& Field(const ChatRecord& record, const std::string& key) {
    auto it = record.find(key);
    if (it == record.end()) {
        Fail("chat record has no \"" + key + "\"");
    }
    return it->second;
}

// The field when present and not empty.
const std::string* NonEmpty(const ChatRecord& record, const std::string& key) {
    // Lets optional parts be skipped without failing: a missing, null or empty field all give
    // nullptr. The pointer refers into the record, so it must not outlive it.
    auto it = record.find(key);
    return it == record.end() || it->second.empty() ? nullptr : &it->second;
}

// Accepts both 12 and "12" in the JSON, because ReadRecord has already turned either into the same
// text.
int32_t Number(const ChatRecord& record, const std::string& key) {
    const std::string& text = Field(record, key);
    auto value = farsail::ParseInt32(text);
    if (!value) {
        Fail("chat record field \"" + key + "\" is not a 32-bit number: \"" + text + "\"");
    }
    return *value;
}

// A field as plain text: no rich-text tags.
std::string Player(const ChatRecord& record, const std::string& key) {
    // Strip first and colour afterwards: the colour helpers are applied to this result, and
    // stripping a finished line would take their tags out too.
    return farsail::StripRichTextTags(Field(record, key));
}

[[noreturn]] void NoRow(const char* table, int32_t id) {
    Fail(std::string("table ") + table + " has no row " + farsail::Format(id));
}

// The row of a TableCache table; a missing row fails the text.
template <typename Table>
auto Row(const Table& table, const char* name, int32_t id) {
    // The check here lets callers chain a field access straight onto the result without testing
    // it.
    auto row = table->Get(id);
    if (!row) {
        NoRow(name, id);
    }
    return row;
}

// The name of a battle line-up, from the split table the table manager loads on demand.
std::string BattleArrayName(int32_t id) {
    // Exists is asked before Instance so that a call made without a table manager ends as an
    // ordinary missing row, which the guards turn into a fixed text.
    auto row = TableMgr::Exists() ? TableMgr::Instance().GetNewBATable(id) : nullptr;
    if (!row) {
        NoRow("battle_array", id);
    }
    return row->name();
}

// The name of an exploration pirate, from its split table.
std::string ExplorePirateName(int32_t id) {
    auto row = TableMgr::Exists() ? TableMgr::Instance().GetNewEPTable(id) : nullptr;
    if (!row) {
        NoRow("explore_pirate", id);
    }
    return row->name();
}

std::string SceneName(int32_t id) {
    return Row(TableCache::Instance().sceneTable(), "scene", id)->name();
}

std::string Template(int32_t kind) {
    return Row(TableCache::Instance().chat_content_typeTable(), "chat_content_type", kind)->Templete();
}

// The text may hold two sorts of slot: those FormatComposite fills from its argument list, and
// bracketed names such as "[award]", which types 8 and 19 fill through Fill.
std::string Content(int32_t type) {
    return Row(TableCache::Instance().chat_system_typeTable(), "chat_system_type", type)->Content();
}

std::string T(std::string_view text) {
    return StringTool::ChangeTextStr(text);
}
// Applied to the player's name in broadcasts 2, 5 and 9 to 14, before the colour is added; the
// other types colour the name directly.
std::string C(std::string_view text) {
    return StringTool::ChangeConfigStr(text, "");
}
std::string Red(std::string_view text) {
    return StringTool::ChangeRedColor(text);
}
std::string Yellow(std::string_view text) {
    return StringTool::ChangeYellowName(text);
}
std::string Green(std::string_view text) {
    return ColorTool::ChangeGreen2(text);
}
// Used inside the colour helpers, as in Red(Bracket(x)), so the brackets are coloured along with
// the text.
std::string Bracket(std::string_view text) {
    return "【" + std::string(text) + "】";
}

// Every placeholder of the template replaced by its value in one pass.
std::string Fill(std::string_view text, const std::vector<std::pair<std::string_view, std::string>>& values) {
    // Scans left to right and appends values straight to the output, which is not read again. With
    // [name] = "[power]" and [power] = "9", "[name]:[power]" becomes "[power]:9". A placeholder
    // with no value in the list stays as written. Each placeholder passed in must begin with '['
    // and must not be empty, since the scan moves on by its length.
    std::string out;
    out.reserve(text.size() + 32);
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '[') {
            for (const auto& [placeholder, value] : values) {
                if (text.substr(i, placeholder.size()) == placeholder) {
                    out += value;
                    i += placeholder.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            // Copying byte by byte keeps UTF-8 intact: '[' is ASCII and cannot occur inside a
            // multi-byte character.
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

// The award's time reaches the name only if showTime is set; otherwise -3 is passed, as
// StrArrToPropName does for its items.
std::string IconName(const AwardData& award) {
    return UIToolMain::GetIconName(award.id, award.showTime ? award.realTime : -3);
}

// Parsing can fail in two ways, with an error or with a null award. Both end as a failure here, so
// callers may dereference the result.
std::shared_ptr<AwardData> OneAward(std::string_view text) {
    std::shared_ptr<AwardData> award = Must(TranTool::ToOneAward(text, true));
    if (!award) {
        Fail("empty award \"" + std::string(text) + "\"");
    }
    return award;
}

// ToProps starts its text with two spaces and this drops one of them: "  【A*1】" becomes " 【A*1】".
std::string WithoutFirstUnit(const std::string& text) {
    return farsail::utf16::Substring(text, 1);
}

// Picks one of the row's two wordings: act if this player did the action, acted for anybody else.
// Either way "[name]" stands for the other party.
std::string SocialSentence(const ChatRecord& record) {
    int32_t id = Number(record, "id");
    auto row = Row(TableCache::Instance().action_sentenceTable(), "action_sentence", id);
    const std::shared_ptr<TreeData::Root>& root = AllValueData::Instance().rootData;
    if (!root) {
        Fail("no data tree");
    }
    const TreeData::Role& role = *root->Our()->Role();
    const std::string& myName = role.Name();
    std::string myServer = farsail::Format(role.SerId());
    // Name and server compared apart: "ab" on server 12 is not "a" on server 212.
    bool acted = Field(record, "from") == myName && Field(record, "fromser") == myServer;
    // If this player acted, the other party is the target; otherwise it is the one who acted, also
    // when this player is neither of the two.
    std::string other = Player(record, acted ? "to" : "from");
    // Read even where the server is not shown, so a record without this field fails in every
    // scene.
    std::string server = Player(record, acted ? "toser" : "fromser");
    if (CrossAreaAccessor::Instance().SceneSyncIsCross()) {
        // For "Ann" on server 12 the pattern reads "Ann[12区]".
        other += StringTool::ChangeTextStr1("[{0}区]", server);
    }
    return Fill(acted ? row->act() : row->acted(), {{"[name]", other}});
}

std::string LandAndAward(int32_t kind, const ChatRecord& record) {
    int32_t land = Number(record, "land");
    // The land goes in before the award clause is cut or filled, so both outcomes below share it.
    // The scene name comes from a table, not from a player, so the second Fill does not rescan
    // player text.
    std::string text = Fill(Template(kind), {{"[land]", Yellow(SceneName(land))}});
    const std::string& award = Field(record, "award");
    if (award.empty()) {
        std::vector<std::string_view> pieces = farsail::text::Split(text, farsail::sep::kEntry);
        if (pieces.size() < 2) {
            Fail("chat template " + farsail::Format(kind) + " has no award clause to cut");
        }
        // The award clause is the last two pieces of the template. Four pieces a, b, c and d give
        // "a,b。", with the full stop added back because it went with the cut. The pieces are views
        // into text, which must stay unchanged until they are joined.
        pieces.resize(pieces.size() - 2);
        return farsail::text::Join(pieces, ",") + "。";
    }
    return Fill(text, {{"[award]", Yellow(TranTool::ToAwardStrs(Must(TranTool::ToAward(award))))}});
}

// Hands the parsed record back through its last parameter, so GetChatStr can still pass it to the
// callback when formatting fails later on.
std::string ChatLine(int32_t Channel, int32_t CType, std::string_view Message, ChatRecord& record) {
    switch (CType) {
        case 2:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 19:
        case 20:
        case 21:
        case 22:
            // Read only for the kinds listed above; for the others the record stays empty and
            // Message need not be JSON. A parse failure throws before the assignment, which also
            // leaves it empty.
            record = Must(ReadRecord(Message));
            break;
        default:
            break;
    }
    switch (CType) {
        case 2:
            return Fill(Template(2) + Green(T("点击加入")), {{"[name]", Red(Bracket(Player(record, "name")))},
                                                             {"[power]", Red(Player(record, "power"))}});
        case 4:
            return Fill(Template(4) + Green(T("点击响应")),
                        {{"[name]", Red(Bracket(Player(record, "name")))}});
        case 5:
            // No field is used here, yet the record has been parsed, so a malformed one still
            // blocks the line. Kinds 14, 19 and 20 behave alike.
            return Template(5) + Green(T("点击同意"));
        case 7:
            return Fill(Template(7) + Green(T("点击加入")),
                        {{"[name]", Red(Bracket(Player(record, "name")))}});
        case 8:
            return Fill(Template(8), {{"[name]", Red(Bracket(Player(record, "name")))}});
        case 9:
            return Fill(Template(9), {{"[name]", Yellow(Player(record, "name"))},
                                      {"[union]", Red(Bracket(Player(record, "union")))}});
        case 10:
            return "[表情]";
        case 11:
            return SocialSentence(record);
        case 12:
            return Player(record, "message");
        case 13: {
            int32_t type = Number(record, "type");
            // The marker is compared with the raw field and must match exactly, spaces included;
            // any other value is shown as a player's name.
            std::string to = Field(record, "to") == "* 守护者 *" ? T("守护者") : Player(record, "to");
            return Fill(
                Template(13) + Green(T(" 点击查看")),
                {{"[type]",
                  Row(TableCache::Instance().fight_battle_vidioTable(), "fight_battle_vidio", type)->name()},
                 {"[from]", Red(Player(record, "from"))},
                 {"[to]", Red(to)}});
        }
        case 14:
        case 19:
        case 20:
            return Template(CType);
        case 15:
        case 16:
            return LandAndAward(CType, record);
        case 17:
            return Fill(Template(17), {{"[size]", Player(record, "size")}});
        case 18: {
            std::string go = T("前往参加");
            // Colours the phrase where it stands in the template. If its text comes out empty
            // there is nothing to search for, and the template is returned unchanged.
            return go.empty() ? Template(18) : farsail::text::ReplaceAll(Template(18), go, Green(go));
        }
        case 21:
        case 22: {
            // For these two kinds "name" holds the id of a battle line-up row, not a name.
            int32_t id = Number(record, "name");
            return Fill(Template(CType), {{"[name]", Yellow(BattleArrayName(id))}});
        }
        default:
            if (Channel == 6) {
                // No callback is passed, since GetChatStr calls its own afterwards, with an empty
                // record in this case. A message that is not a valid record becomes the blocked
                // text through Must, while a broadcast that fails later already comes back as the
                // expired text.
                return Must(TextTool::GetSystemChatStr(Message, nullptr));
            }
            // Kinds without a case show the message itself, so it has to be stripped as a whole.
            return farsail::StripRichTextTags(Message);
    }
}

// One part is an activity_type id, so "5" gives the name of row 5. Two parts with "17" first take
// the second as a growth_rank id, so 17 and 3 give the name of row 3 there. Any other shape gives
// an empty name instead of failing the broadcast.
std::string ActivityName(const ChatRecord& record) {
    std::vector<std::string_view> parts =
        farsail::text::Split(Field(record, "activity"), farsail::sep::kField);
    auto number = [](std::string_view text) {
        auto value = farsail::ParseInt32(text);
        if (!value) {
            Fail("broadcast activity \"" + std::string(text) + "\" is not a number");
        }
        return *value;
    };
    if (parts.size() == 1) {
        return Row(TableCache::Instance().activity_typeTable(), "activity_type", number(parts[0]))->name();
    }
    // Compared as text, so "017" would not match.
    if (parts.size() == 2 && parts[0] == "17") {
        return Row(TableCache::Instance().growth_rankTable(), "growth_rank", number(parts[1]))->name();
    }
    return {};
}

// Brings ToProps, which reports by Result, back to the throwing style of the broadcast code.
std::string Props(const std::string& award) {
    return Must(TextTool::ToProps(award));
}

std::string Broadcast8(const ChatRecord& record) {
    // Kept in a local because the sections below are views into it.
    const std::string content = Content(8);
    std::vector<std::string_view> sections = farsail::text::Split(content, farsail::sep::kItem);
    // All four sections are required, even when the record lacks the fields that the last three
    // depend on.
    if (sections.size() < 4) {
        Fail("broadcast content 8 has fewer than four sections");
    }
    // Area, level and boss are mandatory and fail the broadcast when absent; name, award and
    // auction each add their section only when filled.
    std::string text = Fill(sections[0], {{"[area]", SceneName(Number(record, "area"))},
                                          {"[level]", Red(Player(record, "level"))},
                                          {"[boss]", Red(ExplorePirateName(Number(record, "boss")))}});
    if (const std::string* name = NonEmpty(record, "name")) {
        text += Fill(sections[1], {{"[name]", Yellow(farsail::StripRichTextTags(*name))}});
    }
    if (const std::string* award = NonEmpty(record, "award")) {
        text += Fill(sections[2], {{"[award]", Props(*award)}});
    }
    if (const std::string* auction = NonEmpty(record, "auction")) {
        text += Fill(sections[3], {{"[auction]", Green(Props(*auction))}});
    }
    return text;
}

std::string BroadcastText(const ChatRecord& record) {
    using farsail::FormatComposite;
    int32_t type = Number(record, "type");
    // A lambda, so the field is read only by types that show it; types such as 22, 29 and 32 work
    // on records without a name.
    auto name = [&record] { return Player(record, "name"); };
    switch (type) {
        case 2:
        case 5: {
            int32_t ins = Number(record, "ins");
            std::string description = UIToolMain::GetIconMsc(ins, -3, -3);
            return FormatComposite(
                Content(type), {Yellow(C(name())), Red(Bracket(description)), Red(Player(record, "star"))});
        }
        case 8:
            return Broadcast8(record);
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14: {
            static const char* const kFields[] = {"heroskin", "fashion",  "title",
                                                  "iconbg",   "shipskin", "cabinskin"};
            // The array is indexed by type - 9, so its order must follow the cases: type 9 reads
            // "heroskin" and type 14 "cabinskin". A further case here needs its own entry.
            std::shared_ptr<AwardData> award = OneAward(Field(record, kFields[type - 9]));
            return FormatComposite(Content(type), {Yellow(C(name())), Green(Bracket(IconName(*award)))});
        }
        case 15:
        case 18:
        case 20:
        case 21:
        case 30:
        case 31:
            return FormatComposite(Content(type), {Yellow(name())});
        case 16:
            return FormatComposite(Content(type), {Yellow(name()), Red(Bracket(ActivityName(record))),
                                                   Red(Player(record, "rank")),
                                                   Green(WithoutFirstUnit(Props(Field(record, "award"))))});
        case 17:
            return FormatComposite(Content(type), {Yellow(name()), Red(Bracket(Player(record, "team")))});
        case 19:
            return Fill(FormatComposite(Content(type), {Yellow(name())}),
                        {{"[award]", Green(WithoutFirstUnit(Props(Field(record, "award"))))}});
        case 22:
            return Content(type);
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
            return FormatComposite(Content(type), {Yellow(name()), Green(Props(Field(record, "award")))});
        case 29:
            return FormatComposite(Content(type), {Player(record, "N")});
        case 32:
            return FormatComposite(Content(type), {Yellow(Player(record, "N"))});
        default:
            // Types without a case show the server's own text, read with Field rather than Player
            // so that its markup survives.
            return Field(record, "message");
    }
}

}  // namespace

std::string TextTool::GetChatStr(int32_t Channel, int32_t CType, std::string_view Message,
                                 const ChatCallback& callback) {
    // Declared outside the try block so that whatever was read before a failure is still there for
    // the callback.
    ChatRecord record;
    std::string text;
    try {
        text = ChatLine(Channel, CType, Message, record);
    } catch (const FormatFailure& failure) {
        farsail::engine::Log::Warning("chat line of kind " + farsail::Format(CType) + " on channel " +
                                      farsail::Format(Channel) + ": " + failure.what);
        text = T("该信息已被屏蔽");
    }
    // Runs after success and failure alike, and outside the try block, so an exception thrown by
    // the callback goes on to the caller.
    if (callback) {
        callback(record);
    }
    return text;
}

TextTool::Parsed<std::string> TextTool::GetSystemChatStr(std::string_view Message,
                                                         const ChatCallback& callback) {
    // Stays outside the guard: a failure here returns at once, without a log entry and without
    // calling the callback.
    auto record = ReadRecord(Message);
    if (!record) {
        return Error{record.error()};
    }
    std::string text;
    try {
        text = BroadcastText(*record);
    } catch (const FormatFailure& failure) {
        // The reason is logged because the caller gets an ordinary text and cannot tell this from
        // success.
        farsail::engine::Log::Warning("system broadcast: " + failure.what);
        text = T("该消息已过期");
    }
    if (callback) {
        callback(*record);
    }
    return text;
}

// Lists awards one after another, each with two leading spaces: two items give "  【A*1】  【B*2】".
// One bad item fails the whole text, so no partial list is returned.
TextTool::Parsed<std::string> TextTool::ToProps(std::string_view str) {
    std::string out;
    for (std::string_view item : farsail::text::Split(str, farsail::sep::kItem)) {
        auto award = TranTool::ToOneAward(item, true);
        if (!award) {
            return Error{"ToProps: " + award.error()};
        }
        // The parse can succeed and still hold no award, so this is tested apart from the error
        // above and before the dereference.
        if (!*award) {
            return Error{"ToProps: empty item in \"" + std::string(str) + "\""};
        }
        const AwardData& a = **award;
        out += "  【" + IconName(a) + "*" + farsail::Format(a.num) + "】";
    }
    return out;
}

TextTool::Parsed<std::string> TextTool::StrArrToPropName(farsail::NullableText str) {
    // Null and empty both mean no items and give an empty text, not an error.
    if (!str || str->empty()) {
        return std::string();
    }
    auto items = ToListListInt(str, farsail::sep::kItem, farsail::sep::kField);
    if (!items) {
        return Error{items.error()};
    }
    std::string out;
    for (size_t i = 0; i < items->size(); ++i) {
        // Protects the access to the first number below, which is the item's id. Further numbers
        // of an item are ignored: 101 and 5 in one item, 102 and 1 in the next, give the names of
        // 101 and 102 joined by a comma.
        if ((*items)[i].empty()) {
            return Error{"StrArrToPropName: an item of \"" + std::string(*str) + "\" has no id"};
        }
        if (i > 0) {
            out += ",";
        }
        out += UIToolMain::GetIconName((*items)[i][0], -3);
    }
    return out;
}

// Applies one of two limits, each with its own measure. "ab中" contains a Han character, so its 3
// units are held against hasHan. "ab!" does not, so its weight 1 + 1 + 2 = 4 is held against
// noHan. An empty text passes unless noHan is negative.
bool TextTool::VerifyLengthLimit(std::string_view str, int32_t hasHan, int32_t noHan) {
    // Counts UTF-16 units, not bytes or characters: a character outside the basic plane, such as
    // most emoji, takes two units and so weighs 4.
    std::u16string units = farsail::utf16::FromUtf8(str);
    bool han = false;
    int64_t weight = 0;
    for (char16_t u : units) {
        // Hiragana, katakana and Hangul syllables set the flag as well as Han characters.
        if ((u >= 0x4E00 && u <= 0x9FA5) || (u >= 0x3040 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF) ||
            (u >= 0xAC00 && u <= 0xD7A3)) {
            han = true;
        }
        bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        // Only ASCII letters and digits weigh 1; spaces, punctuation and accented letters weigh 2.
        weight += plain ? 1 : 2;
    }
    if (han) {
        // A single such character anywhere switches the whole text to this plain count. The size
        // is cast to a signed type so that a negative limit refuses the text instead of turning
        // into a huge unsigned number.
        return static_cast<int64_t>(units.size()) <= hasHan;
    }
    return weight <= noHan;
}
