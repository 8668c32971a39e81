#pragma once
// Shared set-up of the transport tests: a fresh engine and data tree, the loopback
// HTTPS server as the game server (its certificate trusted explicitly), the queue,
// the senders, the window-layer state and the locks reset before and after.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "boot/Config.h"
#include "boot/GameProcess.h"
#include "boot/Launch.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/FakeClock.h"
#include "common/LoopbackHttpsServer.h"
#include "common/SilentScripts.h"
#include "common/WarnTipLayer.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "net/CheckNetWorkLog.h"
#include "net/CryptionTool.h"
#include "net/GameServerNetwork.h"
#include "net/ServerMono.h"
#include "net/ServerMonoSide.h"
#include "platform/base/WebRequest.h"
#include "scene/SceneMainData.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

namespace farsail::testing {

inline constexpr auto kCompletion = std::chrono::seconds(20);
inline constexpr int64_t kNowMs = 1700000000000;
inline constexpr const char* kServiceKey = "0123456789abcdef";

// Node keys of the tree values the tests send back.
inline constexpr std::int32_t kStateKey = -1395883264;     // SerBack.State
inline constexpr std::int32_t kTokenKey = 1252911488;      // Our.Account.Token
inline constexpr std::int32_t kPasswordKey = -1148568960;  // Our.Account.Password

// A server value stream of key, value pairs.
inline std::string Stream(std::initializer_list<std::pair<std::int32_t, std::string>> pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) {
            out += "\xE2\x9C\x9F";  // '✟'
        }
        out += std::to_string(key) + "\xE2\x9C\x9F" + value;
    }
    return out;
}
// A text value of a stream (quoted, as the server writes it).
inline std::string Text(const std::string& value) {
    return "\"" + value + "\"";
}
inline std::string StateReply(int state) {
    return Stream({{kStateKey, std::to_string(state)}});
}

class NetTest : public EngineFixture {
protected:
    void SetUp() override {
        WebRequest::SetDefaultCaFile(server.CaFile());
        Config::HttoAddress = server.Url("/");
        Config::usingSDK = 0;
        Config::isCheckReLogin = false;
        Config::CheckIndex = 0;
        CryptionTool::ServiceKey = kServiceKey;
        CryptionTool::TokenOrders = {{0, 1, 2}};
        AllValueData::Instance().clear();
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        WarnTipLayer::RegisterLogic();
        RegisterSilentScripts();
        Launch::ResetStatics();
        ResetShared();
    }
    void TearDown() override {
        Release();
        ResetShared();
        Launch::ResetStatics();
        CryptionTool::RestoreSettings();
        Config::HttoAddress = m_address;
        Config::usingSDK = m_usingSdk;
        Config::AppVersion = m_appVersion;
        WebRequest::SetDefaultCaFile({});
    }
    static void ResetShared() {
        GameServerNetwork::Init();
        GameServerNetwork::OnCallData = {};
        ServerMono::Instance().clear();
        CheckNetWorkLog::Instance().clear();
        UIManager::Clear();
        UIManager::OpenTipNames.clear();
        WarnTipLayer::Params().clear();
        GameProcess::Clear();
        EventTriggerListener::IsLock = false;
        EventTriggerListener::IsCallingServer = false;
        EventTriggerListener::IsUIChanging = false;
        EventTriggerListener::isBuyLock = false;
        GameTools::IsReLogin = false;
        GameTools::WaitCallSerLog = false;
        GameTools::BeginTime = std::chrono::sys_days{std::chrono::year{1} / 1 / 1};
        SceneMainData::Token.clear();
        SceneMainData::isIos = false;
        Msg::Clear();
    }

    // Lets the held replies go; Hold() holds the next ones again.
    void Release() {
        {
            std::lock_guard lock(m_holdMutex);
            m_holding = false;
        }
        m_holdSignal.notify_all();
    }
    void Hold() {
        std::lock_guard lock(m_holdMutex);
        m_holding = true;
    }
    // A request to watch in Settle (a post made outside the queue).
    void Watch() { watched.push_back(MonoTool::Instance().www); }

    // The window layer exists, so dialogs open (at the end of the frame they are asked in).
    void WithWindowLayer() { WarnTipLayer::Build(); }

    // Steps frames until no post of the main sender is in flight, each step after the
    // watched requests and the newest one have completed (bounded).
    void Settle(int rounds = 200) {
        for (int i = 0; i < rounds && ServerMono::Instance().isLoading(); ++i) {
            if (std::shared_ptr<WebRequest> newest = MonoTool::Instance().www) {
                watched.push_back(newest);
            }
            for (const auto& request : watched) {
                ASSERT_TRUE(request->WaitForCompletion(kCompletion));
            }
            watched.clear();
            RunFrames(1);
        }
        ASSERT_FALSE(ServerMono::Instance().isLoading());
    }
    // Zero-time frames until `pred` holds, for work that other threads finish (bounded in
    // real time; the game clock does not move).
    bool Pump(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + kCompletion;
        while (std::chrono::steady_clock::now() < end) {
            engine.Step(0);
            if (pred()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // One frame after the request has completed (bounded).
    void FrameAfter(const std::shared_ptr<WebRequest>& request) {
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(request->WaitForCompletion(kCompletion));
        RunFrames(1);
    }
    // Routes the server has received, in order ("Hero/LvUp" for "/Hero/LvUp").
    std::vector<std::string> ReceivedRoutes() const {
        std::vector<std::string> routes;
        for (const ReceivedRequest& r : server.Requests()) {
            routes.push_back(r.target.substr(1));
        }
        return routes;
    }
    // The parameter texts of the dialogs opened so far.
    static std::vector<std::string> OpenTipParams() { return WarnTipLayer::Params(); }
    TreeData::Root& root() { return *AllValueData::Instance().rootData; }

    ConfigScope config;
    FakeClock clock{kNowMs, 8 * 3600};
    std::mutex m_holdMutex;
    std::condition_variable m_holdSignal;
    bool m_holding = true;
    std::atomic<bool> holdAllRoutes{false};
    std::vector<std::shared_ptr<WebRequest>> watched;
    // The reply of the game server to one request; by default state 1.
    std::function<CannedReply(const ReceivedRequest&)> reply = [](const ReceivedRequest&) {
        return CannedReply{200, {}, StateReply(1)};
    };
    // Requests whose route starts with "Hold/" (every request while holdAllRoutes is
    // set) are answered once Release() ran.
    LoopbackHttpsServer server{[this](const ReceivedRequest& r) {
        if (r.target.rfind("/Hold/", 0) == 0 || holdAllRoutes) {
            std::unique_lock lock(m_holdMutex);
            m_holdSignal.wait_for(lock, kCompletion, [this] { return !m_holding; });
        }
        return reply(r);
    }};

private:
    std::string m_address = Config::HttoAddress;
    int m_usingSdk = Config::usingSDK;
    std::string m_appVersion = Config::AppVersion;
};

}  // namespace farsail::testing
