#pragma once
// ServerMono: the main HTTPS sender of the request queue, the remote error log
// ("Log/Log") and the scripts' direct posts.
//
// Theory of operation
// - CallServerMessage posts a JSON body (its \u escapes decoded where that keeps the
//   JSON valid) to Config::HttoAddress + (Config::AppVersion when Config::usingSDK is 1)
//   + route, with the main header scheme (util/ServerPost.h), through MonoTool::CallServer.
//   The web request checks the certificate chain and the host name on every https
//   transfer; there is no switch to turn that off.
// - Each post owns its state (frame count, waiting flag, timed-out flag), so posts
//   that overlap (a "Log/Log" post beside the queued request) never disturb each
//   other. The per-frame check counts the frames of every post in flight: the 700th
//   without a reply fails it. A post waiting longer than GameTools::ShowWaitMilliSeconds
//   shows the waiting indicator. Times are taken from the later of the queue's
//   GameTools::BeginTime and the post's own start, and never overflow.
// - A reply is ended (waiting indicator hidden with the route and the elapsed time),
//   decoded (gzip when marked, not on iOS), checked and applied to the data tree by
//   the intake before the callback runs; SetCallbackAfterHandel follows the callback.
//   Routes containing "Sence/" skip the tree.
// - Failure path (no network, 700 frames, no HTTP reply, an undecodable body, an HTML
//   page, the test switch): the post's own request is dropped, the input locks are
//   released and the re-login notice follows; the callback never runs, so the queue
//   stays stopped until the re-login resets it. A failed post is finished: when its
//   transfer still completes on the worker, that completion is dropped (no reply
//   steps, no second failure path), so the outcome never depends on the worker.
// - No log line and nothing handed to logEvent carries a secret: every line passes
//   through CleanForLog (Redact, platform/base/Redact.h, and the secret values themselves).
// Main thread only. A process-wide singleton (Single2).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Routine.h"

// An outside request logger (set by the scripts); the sender calls Log with tag 1.
class IServerLog {
public:
    virtual ~IServerLog() = default;
    virtual void Log(const std::string& str, int32_t tag) = 0;
    virtual void LogError(const std::string& str, int32_t tag) = 0;
};

class ServerMono : public Single2<ServerMono> {
public:
    using Callback = std::function<void(const std::string& text)>;
    using RoutineHandle = farsail::engine::RoutineHandle;

    ServerMono();

    std::shared_ptr<IServerLog> logEvent;
    // Of the most recent post: the waiting indicator was shown for it.
    bool isWaiting = false;
    // The per-frame check; empty until the first post.
    RoutineHandle UpdateIE;
    // When set, a reply hides the waiting indicator and reports its time.
    bool shouldWaitEnd = true;
    // The request routine of the most recent post.
    RoutineHandle CallIE;
    // Of the most recent post: it failed.
    bool isServerTimeOut = false;
    // Of the most recent post: frames since it was posted.
    int32_t sum = 0;

    // A post of this sender is in flight. Setting false stops the frame count of
    // every post in flight (the re-login does so).
    bool isLoading() const;
    void set_isLoading(bool value);

    void CallServerMessage(const std::string& messageName, const std::string& data, Callback callback);
    // The quiet form for diagnostic uploads: the same post and reply handling, but a
    // failure (no network, 700 frames, no HTTP reply, an undecodable body, an HTML page,
    // a status other than 200) shows no warning, starts no re-login and leaves the input
    // locks alone; `failed` runs instead of the callback.
    void CallServerMessage(const std::string& messageName, const std::string& data, Callback callback,
                           std::function<void()> failed);
    // True on the main thread while a quiet post does its own work (its start, its reply
    // or failure handling and the lines they write).
    static bool InQuietWork();
    // Starts the re-login once until the next start-up pass clears GameTools::IsReLogin:
    // with ShowWarn the notice `str`, whose confirmation empties the queue and runs
    // GameProcess::ReLogin; without it (or when the notice cannot open) at once.
    // `callback` is not used.
    void RoteReLogin(const std::string& str, const Callback& callback, bool ShowWarn);
    // The per-frame check.
    void Update();

    // ---- shared with the side senders
    static constexpr int32_t kTimeOutFrames = 700;
    // Config::HttoAddress + (Config::AppVersion when Config::usingSDK is 1) + route.
    static std::string ComposeUrl(const std::string& route);
    // The test switch Config::isCheckReLogin turns this route's reply into a failure.
    static bool CheckSwitchFails(const std::string& route);
    // `text` fit for a log line: secrets redacted, and the session token, the account
    // password and the SDK's token removed wherever they stand. Any thread.
    static std::string CleanForLog(const std::string& text);
    // On the main thread: takes the values CleanForLog hides on other threads now (every
    // clean-up on the main thread does so too); call it before handing work that logs to
    // another thread.
    static void SnapSecretValues();
    // The error line of an unusable reply: the body as received, the status code.
    static void LogBadReply(const farsail::WebRequest& request);
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;
    // Milliseconds since the later of `base` (GameTools::BeginTime by default) and `start`.
    static int64_t ElapsedMs(TimePoint start);
    static int64_t ElapsedMs(TimePoint base, TimePoint start);
    static int32_t ClampMs(int64_t ms);
    static std::chrono::sys_time<std::chrono::milliseconds> Now();
    // Registers the node keys of the secrets that requests and replies carry (their member
    // names fall under Redact's rule); runs before main.
    static void RegisterSecrets();
    // The engine does not report the device offline.
    static bool HasNetwork();
    // Runs a caller's callback of `route`; a failure inside it is logged, not passed on.
    static void RunContained(const std::string& route, const std::function<void()>& call);

private:
    struct Post {
        std::string route;
        std::string body;
        Callback callback;
        RoutineHandle call;
        std::chrono::sys_time<std::chrono::milliseconds> start;
        int32_t sum = 0;
        bool waiting = false;
        bool timedOut = false;
        bool loading = true;
        bool quiet = false;
        std::function<void()> failed;
    };
    using PostRef = std::shared_ptr<Post>;

    void Start(const PostRef& post);
    void OnReply(const PostRef& post, const std::shared_ptr<farsail::WebRequest>& request);
    void ShowWaitEnd(const PostRef& post);
    void ShowOutTime(const PostRef& post, const std::string& str);
    // A quiet post's failure: the post ends, its own request is dropped, `failed` runs.
    void FailQuietly(const PostRef& post);
    void Forget(const PostRef& post);
    void Mirror(const PostRef& post);

    std::vector<PostRef> m_posts;  // in flight, oldest first
};
