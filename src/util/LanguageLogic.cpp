#include "util/LanguageLogic.h"

#include <utility>

namespace {

LanguageLogic::Reader& InstalledReader() {
    static LanguageLogic::Reader reader;
    return reader;
}

}  // namespace

void LanguageLogic::SetReader(Reader reader) { InstalledReader() = std::move(reader); }

LanguageLogic LanguageLogic::Read() {
    std::string path = std::string(readPath) + std::string(name);
    const Reader& reader = InstalledReader();
    if (reader) {
        if (std::optional<LanguageLogic> read = reader(path)) {
            return std::move(*read);
        }
    }
    return LanguageLogic();
}
