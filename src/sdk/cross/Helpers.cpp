#include "sdk/cross/Helpers.h"

#include "net/ServerMono.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Kestrin::Cross::Impl {

bool TempraLogger::Enabled() {
    auto* engine = farsail::engine::Engine::Current();
    return engine != nullptr && engine->App().isDevelopmentBuild;
}

void TempraLogger::Log(std::string_view message) {
    if (Enabled())
        farsail::engine::Log::Info(ServerMono::CleanForLog(std::string(message)));
}

void TempraLogger::LogWarning(std::string_view message) {
    if (Enabled())
        farsail::engine::Log::Warning(ServerMono::CleanForLog(std::string(message)));
}

void TempraLogger::LogError(std::string_view message) {
    if (Enabled())
        farsail::engine::Log::Error(ServerMono::CleanForLog(std::string(message)));
}

void TempraLogger::LogException(const std::exception_ptr& error) {
    if (Enabled())
        farsail::engine::Log::Exception(ServerMono::CleanForLog(DescribeException(error)));
}

}  // namespace Kestrin::Cross::Impl
