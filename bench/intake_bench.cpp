// The server value intake over a 5 MB stream of mixed pairs (scalars, text, item-list
// deltas, null values, a few keys without a node), and a save and a load of a full
// local store. The intake reports pairs and bytes per second; the values land through
// the handler registry (SetOneData); the badge call into the scripts is a no-op here.
#include <benchmark/benchmark.h>
#include "platform/base/PlatformService.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "AlternatingPair.h"
#include "boot/Config.h"
#include "platform/base/FileUtil.h"

#include "boot/ConfigHost.h"
#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/CredentialStore.h"
#include "data/LocalStore.h"
#include "data/TreeJson.h"
#include "data/TreeRelease.h"
#include "data/generated/TreeData.gen.h"
#include "platform/script/NativeRegistry.h"

namespace {

constexpr std::size_t kStreamBytes = 5u * 1024 * 1024;
const std::string kPair = "\xE2\x9C\x9F";

struct Stream {
    std::string text;
    std::int64_t pairs = 0;
};

const Stream& MixedStream() {
    static const Stream stream = [] {
        Stream s;
        s.text = "\xE2\x99\x82";
        for (int i = 0; s.text.size() < kStreamBytes; ++i, ++s.pairs) {
            if (s.pairs) {
                s.text += kPair;
            }
            std::string n = std::to_string(i);
            switch (i % 6) {
                case 0:
                    s.text += "237124224" + kPair + std::to_string(i % 120);
                    break;
                case 1:
                    s.text += "214198656" + kPair + "\"远帆船长" + n + "\"";
                    break;
                case 2:
                    s.text += "1631601920" + kPair + "{\"" + std::to_string(i % 500) +
                              "\":{\"Key\":" + std::to_string(i % 500) + ",\"Num\":" + n +
                              ",\"Add\":1,\"Reduce\":0,\"Dt\":0}," + "\"-" + std::to_string((i + 7) % 500) +
                              "\":{\"Key\":-1}}";
                    break;
                case 3:
                    s.text += "-556118016" + kPair + std::to_string(1234567890123LL + i);
                    break;
                case 4:
                    s.text += "214198656" + kPair + "null";
                    break;
                default:
                    s.text += "12345" + kPair + "7";
                    break;  // no node
            }
        }
        s.text += "\xE2\x99\x82";
        return s;
    }();
    return stream;
}

// The scripts' badge and side-task calls, answered by empty native functions.
struct MainCallFix {};
bool RegisterScripts() {
    farsail::script::NativeClassBuilder<MainCallFix>("MainCallFix")
        .Static("CheckSideTask", [] {})
        .Static("HotCenterCheckSomething", [] {})
        .Register("HotFix");
    return true;
}

void BM_IntakeMixedStream(benchmark::State& state) {
    const Stream& stream = MixedStream();
    AllValueData& data = AllValueData::Instance();
    data.rootData = std::make_shared<TreeData::Root>();
    static bool scripts = RegisterScripts();
    (void)scripts;
    Launch::ResetStatics();
    data.AddItemChangeEvent(
        5, AllValueData::MakeItemListener([](std::int64_t n) { benchmark::DoNotOptimize(n); }));
    for (auto _ : state) {
        auto items = data.SetDataByServerJson(stream.text, "push");
        if (!items) {
            state.SkipWithError("the intake failed");
            break;
        }
        benchmark::DoNotOptimize(items->size());
    }
    state.counters["pairs/s"] =
        benchmark::Counter(static_cast<double>(stream.pairs), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.text.size()));
    Launch::ResetStatics();
    data.ItemChangeEvent.clear();
}
BENCHMARK(BM_IntakeMixedStream)->Unit(benchmark::kMillisecond);

// A folder of this run's own under the temporary folder (runs at once never share one).
std::filesystem::path FreshFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "farsail_intake_bench_XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
        std::fprintf(stderr, "intake_bench: no temporary folder\n");
        std::abort();
    }
    return name;
}

