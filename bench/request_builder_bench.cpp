// The request builders and the request form of the JSON writer.
//
//   - builders: every route of the route table once over a filled fixture tree (every
//     scalar source set, every list and map source holding three filled entries), the
//     request text of each (ProtoCenter::RequestText, the body ProtoCenter::Build hands
//     to the queue). Peer: a direct RapidJSON Writer build of the same records (the same
//     members read through the same node accessors and number parsers, composite nodes
//     walked through the member tables), escaping non-ASCII as \u like ours.
//   - writer: the request form and the store form of TreeJson on one composite node of
//     about 1 MB (a map of records with texts, half of them Chinese); MB/s of each, and
//     "peer/ours" = store form time / request form time.
// Each times ours and the peer in the same iteration, alternating (AlternatingPair.h).
#include <benchmark/benchmark.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <string>
#include <vector>

#include "AlternatingPair.h"
#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/NumberFormat.h"

namespace {

using farsail::RequestMemberRow;
using farsail::RequestRouteRow;
using farsail::TreeClassInfo;
using farsail::TreeField;
using farsail::TreeKind;
using farsail::TreeMemberInfo;

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>>;

// Scalar members of a record set to fixture values.
void FillRecord(void* record, const TreeClassInfo& cls, int n) {
    // The member table gives each field's kind, and the kind picks the C++ type for TreeField. The
    // record arrives as a bare void pointer, so nothing else guards against a type that doesn't
    // match the field. Nodes, lists and maps inside the record fall to the default and stay as
    // they were created.
    for (const TreeMemberInfo& m : cls.members) {
        switch (m.kind) {
            case TreeKind::Int:
                // Gives -3 for n = 0, 4 for n = 1 and 18 for n = 3, so the entry with n = 0 also
                // covers a minus sign.
                TreeField<std::int32_t>(record, m) = n * 7 - 3;
                break;
            case TreeKind::Long:
                // Above the 32-bit range, so a member cut down to 32 bits would show a different
                // number.
                TreeField<std::int64_t>(record, m) = 5000000000LL + n;
                break;
            case TreeKind::Float:
                // Quarters are exact in binary, so widening them to double in the peer adds no
                // stray digits.
                TreeField<float>(record, m) = 0.25f * static_cast<float>(n);
                break;
            case TreeKind::Text:
                TreeField<std::string>(record, m) =
                    n % 2 ? "\xE8\x88\xB9\xE9\x95\xBF" : "id-" + std::to_string(n);
                break;
            default:
                break;
        }
    }
}

// Starts from a new root and lets the route table decide what to fill, so a route added to the
// table gets its sources set without a change here.
void FillTree() {
    AllValueData& data = AllValueData::Instance();
    data.rootData = std::make_shared<TreeData::Root>();
    for (const RequestRouteRow& row : farsail::RequestRouteRows()) {
        for (const RequestMemberRow& m : row.members) {
            // These members take their value from the keys passed with the call, so there is no
            // tree node to set.
            if (m.fromKeys) {
                continue;
            }
            // Scalars are set as text by node key and finish with continue; the break in the
            // default case leads on to the composite sources below.
            switch (m.kind) {
                case TreeKind::Int:
                    (void)data.SetValue(m.nodeKey, "-12345");
                    continue;
                case TreeKind::Long:
                    (void)data.SetValue(m.nodeKey, "9000000000");
                    continue;
                // Holds quotes as well as Chinese characters, so both kinds of escaping are
                // exercised.
                case TreeKind::Text:
                    (void)data.SetValue(m.nodeKey, "captain \xE8\x88\xB9\xE9\x95\xBF \"q\"");
                    continue;
                default:
                    break;
            }
            auto object = data.GetObjectValue(m.nodeKey);
            // Only borrowed: object stays in scope for as long as raw is used.
            void* raw = object ? object.value().get() : nullptr;
            if (!raw || !m.target) {
                continue;
            }
            // For a Node this describes the node itself, for a List or Map the type of its
            // entries.
            const TreeClassInfo& cls = m.target();
            if (m.kind == TreeKind::Node) {
                FillRecord(raw, cls, 1);
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                auto entry = cls.create();
                // Entries are filled with n = 1, 2 and 3: integers 4, 11 and 18, texts Chinese,
                // "id-2", Chinese.
                FillRecord(entry.get(), cls, i + 1);
                if (m.kind == TreeKind::List) {
                    // raw has lost its type, so the kind in the route table alone makes this cast
                    // and the one below correct.
                    static_cast<farsail::TreeListBase*>(raw)->RawAppend(std::move(entry));
                } else {
                    static_cast<farsail::TreeMapBase*>(raw)->RawPut(std::to_string(i + 1), std::move(entry));
                }
            }
        }
    }
}

// ---- the peer: RapidJSON Writer over the same member tables

void PeerRecord(const void* record, const TreeClassInfo& cls, JsonWriter& w);

// A null entry still takes its place in the array, since PeerRecord writes null for it.
void PeerList(const farsail::TreeListBase& list, const TreeClassInfo& entry, JsonWriter& w) {
    w.StartArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
        PeerRecord(list.RawAt(i).get(), entry, w);
    }
    w.EndArray();
}

