#pragma once
// What the script host takes from neighbours that are not wired in yet: the bundle reader,
// the PC window ratios and the window manager's close follow-up.
// Each has a safe default; start-up (and tests) replace them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace farsail::boot {

struct ScriptHostServices {
    // `AssetLoadOld.LoadBytes` for a bundle text asset; nothing when the asset is missing
    // (the default reader finds nothing and logs "找不到:" with the path).
    std::function<std::optional<std::vector<uint8_t>>(const std::string& path)> loadBytes;
    // The bytes of our binding assembly (default: read from where the build put it).
    std::function<std::optional<std::vector<uint8_t>>()> bindingAssembly;
    // `TableMgr.pcUIRatio`: the scale of a window on PC channels, by object name.
    std::function<std::optional<float>(const std::string& objectName)> pcUIRatio = [](const std::string&) {
        return std::optional<float>();
    };
    // Runs after a window's logic is dropped and before its object is destroyed: the window
    // manager's follow-up (task hand and forced tips when "UIMain" is current and no tip is open).
    std::function<void()> afterCloseUI = [] {};

    static ScriptHostServices& Current();
    // Back to the defaults.
    static void Reset();
};

}  // namespace farsail::boot
