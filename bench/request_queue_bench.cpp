// The request queue: its own cost per request (enqueue with the duplicate check, the
// slot order of the pending map, the reply continuation) over 100 000 requests whose
// sending is only recorded; and 200 queued requests through the real main sender to
// the loopback HTTPS server, with the share of each request that is the TLS handshake
// of its new connection.
//
// Each benchmark times ours and a peer doing the same work in the same iteration,
// alternating, and reports "ratio" = peer time / our time:
//   - queue: a plain FIFO (std::deque and a hash set of waiting routes), the least a
//     single-flight queue with a duplicate check can do;
//   - sender: the same 200 posts sent one after another straight through the web
//     request (util/ServerPost.h), without queue, frame loop, intake or logging.
#include <benchmark/benchmark.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "boot/Config.h"
#include "boot/Launch.h"
#include "common/LoopbackHttpsServer.h"
#include "common/SilentScripts.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "net/GameServerNetwork.h"
#include "net/ServerMono.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "ui/EventTriggerListener.h"
#include "util/MonoTool.h"
#include "util/ServerPost.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRequests = 100000;
constexpr int kWaiting = 64;  // requests waiting while the queue works through them

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

const std::vector<std::string>& Routes() {
    static const std::vector<std::string> routes = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kRequests; ++i) {
            // Every eighth a duplicate of a waiting route, every sixteenth an always-queued one.
            if (i % 16 == 15) {
                out.emplace_back("Common/GetUsers");
            } else if (i % 8 == 7) {
                out.push_back(out[static_cast<size_t>(i - 1)]);
            } else {
                out.push_back("Hero/Action" + std::to_string(i));
            }
        }
        return out;
    }();
    return routes;
}

// The peer: first in, first out, one waiting entry per route.
class PlainQueue {
public:
    void Call(const std::string& route, const std::string& data, CallServerData::Callback callback) {
        if (route != "Common/GetUsers" && route != "Common/GetUnions" && !m_waiting.insert(route).second) {
            return;
        }
        m_queue.emplace_back(route, data, std::move(callback));
    }
    bool Next(CallServerData& out) {
        if (m_queue.empty()) {
            return false;
        }
        out = std::move(m_queue.front());
        m_queue.pop_front();
        m_waiting.erase(out.messageName);
        return true;
    }

private:
    std::deque<CallServerData> m_queue;
    std::unordered_set<std::string> m_waiting;
};

void BM_QueueOwnCost(benchmark::State& state) {
    AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
    AllValueData::Instance().rootData->SerBack()->State(1);
    const std::vector<std::string>& routes = Routes();
    int64_t callbacks = 0;
    auto callback = [&callbacks](const std::string&) { ++callbacks; };
    std::vector<CallServerData> sent;  // the recording sender
    sent.reserve(kRequests);
    double ours = 0;
    double peer = 0;
    for (auto _ : state) {
        // Ours: the queue stopped, so requests only wait; then each reply sends the next.
        sent.clear();
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;
        auto start = Clock::now();
        size_t next = 0;
        for (; next < kWaiting; ++next) {
            GameServerNetwork::CallServer(routes[next], "{}", callback);
        }
        while (auto call = GameServerNetwork::TakeNext()) {
            sent.push_back(*call);
            GameServerNetwork::OnReply(sent.back(), "reply");
            if (next < routes.size()) {
                GameServerNetwork::CallServer(routes[next++], "{}", callback);
            }
        }
        ours += Seconds(Clock::now() - start);
        state.SetIterationTime(Seconds(Clock::now() - start));
        benchmark::DoNotOptimize(sent.size());

        sent.clear();
        PlainQueue plain;
        start = Clock::now();
        next = 0;
        for (; next < kWaiting; ++next) {
            plain.Call(routes[next], "{}", callback);
        }
        CallServerData call;
        while (plain.Next(call)) {
            sent.push_back(call);
            if (sent.back().callback) {
                sent.back().callback("reply");
            }
            if (next < routes.size()) {
                plain.Call(routes[next++], "{}", callback);
            }
        }
        peer += Seconds(Clock::now() - start);
        benchmark::DoNotOptimize(sent.size());
    }
    GameServerNetwork::Init();
    EventTriggerListener::IsCallingServer = false;
    state.SetItemsProcessed(state.iterations() * kRequests);
    state.counters["ns/request"] =
        benchmark::Counter(ours * 1e9 / (static_cast<double>(state.iterations()) * kRequests));
    state.counters["peer ns/request"] =
        benchmark::Counter(peer * 1e9 / (static_cast<double>(state.iterations()) * kRequests));
    state.counters["ratio"] = benchmark::Counter(ours > 0 ? peer / ours : 0);
    benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_QueueOwnCost)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- through the real sender