// Key and value are fetched by the same index, so the members come out in the map's own order.
void PeerMap(const farsail::TreeMapBase& map, const TreeClassInfo& entry, JsonWriter& w) {
    w.StartObject();
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::string& key = map.KeyAt(i);
        w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        PeerRecord(map.RawAt(i).get(), entry, w);
    }
    w.EndObject();
}

// Calls itself for nodes, and goes through PeerList and PeerMap for entries, which call back here.
// The recursion follows the data and ends at null pointers or records without composites, so the
// tree must not contain a cycle. Members keep the order of the class table, and empty ones are
// written too, not left out.
void PeerRecord(const void* record, const TreeClassInfo& cls, JsonWriter& w) {
    if (!record) {
        w.Null();
        return;
    }
    w.StartObject();
    for (const TreeMemberInfo& m : cls.members) {
        w.Key(m.name);
        switch (m.kind) {
            case TreeKind::Int:
                w.Int(TreeField<std::int32_t>(record, m));
                break;
            case TreeKind::Long:
                w.Int64(TreeField<std::int64_t>(record, m));
                break;
            case TreeKind::Float:
                // The writer prints the digits of the widened value: 0.25 stays 0.25, but 0.1f
                // would come out as 0.10000000149011612.
                w.Double(static_cast<double>(TreeField<float>(record, m)));
                break;
            case TreeKind::Text: {
                const auto& text = TreeField<std::string>(record, m);
                w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
                break;
            }
            case TreeKind::Node:
                // The type of the slot isn't known here, so TreeField<char> serves only to get its
                // address, and slotGet turns that into the record pointer, which may be null.
                PeerRecord(m.target().slotGet(&TreeField<char>(record, m)), m.target(), w);
                break;
            case TreeKind::List: {
                auto* list = m.target().listOf(&TreeField<char>(record, m));
                // Both arms of the conditional must be void, as PeerList is, hence the cast on
                // Null().
                list ? PeerList(*list, m.target(), w) : (void)w.Null();
                break;
            }
            case TreeKind::Map: {
                auto* map = m.target().mapOf(&TreeField<char>(record, m));
                map ? PeerMap(*map, m.target(), w) : (void)w.Null();
                break;
            }
            case TreeKind::TextMap: {
                w.StartObject();
                // A missing text map becomes {}, unlike a missing list or map, which becomes null.
                if (const auto& texts = TreeField<std::shared_ptr<farsail::TreeTextMap>>(record, m)) {
                    for (const auto& [k, v] : *texts) {
                        w.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
                        w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
                    }
                }
                w.EndObject();
                break;
            }
        }
    }
    w.EndObject();
}

