#include "boot/GameProcess.h"

#include "platform/engine/Log.h"

void GameProcess::ReLogin() {
    ++reLoginCalls;
    farsail::engine::Log::Info("GameProcess.ReLogin: 重新登录");
}
