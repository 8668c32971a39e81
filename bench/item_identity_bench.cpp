// Item identity on list screens: GetIconName, GetIconPath and GetIconQuaBg per cell,
// 100 000 calls each over ids spread across every range, against a hand-written
// routine doing the same work (range dispatch, a hashed row per kind, the text built
// with std::to_string).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AlternatingPair.h"
#include "TableRow.h"
#include "platform/base/PlatformService.h"
#include "tables/RowFormat.h"
#include "tables/TableTextSource.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIToolMain.h"

namespace {

using farsail::bench::Pair;

// World fills 320 ids, so one side's loop makes 312 full rounds over them and 160 further calls,
// which fall on the first four kinds filled.
constexpr int kCalls = 100000;

using farsail::bench::Row;

// The peer: one record per id, found by range and hash.
struct PeerRow {
    std::string name;
    int quality = 0;
};
struct PeerKind {
    // Both bounds are inclusive.
    int first, last;
    // The folder names are not owned; World passes string literals, which outlive the records.
    const char* iconFolder;
    const char* frameFolder;
    std::unordered_map<int, PeerRow> rows;
};

// Filled once by World and only read afterwards. The ids stand grouped by kind, in the order of
// the Fill calls.
std::vector<int> g_ids;
std::vector<PeerKind> g_peer;

// Writes the same rows twice: as table text under R's class name, and as hashed records for the
// peer. Both sides then answer from equal data, and each id written also joins g_ids.
template <typename R>
void Fill(farsail::tables::MemoryTableTextSource& texts, int first, int count, const char* nameColumn,
          const char* qualityColumn, const char* iconFolder, const char* frameFolder) {
    std::string text;
    // The range is wider than the ids used: 40 rows at a step of 37 reach only first + 1443. The
    // ranges World passes do not overlap, so at most one kind matches an id.
    PeerKind kind{first, first + 9998, iconFolder, frameFolder, {}};
    for (int i = 0; i < count; ++i) {
        const int id = first + i * 37;
        const std::string name = "item" + std::to_string(id);
        // Qualities cycle through 1 to 5. For heroes, i = 7 gives id 100260, name "item100260" and
        // quality 3.
        const int quality = 1 + i % 5;
        // The separator goes before every row but the first, so none is added after the last.
        text +=
            (i ? "\xE2\x8B\x9A\r\n" : "") +
            Row<R>({{"id", std::to_string(id)}, {nameColumn, name}, {qualityColumn, std::to_string(quality)}},
                   "0");
        kind.rows.emplace(id, PeerRow{name, quality});
        g_ids.push_back(id);
    }
    texts.Set(std::string(R::Format().className), text);
    g_peer.push_back(std::move(kind));
}

void World() {
    // Each benchmark run comes through here, and the library may run a function several times.
    // Without this return, ids and kinds would be added again.
    if (!g_ids.empty()) {
        return;
    }
    auto texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
    texts->Set("rand_prop", Row<Table::rand_prop>({{"id", "1"}}, "0"));
    Fill<Table::hero>(*texts, 100001, 40, "name", "hero_quality", "heroicons", "heroquaboxsmallbg");
    Fill<Table::resource>(*texts, 320001, 40, "name", "Quality", "prop", "propqualitybg");
    Fill<Table::equip>(*texts, 330001, 40, "name", "quality", "equip", "propqualitybg");
    Fill<Table::inscriptions>(*texts, 340001, 40, "name", "prop_quality", "Inscriptions", "propqualitybg");
    Fill<Table::title>(*texts, 390001, 40, "name", "Quality", "prop", "propqualitybg");
    Fill<Table::pets>(*texts, 540000, 40, "name", "Quality", "pets", "petsqualitybg");
    Fill<Table::Mounts>(*texts, 570000, 40, "config_name", "Quality", "Mountsicon", "petsqualitybg");
    Fill<Table::prop>(*texts, 300001, 40, "name", "Quality", "prop", "propqualitybg");
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);
    // Cleared after the new source is installed, so that tables cached earlier do not answer in
    // its place.
    TableCache::Instance().clear();
}

// A linear scan in fill order, so prop ids, filled last, pass seven other kinds first. Gives null
// outside every range; the peer functions use the result unchecked, so they need ids from g_ids.
const PeerKind* PeerKindOf(int id) {
    for (const PeerKind& kind : g_peer) {
        if (id >= kind.first && id <= kind.last) {
            return &kind;
        }
    }
    return nullptr;
}

std::string PeerName(int id) {
    const PeerKind* kind = PeerKindOf(id);
    auto it = kind->rows.find(id);
    return it != kind->rows.end() ? it->second.name : std::string();
}
// Needs no row lookup, since the path comes from the range and the id alone: 100038 gives
// "heroicons/100038".
std::string PeerIcon(int id) {
    return std::string(PeerKindOf(id)->iconFolder) + "/" + std::to_string(id);
}
// Ends in the row's quality, not the id: 100260 gives "heroquaboxsmallbg/3".
std::string PeerFrame(int id) {
    const PeerKind* kind = PeerKindOf(id);
    auto it = kind->rows.find(id);
    return it != kind->rows.end() ? std::string(kind->frameFolder) + "/" + std::to_string(it->second.quality)
                                  : std::string();
}

template <class Ours, class Peer>
void Run(benchmark::State& state, Ours ours, Peer peer) {
    // Built before the timed loop, so the setup is not measured.
    World();
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (int i = 0; i < kCalls; ++i) {
                    benchmark::DoNotOptimize(ours(g_ids[static_cast<size_t>(i) % g_ids.size()]));
                }
            },
            [&] {
                for (int i = 0; i < kCalls; ++i) {
                    benchmark::DoNotOptimize(peer(g_ids[static_cast<size_t>(i) % g_ids.size()]));
                }
            });
    }
    pair.Report(state, kCalls);
    // Total seconds turned into nanoseconds per call: 0.05 s over 10 iterations is 50 ns.
    state.counters["ours ns/call"] = pair.ours * 1e9 / (kCalls * static_cast<double>(state.iterations()));
}

void BM_GetIconName(benchmark::State& state) {
    Run(
        state, [](int id) { return UIToolMain::GetIconName(id, -3); }, PeerName);
}
void BM_GetIconPath(benchmark::State& state) {
    Run(
        state, [](int id) { return UIToolMain::GetIconPath(id); }, PeerIcon);
}
void BM_GetIconQuaBg(benchmark::State& state) {
    Run(
        state, [](int id) { return UIToolMain::GetIconQuaBg(id); }, PeerFrame);
}

// The time per iteration covers both sides together; the counters hold our own cost per call.
BENCHMARK(BM_GetIconName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetIconPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetIconQuaBg)->Unit(benchmark::kMillisecond);

}  // namespace
