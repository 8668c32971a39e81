/*
 * Builds path text for the settings: one function widens table folder names by the configured
 * suffix, the other turns integers into file name parts.
 */
#include "boot/ConfigText.h"

#include <vector>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"

namespace farsail::boot {

std::string ModifyTableWord(std::string_view path) {
    constexpr std::string_view kWord = "table";
    if (Config::modifyTabName.empty()) {
        return std::string(path);
    }
    std::string out;
    out.reserve(path.size() + Config::modifyTabName.size());
    size_t from = 0;
    while (true) {
        size_t at = path.find(kWord, from);
        if (at == std::string_view::npos) {
            out.append(path.substr(from));
            return out;
        }
        // Copies up to and including the word, then adds the suffix: with "_x", "/Res/table/a.txt"
        // becomes "/Res/table_x/a.txt".
        out.append(path.substr(from, at - from + kWord.size()));
        out.append(Config::modifyTabName);
        from = at + kWord.size();
    }
}

std::string DecimalText(int32_t value) {
    return farsail::Format(value);
}

}  // namespace farsail::boot
