// Mapping a 10 MB server reply of list records into the data tree (the object replace
// of All.RoleList with its RoleInfoList), beside RapidJSON's plain DOM parse of the
// same bytes (with its full-precision flag: ours reads every number correctly rounded),
// nlohmann::json's parse, and a plain walk of simdjson's On-Demand parser over the same
// bytes into the same records. Two forms of the read:
//   - the reply's (the headline lines): the bytes as a reply hands them over, with no
//     room after them, so our reader parses a padded copy of its own, and the On-Demand
//     walk (which wants the same padding) copies them into a padded buffer it keeps
//     across replies;
//   - in place ("InPlace", as the local store reads its file): the text sits in padded
//     room (TreeJson::MakeReadRoom) and is read inside a TreeJson::ReadRoom where it
//     stands; the On-Demand walk parses the same padded bytes.
// The paired runs print ours, the peer and the ratio without freeing on either side, and
// with each side's freeing added.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "AlternatingPair.h"
#include "data/TreeJson.h"
#include "data/TreeRelease.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Root.gen.h"

namespace {

constexpr std::size_t kReplyBytes = 10u * 1024 * 1024;

// {"RoleInfoList":[{record},...]} with other players' profiles as the server sends them:
// members in declaration order, names in Chinese, a small map of expiry times, and an
// occasional member the client does not know. In padded room, for the in-place read.
const std::string& Padded() {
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
        farsail::TreeJson::MakeReadRoom(out);
        return out;
    }();
    return text;
}

// The same bytes as a reply hands them over: no room after them.
const std::string& Reply() {
    static const std::string text = [] {
        std::string out(Padded().data(), Padded().size());
        out.shrink_to_fit();
        return out;
    }();
    return text;
}

enum class Form { Reply, InPlace };

// The text of the form, and a ReadRoom over it for the in-place one.
const std::string& TextOf(Form form, std::optional<farsail::TreeJson::ReadRoom>& room) {
    if (form == Form::InPlace) {
        room.emplace(Padded());
        return Padded();
    }
    return Reply();
}

