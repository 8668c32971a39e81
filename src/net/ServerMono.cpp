/*
 * Sends game requests, watches them for time-outs and routes their replies or failures.
 * CallServerMessage builds a Post, Start hands it to MonoTool, and either OnReply or Update
 * decides how it ends. Failures meet in ShowOutTime, which sends quiet posts to FailQuietly and
 * the others to a new login. The timedOut flag lets a late reply be ignored, and m_posts holds the
 * posts still being watched. Log lines that may hold credentials pass through Clean, which depends
 * on values last read on the main thread.
 */
#include "net/ServerMono.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "boot/Config.h"
#include "boot/GameProcess.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "net/GameServerNetwork.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/OmSdk.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/RegexTool.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

using farsail::engine::Log;

namespace {

constexpr std::int32_t kOrderSignKey = -320891520;  // All.SDK.OrderSign
constexpr const char* kLostConnection = "网络连接中断,请重新登录!";
constexpr const char* kHtmlMark = "<!DOCTYPE html>";

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Routes whose request and reply lines are written in the short form.
bool IsQuietRoute(const std::string& route) {
    return Contains(route, "Sence/") || Contains(route, "Common/SyncPos") || Contains(route, "Chat/");
}

// The data tree may not be filled yet, so each level is checked, and an empty token stands for no
// session.
std::string SessionToken() {
    AllValueData& values = AllValueData::Instance();
    if (!values.rootData || !values.rootData->Our() || !values.rootData->Our()->Account()) {
        return std::string();
    }
    return values.rootData->Our()->Account()->Token();
}

std::string RoleId() {
    AllValueData& values = AllValueData::Instance();
    if (!values.rootData || !values.rootData->Our() || !values.rootData->Our()->Role()) {
        return "0";
    }
    return farsail::Format(values.rootData->Our()->Role()->Id());
}

std::string Password() {
    AllValueData& values = AllValueData::Instance();
    if (!values.rootData || !values.rootData->Our() || !values.rootData->Our()->Account()) {
        return std::string();
    }
    return values.rootData->Our()->Account()->Password();
}

std::string TreeSdkToken() {
    AllValueData& values = AllValueData::Instance();
    if (!values.rootData || !values.rootData->All() || !values.rootData->All()->SDK()) {
        return std::string();
    }
    return values.rootData->All()->SDK()->Token();
}

// Static initialisation runs on the thread that runs main, the engine's main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

// The values no log line may show wherever they stand: the session token, the account
// password and the publisher SDK's token (the tree's and the login's). Read on the main
// thread; other threads (the blocking helper's posts, the SDK's diagnostics) take the
// values the main thread read last, since the tree is the main thread's alone.
std::vector<std::string> HiddenValues() {
    static std::mutex mutex;
    static std::vector<std::string> last;
    // The lock covers the copy made on return as well, so another thread cannot read the list
    // while the main thread rebuilds it.
    std::lock_guard lock(mutex);
    if (std::this_thread::get_id() == kMainThread) {
        last = {SessionToken(), Password(), TreeSdkToken(), OmSdk::userToken.value_or(std::string())};
        // An empty value must not stay: Clean would find it at each position and insert markers
        // without end.
        std::erase_if(last, [](const std::string& value) { return value.empty(); });
        // The longest first, so a value holding another is hidden whole.
        std::sort(last.begin(), last.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    }
    return last;
}

// Redact, and besides every hidden value wherever it stands (an error page or an address
// may echo the token).
std::string Clean(const std::string& text) {
    std::string out = farsail::Redact(text);
    for (const std::string& value : HiddenValues()) {
        for (size_t at = out.find(value); at != std::string::npos; at = out.find(value, at)) {
            out.replace(at, value.size(), farsail::kRedacted);
            // Continuing behind the marker keeps the search from matching inside it, which could
            // otherwise loop for ever.
            at += farsail::kRedacted.size();
        }
    }
    return out;
}

// A count rather than a flag, because scopes nest: a quiet post that fails inside Start raises it
// to 2 in FailQuietly, and it returns to 1 afterwards.
thread_local int t_quietWork = 0;

// Marks the work of a quiet post for as long as it lives.
struct QuietScope {
    explicit QuietScope(bool on) : active(on) {
        if (active) {
            ++t_quietWork;
        }
    }
    ~QuietScope() {
        if (active) {
            --t_quietWork;
        }
    }
    // A copy would lower the counter a second time when destroyed.
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
    bool active;
};

void ReleaseLocks() {
    EventTriggerListener::IsLock = false;
    EventTriggerListener::IsCallingServer = false;
    EventTriggerListener::IsUIChanging = false;
}

}  // namespace

// Before main: no line of any thread is written before the names are known.
[[maybe_unused]] const bool kSecretsRegistered = (ServerMono::RegisterSecrets(), true);

ServerMono::ServerMono() = default;

void ServerMono::RegisterSecrets() {
    // Member names such as UserToken, OrderSign and purchase_token fall under Redact's rule.
    farsail::AddSensitiveName(farsail::Format(kOrderSignKey));
    // Tree fields are named by numeric keys, so each key is registered in its decimal text form.
    for (std::int32_t key : AllValueData::CredentialKeys()) {
        farsail::AddSensitiveName(farsail::Format(key));
    }
}

// ---------------------------------------------------------------- shared helpers

std::string ServerMono::ComposeUrl(const std::string& route) {
    return Config::HttoAddress + (Config::usingSDK == 1 ? Config::AppVersion : std::string()) + route;
}

bool ServerMono::CheckSwitchFails(const std::string& route) {
    // An index outside the list turns the check off instead of reading past its end.
    if (!Config::isCheckReLogin || Config::CheckIndex < 0 ||
        static_cast<size_t>(Config::CheckIndex) >= Config::CheckingSerNames.size()) {
        return false;
    }
    return Contains(route, Config::CheckingSerNames[static_cast<size_t>(Config::CheckIndex)]);
}

std::string ServerMono::CleanForLog(const std::string& text) {
    return Clean(text);
}

// Call on the main thread to refresh the list other threads will hide by; elsewhere it changes
// nothing.
void ServerMono::SnapSecretValues() {
    (void)HiddenValues();
}

void ServerMono::LogBadReply(const farsail::WebRequest& request) {
    // The body alone through Redact: a stream value runs to the end of the text it is in.
    Log::Error("状态码: " + farsail::Format(request.ResponseCode()) +
               " 服务器连接异常, 请重启游戏! 返回内容: " + Clean(request.Data()));
}

std::chrono::sys_time<std::chrono::milliseconds> ServerMono::Now() {
    return std::chrono::sys_time<std::chrono::milliseconds>(
        std::chrono::milliseconds(farsail::engine::DeviceClock::NowUnixMs()));
}

int64_t ServerMono::ElapsedMs(TimePoint start) {
    return ElapsedMs(GameTools::BeginTime, start);
}

// Counts from the later of the two times. With a start of 1000, a base of 4000 and a clock at 4500
// the result is 500, not 3500. It is negative when the clock stands before both.
int64_t ServerMono::ElapsedMs(TimePoint base, TimePoint start) {
    return (Now() - std::max(base, start)).count();
}

bool ServerMono::HasNetwork() {
    farsail::engine::Engine* engine = farsail::engine::Engine::Current();
    // Without an engine the network counts as present, so the request is still tried.
    return engine == nullptr || engine->App().reachability != farsail::engine::Reachability::NotReachable;
}

// Keeps a throwing callback from cutting off the caller's remaining steps, such as the
// after-handling at the end of OnReply.
void ServerMono::RunContained(const std::string& route, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(Clean("请求回调失败 " + route + ": " + e.what()));
    } catch (...) {
        Log::Exception("请求回调失败 " + route);
    }
}

