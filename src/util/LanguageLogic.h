#pragma once
// LanguageLogic: the build-time asset that carries RepeatIds, the redirection
// of table-cell translation ids (one id to another whose translation it
// shares). The game only reads it: Read() loads "Res/table/language/" +
// "LanguageLogic" (".bytes") through the asset loader; a missing asset gives
// an instance with empty RepeatIds, so no id is redirected, and so does an
// asset that does not decode (logged).
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/OrderedMap.h"
#include "util/ReadAndSaveTool1.h"

class LanguageLogic : public ReadAndSaveTool1<LanguageLogic> {
public:
    static constexpr std::string_view readPath = "Res/table/language/";
    static constexpr std::string_view name = "LanguageLogic";

    // Translation id -> translation id.
    farsail::OrderedMap<std::string, std::string> RepeatIds;

    LanguageLogic() = default;

    static std::shared_ptr<LanguageLogic> Read();
    // Writes the data folder + "/" + readPath + name + ".bytes" (build tooling).
    farsail::Result<void> SaveToFile() const;

    static constexpr std::string_view kAssetTag = "LanguageLogic";
    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
};
