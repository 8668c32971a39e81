// [translation] The translation front-ends of StringTool and composite formatting.
#include "util/StringTool.h"

#include <utility>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "tables/manager/TableMgr.h"

namespace farsail {

namespace {

// Turns authored texts into shown ones. Most front-ends pass LookUp a pointer to one of the table
// manager's dictionaries, while ChangeConfigStr goes through the redirect table and looks up by
// id; a text without an entry comes back as given. Program texts in Chinese skip the dictionaries
// and at most have the game title swapped. The numbered variants translate first and fill
// placeholders afterwards, so the dictionary key is the raw template and a translation may reorder
// its arguments.
constexpr std::string_view kGameTitle = "远帆纪事";
constexpr std::string_view kSecondTitle = "潮声谣";

}  // namespace

// One dictionary of the live table manager; null when there is no manager or the
// dictionary is not built yet (which is different from built but empty). Asked at
// every call, so a manager dropped and rebuilt is seen at once.
const tables::TextMap* Dictionary(std::optional<tables::TextMap> TableMgr::*dictionary) {
    if (!TableMgr::Exists()) {
        return nullptr;
    }
    const std::optional<tables::TextMap>& map = TableMgr::Instance().*dictionary;
    // The pointer leads into the manager's own map, so use it within the call and never store it.
    return map ? &*map : nullptr;
}

// The value of `key` in the dictionary, or null.
const std::string* FindIn(const tables::TextMap* map, std::string_view key) {
    if (map == nullptr) {
        return nullptr;
    }
    auto it = map->find(key);
    return it == map->end() ? nullptr : &it->second;
}

// The text is its own key. An unbuilt dictionary and a missing entry end alike, because FindIn
// accepts a null map.
std::string LookUp(std::optional<tables::TextMap> TableMgr::*dictionary, NullableText str) {
    if (!str) {
        return {};
    }
    if (const std::string* found = FindIn(Dictionary(dictionary), *str)) {
        return *found;
    }
    return std::string(*str);
}

std::string FormatArg::Decimal(int64_t value) {
    return Format(value);
}
std::string FormatArg::Decimal(uint64_t value) {
    return Format(value);
}
FormatArg::FormatArg(float value) : m_text(Format(value)) {}
FormatArg::FormatArg(double value) : m_text(Format(value)) {}

// One pass from left to right. Argument text goes straight to the output and is not scanned again,
// so braces inside an argument stay literal.
std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    bool malformed = false;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and takes no
        // argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out.push_back('}');
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i + 1);
            std::string_view inner =
                close == std::string_view::npos ? std::string_view{} : format.substr(i + 1, close - i - 1);
            size_t index = 0;
            // Three digits at most keep an accepted index below 1000. A longer run may wrap the
            // sum below, harmlessly, since digits is already false.
            bool digits = !inner.empty() && inner.size() <= 3;
            for (char d : inner) {
                if (d < '0' || d > '9') {
                    digits = false;
                    break;
                }
                index = index * 10 + static_cast<size_t>(d - '0');
            }
            if (digits && index < args.size()) {
                out += args[index].Text();
                i = close + 1;
                continue;
            }
            // Only the brace is copied and the scan goes on behind it, so later placeholders still
            // work: "{x}{0}" with 5 gives "{x}5".
            malformed = true;
        }
        out.push_back(c);
        ++i;
    }
    // Reported after the loop, so one call logs once however many placeholders failed.
    if (malformed) {
        engine::Log::Error("text format: bad placeholder or missing argument in \"" + std::string(format) +
                           "\" (" + farsail::Format(args.size()) + " arguments)");
    }
    return out;
}

}  // namespace farsail

using farsail::NullableText;

std::string StringTool::ChangeTextStr(NullableText str) {
    if (!str) {
        return {};
    }
    if (Config::language != Language::chinese) {
        return farsail::LookUp(&TableMgr::gameMscs, str);
    }
    int channel = Config::ServerChannel;
    // These two channels keep the title as authored.
    if (channel == 9 || channel == 10) {
        return std::string(*str);
    }
    return farsail::text::ReplaceAll(*str, farsail::kGameTitle, farsail::kSecondTitle);
}

// A null text becomes an empty template, so the result is empty whatever the argument.
std::string StringTool::ChangeTextStr1(NullableText str, const farsail::FormatArg& arg0) {
    return farsail::FormatComposite(ChangeTextStr(str), {arg0});
}

std::string StringTool::ChangeTextStr2(NullableText str, const farsail::FormatArg& arg0,
                                       const farsail::FormatArg& arg1) {
    return farsail::FormatComposite(ChangeTextStr(str), {arg0, arg1});
}

std::string StringTool::ChangeTextStr3(NullableText str, const farsail::FormatArg& arg0,
                                       const farsail::FormatArg& arg1, const farsail::FormatArg& arg2) {
    return farsail::FormatComposite(ChangeTextStr(str), {arg0, arg1, arg2});
}

std::string StringTool::ChangeConfigStr(NullableText str, std::string_view translateId) {
    // An empty cell stays empty even if its id has a translation.
    if (!str || str->empty()) {
        return {};
    }
    const farsail::tables::TextMap* repeatIds = farsail::Dictionary(&TableMgr::RepeatIds);
    // Without the redirect table nothing is looked up, even if configMscs is ready; a built but
    // empty table lets the lookup go on.
    if (repeatIds == nullptr) {
        return std::string(*str);
    }
    if (str->find("pub") != std::string_view::npos) {
        farsail::engine::Log::Error("dd");
    }
    std::string id(translateId);
    // One hop only: with a to b and b to c, id a is looked up as b.
    if (const std::string* redirected = farsail::FindIn(repeatIds, id)) {
        id = *redirected;
    }
    if (const std::string* found = farsail::FindIn(farsail::Dictionary(&TableMgr::configMscs), id)) {
        return *found;
    }
    return std::string(*str);
}

// No language test here, unlike ChangeTextStr: Chinese goes through the dictionary too.
std::string StringTool::ChangePrefabStr(NullableText str) {
    return farsail::LookUp(&TableMgr::prefabMscs, str);
}

std::string StringTool::ChangeGuideStr(NullableText str) {
    return farsail::LookUp(&TableMgr::guideMscs, str);
}

std::string StringTool::ChangeActiveStr(NullableText str) {
    return farsail::LookUp(&TableMgr::activeConfigMscs, str);
}
