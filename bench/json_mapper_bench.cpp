// Mapping a 10 MB server reply of list records into the data tree (the object replace
// of All.RoleList with its RoleInfoList), beside RapidJSON's plain DOM parse of the
// same bytes and nlohmann::json's parse. The paired runs print ours, the peer and the
// ratio without freeing on either side, and with each side's freeing added.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "AlternatingPair.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Root.gen.h"

namespace {

constexpr std::size_t kReplyBytes = 10u * 1024 * 1024;

// {"RoleInfoList":[{record},...]} with other players' profiles as the server sends them:
// members in declaration order, names in Chinese, a small map of expiry times, and an
// occasional member the client does not know.
const std::string& Reply() {
    static const std::string text = [] {
        std::string out = R"({"RoleInfoList":[)";
        for (int i = 0; out.size() < kReplyBytes; ++i) {
            if (i) {
                out += ',';
            }
            std::string n = std::to_string(i);
            out += R"({"Key":"u)" + std::to_string(1000000 + i) + R"(","Name":"远帆船长)" + n +
                   R"(","IconId":)" + std::to_string(1001 + i % 50) + R"(,"IconBoxId":)" +
                   std::to_string(i % 9) + R"(,"FashionId":)" + std::to_string(20000 + i % 300) +
                   R"(,"Power":)" + std::to_string(1234567890123LL + i * 7919LL) + R"(,"Lv":)" +
                   std::to_string(1 + i % 120) + R"(,"VipLv":)" + std::to_string(i % 16) + R"(,"Title":)" +
                   std::to_string(i % 40) + R"(,"LastTime":)" + std::to_string(1766800000LL + i) +
                   R"(,"OverTime":{"1":{"Key":1,"FTime":)" + std::to_string(1766900000LL + i) +
                   R"(},"2":{"Key":2,"FTime":0}},"Ship":)" + std::to_string(i % 30) + R"(,"ShipSpeed":)" +
                   std::to_string(100 + i % 17) + R"(,"SerId":)" + std::to_string(1 + i % 8) +
                   R"(,"FollowPet":0,"RideMount":)" + std::to_string(i % 5) +
                   (i % 10 == 0 ? R"(,"Extra":{"tags":["a","b"],"score":1.5})" : "") + "}";
        }
        out += "]}";
        return out;
    }();
    return text;
}

void BM_MapReplyIntoTree(benchmark::State& state) {
    const std::string& text = Reply();
    TreeData::Root root;
    for (auto _ : state) {
        auto roles = farsail::TreeJson::Read<TreeData::RoleList>(text);
        if (!roles) {
            state.SkipWithError(roles.error().c_str());
            return;
        }
        root.All()->RoleList(std::move(roles.value()));
        benchmark::DoNotOptimize(root.All()->RoleList().get());
        // The previous reply's records are freed outside the timing (see the paired run for that cost).
        state.PauseTiming();
        auto records = root.All()->RoleList()->RoleInfoList()->size();
        root.All()->RoleList(std::make_shared<TreeData::RoleList>());
        benchmark::DoNotOptimize(records);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MapReplyIntoTree)->Unit(benchmark::kMillisecond);

void BM_PlainDomParse(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError()) {
            state.SkipWithError("parse error");
            return;
        }
        benchmark::DoNotOptimize(doc.MemberCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainDomParse)->Unit(benchmark::kMillisecond);

// Ours and a peer in turn within each iteration, the side that goes first alternating:
// the mapping into the tree beside the peer's parse into its document, neither freeing
// inside its timing ("ours ns", "peer ns" per reply, "peer/ours"); then each side drops
// what it built, timed on its own, and "peer/ours with frees" sets both sums side by
// side. "free/map" is our freeing over our mapping, "peer free/parse" the peer's.
template <class Doc, class Parse>
void MapperBeside(benchmark::State& state, Parse parse) {
    const std::string& text = Reply();
    TreeData::Root root;
    farsail::bench::Pair pair;
    farsail::bench::Pair frees;
    double records = 0;
    std::optional<Doc> doc;
    for (auto _ : state) {
        pair.Run(
            [&] {
                auto roles = farsail::TreeJson::Read<TreeData::RoleList>(text);
                if (!roles) {
                    state.SkipWithError(roles.error().c_str());
                    return;
                }
                root.All()->RoleList(std::move(roles.value()));
            },
            [&] { parse(text, doc.emplace()); });
        records = static_cast<double>(root.All()->RoleList()->RoleInfoList()->size());
        frees.Run([&] { root.All()->RoleList(std::make_shared<TreeData::RoleList>()); },
                  [&] { doc.reset(); });
    }
    state.counters["records"] = records;
    state.counters["free/map"] = pair.ours > 0 ? frees.ours / pair.ours : 0;
    state.counters["peer free/parse"] = pair.peer > 0 ? frees.peer / pair.peer : 0;
    state.counters["peer/ours with frees"] =
        pair.ours + frees.ours > 0 ? (pair.peer + frees.peer) / (pair.ours + frees.ours) : 0;
    pair.ReportBoth(state, 1);
}

void BM_MapperBesideRapidJsonDom(benchmark::State& state) {
    MapperBeside<rapidjson::Document>(state, [](const std::string& text, rapidjson::Document& doc) {
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    });
}
BENCHMARK(BM_MapperBesideRapidJsonDom)->Unit(benchmark::kMillisecond);

void BM_MapperBesideNlohmann(benchmark::State& state) {
    MapperBeside<nlohmann::json>(state, [](const std::string& text, nlohmann::json& doc) {
        doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    });
}
BENCHMARK(BM_MapperBesideNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace
