/*
 * Finds the current git branch by running "git branch" through one shared command tool. The tool
 * is built on first use from the application's data path with "Assets" removed, and later calls
 * reuse it, so a changed path has no effect afterwards.
 */
#include <memory>

#include "platform/engine/Engine.h"
#include "tools/debug/CMDToolMain.h"
#include "util/GameTools.h"
#include "util/StringTool.h"

namespace {

std::string WithoutAssets(std::string path) {
    for (size_t at = path.find("Assets"); at != std::string::npos; at = path.find("Assets")) {
        path.erase(at, 6);
    }
    return path;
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
    const std::string output = StringTool::Trim(cmdTool().Run("git", "branch"));
    size_t start = 0;
    while (start <= output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        std::string line = output.substr(start, end - start);
        // The checked-out branch is the line with an asterisk: "* main" gives "main". With no such
        // line the result is empty.
        if (line.find('*') != std::string::npos) {
            std::erase(line, '*');
            return StringTool::Trim(line);
        }
        start = end + 1;
    }
    return std::string();
}

bool GameTools::IsPlanTestBanch() {
    return GetOnBanch() == "PlannerTest";
}