int32_t ServerMono::ClampMs(int64_t ms) {
    // Negative times become 0, and 3,000,000,000 becomes 2,147,483,647 instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max()));
}

// ---------------------------------------------------------------- posting

bool ServerMono::isLoading() const {
    return std::any_of(m_posts.begin(), m_posts.end(), [](const PostRef& p) { return p->loading; });
}

// Passing true does nothing. Passing false stops Update from counting the posts towards a
// time-out, but they stay in the list and their replies are still handled.
void ServerMono::set_isLoading(bool value) {
    if (!value) {
        for (const PostRef& post : m_posts) {
            post->loading = false;
        }
    }
}

void ServerMono::Mirror(const PostRef& post) {
    // With an empty list any post may write the flags, so the last one can still report its end.
    if (!m_posts.empty() && m_posts.back() != post) {
        return;  // the flags describe the most recent post only
    }
    isWaiting = post->waiting;
    isServerTimeOut = post->timedOut;
    sum = post->sum;
}

void ServerMono::Forget(const PostRef& post) {
    std::erase(m_posts, post);
}

void ServerMono::CallServerMessage(const std::string& messageName, const std::string& data,
                                   Callback callback) {
    auto post = std::make_shared<Post>();
    post->route = messageName;
    post->body = RegexTool::ToUTF8Json(data);
    post->callback = std::move(callback);
    Start(post);
}

