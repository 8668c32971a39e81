#include "boot/GameBegin.h"

#include "platform/engine/Log.h"

void GameBegin::Init() {
    ++initCalls;
    farsail::engine::Log::Info("GameBegin.Init: 启动流程");
}
