#include "boot/ConfigText.h"

#include <vector>

#include "boot/Config.h"
#include "platform/engine/Log.h"
#include "util/NumberFormat.h"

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
        out.append(path.substr(from, at - from + kWord.size()));
        out.append(Config::modifyTabName);
        from = at + kWord.size();
    }
}

std::string CutTrailingDirs(std::string_view path, int num) {
    std::vector<std::string_view> pieces;
    size_t from = 0;
    while (true) {
        size_t at = path.find('/', from);
        pieces.push_back(
            path.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) {
            break;
        }
        from = at + 1;
    }
    const long long count = static_cast<long long>(pieces.size());
    if (count < num) {
        farsail::engine::Log::Error("裁剪长度大于最大长度");
        return std::string(path);
    }
    if (count - num < 1) {
        return "";
    }
    std::string out;
    for (long long i = 0; i < count - num; ++i) {
        out.append(pieces[static_cast<size_t>(i)]);
        out.push_back('/');
    }
    return out;
}

std::string DecimalText(int32_t value) {
    return farsail::Format(value);
}

}  // namespace farsail::boot
