// Rich-text rewriting of one description, one talk bubble and one chat line,
// the per-label work of skill windows and the chat list.
#include <benchmark/benchmark.h>
#include "platform/base/PlatformService.h"

#include <memory>
#include <string>

#include "tables/TableTextSource.h"
#include "tables/rows/TableCache.gen.h"
#include "util/RegexTool.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

namespace {

// Times four text helpers on sample strings built before the timed loop. The benchmarks that need
// tables call InstallTables first, which puts BenchTables behind the table text service, so that
// rows come from memory.
class BenchTables final : public farsail::tables::TableTextSource {
public:
    std::string LoadTableText(std::string_view path) override {
        if (path == "basecolor") {
            std::string text;
            for (int i = 1; i <= 10; ++i) {
                // Fields are parted by ↕ and a row ends with ⋚; i = 10 gives "10↕ff0010↕k↕m⋚".
                text += std::to_string(i) + "↕ff00" + std::to_string(i) + "↕k↕m⋚";
            }
            return text;
        }
        if (path == "chat_content_type") {
            // The row id 9 is the one BM_ChatLine asks for, and [name] and [union] match keys of
            // its JSON record.
            return "9↕n↕k↕0↕[name]加入了公会[union]，欢迎新成员！↕m↕0⋚";
        }
        return {};
    }
};

void InstallTables() {
    // The static initialiser runs once, however often benchmarks are entered. Clearing the cache
    // after the install drops tables loaded from an earlier source.
    static bool done = [] {
        farsail::PlatformService<farsail::tables::TableTextSource>::Install(std::make_shared<BenchTables>());
        TableCache::Instance().clear();
        return true;
    }();
    (void)done;
}

void BM_ChangeNumColor(benchmark::State& state) {
    InstallTables();
    const std::string text =
        "对敌方前排造成攻击力125.5%的伤害，并使目标[灼烧]3回合，每回合损失生命上限的2%，"
        "若目标处于[冰冻]状态，额外造成300点伤害，持续10秒";
    for (auto _ : state) {
        benchmark::DoNotOptimize(RegexTool::ChangeNumColor(text));
    }
}
BENCHMARK(BM_ChangeNumColor);

void BM_InsertLine(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 6; ++i) {
        text += "船长，前方海域出现了<color=#ff7679>【海盗船】</color>，请立即准备迎战，";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(StringTool::InsertLine(text, 20));
    }
}
BENCHMARK(BM_InsertLine);

void BM_ChatLine(benchmark::State& state) {
    InstallTables();
    const std::string record = R"({"name":"<color=#ff0000>远洋之王</color>","union":"蓝鲸公会","id":"1"})";
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextTool::GetChatStr(1, 9, record, nullptr));
    }
}
BENCHMARK(BM_ChatLine);

void BM_ToUTF8(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += R"({"name":"\u8fdc\u5e06","n":12})";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(RegexTool::ToUTF8(text));
    }
}
BENCHMARK(BM_ToUTF8);

}  // namespace
