#include "sdk/cross/Helpers.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/base/Redact.h"

namespace Kestrin::Cross::Impl {

bool TempraLogger::Enabled() {
    auto* engine = farsail::engine::Engine::Current();
    return engine != nullptr && engine->App().isDevelopmentBuild;
}

void TempraLogger::Log(std::string_view message) {
    if (Enabled())
        farsail::engine::Log::Info(farsail::Redact(message));
}

void TempraLogger::LogWarning(std::string_view message) {
    if (Enabled())
        farsail::engine::Log::Warning(farsail::Redact(message));
}

void TempraLogger::LogError(std::string_view message) {
    if (Enabled())
        farsail::engine::Log::Error(farsail::Redact(message));
}

void TempraLogger::LogException(const std::exception_ptr& error) {
    if (Enabled())
        farsail::engine::Log::Exception(farsail::Redact(DescribeException(error)));
}

}  // namespace Kestrin::Cross::Impl