void ServerMono::CallServerMessage(const std::string& messageName, const std::string& data, Callback callback,
                                   std::function<void()> failed) {
    auto post = std::make_shared<Post>();
    post->route = messageName;
    post->body = RegexTool::ToUTF8Json(data);
    post->callback = std::move(callback);
    // Marks a post whose failure runs `failed` instead of leading to the login prompt.
    post->quiet = true;
    post->failed = std::move(failed);
    Start(post);
}

bool ServerMono::InQuietWork() {
    return t_quietWork > 0;
}

void ServerMono::Start(const PostRef& post) {
    QuietScope scope(post->quiet);
    MonoTool& mono = MonoTool::Instance();
    if (!UpdateIE.Running()) {
        // Weak, so that the repeating update does not keep this object alive.
        std::weak_ptr<ServerMono> self = Shared();
        UpdateIE = mono.UpdateCall([self] {
            if (auto sender = self.lock()) {
                sender->Update();
            }
        });
    }
    const std::string& messageName = post->route;
    post->start = Now();
    // Listed before Mirror, which ignores a post that is not the newest entry.
    m_posts.push_back(post);
    Mirror(post);

    if (!IsQuietRoute(messageName)) {
        Log::Info(Clean(RoleId() + "上传消息:" + Config::HttoAddress + messageName + "|" + post->body));
    }
    if (!HasNetwork()) {
        ShowOutTime(post, StringTool::ChangeTextStr(kLostConnection));
        Forget(post);
        return;
    }
    std::weak_ptr<ServerMono> self = Shared();
    CallIE = mono.CallServer(ComposeUrl(messageName), post->body, SessionToken(),
                             [self, post](std::shared_ptr<farsail::WebRequest> request) {
                                 if (auto sender = self.lock()) {
                                     sender->OnReply(post, request);
                                 }
                             });
    // The failure paths use this handle to find and dispose of this post's own request, not that
    // of a newer post.
    post->call = CallIE;
}

void ServerMono::Update() {
    const std::vector<PostRef> posts = m_posts;  // the failure path may change the list
    for (const PostRef& post : posts) {
        // Also skips a post of the copied list that was ended by an earlier one's failure in the
        // same pass.
        if (!post->loading) {
            continue;
        }
        ++post->sum;
        Mirror(post);
        // The limit counts Update calls, not milliseconds, so its length in time follows the
        // update rate.
        if (post->sum >= kTimeOutFrames) {
            ShowOutTime(post, StringTool::ChangeTextStr(kLostConnection));
            continue;
        }
        // Opens the wait display once per post, and only for a slow one; waiting blocks a repeat.
        if (!post->waiting && ElapsedMs(post->start) > GameTools::ShowWaitMilliSeconds) {
            UIManager::Wait(true, "", 0);
            post->waiting = true;
            Mirror(post);
        }
    }
}

void ServerMono::ShowWaitEnd(const PostRef& post) {
    post->waiting = false;
    post->loading = false;
    Mirror(post);
    UIManager::Wait(false, post->route, ClampMs(ElapsedMs(post->start)));
}

