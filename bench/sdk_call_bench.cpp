// The string-call layer's hot paths: proxy calls through the native invocation
// against an in-process remote platform, and reference-table cycles. Each
// iteration runs ours and the peer alternately on the same work and reports time
// per call of both and the ratio peer / ours.
//   - Proxy calls (int, text and record arguments, a record result): the peer
//     writes the same argument texts and reads the same result text directly with
//     RapidJSON (full precision, as ours rounds numbers correctly), the conversion's
//     lower bound.
//   - Ref/Get/UnRef: the peer is an std::unordered_map under an std::mutex.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "sdk/adapter/AheadSetting.h"
#include "sdk/adapter/Boxes.h"
#include "sdk/cross/CrossContext.h"
#include "sdk/cross/DefaultReferenceManager.h"
#include "sdk/cross/NativeProxy.h"

namespace {

namespace KC = Kestrin::Cross;
using Clock = std::chrono::steady_clock;

// Times two hot paths against a hand-written peer and reports nanoseconds per call for both. In
// the proxy benchmark, both sides send the same three arguments to one FixedRemote, which always
// answers with kReply, so the difference lies in the conversion work. In the reference benchmark,
// Cycles drives either table through the same Ref, Get, UnRef sequence, on one thread or several.
// Both benchmarks add up elapsed time in nanoseconds and pass the sums to Report.
struct Order : public virtual KC::Object {
    KESTRIN_CROSS_TYPE(Order, "Bench.Order")
public:
    int32_t Id = 0;
    std::string Product;
    int64_t Price = 0;
    std::vector<std::string> Tags;
    // These key names must match those in kReply and those PeerCall writes and reads, or the two
    // sides no longer do the same work.
    static constexpr auto JsonMembers() {
        return std::make_tuple(
            farsail::json::Field("Id", &Order::Id), farsail::json::Field("Product", &Order::Product),
            farsail::json::Field("Price", &Order::Price), farsail::json::Field("Tags", &Order::Tags));
    }
};

// PeerCall reads this without checking for missing members or wrong types, so a changed key or
// value type here needs the same change there and in Order.
const std::string kReply = R"({"Id":7,"Product":"gold.pack.60","Price":600,"Tags":["first","bonus"]})";

// Answers every call with the same record text.
class FixedRemote : public KC::Api::IRemotePlatform {
public:
    // Reference, method name and argument contents have no effect on the answer. DoNotOptimize
    // makes the argument texts count as used, so the compiler cannot drop the work of building
    // them.
    KC::Api::CallReply Invoke(int64_t, const std::string&, const std::vector<KC::Api::Text>& args) override {
        benchmark::DoNotOptimize(args.data());
        return {kReply, std::nullopt};
    }
    void UnRef(int64_t) override {}
    void SetLocalPlatform(std::shared_ptr<KC::Api::ILocalPlatform> local) override {
        m_local = std::move(local);
    }
    std::shared_ptr<KC::Api::ILocalPlatform> LocalPlatform() const override { return m_local; }

private:
    std::shared_ptr<KC::Api::ILocalPlatform> m_local;
};

// The same texts by hand with RapidJSON.
std::shared_ptr<Order> PeerCall(FixedRemote& remote, int32_t n, const std::string& text, const Order& order) {
    // Builds one text per argument: the integer as bare digits, the string as a quoted JSON string
    // and the record as an object. The integer needs no writer because its decimal digits are
    // already valid JSON.
    std::vector<KC::Api::Text> args;
    args.reserve(3);
    args.emplace_back(std::to_string(n));
    {
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        // The writer adds the quotes and escapes inner ones, so a"b becomes "a\"b". Passing the
        // size avoids a search for the terminator.
        w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        args.emplace_back(std::string(b.GetString(), b.GetSize()));
    }
    {
        // A new buffer and writer for the record, since each argument must be a complete JSON text
        // of its own.
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        w.StartObject();
        w.Key("Id");
        w.Int(order.Id);
        w.Key("Product");
        w.String(order.Product.data(), static_cast<rapidjson::SizeType>(order.Product.size()));
        w.Key("Price");
        w.Int64(order.Price);
        w.Key("Tags");
        w.StartArray();
        for (const auto& t : order.Tags) w.String(t.data(), static_cast<rapidjson::SizeType>(t.size()));
        w.EndArray();
        w.EndObject();
        args.emplace_back(std::string(b.GetString(), b.GetSize()));
    }
    auto reply = remote.Invoke(1, "pay", args);
    rapidjson::Document doc;
    // The result is dereferenced unchecked, which holds because FixedRemote fills it on every
    // call.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(reply.result->data(), reply.result->size());
    auto out = std::make_shared<Order>();
    out->Id = doc["Id"].GetInt();
    out->Product = doc["Product"].GetString();
    out->Price = doc["Price"].GetInt64();
    // Strings are copied into the new Order because those in doc die with it on return.
    for (const auto& t : doc["Tags"].GetArray()) out->Tags.emplace_back(t.GetString());
    return out;
}

// Takes total nanoseconds and the number of calls behind them. With 20,000,000 ns for ours,
// 10,000,000 for the peer and 10,000 calls, it reports 2000, 1000 and a ratio of 0.5; above 1
// means ours is faster. A zero total for ours gives ratio 0 instead of a division by zero.
void Report(benchmark::State& state, double oursNs, double peerNs, double calls) {
    state.counters["ours_ns_per_call"] = oursNs / calls;
    state.counters["peer_ns_per_call"] = peerNs / calls;
    state.counters["ratio_peer_over_ours"] = oursNs > 0 ? peerNs / oursNs : 0;
}

void BM_ProxyCalls(benchmark::State& state) {
    auto remote = std::make_shared<FixedRemote>();
    auto context = std::make_shared<KC::Impl::CrossContext>(remote);
    // The two conversion functions are set on the context once, before the timed loop makes its
    // first call.
    context->BaseSettings({}, &Tempra::Adapter::AheadSetting::FromRemote,
                          &Tempra::Adapter::AheadSetting::ToRemote);
    auto order = std::make_shared<Order>();
    order->Id = 3;
    order->Product = "gold.pack.60";
    order->Price = 600;
    order->Tags = {"first"};
    // The inner quotes need escaping and the last two characters are multi-byte UTF-8, so string
    // conversion does more than a plain copy.
    const std::string text = "order \"60\" 金币";
    constexpr int kCalls = 10000;
    constexpr int kChunk = 1000;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        // Ten chunks of 1000 calls per iteration, so each side goes first in five of them.
        for (int done = 0; done < kCalls; done += kChunk) {
            auto runOurs = [&] {
                // The clock is read once before and once after 1000 calls, which spreads its cost
                // thinly over them.
                auto t0 = Clock::now();
                for (int i = 0; i < kChunk; ++i) {
                    // The first template argument is the result type and the rest are the argument
                    // types. Reference 1 and method "pay" are the same values PeerCall passes.
                    auto r = KC::Impl::NativeInvocationHandler::Invoke<std::shared_ptr<Order>, int32_t,
                                                                       std::string, std::shared_ptr<Order>>(
                        context, 1, "pay", i, text, order);
                    benchmark::DoNotOptimize(r.get());
                }
                ours += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            };
            auto runPeer = [&] {
                auto t1 = Clock::now();
                for (int i = 0; i < kChunk; ++i) {
                    auto r = PeerCall(*remote, i, text, *order);
                    benchmark::DoNotOptimize(r.get());
                }
                peer += std::chrono::duration<double, std::nano>(Clock::now() - t1).count();
            };
            // The side that runs first alternates per chunk.
            if ((done / kChunk) % 2 == 0) {
                runOurs();
                runPeer();
            } else {
                runPeer();
                runOurs();
            }
        }
    }
    Report(state, ours, peer, static_cast<double>(state.iterations()) * kCalls);
}
BENCHMARK(BM_ProxyCalls)->Unit(benchmark::kMillisecond);

