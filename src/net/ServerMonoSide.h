#pragma once
// The side senders: small HTTPS senders beside the request queue that never touch
// the data tree, never run the queue's continuation and never start a re-login.
//   ServerMonoMain     the version check ("Game/CheckVersion"): 700-frame time-out,
//                      waiting indicator, gzip, the retry notice on failure; a reply
//                      whose transfer broke after its status fails as one without a reply. The time-out
//                      shows the notice only (no failCallback) and drops the main sender's
//                      request, never the check's own, so the check is not posted again
//                      until the player retries; a reply after it fails with failCallback.
//   ServerMonoPos      the position sync and the slow-request report: no time-out,
//                      gzip, only replies of status 200 that are not HTML reach the caller
//   ServerMonoChat     500-frame time-out, the body as text, any status
//   ServerMonoPushPos  no time-out, the body as text, any status
// Every post: the body's \u escapes decoded where that keeps the JSON valid, the
// url as the main sender composes it, the side header scheme of util/ServerPost.h
// (a "token" from SceneMainData::Token signing the base address and the route
// without the version part, "Accept-Encoding" only for Main and Pos) and its transport
// time-outs, so a post of a sender "without a time-out" still ends once its server
// stalls or trickles (as a reply without a status, or one whose transfer broke). Each post
// owns its request, frame count and flags, so posts in flight never disturb each
// other and every reply is read from the request it answers; the senders' own
// flags describe the most recent post.
// Main thread only. Component singletons on "Single" (SingleMono2).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Log.h"

namespace farsail::net {

// One post of a side sender.
struct SidePost {
    std::string route;
    std::string body;
    std::function<void(const std::string&)> callback;
    std::function<void()> failCallback;
    std::shared_ptr<WebRequest> request;
    std::chrono::sys_time<std::chrono::milliseconds> start;
    int32_t sum = 0;
    bool waiting = false;
    bool timedOut = false;
    bool loading = true;
};

// The state every side sender keeps: its posts in flight and the flags of the latest.
class SideSenderState {
public:
    using PostRef = std::shared_ptr<SidePost>;

    bool isWaiting = false;
    bool isServerTimeOut = false;
    int32_t sum = 0;
    // The request of the most recent post (Main and Chat hold one at a time).
    std::shared_ptr<WebRequest> www;
    bool isLoading() const;

protected:
    // A new post with its request built (not sent); kept as the latest.
    PostRef Begin(const std::string& route, const std::string& data, bool acceptGzip);
    // Sends the post and runs `done` on `host` once its request has completed.
    void Send(farsail::engine::Behaviour& host, const PostRef& post, std::function<void()> done);
    // A post of the senders without a no-network notice: Begin, then Send with `onReply`,
    // or, without a network, the post ends at once and nothing is sent.
    void PostOrDrop(farsail::engine::Behaviour& host, const std::string& route, const std::string& data,
                    std::function<void(const std::string&)> callback, bool acceptGzip,
                    std::function<void(const PostRef&)> onReply);
    void Forget(const PostRef& post);
    void Mirror(const PostRef& post);
    // True when the reply ended without an HTTP reply (status 0).
    static bool NoReply(const WebRequest& request);
    // The callback, contained: a failure inside it is logged.
    static void Deliver(const SidePost& post, const std::string& text);

    std::vector<PostRef> m_posts;
};

}  // namespace farsail::net

// The error lines that name why a version check failed (ServerMonoMain::NoteFailure).
inline constexpr farsail::engine::LogDomain kVersionCheckLog{"version check: "};

class ServerMonoMain : public SingleMono2<ServerMonoMain>, public farsail::net::SideSenderState {
public:
    // Time of the last post.
    std::chrono::sys_time<std::chrono::milliseconds> beginTime;

    void CallServerMessage(const std::string& messageName, const std::string& data,
                           std::function<void(const std::string&)> callback,
                           std::function<void()> failCallback);
    // Why checks failed: each distinct cause once, in the order first seen (at most
    // kMaxFailureCauses), and the latest; for tools that tell why a start failed. Kept
    // for the process (also when the component goes with its scene).
    static constexpr size_t kMaxFailureCauses = 32;
    static const std::vector<std::string>& FailureCauses();
    static const std::string& LastFailure();
    // Records why a check failed and writes it as a kVersionCheckLog error line (secrets
    // removed): the route and the HTTP status, the transport or TLS error, or (from the
    // reply's reader) why the reply does not read.
    static void NoteFailure(const std::string& cause);
    // Why a reply of `route` does not read, from the reply's reader (within its callback):
    // noted as "<route>: <why>", with the reply's status after the route when it was not
    // 200, so one reply gives one cause.
    static void NoteReplyFault(const std::string& route, const std::string& why);

    // The retry notice: advances Config::CheckIndex (0 after 4); shows "UIWarnTip" under
    // UIManager::Root and rebinds its "middle/grid/sure" to hide it and, 1 s later, run
    // GameBegin::Init on the "UILoadRes" child of the root. Both arguments are ignored.
    void Rote(const std::string& str = "", std::function<void()> callback = nullptr);

protected:
    void OnUpdate() override;

private:
    // The reply being handed to its callback: its route and status, and whether the
    // reader noted a fault of it.
    struct Delivering {
        std::string route;
        int64_t status = 0;
        bool noted = false;
    };
    static Delivering& CurrentDelivery();

    void OnReply(const PostRef& post);
    void ShowOutTime(const PostRef& post, const std::string& str);
};

class ServerMonoPos : public SingleMono2<ServerMonoPos>, public farsail::net::SideSenderState {
public:
    void CallServerMessage(const std::string& messageName, const std::string& data,
                           std::function<void(const std::string&)> callback);

private:
    void OnReply(const PostRef& post);
};

class ServerMonoChat : public SingleMono2<ServerMonoChat>, public farsail::net::SideSenderState {
public:
    static constexpr int32_t kTimeOutFrames = 500;

    void CallServerMessage(const std::string& messageName, const std::string& data,
                           std::function<void(const std::string&)> callback);

protected:
    void OnUpdate() override;

private:
    void OnReply(const PostRef& post);
    void ShowOutTime(const PostRef& post, const std::string& str);
};

class ServerMonoPushPos : public SingleMono2<ServerMonoPushPos>, public farsail::net::SideSenderState {
public:
    void CallServerMessage(const std::string& messageName, const std::string& data,
                           std::function<void(const std::string&)> callback);

private:
    void OnReply(const PostRef& post);
};
