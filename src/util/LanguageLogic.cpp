/*
 * Loads, saves and decodes the id redirection map. PackAsset and UnpackAsset are two ends of one
 * layout, an array of one field that holds a map of strings, so a change to either has to be
 * matched in the other.
 */
#include "util/LanguageLogic.h"

#include "boot/ConfigHost.h"
#include "platform/base/PlatformService.h"

namespace {

// The factory object is built once, on first use, but each call of it makes a new instance.
const DelegateCenter::NewT<LanguageLogic>& Factory() {
    static const DelegateCenter::NewT<LanguageLogic> factory = [] {
        return std::make_shared<LanguageLogic>();
    };
    return factory;
}

}  // namespace

std::shared_ptr<LanguageLogic> LanguageLogic::Read() {
    farsail::Result<std::shared_ptr<LanguageLogic>> read =
        ReadAndSaveTool1<LanguageLogic>::Read(std::string(readPath) + std::string(name), Factory());
    return read ? *read : Factory()();
}

farsail::Result<void> LanguageLogic::SaveToFile() const {
    return Save(farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() + "/" +
                std::string(readPath) + std::string(name) + ".bytes");
}

void LanguageLogic::PackAsset(farsail::asset::Writer& w) const {
    w.Array(1);
    w.Map(RepeatIds.size());
    for (const auto& [from, to] : RepeatIds) {
        w.Str(from);
        w.Str(to);
    }
}

void LanguageLogic::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(1);
    farsail::asset::Node map = n.Field(0, "RepeatIds");
    RepeatIds.clear();
    for (size_t i = 0, size = map.MapSize(); i < size; ++i) {
        std::string from = map.Key(i).Str();
        // A repeated source id throws instead of letting one target win; pairs decoded before it
        // remain in RepeatIds.
        if (!RepeatIds.emplace(from, map.Value(i).Str()).second) {
            throw farsail::asset::DecodeError(map.Context() + ": repeated id " + from);
        }
    }
}