void MapReplyIntoTree(benchmark::State& state, Form form) {
    std::optional<farsail::TreeJson::ReadRoom> room;
    const std::string& text = TextOf(form, room);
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
        farsail::TreeRelease::Flush();
        benchmark::DoNotOptimize(records);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void BM_MapReplyIntoTree(benchmark::State& state) {
    MapReplyIntoTree(state, Form::Reply);
}
BENCHMARK(BM_MapReplyIntoTree)->Unit(benchmark::kMillisecond);
void BM_MapReplyIntoTreeInPlace(benchmark::State& state) {
    MapReplyIntoTree(state, Form::InPlace);
}
BENCHMARK(BM_MapReplyIntoTreeInPlace)->Unit(benchmark::kMillisecond);

void BM_PlainDomParse(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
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
// side. "free/map" is our freeing on the frame thread over our mapping, "worker
// free/map" the release worker's, "peer free/parse" the peer's.
template <class Doc, class Parse>
void MapperBeside(benchmark::State& state, Form form, Parse parse) {
    std::optional<farsail::TreeJson::ReadRoom> room;
    const std::string& text = TextOf(form, room);
    TreeData::Root root;
    farsail::bench::Pair pair;
    farsail::bench::Pair frees;
    double records = 0;
    double workerFree = 0;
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
        // Ours hands the replaced records to the release worker; the worker's freeing is
        // timed on its own right after (waited for, so it never runs inside a later timing).
        frees.Run([&] { root.All()->RoleList(std::make_shared<TreeData::RoleList>()); }, [&] { doc.reset(); },
                  [&](bool afterOurs) {
                      if (afterOurs) {
                          workerFree += farsail::bench::Pair::Time([] { farsail::TreeRelease::Flush(); });
                      }
                  });
    }
    state.counters["records"] = records;
    state.counters["free/map"] = pair.ours > 0 ? frees.ours / pair.ours : 0;
    state.counters["worker free/map"] = pair.ours > 0 ? workerFree / pair.ours : 0;
    state.counters["peer free/parse"] = pair.peer > 0 ? frees.peer / pair.peer : 0;
    // Every free counted, the worker's included, as if it ran on the frame thread.
    const double oursAll = pair.ours + frees.ours + workerFree;
    state.counters["peer/ours with frees"] = oursAll > 0 ? (pair.peer + frees.peer) / oursAll : 0;
    pair.ReportBoth(state, 1);
}

void MapperBesideRapidJsonDom(benchmark::State& state, Form form) {
    MapperBeside<rapidjson::Document>(state, form, [](const std::string& text, rapidjson::Document& doc) {
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    });
}
void BM_MapperBesideRapidJsonDom(benchmark::State& state) {
    MapperBesideRapidJsonDom(state, Form::Reply);
}
BENCHMARK(BM_MapperBesideRapidJsonDom)->Unit(benchmark::kMillisecond);
void BM_MapperBesideRapidJsonDomInPlace(benchmark::State& state) {
    MapperBesideRapidJsonDom(state, Form::InPlace);
}
BENCHMARK(BM_MapperBesideRapidJsonDomInPlace)->Unit(benchmark::kMillisecond);

void MapperBesideNlohmann(benchmark::State& state, Form form) {
    MapperBeside<nlohmann::json>(state, form, [](const std::string& text, nlohmann::json& doc) {
        doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    });
}
void BM_MapperBesideNlohmann(benchmark::State& state) {
    MapperBesideNlohmann(state, Form::Reply);
}
BENCHMARK(BM_MapperBesideNlohmann)->Unit(benchmark::kMillisecond);
void BM_MapperBesideNlohmannInPlace(benchmark::State& state) {
    MapperBesideNlohmann(state, Form::InPlace);
}
BENCHMARK(BM_MapperBesideNlohmannInPlace)->Unit(benchmark::kMillisecond);

namespace od = simdjson::ondemand;

std::int32_t Int32(od::value value) {
    return static_cast<std::int32_t>(value.get_int64().value());
}

// The On-Demand walk a good engineer writes for this reply: each record's members looked
// up by name in the order the server sends them (so each lookup finds the next member at
// once, and the one member the client does not know is stepped over), each stored through
// its setter. The parser lives across replies, as ours does. `text` has the parser's
// padding within its capacity.
std::shared_ptr<TreeData::RoleList> WalkRoleList(od::parser& parser, const std::string& text) {
    auto list = std::make_shared<TreeData::RoleList>();
    od::document doc =
        parser.iterate(simdjson::padded_string_view(text.data(), text.size(), text.capacity()));
    farsail::TreeList<TreeData::RoleInfoListone>& entries = *list->RoleInfoList();
    for (od::object item : doc["RoleInfoList"].get_array()) {
        auto entry = std::make_shared<TreeData::RoleInfoListone>();
        entry->Key(std::string(item["Key"].get_string().value()));
        entry->Name(std::string(item["Name"].get_string().value()));
        entry->IconId(Int32(item["IconId"]));
        entry->IconBoxId(Int32(item["IconBoxId"]));
        entry->FashionId(Int32(item["FashionId"]));
        entry->Power(item["Power"].get_int64());
        entry->Lv(Int32(item["Lv"]));
        entry->VipLv(Int32(item["VipLv"]));
        entry->Title(Int32(item["Title"]));
        entry->LastTime(item["LastTime"].get_int64());
        farsail::TreeMap<TreeData::OverTimeone>& times = *entry->OverTime();
        for (auto timed : item["OverTime"].get_object()) {
            const std::string_view name = timed.unescaped_key();
            od::object part = timed.value().get_object();
            auto one = std::make_shared<TreeData::OverTimeone>();
            one->Key(Int32(part["Key"]));
            one->FTime(part["FTime"].get_int64());
            times.Put(name, std::move(one));
        }
        entry->Ship(Int32(item["Ship"]));
        entry->ShipSpeed(Int32(item["ShipSpeed"]));
        entry->SerId(Int32(item["SerId"]));
        entry->FollowPet(Int32(item["FollowPet"]));
        entry->RideMount(Int32(item["RideMount"]));
        entries.push_back(std::move(entry));
    }
    return list;
}

void MapperBesideOnDemandWalk(benchmark::State& state, Form form) {
    od::parser parser;
    // A reply's bytes are copied into this padded buffer, kept across replies as ours keeps its own.
    std::string padded;
    auto walk = [&parser, &padded, form](const std::string& text) {
        if (form == Form::InPlace) {
            return WalkRoleList(parser, text);
        }
        padded.reserve(text.size() + simdjson::SIMDJSON_PADDING);
        padded.assign(text);
        return WalkRoleList(parser, padded);
    };
    // Both sides must build the same records: the walk's list writes the bytes ours does.
    {
        farsail::TreeJson::ReadRoom room(Padded());
        auto ours = farsail::TreeJson::Read<TreeData::RoleList>(Padded());
        if (!ours || farsail::TreeJson::Write(**ours) != farsail::TreeJson::Write(*walk(Padded()))) {
            state.SkipWithError("the walk builds other records");
            return;
        }
    }
    MapperBeside<std::shared_ptr<TreeData::RoleList>>(
        state, form, [&walk](const std::string& reply, std::shared_ptr<TreeData::RoleList>& list) {
            list = walk(reply);
            benchmark::DoNotOptimize(list.get());
        });
}
void BM_MapperBesideOnDemandWalk(benchmark::State& state) {
    MapperBesideOnDemandWalk(state, Form::Reply);
}
BENCHMARK(BM_MapperBesideOnDemandWalk)->Unit(benchmark::kMillisecond);
void BM_MapperBesideOnDemandWalkInPlace(benchmark::State& state) {
    MapperBesideOnDemandWalk(state, Form::InPlace);
}
BENCHMARK(BM_MapperBesideOnDemandWalkInPlace)->Unit(benchmark::kMillisecond);

}  // namespace