// A store with every client part filled: positions of 300 scenes, 500 finished
// guides, the account and the role.
class StoreFixture {
public:
    StoreFixture() : m_root(FreshFolder()) {
        farsail::PlatformService<farsail::boot::ConfigHost>::Install(
            std::make_shared<farsail::boot::HeadlessConfigHost>(m_root));
        farsail::PlatformService<farsail::CredentialStore>::Install(
            std::make_shared<farsail::FileCredentialStore>(farsail::FileCredentialStore::DefaultPath()));
        auto root = std::make_shared<TreeData::Root>();
        for (int i = 0; i < 300; ++i) {
            auto pose = std::make_shared<TreeData::ScenePosesone>();
            pose->Key(1000 + i);
            pose->RoleX(12.5f + static_cast<float>(i));
            pose->RoleY(0.25f * static_cast<float>(i));
            pose->FloorIndex(i % 4);
            root->Local()->ScenePoses()->Put(std::to_string(1000 + i), pose);
        }
        for (int i = 0; i < 500; ++i) {
            auto guide = std::make_shared<TreeData::Guidedone>();
            guide->Key(i);
            root->Local()->Guided()->push_back(guide);
        }
        root->Our()->Account()->Username("captain");
        root->Our()->Account()->Password("pw");
        root->Our()->Account()->Token("token");
        root->Our()->Role()->Name("远帆船长");
        root->Our()->Role()->Lv(88);
        AllValueData::Instance().rootData = root;
    }
    ~StoreFixture() {
        farsail::PlatformService<farsail::CredentialStore>::Reset();
        farsail::PlatformService<farsail::boot::ConfigHost>::Reset();
        std::filesystem::remove_all(m_root);
    }

private:
    std::filesystem::path m_root;
};

// The fixture's store (43 KB) or one grown to about 10 MB of client parts (more scene
// positions and finished guides), by the benchmark's argument.
enum StoreSize : std::int64_t { kFixtureStore = 0, kTenMegabyteStore = 1 };

void GrowStore(benchmark::State& state) {
    if (state.range(0) != kTenMegabyteStore) {
        return;
    }
    auto& local = *AllValueData::Instance().rootData->Local();
    for (int i = 300; i < 94000; ++i) {
        auto pose = std::make_shared<TreeData::ScenePosesone>();
        pose->Key(1000 + i);
        pose->RoleX(12.5f + static_cast<float>(i % 4000));
        pose->RoleY(0.25f * static_cast<float>(i % 1000));
        pose->CamX(0.1f * static_cast<float>(i % 700));
        pose->FloorIndex(i % 4);
        local.ScenePoses()->Put(std::to_string(1000 + i), pose);
    }
    for (int i = 500; i < 146000; ++i) {
        auto guide = std::make_shared<TreeData::Guidedone>();
        guide->Key(i);
        local.Guided()->push_back(guide);
    }
}

// The store's text as a save writes it (LocalStore::Serialize), beside RapidJSON's Writer
// over a Document of the same tree (parsed from that text) into a StringBuffer. "peer/ours"
// is the save's writer, which takes the fresh nodes' texts from its cache; "peer/whole" is
// TreeJson::Write of a whole root holding the same parts, every node written.
void BM_LocalStoreSerialize(benchmark::State& state) {
    StoreFixture fixture;
    GrowStore(state);
    const std::string first = farsail::LocalStore::Serialize();
    rapidjson::Document doc;
    doc.Parse(first.data(), first.size());
    auto whole = std::make_shared<TreeData::Root>();
    whole->Local(AllValueData::Instance().rootData->Local());
    whole->Our()->Account(
        std::make_shared<TreeData::Account>(*AllValueData::Instance().rootData->Our()->Account()));
    whole->Our()->Account()->Password("");
    whole->Our()->Account()->Token("");
    whole->Our()->Role(AllValueData::Instance().rootData->Our()->Role());
    if (farsail::TreeJson::Write(*whole) != first) {
        state.SkipWithError("the whole root writes other bytes");
        return;
    }
    farsail::bench::Pair pair;
    double wholeSeconds = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                std::string text = farsail::LocalStore::Serialize();
                benchmark::DoNotOptimize(text.data());
            },
            [&] {
                rapidjson::StringBuffer buffer;
                rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                doc.Accept(writer);
                benchmark::DoNotOptimize(buffer.GetString());
            });
        wholeSeconds += farsail::bench::Pair::Time([&] {
            std::string text = farsail::TreeJson::Write(*whole);
            benchmark::DoNotOptimize(text.data());
        });
    }
    pair.ReportBoth(state, 1);
    state.counters["peer/whole"] = wholeSeconds > 0 ? pair.peer / wholeSeconds : 0;
    state.counters["KB"] = static_cast<double>(first.size()) / 1024;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(first.size()));
}
BENCHMARK(BM_LocalStoreSerialize)->Arg(kFixtureStore)->Arg(kTenMegabyteStore)->Unit(benchmark::kMillisecond);

