// The resource update: the version request, the server's version file and every
// bundle of the package changed on the server, downloaded over ten chains from the
// loopback HTTPS server, each body held to its listed size and MD5 and saved
// atomically, the version file saved last. The CTest run uses 40 bundles of 100 kB;
// FARSAIL_BENCH_FULL=1 adds 2 000 bundles (about 200 MB).
//
// Peer, alternating in the same iteration: ten plain web requests in flight fetching
// the same files, neither checked nor saved. "peer/ours" = peer time / our time (the
// goal is at least 1/1.2). A second benchmark reports the MD5 throughput of the one
// digest helper beside OpenSSL's one-shot EVP MD5 over the same buffers.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AlternatingPair.h"
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "common/LoopbackHttpsServer.h"
#include "common/TempDir.h"
#include "net/CryptionTool.h"
#include "net/ServerMonoSide.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "resources/AssetPath.h"
#include "resources/HotMgr.h"

namespace fs = std::filesystem;
using farsail::testing::CannedReply;
using farsail::testing::ReceivedRequest;

namespace {

// Builds two version lists and random bundle bodies in memory, serves them locally and times the
// update against bare downloads; a second benchmark times hashing alone. BM_ResourceUpdate points
// process-wide settings at its server before the loop and resets them after it. HotMgr and the
// bundle directory outlive an iteration, so both are cleared between runs, or an update would meet
// what the previous one left.
constexpr size_t kBundleBytes = 100 * 1024;

// Each byte takes one draw and keeps its low 8 bits. The generator is passed by reference, so
// successive bundles differ, while the callers' fixed seeds repeat the same bytes in every run.
std::string RandomBytes(std::mt19937& rng, size_t n) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// Packaged version file, server version file and the server's bundle bodies.
struct Sets {
    std::string packagedVersion;
    std::string serverVersion;
    std::map<std::string, std::string> bodies;
};

Sets MakeSets(int bundles) {
    std::mt19937 rng(7);
    Sets sets;
    sets.packagedVersion = "version,1\nversionTime,1\n";
    sets.serverVersion = "version,2\nversionTime,2\n";
    for (int i = 0; i < bundles; ++i) {
        const std::string name = "res/bench/b" + std::to_string(i);
        std::string body = RandomBytes(rng, kBundleBytes);
        // Both lists give the same size for a bundle, 102400, so only the digest column can tell
        // the packaged bundle from the served one.
        sets.packagedVersion +=
            name + ",00000000000000000000000000000000," + std::to_string(body.size()) + "\n";
        sets.serverVersion += name + "," + farsail::Md5Hex(body) + "," + std::to_string(body.size()) + "\n";
        // The move comes last because the lines above still read the body's size and digest.
        sets.bodies[name] = std::move(body);
    }
    return sets;
}

void BM_ResourceUpdate(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    const Sets sets = MakeSets(static_cast<int>(state.range(0)));
    farsail::testing::TempDir root;
    auto host = std::make_shared<farsail::boot::HeadlessConfigHost>(root.path());
    farsail::PlatformService<farsail::boot::ConfigHost>::Install(host);
    fs::create_directories(host->StreamingAssetsPath() + "/asset");
    (void)farsail::WriteFileAtomic(host->StreamingAssetsPath() + "/asset/version.txt", sets.packagedVersion);

    // The handler captures this string by reference because the URL is known only once the server
    // exists. It is filled in below, before the first request is sent, and is declared before the
    // server so that it outlives the handler.
    std::string resources;
    farsail::testing::LoopbackHttpsServer server([&](const ReceivedRequest& r) -> CannedReply {
        if (r.target == "/Game/CheckVersion") {
            return {200, {}, R"({"Data":{"isNeedLoad":true,"hotResUrl":")" + resources + R"("}})"};
        }
        // Drops the five characters of "/res/": the target "/res/res/bench/b3" becomes
        // "res/bench/b3", which is the key in bodies.
        const std::string name = r.target.substr(5);
        if (name == "version.txt")
            return {200, {}, sets.serverVersion};
        auto it = sets.bodies.find(name);
        return it == sets.bodies.end() ? CannedReply{404, {}, ""} : CannedReply{200, {}, it->second};
    });
    resources = server.Url("/res/");
    farsail::WebRequest::SetDefaultCaFile(server.CaFile());
    // Kept so that the address can be put back after the loop.
    const std::string address = Config::HttoAddress;
    Config::HttoAddress = server.Url("/");
    Config::usingSDK = 0;
    CryptionTool::ServiceKey = "0123456789abcdef";

    farsail::engine::Engine engine;
    farsail::bench::Pair pair;
    for (auto _ : state) {
        // Removes the bundles saved by the previous iteration, outside both timed callables.
        fs::remove_all(AssetPath::AssetBundlePath());
        auto runOurs = [&] {
            // The callback holds a reference to this local, which stays valid because the loop
            // below does not leave before the flag is set.
            bool done = false;
            GameVersionSpace::HotMgr::Instance().Init(
                engine.CreateObject("Other"), [&done] { done = true; }, nullptr);
            while (!done) {
                // The pointer is read again on every turn, since the update may have moved on to
                // another request. A null or finished one skips the wait, so the loop goes
                // straight to the engine step.
                if (auto www = ServerMonoMain::Instance().www; www && !www->IsDone()) {
                    www->WaitForCompletion(std::chrono::seconds(20));
                }
                // Waiting alone does not finish the update; the engine has to be stepped until the
                // callback fires. The short sleep keeps the loop from spinning while downloads
                // run.
                engine.Step(1.0f / 60);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        };
        auto runPeer = [&] {
            std::deque<std::string> names;
            for (const auto& [name, body] : sets.bodies) names.push_back(name);
            std::vector<std::shared_ptr<farsail::WebRequest>> inFlight;
            size_t received = 0;
            while (!names.empty() || !inFlight.empty()) {
                // Refills the window to ten requests. With 40 names the first pass starts ten, and
                // later passes start one for each request that has finished.
                while (inFlight.size() < 10 && !names.empty()) {
                    auto request = std::make_shared<farsail::WebRequest>(resources + names.front(), "GET");
                    names.pop_front();
                    request->Send();
                    inFlight.push_back(std::move(request));
                }
                // The index stays put after an erase because the next element slides into the
                // freed slot: erasing at 2 brings the former element 3 to 2.
                for (size_t i = 0; i < inFlight.size();) {
                    if (inFlight[i]->IsDone()) {
                        received += inFlight[i]->Data().size();
                        inFlight.erase(inFlight.begin() + static_cast<std::ptrdiff_t>(i));
                    } else {
                        ++i;
                    }
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            benchmark::DoNotOptimize(received);
        };
        // Only our side leaves state in the HotMgr singleton, so it is cleared after our run and
        // nothing is done after the peer's.
        pair.Run(runOurs, runPeer, [](bool afterOurs) {
            if (afterOurs) {
                GameVersionSpace::HotMgr::Instance().clear();
            }
        });
    }
    pair.Report(state, static_cast<double>(state.range(0)));
    // Counts the bundle bodies of one side only: 40 bundles make 4 096 000 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kBundleBytes));
    GameVersionSpace::HotMgr::Instance().clear();
    Config::HttoAddress = address;
    CryptionTool::RestoreSettings();
    farsail::WebRequest::SetDefaultCaFile({});
    farsail::PlatformService<farsail::boot::ConfigHost>::Reset();
}

void BM_Md5Throughput(benchmark::State& state) {
    std::mt19937 rng(3);
    const std::string buffer = RandomBytes(rng, 1 << 20);
    farsail::bench::Pair pair;
    for (auto _ : state) {
        pair.Run([&] { benchmark::DoNotOptimize(farsail::Md5Hex(buffer)); },
                 [&] {
                     // EVP_MAX_MD_SIZE fits the digest of any algorithm; MD5 fills 16 bytes of it.
                     unsigned char digest[EVP_MAX_MD_SIZE];
                     unsigned int length = 0;
                     EVP_Digest(buffer.data(), buffer.size(), digest, &length, EVP_md5(), nullptr);
                     benchmark::DoNotOptimize(digest);
                 });
    }
    pair.Report(state, 1);
    // An iteration hashes 1 << 20 bytes, so iterations divided by our seconds is already the rate:
    // 500 iterations in 2 seconds give 250. A zero time reports 0 instead of dividing.
    state.counters["ours MB/s"] = pair.ours > 0 ? static_cast<double>(state.iterations()) / pair.ours : 0;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}

void UpdateSizes(benchmark::internal::Benchmark* b) {
    b->Arg(40);
    // The null test must come first, as a std::string cannot be built from a null pointer. Values
    // other than exactly "1" leave the large run out.
    if (const char* full = std::getenv("FARSAIL_BENCH_FULL"); full != nullptr && std::string(full) == "1")
        b->Arg(2000);
    // Real time is used because much of an update is spent waiting, which CPU time would not show.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ResourceUpdate)->Apply(UpdateSizes);
BENCHMARK(BM_Md5Throughput);
