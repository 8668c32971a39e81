/*
 * Carries posts that run beside the main request queue from building to outcome. Begin builds the
 * request and lists the post as in flight; Send starts it with a coroutine that calls the sender's
 * OnReply once the request is done. OnReply takes the post off the list, then chooses between the
 * callback and a failure. Two senders also count frames in OnUpdate, and a post that reaches its
 * limit stays listed, marked as timed out, until its request completes. A post that is begun but
 * not sent must be taken off the list by its caller.
 */
#include "net/ServerMonoSide.h"

#include <algorithm>
#include <exception>

#include "boot/Config.h"
#include "boot/GameBegin.h"
#include "net/ServerMono.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "scene/SceneMainData.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/RegexTool.h"
#include "util/ServerPost.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

using farsail::WebRequest;
using farsail::WebRequestResult;
using farsail::engine::Log;

namespace farsail::net {
namespace {

// Searched for case-sensitively and anywhere in the decoded body, not only at its start.
constexpr const char* kHtmlMark = "<!DOCTYPE html>";

// Both parameters are taken by value because the coroutine outlives the call that starts it: its
// frame must own the request and the continuation across the suspension. References would dangle
// at the first co_await.
engine::Routine AwaitReply(std::shared_ptr<WebRequest> request, std::function<void()> done) {
    engine::WaitUntil untilDone{[request] { return request->IsDone(); }};
    co_await untilDone;
    done();
}

}  // namespace

// False does not mean the list is empty: a timed-out post stays listed with loading off until its
// request completes.
bool SideSenderState::isLoading() const {
    return std::any_of(m_posts.begin(), m_posts.end(), [](const PostRef& p) { return p->loading; });
}

SideSenderState::PostRef SideSenderState::Begin(const std::string& route, const std::string& data,
                                                bool acceptGzip) {
    auto post = std::make_shared<SidePost>();
    post->route = route;
    post->body = RegexTool::ToUTF8Json(data);
    post->start = ServerMono::Now();
    post->request = BuildSidePost(ServerMono::ComposeUrl(route), Config::HttoAddress + route, post->body,
                                  SceneMainData::Token, acceptGzip);
    // Must precede Mirror, which publishes only the last listed post. With an older post still in
    // flight, mirroring first would return early and leave the older post's flags showing.
    m_posts.push_back(post);
    // Replaces only the shared handle. An older post still holds its own request, so its reply is
    // read from the right one.
    www = post->request;
    Mirror(post);
    return post;
}

void SideSenderState::Send(engine::Behaviour& host, const PostRef& post, std::function<void()> done) {
    post->request->Send();
    host.StartRoutine(AwaitReply(post->request, std::move(done)), "CallServerMessage");
}

// Without a network the caller hears nothing: the callback does not run and no line is logged
// here.
void SideSenderState::PostOrDrop(engine::Behaviour& host, const std::string& route, const std::string& data,
                                 std::function<void(const std::string&)> callback, bool acceptGzip,
                                 std::function<void(const PostRef&)> onReply) {
    PostRef post = Begin(route, data, acceptGzip);
    post->callback = std::move(callback);
    if (!ServerMono::HasNetwork()) {
        post->loading = false;
        Forget(post);
        return;
    }
    // The continuation holds a PostRef, which keeps the post alive after OnReply has taken it off
    // the list.
    Send(host, post, [post, onReply = std::move(onReply)] { onReply(post); });
}

// Compares pointers, so two posts with the same route and body stay distinct, and forgetting a
// post that is no longer listed does nothing.
void SideSenderState::Forget(const PostRef& post) {
    std::erase(m_posts, post);
}

// With A then B in flight, Mirror(A) returns early because B is last. Once B is forgotten, the
// next Mirror(A) publishes A's state. With an empty list any post is published, which lets a
// failure found after Forget still reach the flags.
void SideSenderState::Mirror(const PostRef& post) {
    if (!m_posts.empty() && m_posts.back() != post) {
        return;
    }
    isWaiting = post->waiting;
    isServerTimeOut = post->timedOut;
    sum = post->sum;
}

bool SideSenderState::NoReply(const WebRequest& request) {
    return request.ResponseCode() == 0;
}

void SideSenderState::Deliver(const SidePost& post, const std::string& text) {
    if (post.callback) {
        ServerMono::RunContained(post.route, [&] { post.callback(text); });
    }
}

}  // namespace farsail::net

