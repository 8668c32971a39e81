// AssetLoadOld: the loads that wait for the platform (see AssetLoadOld.h).
//
// Each operation is a routine on MonoTool. A path is fetched either as a file of the
// file system, read in the routine's second step (a later frame), or as a web request
// (platform/base/WebRequest.h, https only), polled once per frame; the request belongs to the
// routine and is aborted with it. Every callback runs on the main thread. The routine
// bodies are free functions holding copies of their arguments, never the loader.
// Every logged address passes through Redact.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "boot/Config.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "resources/AssetLoadOld.h"
#include "resources/AssetPath.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

using farsail::WebRequest;
using farsail::WebRequestResult;
using farsail::engine::AssetBundle;
using farsail::engine::EndOfFrame;
using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::NextFrame;
using farsail::engine::Routine;
using farsail::engine::WaitUntil;

namespace {

constexpr std::chrono::seconds kUrlTextTimeout{20};
// Waits between runs of the text download while the device has no network.
constexpr float kFirstRetryWait = 1;
constexpr float kLongestRetryWait = 30;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsWebAddress(std::string_view path) {
    return StartsWithNoCase(path, "https://") || StartsWithNoCase(path, "http://");
}

// What one fetch gave: the body (also of a failed request) and, on failure, why.
struct Fetched {
    bool ok = false;
    std::string body;
    std::string error;
};

// The error text of a finished request: the transfer's own, or the HTTP status.
std::string ErrorTextOf(const WebRequest& request) {
    if (!request.Error().empty()) {
        return request.Error();
    }
    return "HTTP " + farsail::Format(request.ResponseCode());
}

Fetched ReadFile(std::string_view path) {
    std::string_view file = path;
    if (StartsWithNoCase(file, "file://")) {
        file.remove_prefix(7);
    }
    farsail::Result<std::string> bytes = farsail::ReadFileBytes(std::string(file));
    if (!bytes) {
        return {false, {}, bytes.error()};
    }
    return {true, std::move(bytes.value()), {}};
}

Fetched Outcome(const WebRequest& request) {
    if (request.Result() == WebRequestResult::Success) {
        return {true, request.Data(), {}};
    }
    return {false, request.Data(), ErrorTextOf(request)};
}

// A web request of `path`, sent now; null for a file.
std::shared_ptr<WebRequest> StartRequest(const std::string& path,
                                         std::chrono::milliseconds timeout = std::chrono::milliseconds{0}) {
    if (!IsWebAddress(path)) {
        return nullptr;
    }
    auto request = std::make_shared<WebRequest>(path, "GET");
    request->SetTimeout(timeout);
    request->Send();
    return request;
}

// One fetch of a file or an address: `startLine` (if any) goes to the log at the start,
// the request is sent, and `then` gets the outcome once a later frame has come and the
// request is done (a file is read then).
Routine FetchIE(std::string path, std::string startLine, std::function<void(Fetched)> then) {
    if (!startLine.empty()) {
        Log::Info(startLine);
    }
    std::shared_ptr<WebRequest> request = StartRequest(path);
    co_await NextFrame{};
    WaitUntil done{[request] { return request == nullptr || request->IsDone(); }};
    co_await done;
    then(request ? Outcome(*request) : ReadFile(path));
}

Routine LoadStreamAssetTextIE(std::string path, AssetLoadOld::TextFinish callback) {
    return FetchIE(path, {}, [path, callback = std::move(callback)](Fetched got) {
        if (!got.ok) {
            Log::Error("path" + farsail::Redact(path));
        }
        if (callback) {
            callback(got.body);
        }
    });
}

Routine DownLoadStreamAssetIE(std::string url, AssetLoadOld::BytesFinish finishFun) {
    return FetchIE(url, "加载文件:" + farsail::Redact(url), [finishFun = std::move(finishFun)](Fetched got) {
        if (!got.ok) {
            Log::Error("加载错误:" + farsail::Redact(got.error));
        }
        if (finishFun) {
            finishFun(got.ok ? std::optional<std::string>(std::move(got.body)) : std::nullopt);
        }
    });
}

Routine DownLoadWWWIE(std::string url, AssetLoadOld::BundleFinish finishFun) {
    return FetchIE(url, {}, [url, finishFun = std::move(finishFun)](Fetched got) {
        AssetBundle* bundle = nullptr;
        if (got.ok) {
            farsail::Result<AssetBundle*> opened = AssetBundle::OpenMemory(std::move(got.body), url);
            if (opened) {
                bundle = opened.value();
            } else {
                got.error = opened.error();
            }
        }
        if (bundle == nullptr) {
            Log::Error(farsail::Redact(url + ": " + got.error));
            Log::Error("加载错误:" + farsail::Redact(url));
        }
        if (finishFun) {
            finishFun(bundle);
        }
    });
}

Routine DownLoadFromUrlTextIE(std::string path, AssetLoadOld::UrlTextFinish finish) {
    for (float wait = kFirstRetryWait;; wait = std::min(wait * 2, kLongestRetryWait)) {
        std::shared_ptr<WebRequest> request = std::make_shared<WebRequest>(path, "GET");
        request->SetTimeout(kUrlTextTimeout);
        request->Send();
        co_await NextFrame{};
        WaitUntil done{[request] { return request->IsDone(); }};
        co_await done;
        if (request->Result() == WebRequestResult::Success) {
            if (finish) {
                finish(request, path);
            }
            co_return;
        }
        const std::string error = ErrorTextOf(*request);
        Log::Error(farsail::Redact(path + ": " + error));
        if (Engine::Get().App().reachability != farsail::engine::Reachability::NotReachable) {
            co_return;
        }
        if (error.find("404") != std::string::npos) {
            if (finish) {
                finish(nullptr, path);
            }
            co_return;
        }
        request.reset();
        const double due = Engine::Get().RealtimeSinceStartup() + wait;
        WaitUntil later{[due] { return Engine::Get().RealtimeSinceStartup() >= due; }};
        co_await later;
    }
}

// The loaded bundle of that bundle name, or null.
AssetBundle* OpenBundleNamed(const std::string& name) {
    for (AssetBundle* bundle : AssetBundle::AllLoaded()) {
        if (bundle->Name() == name) {
            return bundle;
        }
    }
    return nullptr;
}

Routine LoadFromFileAsyncIE(std::string path, AssetLoadOld::BundleFinish callback) {
    co_await NextFrame{};
    AssetBundle* bundle = OpenBundleNamed(AssetPath::GetPlatformPath(path));
    if (bundle == nullptr) {
        farsail::Result<AssetBundle*> opened = AssetBundle::Open(AssetPath::GetLoadFilePath(path));
        if (opened) {
            bundle = opened.value();
        } else {
            Log::Error("加载错误:" + farsail::Redact(path));
        }
    }
    if (callback) {
        callback(bundle);
    }
}

Routine CaptureRectIE(farsail::engine::Rect rect, AssetLoadOld::CaptureFinish finish) {
    using farsail::engine::Texture2D;
    const int width = std::clamp(static_cast<int>(rect.width), 0, farsail::limits::kMaxTextureSide);
    const int height = std::clamp(static_cast<int>(rect.height), 0, farsail::limits::kMaxTextureSide);
    farsail::engine::Ref<Texture2D> texture(farsail::engine::NewAsset<Texture2D>(
        "Screenshot", width, height, farsail::engine::TextureFormat::RGB24));
    co_await EndOfFrame{};
    Texture2D* shot = texture.Get();
    if (shot == nullptr) {
        co_return;
    }
    shot->ReadPixels(rect, 0, 0);
    shot->Apply();
    const std::string file = Config::ScreenShotPath() + ".png";
    if (farsail::Result<void> written = farsail::WriteFileAtomic(file, shot->EncodeToPNG()); !written) {
        Log::Error("截图保存失败:" + written.error());
    }
    if (finish) {
        finish(shot);
    }
}

}  // namespace

