#include "tools/debug/UpLoadToSever.h"

#include <filesystem>
#include <system_error>

#include "platform/base/Redact.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "resources/HotConfig.h"

using farsail::engine::Log;

namespace {

farsail::engine::Routine ClearRoutine(std::function<void()> finish) {
    co_await farsail::engine::NextFrame{};
    if (finish) {
        finish();
    }
}

}  // namespace

void UpLoadToSever::UpLoad() {
    const farsail::engine::AppFacts& app = farsail::engine::Engine::Get().App();
    const std::string archive = app.streamingAssetsPath + "/assetbundle.zip";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(archive, ec)) {
        Log::Error("找不到资源包: " + archive);
        return;
    }
    m_zip->UnZipFile(archive, app.persistentDataPath);
}

void UpLoadToSever::ClearSeverData(std::function<void()> finish) {
    ClearSeverData(std::string(HotConfig::UpURL), std::move(finish));
}

void UpLoadToSever::ClearSeverData(const std::string& address, std::function<void()> finish) {
    m_clear.reset();
    if (address.rfind("https://", 0) != 0) {
        Log::Error("上传地址不可用 (需要 https): " + farsail::Redact(address));
    } else {
        m_clear = std::make_shared<farsail::WebRequest>(address, "POST");
        m_clear->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
        m_clear->SetBody("clear=true");
        m_clear->Send();
    }
    StartRoutine(ClearRoutine(std::move(finish)));
}