namespace {

void RunFail(const farsail::net::SidePost& post) {
    if (post.failCallback) {
        ServerMono::RunContained(post.route, post.failCallback);
    }
}

}  // namespace

// ---------------------------------------------------------------- version check

void ServerMonoMain::CallServerMessage(const std::string& messageName, const std::string& data,
                                       std::function<void(const std::string&)> callback,
                                       std::function<void()> failCallback) {
    // Shared by all checks in flight, and the elapsed time runs from the later of this and the
    // post's own start. If A starts at 0 ms and B at 3000 ms, then at 5000 ms A counts as waiting
    // for 2000 ms, not 5000.
    beginTime = ServerMono::Now();
    PostRef post = Begin(messageName, data, true);
    post->callback = std::move(callback);
    post->failCallback = std::move(failCallback);
    if (!ServerMono::HasNetwork()) {
        // Comes before Forget so that the post is still last in the list and its timed-out flag
        // gets mirrored. The failure callback runs last, when the post is already off the list, so
        // it may start a new check.
        ShowOutTime(post, StringTool::ChangeTextStr("请求服务器超时"));
        post->loading = false;
        Forget(post);
        RunFail(*post);
        return;
    }
    Send(*this, post, [this, post] { OnReply(post); });
}

void ServerMonoMain::OnUpdate() {
    // Iterates over a copy: showing the notice runs UI code, and a change to m_posts during the
    // loop would invalidate its iterators. The copy also keeps each post alive for its turn.
    const std::vector<PostRef> posts = m_posts;
    for (const PostRef& post : posts) {
        // Skips posts that have already timed out, so the time-out is handled once per post
        // although the post remains listed.
        if (!post->loading) {
            continue;
        }
        // Counted before the test, so the 700th update itself fails the post.
        ++post->sum;
        Mirror(post);
        if (post->sum >= ServerMono::kTimeOutFrames) {
            NoteFailure(post->route + ": no reply after " + farsail::Format(ServerMono::kTimeOutFrames) +
                        " frames");
            ShowOutTime(post, StringTool::ChangeTextStr("网络连接中断,请重新登录!"));
            continue;
        }
        // The waiting flag limits this to one call per post; without it the indicator would be
        // requested again on every later frame.
        if (!post->waiting &&
            ServerMono::ElapsedMs(beginTime, post->start) > GameTools::ShowWaitMilliSeconds) {
            UIManager::Wait(true, "", 0);
            post->waiting = true;
            Mirror(post);
        }
    }
}

// Runs once per sent post, also for one that timed out earlier. The state is reset and mirrored
// before Forget, while the post can still be the last in the list; the order of the checks below
// then decides which single cause is recorded.
void ServerMonoMain::OnReply(const PostRef& post) {
    const WebRequest& request = *post->request;
    post->waiting = false;
    post->loading = false;
    UIManager::Wait(false, post->route, ServerMono::ClampMs(ServerMono::ElapsedMs(beginTime, post->start)));
    post->sum = 0;
    Mirror(post);
    Forget(post);
    // Only logs; an empty body does not end the handling, and the checks below settle the outcome.
    if (request.Data().empty()) {
        Log::Error("状态码: " + farsail::Format(request.ResponseCode()));
    }
    // Each call goes through Rote and so advances Config::CheckIndex. A check that times out and
    // then gets a late reply moves it twice, for example 0 to 1 at frame 700 and 1 to 2 here.
    auto fail = [&] {
        ShowOutTime(post, StringTool::ChangeTextStr("请求服务器超时!"));
        RunFail(*post);
    };
    auto cause = [&](const std::string& why) { NoteFailure(post->route + ": " + why); };
    const std::string status = "HTTP status " + farsail::Format(request.ResponseCode());
    // Tested before anything else, so even a complete reply with status 200 is not delivered once
    // the time-out has been shown.
    if (post->timedOut) {
        // The post ended after the frame time-out: by a reply, or by the transport giving
        // up (its own time-outs, a reset), which names its reason.
        if (NoReply(request)) {
            cause("no reply after the time-out: " + request.Error());
        } else if (request.Result() == WebRequestResult::ConnectionError) {
            cause("transfer error after the time-out, after " + status + ": " + request.Error());
        } else {
            cause("a reply after the time-out (" + status + ")");
        }
        fail();
        return;
    }
    if (NoReply(request)) {
        cause("no reply: " + request.Error());
        fail();
        return;
    }
    // Shows the notice only: no cause is recorded, and neither the callback nor failCallback runs.
    if (ServerMono::CheckSwitchFails(post->route)) {
        ShowOutTime(post, StringTool::ChangeTextStr("网络连接中断,请重新登录!"));
        return;
    }
    if (request.Result() == WebRequestResult::ConnectionError) {
        // A status came, then the transfer broke (cut short, stalled, too slow): the body
        // is only a part of the reply.
        cause("transfer error after " + status + ": " + request.Error());
        fail();
        return;
    }
    // Reached only with a status and an unbroken transfer, so a failure to inflate points to the
    // body itself and not to a cut-off one.
    farsail::Result<std::string> text = TextTool::GzipToString(request);
    if (!text) {
        Log::Error(ServerMono::CleanForLog("返回内容无法解压 " + post->route + ": " + text.error()));
        cause("the reply does not inflate: " + text.error());
        fail();
        return;
    }
    if (text->find(farsail::net::kHtmlMark) == std::string::npos) {
        // One cause per reply: a fault its reader finds names the status too
        // (NoteReplyFault); a reply that reads but came with another status names that.
        Delivering& delivering = CurrentDelivery();
        // Set just before the callback so that NoteReplyFault, called from inside it, can find the
        // status and mark the fault as noted.
        delivering = Delivering{post->route, request.ResponseCode(), false};
        Deliver(*post, *text);
        // Copied out first, because delivering is a reference to the shared record and the reset
        // on the next line clears the flag.
        const bool noted = delivering.noted;
        delivering = Delivering{};
        // With status 500, a reader that reports a fault has already recorded "route: HTTP status
        // 500: why", so nothing is added; a silent reader leads to "route: HTTP status 500". The
        // callback has run in both cases.
        if (request.ResponseCode() != 200 && !noted) {
            cause(status);
        }
        return;
    }
    cause("an HTML page (" + status + ")");
    fail();
}

namespace {

struct CheckFailures {
    std::vector<std::string> distinct;
    std::string last;
};

// Built on first use and kept until the process ends, so the references handed out by
// FailureCauses and LastFailure stay valid, but their contents change with later failures.
CheckFailures& Failures() {
    static CheckFailures failures;
    return failures;
}

}  // namespace

const std::vector<std::string>& ServerMonoMain::FailureCauses() {
    return Failures().distinct;
}

const std::string& ServerMonoMain::LastFailure() {
    return Failures().last;
}

// Cleaning comes first, so the log, the list and the duplicate test all use the same cleaned text.
// Once 32 distinct causes are held, a new one is still logged and becomes the latest, but is not
// added to the list.
void ServerMonoMain::NoteFailure(const std::string& cause) {
    const std::string clean = ServerMono::CleanForLog(cause);
    kVersionCheckLog.Error(clean);
    CheckFailures& failures = Failures();
    failures.last = clean;
    if (failures.distinct.size() < kMaxFailureCauses &&
        std::find(failures.distinct.begin(), failures.distinct.end(), clean) == failures.distinct.end()) {
        failures.distinct.push_back(clean);
    }
}