// The peers of the store: RapidJSON's Writer over a Document of the same tree, into the
// same atomic replace of a file beside the store (file and folder synced, as ours)
// (save); the file read and parsed into a Document, full precision as ours reads numbers
// correctly rounded (load). Ours and the peer alternate which runs first.
void BM_LocalStoreSave(benchmark::State& state) {
    StoreFixture fixture;
    GrowStore(state);
    auto first = farsail::LocalStore::Save();
    if (!first) {
        state.SkipWithError(first.error().c_str());
        return;
    }
    rapidjson::Document doc;
    doc.Parse(first->data(), first->size());
    const std::filesystem::path peerFile = Config::DataCenterJsonPath() + ".peer";
    farsail::bench::Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                auto text = farsail::LocalStore::Save();
                if (!text) {
                    state.SkipWithError(text.error().c_str());
                }
            },
            [&] {
                rapidjson::StringBuffer buffer;
                rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                doc.Accept(writer);
                auto written = farsail::WriteFileAtomic(
                    peerFile, std::string_view(buffer.GetString(), buffer.GetSize()));
                benchmark::DoNotOptimize(written.ok());
            });
    }
    pair.ReportBoth(state, 1);
    state.counters["KB"] = static_cast<double>(first->size()) / 1024;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * first->size()));
}
BENCHMARK(BM_LocalStoreSave)->Arg(kFixtureStore)->Arg(kTenMegabyteStore)->Unit(benchmark::kMillisecond);

void BM_LocalStoreLoad(benchmark::State& state) {
    StoreFixture fixture;
    GrowStore(state);
    auto saved = farsail::LocalStore::Save();
    if (!saved) {
        state.SkipWithError(saved.error().c_str());
        return;
    }
    const std::filesystem::path file = Config::DataCenterJsonPath();
    // Each load drops the tree it replaces, so the peer drops the document it made the
    // time before, inside its clock as well.
    // Ours hands the replaced tree to the release worker; the worker's freeing is timed on
    // its own right after ours (waited for, so it never runs inside a later timing):
    // "worker ns", and "peer/ours all" counts it as if the main thread paid it.
    farsail::bench::Pair pair;
    rapidjson::Document held;
    double workerFree = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                auto text = farsail::LocalStore::Load();
                if (!text) {
                    state.SkipWithError(text.error().c_str());
                }
                benchmark::DoNotOptimize(AllValueData::Instance().rootData.get());
            },
            [&] {
                auto bytes = farsail::ReadFileBytes(file);
                rapidjson::Document doc;
                doc.Parse<rapidjson::kParseFullPrecisionFlag>(bytes->data(), bytes->size());
                benchmark::DoNotOptimize(doc.IsObject());
                held.Swap(doc);
            },
            [&](bool afterOurs) {
                if (afterOurs) {
                    workerFree += farsail::bench::Pair::Time([] { farsail::TreeRelease::Flush(); });
                }
            });
    }
    pair.ReportBoth(state, 1);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["worker ns"] = iterations > 0 ? workerFree * 1e9 / iterations : 0;
    state.counters["peer/ours all"] = pair.ours + workerFree > 0 ? pair.peer / (pair.ours + workerFree) : 0;
    state.counters["KB"] = static_cast<double>(saved->size()) / 1024;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * saved->size()));
}
BENCHMARK(BM_LocalStoreLoad)->Arg(kFixtureStore)->Arg(kTenMegabyteStore)->Unit(benchmark::kMillisecond);

}  // namespace
