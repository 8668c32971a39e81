#pragma once
// SocketManager: the command layer of the TCP channel to the push server. Complete but
// dormant: nothing in the client makes the singleton or starts its check; the scripts may.
//
// Theory of operation
// - Begin starts the check on MonoTool: Reconnect at once and every 5 s of game time.
//   A check connects when not connected (log "连接中...", then Login after a successful
//   connect) and runs the daily-reset check otherwise; a check that fails (an address the
//   frame layer cannot use) ends the routine.
// - Bodies go out framed (net/NetMgr.h): SendMessage as the UTF-8 bytes of a JSON text
//   (its \u escapes decoded), SendByteMessage encrypted with XXTEA under SocketKey.
//   While not connected every send is dropped silently. The first callback registered
//   for a command stays for good; the first non-login request is kept for ReSend.
// - Replies arrive on the socket thread (RecvMessage) and reach their callback only
//   through Loom's main-thread queue; a command without a callback is logged.
// Main thread only except RecvMessage and m_bIsConnect. A process-wide singleton (Single2).
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "boot/BuildSettings.h"
#include "boot/Single2.h"
#include "net/ChannelValues.h"
#include "net/NetMgr.h"
#include "platform/base/Result.h"
#include "platform/engine/Routine.h"

enum class NetCommand : int32_t {
    ENull = -1,
    ELoginUser = 102,
    HeartBeating = 103,
    ChangeChannel = 104,
    EProto = 1,
};

class SocketManager : public Single2<SocketManager> {
public:
    using Callback = std::function<void(const std::string&)>;
    using RoutineHandle = farsail::engine::RoutineHandle;

    // The stored request of ReSend.
    struct NetSendObj {
        std::string msg;
        int32_t command = 0;
        Callback func;
    };

    // The XXTEA key text of SendByteMessage.
    static inline const std::string SocketKey{farsail::build::kSocketKey};
    // The last connect succeeded; written on the socket thread.
    static inline std::atomic<bool> m_bIsConnect{false};
    // Seconds of game time between two checks.
    static constexpr float kCheckSeconds = 5.0f;

    std::map<int32_t, Callback> _FuncList;
    std::unique_ptr<NetMgr> _NetMgr;
    std::optional<NetSendObj> bak;
    RoutineHandle Co;
    std::optional<std::string> ShipKey;
    bool IsOnAuction = false;

    // Stops a running check and starts a new one on MonoTool.
    void Begin();
    // Closes the socket if there is one and stops the check.
    void StopCheck();
    // One check; a failure means the frame layer cannot use the address.
    farsail::Result<void> Reconnect();
    farsail::Result<void> Connect(std::function<void()> callback);
    // Sends the login body with ELoginUser; its callback logs "ddd".
    void Login();
    void SendMessage(std::string_view jData, int32_t commandId, Callback func);
    void SendByteMessage(std::string_view jData, int32_t commandId, Callback func);
    // Registers `func` unless the command has a callback already.
    void RegCmd(int32_t commandId, Callback func);
    // Sends the stored request again when its command has a callback.
    void ReSend();
    // Closes the socket if there is one and drops the frame layer.
    void ClearNet();
    // Sends the sign-off body with ENull.
    void Destroy();
    // Reply entry, any thread: logs the body and queues the callback for the main thread.
    static void RecvMessage(int32_t commandId, std::string jData);
    // The re-login once the daily reset has passed; nothing while RefreshTime is 0.
    void ResetDay();
    // Our.Role.SerId, ':', id.
    static std::string BuildServerUniq(const std::string& id);
    static std::string GetSceneSerId();
    // The seven-entry channel map of the login body.
    farsail::channel::TextMap ChannelMap() const;

private:
    void SendBytes(std::string msg, int32_t commandId, Callback func);
    static void PushMessage(int32_t commandId, const std::string& jData);
    static farsail::engine::Routine UpDateByTime(std::shared_ptr<SocketManager> self);
};