void ServerMonoMain::NoteReplyFault(const std::string& route, const std::string& why) {
    Delivering& delivering = CurrentDelivery();
    // A report for another route, or one made outside a delivery, is recorded without a status, as
    // the current record does not belong to it.
    if (delivering.route == route) {
        delivering.noted = true;
        if (delivering.status != 200) {
            NoteFailure(route + ": HTTP status " + farsail::Format(delivering.status) + ": " + why);
            return;
        }
    }
    NoteFailure(route + ": " + why);
}

ServerMonoMain::Delivering& ServerMonoMain::CurrentDelivery() {
    static Delivering delivering;
    return delivering;
}

// Clearing loading stops the frame count, and setting timedOut sends a reply that comes later down
// the failure path in OnReply.
void ServerMonoMain::ShowOutTime(const PostRef& post, const std::string& str) {
    post->loading = false;
    post->timedOut = true;
    Mirror(post);
    if (!EventTriggerListener::isBuyLock) {
        UIManager::Wait(false, "", 0);
    }
    // The main sender's request goes, not this check's own: the check keeps waiting, and a
    // reply that still comes for it ends in the retry notice again and failCallback.
    if (MonoTool* mono = MonoTool::Find(); mono != nullptr && mono->www && !mono->www->IsDone()) {
        mono->www->Dispose();
    }
    EventTriggerListener::IsLock = false;
    EventTriggerListener::IsCallingServer = false;
    EventTriggerListener::IsUIChanging = false;
    Rote();
}

void ServerMonoMain::Rote(const std::string&, std::function<void()>) {
    // Runs before the lookups, so the index advances even when the notice cannot be found: 3
    // becomes 4, and 4 becomes 0.
    Config::CheckIndex = Config::CheckIndex >= 4 ? 0 : Config::CheckIndex + 1;
    farsail::engine::SceneObject* root = UIManager::Root.Get();
    farsail::engine::Transform* tip = root != nullptr ? root->GetTransform().Find("UIWarnTip") : nullptr;
    farsail::engine::Transform* sure = tip != nullptr ? tip->Find("middle/grid/sure") : nullptr;
    if (sure == nullptr) {
        return;
    }
    farsail::engine::SceneObject* tipObject = &tip->Owner();
    TranTool::SetActive(tipObject, true);
    // Reuses the listener of an earlier notice, and assigning onClick replaces the old handler, so
    // one click does not start several retries.
    EventTriggerListener* listener = TranTool::GetOrAddComponent<EventTriggerListener>(&sure->Owner());
    // The click can come long after this call, so the handler keeps a Ref and asks it for the
    // object then, instead of holding a raw pointer.
    farsail::engine::Ref<farsail::engine::SceneObject> tipRef(tipObject);
    listener->onClick = [tipRef](farsail::engine::SceneObject*) {
        TranTool::SetActive(tipRef.Get(), false);
        MonoTool::Instance().Wait(1.0f, [] {
            // Looked up afresh because the scene may have changed during the one-second wait; if
            // the root, the child or the component is gone, no retry starts.
            farsail::engine::SceneObject* rootNow = UIManager::Root.Get();
            farsail::engine::Transform* loadRes =
                rootNow != nullptr ? rootNow->GetTransform().Find("UILoadRes") : nullptr;
            if (GameBegin* begin =
                    loadRes != nullptr ? loadRes->Owner().GetComponent<GameBegin>() : nullptr) {
                begin->Init();
            }
        });
    };
}

// ---------------------------------------------------------------- position sync

void ServerMonoPos::CallServerMessage(const std::string& messageName, const std::string& data,
                                      std::function<void(const std::string&)> callback) {
    PostOrDrop(*this, messageName, data, std::move(callback), true,
               [this](const PostRef& post) { OnReply(post); });
}

