// Cross-server area look-ups as name plates and chat make them every frame: the id list
// of a kind and the shown server numbers of its unchanged area text (40 groups, ranges
// and single ids). Ours keeps the parse of each distinct text; the peer parses the text
// again on every call (string_view split and std::from_chars). Outputs are checked equal
// before timing.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "AlternatingPair.h"

#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/CrossAreaAccessor.h"

namespace {

using farsail::bench::Pair;

constexpr int kCalls = 10000;

std::string AreaText() {
    std::string out;
    for (int g = 0; g < 40; ++g) {
        if (!out.empty()) {
            out += '|';
        }
        const int first = 10001 + g * 10;
        out += g % 2 == 0 ? std::to_string(first) + "_" + std::to_string(first + 4) : std::to_string(first);
    }
    return out;
}

std::vector<std::int32_t> PeerParse(std::string_view text, bool cut) {
    std::vector<std::int32_t> ids;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t bar = text.find('|', start);
        std::string_view group =
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        size_t under = group.find('_');
        std::int32_t a = 0;
        std::int32_t b = 0;
        std::from_chars(group.data(), group.data() + (under == std::string_view::npos ? group.size() : under),
                        a);
        b = a;
        if (under != std::string_view::npos) {
            std::from_chars(group.data() + under + 1, group.data() + group.size(), b);
        }
        for (std::int64_t id = a; id <= b; ++id) {
            ids.push_back(cut ? static_cast<std::int32_t>(id % 10000) : static_cast<std::int32_t>(id));
        }
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return ids;
}

// The peer's whole call: the entry's text, the cross test, then a fresh parse.
std::vector<std::int32_t> PeerCrossIds(const TreeData::Root& root, bool cut) {
    auto entry = root.All()->Global()->CrossArea()->Find("2");
    if (!entry || entry->AreaIds().size() < std::to_string(root.Our()->Role()->SerId()).size()) {
        return {root.Our()->Role()->SerId()};
    }
    return PeerParse(entry->AreaIds(), cut);
}

void BM_CrossIdsOfAnUnchangedArea(benchmark::State& state) {
    auto root = std::make_shared<TreeData::Root>();
    root->Our()->Role()->SerId(10003);
    auto area = std::make_shared<TreeData::CrossAreaone>();
    area->Key(2);
    area->AreaIds(AreaText());
    root->All()->Global()->CrossArea()->Put("2", area);
    auto old = AllValueData::Instance().rootData;
    AllValueData::Instance().rootData = root;
    CrossAreaAccessor& cross = CrossAreaAccessor::Instance();
    const std::string text = area->AreaIds();
    if (cross.CrossIds(tableMenu::cross_system_type::CrossChat) != PeerCrossIds(*root, false) ||
        cross.GetServerIds(text) != PeerParse(text, true)) {
        std::fprintf(stderr, "cross area: ours and the peer differ\n");
        std::abort();
    }
    Pair pair;
    std::size_t sink = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (int i = 0; i < kCalls; ++i) {
                    sink += cross.CrossIds(tableMenu::cross_system_type::CrossChat).size();
                    sink += cross.GetServerIds(text).back();
                }
            },
            [&] {
                for (int i = 0; i < kCalls; ++i) {
                    sink += PeerCrossIds(*root, false).size();
                    sink += PeerParse(text, true).back();
                }
            });
    }
    benchmark::DoNotOptimize(sink);
    pair.ReportBoth(state, kCalls);
    AllValueData::Instance().rootData = old;
    CrossAreaAccessor::Instance().clear();
}
BENCHMARK(BM_CrossIdsOfAnUnchangedArea)->Unit(benchmark::kMillisecond);

}  // namespace
