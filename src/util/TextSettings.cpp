/*
 * Keeps the display language and the server channel in process-wide variables that one call
 * replaces together, while the data folder is asked of the current engine each time.
 */
#include "util/TextSettings.h"

#include "platform/engine/Engine.h"

namespace farsail::textsettings {

namespace {
int g_language = kChinese;
int g_serverChannel = 1;
}  // namespace

int Language() { return g_language; }
int ServerChannel() { return g_serverChannel; }

void Set(int language, int serverChannel) {
    g_language = language;
    g_serverChannel = serverChannel;
}

std::string DataFolder() {
    engine::Engine* current = engine::Engine::Current();
    return current == nullptr ? std::string() : current->App().dataPath;
}

}  // namespace farsail::textsettings