// One mutex guards both the counter and the map. Ids count up from 0 and are not reused after
// UnRef, so an old id cannot reach a newer entry.
struct PeerTable {
    std::mutex lock;
    int64_t next = 0;
    std::unordered_map<int64_t, KC::Api::TypedObject> reg;
    int64_t Ref(const KC::TypeDesc& type, KC::Box value) {
        std::lock_guard g(lock);
        int64_t id = next++;
        // Stores the address of the descriptor, not a copy, so the descriptor must outlive the
        // entry.
        reg[id] = KC::Api::TypedObject{&type, std::move(value)};
        return id;
    }
    KC::Api::TypedObject Get(int64_t id) {
        std::lock_guard g(lock);
        // The copy is made before the guard releases the lock, so the caller holds no reference
        // into the map. An unknown id throws std::out_of_range.
        return reg.at(id);
    }
    void UnRef(int64_t id) {
        std::lock_guard g(lock);
        reg.erase(id);
    }
};

template <class Table>
void Cycles(Table& table, const KC::TypeDesc& type, const KC::Box& value, int count, int threads) {
    // Each pass releases the id it took, so a table is back to its starting size once all passes
    // are done.
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            int64_t id = table.Ref(type, value);
            benchmark::DoNotOptimize(table.Get(id).type);
            table.UnRef(id);
        }
    };
    // One thread means the calling thread, with no cost for starting another.
    if (threads == 1) {
        run(count);
        return;
    }
    std::vector<std::thread> pool;
    // With 100,000 cycles and 4 threads each runs 25,000; a remainder would be dropped by the
    // integer division. Starting and joining the threads counts in the measured time.
    for (int t = 0; t < threads; ++t) pool.emplace_back(run, count / threads);
    // The threads use the table, type and value by reference, so they must finish before this
    // function returns.
    for (auto& t : pool) t.join();
}

void BM_RefCycles(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    constexpr int kCycles = 100000;
    const auto& type = KC::TypeOf<Order>();
    const KC::Box value = KC::Box::Of(std::make_shared<Order>());
    KC::Impl::DefaultReferenceManager ours;
    PeerTable peer;
    double oursNs = 0, peerNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Cycles(ours, type, value, kCycles, threads);
        auto t1 = Clock::now();
        Cycles(peer, type, value, kCycles, threads);
        auto t2 = Clock::now();
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        peerNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Checks that the Ref and UnRef calls balanced, including those made from several threads at
    // once.
    if (ours.LiveCount() != 0)
        state.SkipWithError("reference table kept entries");
    Report(state, oursNs, peerNs, static_cast<double>(state.iterations()) * kCycles);
}
// Real time is needed with 4 threads: the work then runs on the pool, and the main thread's CPU
// time would hardly show it.
BENCHMARK(BM_RefCycles)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
