#include "util/TextSettings.h"

#include <utility>

namespace farsail::textsettings {

namespace {
int g_language = kChinese;
int g_serverChannel = 1;
std::string g_dataFolder = "Assets";
}  // namespace

int Language() { return g_language; }
int ServerChannel() { return g_serverChannel; }

void Set(int language, int serverChannel) {
    g_language = language;
    g_serverChannel = serverChannel;
}

std::string DataFolder() { return g_dataFolder; }
void SetDataFolder(std::string folder) { g_dataFolder = std::move(folder); }

}  // namespace farsail::textsettings
