/*
 * Keeps a periodic check running that brings up a TCP connection, logs in on it and routes
 * requests and replies by command number. Both public send methods end in SendBytes, which
 * registers the reply callback and hands the bytes to the frame layer in _NetMgr. RecvMessage
 * later looks up the same _FuncList on the main thread, so a callback must be registered before
 * its reply is handled there. m_bIsConnect gates SendBytes, and ClearNet drops the frame layer
 * while leaving the callbacks and the stored request in place.
 */
#include "net/SocketManager.h"

#include "data/AllValueData.h"
#include "net/ServerMono.h"
#include "net/XXTea.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/engine/Log.h"
#include "util/Loom.h"
#include "util/MonoTool.h"
#include "util/RegexTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"

using farsail::engine::Log;

namespace {

const char* CommandName(int32_t commandId) {
    // The enum has a fixed int32_t base, so casting an unlisted number is valid and simply matches
    // no case. 102 gives "ELoginUser"; 105 gives nullptr, and PushMessage then logs the number
    // itself.
    switch (static_cast<NetCommand>(commandId)) {
        case NetCommand::ENull:
            return "ENull";
        case NetCommand::ELoginUser:
            return "ELoginUser";
        case NetCommand::HeartBeating:
            return "HeartBeating";
        case NetCommand::ChangeChannel:
            return "ChangeChannel";
        case NetCommand::EProto:
            return "EProto";
    }
    return nullptr;
}

}  // namespace

void SocketManager::Begin() {
    TimeTool::Stop(Co);
    Co = MonoTool::Instance().StartRoutine(UpDateByTime(Shared()), "UpDateByTime");
}

farsail::engine::Routine SocketManager::UpDateByTime(std::shared_ptr<SocketManager> self) {
    for (;;) {
        // self lives in the routine's frame, so the manager stays alive while the wait below is
        // suspended.
        farsail::Result<void> checked = self->Reconnect();
        if (!checked) {
            Log::Error(farsail::Redact("SocketManager: the check stops: " + checked.error()));
            co_return;
        }
        co_await farsail::engine::WaitSeconds{kCheckSeconds};
    }
}

void SocketManager::StopCheck() {
    NetMgr::CloseSocket();
    TimeTool::Stop(Co);
    Co = {};
}

farsail::Result<void> SocketManager::Reconnect() {
    if (!AllValueData::Instance().rootData) {
        return farsail::Ok();
    }
    if (!_NetMgr) {
        _NetMgr = std::make_unique<NetMgr>();
        farsail::Result<void> made = _NetMgr->Init();
        if (!made) {
            return made;
        }
    }
    if (!NetMgr::_tcpSock) {
        return farsail::Ok();
    }
    if (!_NetMgr->IsNeedReconnect()) {
        ResetDay();
        return farsail::Ok();
    }
    Log::Error("连接中...");
    // Clearing the flag before the close makes SendBytes drop requests until the new connection is
    // up. Login goes through SendBytes too, so the flag has to be true again by the time the
    // connect callback runs.
    m_bIsConnect = false;
    NetMgr::CloseSocket();
    return Connect([] { SocketManager::Instance().Login(); });
}

farsail::Result<void> SocketManager::Connect(std::function<void()> callback) {
    if (!_NetMgr) {
        _NetMgr = std::make_unique<NetMgr>();
    }
    return _NetMgr->Connect(std::move(callback));
}

farsail::channel::TextMap SocketManager::ChannelMap() const {
    return farsail::channel::ChannelMap(false, IsOnAuction, ShipKey);
}

void SocketManager::Login() {
    farsail::channel::TextMap body;
    body.insert_or_assign("Token", farsail::channel::Token());
    body.insert_or_assign("UserId", farsail::channel::UserId());
    body.insert_or_assign("ChannelMap", farsail::channel::MapJson(ChannelMap()));
    SendMessage(farsail::channel::MapJson(body), static_cast<int32_t>(NetCommand::ELoginUser),
                [](const std::string&) { Log::Error("ddd"); });
}

void SocketManager::Destroy() {
    farsail::channel::TextMap body;
    body.insert_or_assign("Token", farsail::channel::Token());
    body.insert_or_assign("UserId", farsail::channel::UserId());
    // The empty lambda still counts as a callback: when connected, command -1 then has an entry in
    // _FuncList, so a reply to it does not reach PushMessage.
    SendMessage(farsail::channel::MapJson(body), static_cast<int32_t>(NetCommand::ENull),
                [](const std::string&) {});
}

void SocketManager::SendMessage(std::string_view jData, int32_t commandId, Callback func) {
    SendBytes(RegexTool::ToUTF8Json(jData), commandId, std::move(func));
}

void SocketManager::SendByteMessage(std::string_view jData, int32_t commandId, Callback func) {
    SendBytes(XXTea::Encrypt2(jData, SocketKey), commandId, std::move(func));
}

void SocketManager::SendBytes(std::string msg, int32_t commandId, Callback func) {
    if (!m_bIsConnect) {
        return;
    }
    if (commandId != static_cast<int32_t>(NetCommand::ELoginUser) && !bak) {
        // msg and func are copied here, before func is moved into _FuncList below; storing them
        // after that move could keep an empty callback.
        bak = NetSendObj{msg, commandId, func};
    }
    if (func && !_FuncList.contains(commandId)) {
        _FuncList.emplace(commandId, std::move(func));
    }
    if (_NetMgr) {
        _NetMgr->SendMsg(msg, commandId);
    }
}

void SocketManager::RegCmd(int32_t commandId, Callback func) {
    if (func && !_FuncList.contains(commandId)) {
        _FuncList.emplace(commandId, std::move(func));
    }
}

void SocketManager::ReSend() {
    // The stored bytes are already converted or encrypted, so they go straight to the frame layer;
    // SendByteMessage would encrypt them a second time.
    if (bak && _FuncList.contains(bak->command) && _NetMgr) {
        _NetMgr->SendMsg(bak->msg, bak->command);
    }
}

void SocketManager::ClearNet() {
    NetMgr::CloseSocket();
    _NetMgr.reset();
}

void SocketManager::RecvMessage(int32_t commandId, std::string jData) {
    Log::Info(farsail::Redact(jData));
    Loom::QueueOnMainThread([commandId, jData = std::move(jData)] {
        SocketManager& manager = SocketManager::Instance();
        auto it = manager._FuncList.find(commandId);
        if (it != manager._FuncList.end()) {
            // Calling a copy keeps the function object alive even if the callback changes its own
            // entry in _FuncList.
            Callback callback = it->second;
            callback(jData);
        } else {
            PushMessage(commandId, jData);
        }
    });
}

void SocketManager::PushMessage(int32_t commandId, const std::string& jData) {
    Log::Info("推送其他数据");
    const char* name = CommandName(commandId);
    Log::Info(name != nullptr ? std::string(name) : farsail::Format(commandId));
    Log::Info(ServerMono::CleanForLog(jData));
}

void SocketManager::ResetDay() {
    const int64_t refresh = farsail::channel::RefreshTime();
    // 0: the server has not sent the reset time yet.
    if (refresh != 0 && TimeTool::isEnd(refresh)) {
        ServerMono::Instance().RoteReLogin(StringTool::ChangeTextStr("已刷新远帆纪事的世界，请重新登录!"),
                                           nullptr, true);
    }
}

std::string SocketManager::BuildServerUniq(const std::string& id) {
    // Server id 12 and id "7" give "12:7".
    return farsail::Format(farsail::channel::SerId()) + ":" + id;
}

std::string SocketManager::GetSceneSerId() {
    return farsail::channel::SceneSerId();
}