void ServerMono::OnReply(const PostRef& post, const std::shared_ptr<farsail::WebRequest>& request) {
    if (post->timedOut) {
        // Finished by its failure path already: a transfer that still completed on its
        // worker changes nothing, whichever frame it lands in.
        return;
    }
    QuietScope scope(post->quiet);
    if (shouldWaitEnd) {
        ShowWaitEnd(post);
    }
    post->loading = false;
    const std::string& route = post->route;
    if (logEvent) {
        logEvent->Log(Clean(route + "/" + post->body), 1);
    }
    if (GameTools::isOpenLog) {
        const double ms = static_cast<double>(ElapsedMs(post->start));
        if (ms > 700) {
            Log::Error("请求时间过长" + farsail::Format(ms));
        }
        if (!Contains(route, "Sence/")) {
            Log::Info("请求花费时间: " + farsail::Format(ms));
        }
    }
    Log::Info("返回成功！");
    post->sum = 0;
    // Mirror comes before Forget: once the post is off the list, an older post at its end would
    // make Mirror return early.
    Mirror(post);
    Forget(post);

    const std::string lost = StringTool::ChangeTextStr(kLostConnection);
    // When the check switch matches the route, a reply that did arrive is treated as a lost
    // connection.
    if (CheckSwitchFails(route)) {
        ShowOutTime(post, lost);
        return;
    }
    // Ended without an HTTP reply: refused, reset, aborted, or the certificate check failed.
    const farsail::WebRequestResult result = request->Result();
    if (request->ResponseCode() == 0 || result == farsail::WebRequestResult::ConnectionError ||
        result == farsail::WebRequestResult::Aborted || result == farsail::WebRequestResult::Refused) {
        Log::Error(Clean("请求未得到回复 " + route + ": " + request->Error()));
        ShowOutTime(post, lost);
        return;
    }
    farsail::Result<std::string> decoded = TextTool::GzipToString(*request);
    if (!decoded) {
        Log::Error(Clean("返回内容无法解压 " + route + ": " + decoded.error()));
        ShowOutTime(post, lost);
        return;
    }
    const std::string& text = *decoded;
    const bool html = Contains(text, kHtmlMark);
    if (html || request->ResponseCode() != 200) {
        LogBadReply(*request);
    }
    // An HTML page fails the post even with status 200. A status such as 500 without HTML fails
    // only a quiet post; for others it is logged and the body is still delivered.
    if (html || (post->quiet && request->ResponseCode() != 200)) {
        ShowOutTime(post, lost);
        return;
    }
    if (IsQuietRoute(route)) {
        Log::Info(Clean(RoleId() + "上传消息:" + route + "|" + post->body));
    } else {
        Log::Info(Clean(route + "Back:" + text));
    }
    auto deliver = [&] {
        if (post->callback) {
            RunContained(route, [&] { post->callback(text); });
        }
    };
    // These replies go to the callback alone and leave the data tree untouched.
    if (Contains(route, "Sence/")) {
        deliver();
        return;
    }
    // The tree is updated first, so the callback sees the new values; the after-handling runs
    // last, and only if the update returned something.
    auto pairs = AllValueData::Instance().SetDataByServerJson(text, route);
    deliver();
    if (pairs) {
        AllValueData::Instance().SetCallbackAfterHandel(*pairs);
    }
}

void ServerMono::FailQuietly(const PostRef& post) {
    // Needed because Update can lead here without a scope of its own.
    QuietScope scope(true);
    // Read before the flag is cleared, so the display is closed only if this post had opened it.
    const bool wasWaiting = post->waiting;
    post->loading = false;
    post->waiting = false;
    // Set before Dispose, so that a completion arriving during or after it returns at the top of
    // OnReply.
    post->timedOut = true;
    Mirror(post);
    if (wasWaiting && !EventTriggerListener::isBuyLock) {
        UIManager::Wait(false, "", 0);
    }
    if (MonoTool* mono = MonoTool::Find()) {
        if (std::shared_ptr<farsail::WebRequest> own = mono->RequestOf(post->call)) {
            own->Dispose();
        }
    }
    Forget(post);
    if (!post->failed) {
        return;  // failed once already
    }
    Log::Warning("诊断上传失败 " + post->route);
    // Taken out of the post before the call, so a second failure of the same post finds nothing to
    // run.
    std::function<void()> failed = std::move(post->failed);
    post->failed = nullptr;
    if (failed) {
        RunContained(post->route, failed);
    }
}

void ServerMono::ShowOutTime(const PostRef& post, const std::string& str) {
    if (post->quiet) {
        FailQuietly(post);
        return;
    }
    post->loading = false;
    post->timedOut = true;
    Mirror(post);
    // While the buy lock is set, the wait display is left open.
    if (!EventTriggerListener::isBuyLock) {
        UIManager::Wait(false, "", 0);
    }
    if (MonoTool* mono = MonoTool::Find()) {
        if (std::shared_ptr<farsail::WebRequest> own = mono->RequestOf(post->call)) {
            own->Dispose();
        }
    }
    Forget(post);
    ReleaseLocks();
    RoteReLogin(str, nullptr, true);
}

void ServerMono::RoteReLogin(const std::string& str, const Callback& callback, bool ShowWarn) {
    // Several posts can fail together; the first sets the flag and the rest return here, so one
    // prompt opens.
    if (GameTools::IsReLogin) {
        return;
    }
    UIManager::GoingToName.clear();
    GameTools::IsReLogin = true;
    if (ShowWarn) {
        const bool opened = UIManager::ShowSureWarn(str, [](const std::string&) {
            GameServerNetwork::Init();
            GameProcess::ReLogin();
        });
        if (opened) {
            // The login now waits for the player to confirm the prompt.
            return;
        }
        Log::Warning("重新登录提示未能打开, 直接重新登录: " + str);
    }
    // Reached without a prompt. Waiting for one that never opened would leave IsReLogin set and
    // make later calls return early. The locks are released here for callers that did not come
    // through ShowOutTime.
    ReleaseLocks();
    GameServerNetwork::Init();
    GameProcess::ReLogin();
}