void AssetLoadOld::LoadStreamAssetText(const std::string& path, TextFinish callback) {
    MonoTool::Instance().StartRoutine(LoadStreamAssetTextIE(path, std::move(callback)),
                                      "LoadStreamAssetText");
}

Routine AssetLoadOld::DownLoadStreamAsset(std::string url, BytesFinish finishFun) {
    return DownLoadStreamAssetIE(std::move(url), std::move(finishFun));
}

Routine AssetLoadOld::DownLoadWWW(std::string url, BundleFinish finishFun) {
    return DownLoadWWWIE(std::move(url), std::move(finishFun));
}

void AssetLoadOld::DownLoadFromUrlText(const std::string& path, UrlTextFinish finish) {
    MonoTool::Instance().StartRoutine(DownLoadFromUrlTextIE(path, std::move(finish)), "DownLoadFromUrlText");
}

void AssetLoadOld::LoadFromFileAsync(const std::string& path, BundleFinish callback) {
    if (auto kept = GameTools::needDel.find(path);
        kept != GameTools::needDel.end() && kept->second != nullptr) {
        if (callback) {
            callback(kept->second.Get());
        }
        return;
    }
    MonoTool::Instance().StartRoutine(LoadFromFileAsyncIE(path, std::move(callback)), "LoadFromFileAsync");
}

std::vector<farsail::engine::Template*> AssetLoadOld::LoadAssetBundle(AssetBundle* www) {
    if (www == nullptr) {
        return {};
    }
    std::vector<farsail::engine::Template*> templates = www->LoadAllAssets<farsail::engine::Template>();
    GameTools::ClearAssetBundle(www);
    return templates;
}

void AssetLoadOld::CaptureFullScreen(farsail::engine::ui::Canvas* canvas, CaptureFinish Finish) {
    const farsail::engine::AppFacts& app = Engine::Get().App();
    farsail::engine::Rect pixels{0, 0, static_cast<float>(app.screenWidth),
                                 static_cast<float>(app.screenHeight)};
    if (canvas != nullptr && canvas->renderMode == farsail::engine::ui::RenderMode::ScreenSpaceCamera &&
        canvas->worldCamera != nullptr) {
        pixels = canvas->worldCamera->PixelRect();
    }
    MonoTool::Instance().StartRoutine(CaptureRect(pixels, std::move(Finish)), "CaptureRect");
}

Routine AssetLoadOld::CaptureRect(farsail::engine::Rect rect, CaptureFinish Finish) {
    return CaptureRectIE(rect, std::move(Finish));
}
