#include <memory>

#include "platform/engine/Engine.h"
#include "tools/debug/CMDToolMain.h"
#include "util/GameTools.h"

namespace {

std::string WithoutAssets(std::string path) {
    for (size_t at = path.find("Assets"); at != std::string::npos; at = path.find("Assets")) {
        path.erase(at, 6);
    }
    return path;
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CMDToolMain& GameTools::cmdTool() {
    static std::unique_ptr<CMDToolMain> tool;
    if (!tool) {
        tool = std::make_unique<CMDToolMain>(WithoutAssets(farsail::engine::Engine::Get().App().dataPath));
    }
    return *tool;
}

std::string GameTools::GetOnBanch() {
    const std::string output = Trim(cmdTool().Run("git", "branch"));
    size_t start = 0;
    while (start <= output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        std::string line = output.substr(start, end - start);
        if (line.find('*') != std::string::npos) {
            std::erase(line, '*');
            return Trim(line);
        }
        start = end + 1;
    }
    return std::string();
}

bool GameTools::IsPlanTestBanch() {
    return GetOnBanch() == "PlannerTest";
}