// Needs FillTree to have run, since the value() calls below assume every scalar source can be
// read, and needs at least one entry in keys.
std::string PeerText(const RequestRouteRow& row, const std::vector<std::int32_t>& keys) {
    AllValueData& data = AllValueData::Instance();
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    for (const RequestMemberRow& m : row.members) {
        w.Key(m.name);
        if (m.fromKeys) {
            // Each member taken from the keys gets the first one, 1005 in this benchmark.
            w.Int(keys[0]);
            continue;
        }
        switch (m.kind) {
            case TreeKind::Int: {
                // The tree hands out text, so the number is parsed and then written as digits
                // again: "-12345" becomes -12345 without quotes. Text that doesn't parse gives 0.
                auto v = farsail::ParseInt32(data.GetStrValue(m.nodeKey).value());
                w.Int(v ? v.value : 0);
                continue;
            }
            case TreeKind::Long: {
                auto v = farsail::ParseInt64(data.GetStrValue(m.nodeKey).value());
                w.Int64(v ? v.value : 0);
                continue;
            }
            case TreeKind::Text: {
                std::string text = data.GetStrValue(m.nodeKey).value();
                w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
                continue;
            }
            default:
                break;
        }
        auto object = data.GetObjectValue(m.nodeKey);
        const void* raw = object ? object.value().get() : nullptr;
        // A source without an object keeps its member, with null as the value.
        if (!raw || !m.target) {
            w.Null();
        } else if (m.kind == TreeKind::Node) {
            PeerRecord(raw, m.target(), w);
        } else if (m.kind == TreeKind::List) {
            PeerList(*static_cast<const farsail::TreeListBase*>(raw), m.target(), w);
        } else {
            // Whatever is neither Node nor List is treated as a map here, so another composite
            // kind would need its own branch first.
            PeerMap(*static_cast<const farsail::TreeMapBase*>(raw), m.target(), w);
        }
    }
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void BM_RequestBuilders(benchmark::State& state) {
    FillTree();
    const std::vector<std::int32_t> keys{1005, 7};
    const auto rows = farsail::RequestRouteRows();
    farsail::bench::Pair pair;
    std::size_t bytes = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (const RequestRouteRow& row : rows) {
                    auto text = ProtoCenter::RequestText(row, &keys);
                    // Summed only so that the texts are used; the total goes to DoNotOptimize and
                    // isn't reported.
                    bytes += text->size();
                    benchmark::DoNotOptimize(text);
                }
            },
            [&] {
                for (const RequestRouteRow& row : rows) {
                    std::string text = PeerText(row, keys);
                    benchmark::DoNotOptimize(text);
                }
            });
    }
    pair.Report(state, static_cast<double>(rows.size()));
    state.counters["routes"] = static_cast<double>(rows.size());
    // pair.ours is the total in seconds over all iterations. With 0.002 s, 10 iterations and 100
    // routes this gives 2000 ns per call.
    state.counters["ns/call"] =
        pair.ours * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(rows.size()));
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_RequestBuilders);

void BM_RequestFormWriter(benchmark::State& state) {
    // About 1 MB of JSON: a map of profile records (texts, half of them Chinese, and numbers).
    auto map = std::make_shared<farsail::TreeMap<TreeData::RoleInfoListone>>();
    const TreeClassInfo& cls = farsail::TreeMeta::Info<TreeData::RoleInfoListone>();
    // No end condition: the size check below leaves the loop.
    for (int i = 0;; ++i) {
        auto entry = std::make_shared<TreeData::RoleInfoListone>();
        FillRecord(entry.get(), cls, i);
        map->Put(std::to_string(i), entry);
        // Measuring writes the whole map, so it is done only after every 256 entries (i = 255, 511
        // and so on). The map thus ends with a multiple of 256 entries and may pass 1,000,000
        // bytes by part of a batch.
        if (i % 256 == 255) {
            std::string size;
            farsail::TreeJson::WriteMap(*map, cls, size, farsail::JsonForm::Request);
            if (size.size() >= 1'000'000) {
                break;
            }
        }
    }
    farsail::bench::Pair pair;
    std::size_t requestBytes = 0;
    std::size_t storeBytes = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                std::string out;
                farsail::TreeJson::WriteMap(*map, cls, out, farsail::JsonForm::Request);
                // Overwritten on each run; the map doesn't change, so the last size holds for all
                // of them and is multiplied by the iteration count below.
                requestBytes = out.size();
                benchmark::DoNotOptimize(out);
            },
            [&] {
                std::string out;
                // The store form takes the peer's place in the pair, so pair.peer is its total
                // time.
                farsail::TreeJson::WriteMap(*map, cls, out, farsail::JsonForm::Store);
                storeBytes = out.size();
                benchmark::DoNotOptimize(out);
            });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["peer/ours"] = pair.ours > 0 ? pair.peer / pair.ours : 0;
    // Each rate uses the size of its own form, as the two may differ. 1,050,000 bytes written 100
    // times in 0.5 s give 210 MB/s, with 1 MB as 10^6 bytes.
    state.counters["request MB/s"] = static_cast<double>(requestBytes) * n / pair.ours / 1e6;
    state.counters["store MB/s"] = static_cast<double>(storeBytes) * n / pair.peer / 1e6;
    state.counters["MB"] = static_cast<double>(requestBytes) / 1e6;
}
BENCHMARK(BM_RequestFormWriter);

}  // namespace
