// The program's one JSON parse (ParseJsonBounded: the depth and size caps, lone surrogate
// escapes mended, every number read correctly rounded) beside RapidJSON's DOM parse with
// its full-precision flag, the plain form doing the same work, alternating in one loop;
// each side builds and frees its document inside its timing.
//   BM_BoundedParseBesideDom/0: a reply of 100 000 records of amounts and coordinates, three
//     doubles each as the writer writes them (the round-trip form: 15 or 17 digits);
//   BM_BoundedParseBesideDom/1: the same records with integers and texts in their place;
//   BM_BoundedParseBesideDom/2: a bare array of 400 000 doubles whose round-trip form takes
//     17 digits, nothing but numbers: the worst case of the number conversion (a 15-digit
//     form is read by one exact division); "ours ns" and "peer ns" per 4 numbers.
// "peer/ours" is the peer's time over ours (above 1: ours is faster), "ours ns" and
// "peer ns" the time per record.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <random>
#include <string>
#include <vector>

#include "AlternatingPair.h"
#include "platform/base/Json.h"
#include "platform/base/JsonMapper.h"
#include "platform/base/NumberFormat.h"

namespace {

constexpr int kRecords = 100000;

struct Amounts {
    int32_t Id = 0;
    double Price = 0;
    double X = 0;
    double Y = 0;
    static constexpr auto JsonMembers() {
        return std::make_tuple(
            farsail::json::Field("Id", &Amounts::Id), farsail::json::Field("Price", &Amounts::Price),
            farsail::json::Field("X", &Amounts::X), farsail::json::Field("Y", &Amounts::Y));
    }
};

struct Plain {
    int32_t Id = 0;
    int64_t Power = 0;
    int32_t Level = 0;
    std::string Name;
    static constexpr auto JsonMembers() {
        return std::make_tuple(
            farsail::json::Field("Id", &Plain::Id), farsail::json::Field("Power", &Plain::Power),
            farsail::json::Field("Level", &Plain::Level), farsail::json::Field("Name", &Plain::Name));
    }
};

const std::string& Reply(int64_t form) {
    static const std::string texts[3] = {
        [] {
            std::mt19937_64 random(7);
            std::uniform_real_distribution<double> price(0, 1e6);
            std::uniform_real_distribution<double> place(-5000, 5000);
            std::vector<Amounts> records(kRecords);
            for (int i = 0; i < kRecords; ++i) {
                records[i] = {i, price(random), place(random), place(random)};
            }
            return farsail::json::ToJson(records);
        }(),
        [] {
            std::vector<Plain> records(kRecords);
            for (int i = 0; i < kRecords; ++i) {
                records[i] = {i, 1234567890123LL + i * 7919LL, 1 + i % 120, "远帆船长" + std::to_string(i)};
            }
            return farsail::json::ToJson(records);
        }(),
        [] {
            std::mt19937_64 random(7);
            std::uniform_real_distribution<double> place(-5000, 5000);
            std::vector<double> numbers;
            while (numbers.size() < 4 * kRecords) {
                const double n = place(random);
                if (farsail::ParseDouble(farsail::Format(n, "G15")).value != n) {
                    numbers.push_back(n);  // 15 digits do not read back: the form takes 17
                }
            }
            return farsail::json::ToJson(numbers);
        }(),
    };
    return texts[form];
}

void BM_BoundedParseBesideDom(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    farsail::bench::Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                rapidjson::Document doc;
                if (!farsail::ParseJsonBounded(text, doc).ok()) {
                    state.SkipWithError("the bounded parse refused the reply");
                }
                benchmark::DoNotOptimize(doc.Size());
            },
            [&] {
                rapidjson::Document doc;
                doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
                benchmark::DoNotOptimize(doc.Size());
            });
    }
    pair.ReportBoth(state, kRecords);
    state.counters["KB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_BoundedParseBesideDom)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
