#pragma once
// LanguageLogic: the build-time asset that carries RepeatIds, the redirection
// of table-cell translation ids (one id to another whose translation it
// shares). The game only reads it: Read() loads "Res/table/language/" +
// "LanguageLogic" (".bytes") through the asset reader; a missing asset gives
// an instance with empty RepeatIds, so no id is redirected.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/OrderedMap.h"

class LanguageLogic {
public:
    static constexpr std::string_view readPath = "Res/table/language/";
    static constexpr std::string_view name = "LanguageLogic";

    // Translation id -> translation id.
    farsail::OrderedMap<std::string, std::string> RepeatIds;

    LanguageLogic() = default;

    // The asset's instance, or a new empty one when the asset is missing or unreadable.
    static LanguageLogic Read();

    // Reads the asset at a path (without extension); nullopt when it is missing.
    // Installed by the asset storage; without one every read gives the default.
    using Reader = std::function<std::optional<LanguageLogic>(std::string_view path)>;
    static void SetReader(Reader reader);
};