constexpr int kPosts = 200;

// One TCP connect and TLS handshake with the server's certificate checked, then close.
bool Handshake(SSL_CTX* ctx, uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    SSL_set1_host(ssl, "127.0.0.1");
    const bool ok = SSL_connect(ssl) == 1;
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ::close(fd);
    return ok;
}

void BM_QueuedPostsToLoopback(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    farsail::testing::LoopbackHttpsServer server{[](const farsail::testing::ReceivedRequest&) {
        return farsail::testing::CannedReply{200,
                                             {},
                                             "-1395883264\xE2\x9C\x9F"
                                             "1"};
    }};
    farsail::WebRequest::SetDefaultCaFile(server.CaFile());
    const std::string address = Config::HttoAddress;
    const int usingSdk = Config::usingSDK;
    Config::HttoAddress = server.Url("/");
    Config::usingSDK = 0;
    farsail::testing::RegisterSilentScripts();
    Launch::ResetStatics();

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
    SSL_CTX_load_verify_locations(ctx.get(), server.CaFile().c_str(), nullptr);
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);

    double ours = 0;
    double peer = 0;
    double handshakes = 0;
    int answered = 0;
    for (auto _ : state) {
        farsail::engine::Engine engine;
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        ServerMono::Instance().clear();
        GameServerNetwork::Init();
        answered = 0;
        auto start = Clock::now();
        for (int i = 0; i < kPosts; ++i) {
            GameServerNetwork::CallServer("Common/GetUsers", "{\"n\":" + std::to_string(i) + "}",
                                          [&answered](const std::string&) { ++answered; });
        }
        while (GameServerNetwork::isCalling && answered < kPosts) {
            if (auto newest = MonoTool::Instance().www) {
                newest->WaitForCompletion(std::chrono::seconds(20));
            }
            engine.Step(1.0f / 60.0f);
        }
        const double elapsed = Seconds(Clock::now() - start);
        ours += elapsed;
        state.SetIterationTime(elapsed);
        if (answered != kPosts) {
            state.SkipWithError("not every queued request was answered");
            break;
        }

        start = Clock::now();
        for (int i = 0; i < kPosts; ++i) {
            auto request = farsail::BuildServerPost(server.Url("/Common/GetUsers"), "{}", "");
            request->Send();
            request->WaitForCompletion(std::chrono::seconds(20));
            benchmark::DoNotOptimize(request->Data().size());
        }
        peer += Seconds(Clock::now() - start);

        start = Clock::now();
        for (int i = 0; i < kPosts; ++i) {
            if (!Handshake(ctx.get(), server.Port())) {
                state.SkipWithError("the TLS handshake failed");
                break;
            }
        }
        handshakes += Seconds(Clock::now() - start);
    }
    const double posts = static_cast<double>(state.iterations()) * kPosts;
    state.counters["requests/s"] = benchmark::Counter(ours > 0 ? posts / ours : 0);
    state.counters["handshake share"] = benchmark::Counter(ours > 0 ? handshakes / ours : 0);
    state.counters["ratio"] = benchmark::Counter(ours > 0 ? peer / ours : 0);

    ServerMono::Instance().clear();
    GameServerNetwork::Init();
    Launch::ResetStatics();
    Config::HttoAddress = address;
    Config::usingSDK = usingSdk;
    farsail::WebRequest::SetDefaultCaFile({});
}
BENCHMARK(BM_QueuedPostsToLoopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
