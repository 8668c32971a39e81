/*
 * Hands the message to the engine log as an owned string.
 */
#include "tools/GameLog.h"

#include <string>

#include "platform/engine/Log.h"

void GameLog::Log(std::string_view msg) {
    farsail::engine::Log::Info(std::string(msg));
}
