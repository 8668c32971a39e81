// The push channel's receive path: 10 000 Binary messages of 3 KB, each sent by a
// loopback WebSocket server in 1024-byte frames, gathered by the channel from its
// 1024-byte receive buffer, handed to the main thread through the engine's hand-off
// queue and parsed there as packets (ignored commands: the intake is left out; only
// the last message, which ends the run, is a push the intake applies).
//
// The peer does the same work the plainest way: a Boost.Beast client reading whole
// messages into a growing buffer on its own thread, copying each out, posting it to a
// main-thread queue, where it is parsed with the same bounded parse (the program's one
// JSON parse, which every text from outside goes through). "peer/ours" is the peer's time
// divided by ours; "ours items/s" counts messages per second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <rapidjson/document.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "AlternatingPair.h"
#include "common/LoopbackSocketServers.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "net/SocketMgr.h"
#include "platform/base/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

constexpr size_t kMessages = 10000;
constexpr size_t kMessageBytes = 3 * 1024;
constexpr size_t kFrameBytes = 1024;
constexpr int32_t kNameKey = 214198656;  // Our.Role.Name

// An ignored packet of exactly kMessageBytes.
std::string Filler() {
    const std::string head = "{\"seq\":\"seq\",\"cmd\":\"bench\",\"response\":{\"code\":0,\"codeMsg\":\"";
    const std::string tail = "\",\"data\":null}}";
    return head + std::string(kMessageBytes - head.size() - tail.size(), 'p') + tail;
}

// The push that ends a run: it names the run in Our.Role.Name.
std::string Marker(int run) {
    return "{\"seq\":\"seq\",\"cmd\":\"msg\",\"response\":{\"code\":0,\"codeMsg\":\"\",\"data\":{\"target\":"
           "\"t\","
           "\"msg\":\"" +
           std::to_string(kNameKey) + "\xE2\x9C\x9F\\\"run" + std::to_string(run) + "\\\"\"}}}";
}

void PushReceive(benchmark::State& state) {
    farsail::engine::Log::SetEnabled(false);
    farsail::engine::Engine engine;
    AllValueData::Instance().clear();
    AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
    farsail::testing::LoopbackWebSocketServer oursServer;
    farsail::testing::LoopbackWebSocketServer peerServer;
    AllValueData::Instance().rootData->All()->ServerAddress()->PushSer(oursServer.Address());

    SocketMgr& channel = SocketMgr::Instance();
    channel.Init();
    while (!channel.isInit) {
        engine.Step(0);
        std::this_thread::yield();
    }

    // The peer client.
    asio::io_context ioc;
    websocket::stream<beast::tcp_stream> peer(ioc);
    const std::string address = peerServer.Address();
    const std::string port = address.substr(address.rfind(':') + 1);
    asio::ip::tcp::resolver resolver(ioc);
    beast::get_lowest_layer(peer).connect(resolver.resolve("127.0.0.1", port));
    peer.handshake("127.0.0.1:" + port, "/");
    peerServer.WaitForConnections(1, std::chrono::seconds(20));
    farsail::engine::MainThreadQueue peerQueue;
    std::atomic<bool> peerStop{false};
    std::thread peerReader([&] {
        beast::flat_buffer buffer;
        while (!peerStop) {
            beast::error_code ec;
            peer.read(buffer, ec);
            if (ec) {
                return;
            }
            std::string message = beast::buffers_to_string(buffer.data());
            buffer.consume(buffer.size());
            peerQueue.Post([message = std::move(message)] {
                rapidjson::Document doc;
                benchmark::DoNotOptimize(farsail::ParseJsonObject(message, doc).ok());
            });
        }
    });

    const std::string filler = Filler();
    farsail::bench::Pair pair;
    int run = 0;
    for (auto _ : state) {
        ++run;
        const std::string marker = "\"run" + std::to_string(run) + "\"";
        pair.Run(
            [&] {
                std::thread sender([&] {
                    oursServer.Send(filler, true, kFrameBytes, kMessages - 1);
                    oursServer.Send(Marker(run), true, kFrameBytes);
                });
                const std::string want = "run" + std::to_string(run);
                while (AllValueData::Instance().rootData->Our()->Role()->Name() != want) {
                    engine.Step(0);
                }
                sender.join();
            },
            [&] {
                std::thread sender([&] { peerServer.Send(filler, true, kFrameBytes, kMessages); });
                size_t handled = 0;
                while (handled < kMessages) {
                    handled += peerQueue.Drain();
                }
                sender.join();
            });
    }
    pair.Report(state, static_cast<double>(kMessages));

    channel.CloseAndReset();
    peerStop = true;
    beast::error_code ignored;
    beast::get_lowest_layer(peer).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    peerReader.join();
    channel.Clear();
    AllValueData::Instance().clear();
    farsail::engine::Log::SetEnabled(true);
}
BENCHMARK(PushReceive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