void ServerMonoPos::OnReply(const PostRef& post) {
    const WebRequest& request = *post->request;
    post->sum = 0;
    post->loading = false;
    Mirror(post);
    Forget(post);
    if (request.Data().empty()) {
        Log::Error("状态码: " + farsail::Format(request.ResponseCode()) +
                   ":::" + farsail::Format(farsail::engine::DeviceClock::NowUnixMs()));
    }
    // The caller is not told: for a post without a reply the callback simply does not run.
    if (post->timedOut || NoReply(request)) {
        return;
    }
    farsail::Result<std::string> text = TextTool::GzipToString(request);
    if (!text) {
        Log::Error(ServerMono::CleanForLog("返回内容无法解压 " + post->route + ": " + text.error()));
        return;
    }
    if (text->find(farsail::net::kHtmlMark) != std::string::npos || request.ResponseCode() != 200) {
        ServerMono::LogBadReply(request);
        return;
    }
    Deliver(*post, *text);
}

// ---------------------------------------------------------------- chat

void ServerMonoChat::CallServerMessage(const std::string& messageName, const std::string& data,
                                       std::function<void(const std::string&)> callback) {
    // Gzip is not accepted here because OnReply passes the body on as received, without inflating
    // it.
    PostRef post = Begin(messageName, data, false);
    post->callback = std::move(callback);
    if (!ServerMono::HasNetwork()) {
        // Begin has just made this request the latest, so ShowOutTime also drops it and releases
        // the input locks.
        ShowOutTime(post, StringTool::ChangeTextStr("请求服务器超时"));
        post->loading = false;
        Forget(post);
        return;
    }
    Send(*this, post, [this, post] { OnReply(post); });
}

void ServerMonoChat::OnUpdate() {
    const std::vector<PostRef> posts = m_posts;
    for (const PostRef& post : posts) {
        // kTimeOutFrames is this class's own 500, not the main sender's 700. The count advances
        // only while the post is loading, so it stays at 500 after the time-out.
        if (post->loading && ++post->sum >= kTimeOutFrames) {
            ShowOutTime(post, StringTool::ChangeTextStr("请求服务器超时!"));
        }
        Mirror(post);
    }
}

void ServerMonoChat::OnReply(const PostRef& post) {
    post->sum = 0;
    Mirror(post);
    Forget(post);
    if (post->timedOut) {
        post->loading = false;
        return;
    }
    post->loading = false;
    // Neither status nor content is checked, so a post that ended without an HTTP reply also
    // reaches the callback, which must cope with an empty or unexpected body.
    Deliver(*post, post->request->Data());
}

void ServerMonoChat::ShowOutTime(const PostRef& post, const std::string&) {
    post->loading = false;
    post->timedOut = true;
    Mirror(post);
    // Only the latest post may release the locks. If A times out while the newer B is waiting, www
    // is B's request, so A is just marked and B keeps its request and its locks.
    if (post->request && post->request == www) {
        if (!post->request->IsDone()) {
            post->request->Dispose();
        }
        EventTriggerListener::IsLock = false;
        EventTriggerListener::IsCallingServer = false;
    }
}

// ---------------------------------------------------------------- push position

void ServerMonoPushPos::CallServerMessage(const std::string& messageName, const std::string& data,
                                          std::function<void(const std::string&)> callback) {
    // Passes false for gzip because OnReply hands over the raw body.
    PostOrDrop(*this, messageName, data, std::move(callback), false,
               [this](const PostRef& post) { OnReply(post); });
}

void ServerMonoPushPos::OnReply(const PostRef& post) {
    post->sum = 0;
    post->loading = false;
    Mirror(post);
    Forget(post);
    if (post->timedOut) {
        return;
    }
    Deliver(*post, post->request->Data());
}
