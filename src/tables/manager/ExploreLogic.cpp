/*
 * Converts the four nested exploration maps to and from the asset form and connects them to the
 * shared read and save tool. Overloads of Pack and Unpack call themselves one map level at a time
 * until they reach an int or a list of ints. PackAsset and UnpackAsset must agree on the number
 * and order of the fields.
 */
#include "tables/manager/ExploreLogic.h"

#include <string>

#include "boot/ConfigHost.h"
#include "platform/base/PlatformService.h"

namespace {

using farsail::asset::Node;
using farsail::asset::Writer;

const DelegateCenter::NewT<ExploreLogic>& Factory() {
    static const DelegateCenter::NewT<ExploreLogic> factory = [] { return std::make_shared<ExploreLogic>(); };
    return factory;
}

// Each level of the nested maps is a map; the innermost values are ints or lists of ints.
void Pack(Writer& w, int32_t value) {
    w.Int(value);
}
// This overload and the int one must stand above the map template, whose inner call would not find
// them if they were declared later.
void Pack(Writer& w, const std::vector<int32_t>& list) {
    w.Array(list.size());
    for (int32_t v : list) {
        w.Int(v);
    }
}
template <typename K, typename V>
void Pack(Writer& w, const farsail::OrderedMap<K, V>& map) {
    w.Map(map.size());
    for (const auto& [key, value] : map) {
        w.Int(key);
        Pack(w, value);
    }
}

void Unpack(const Node& n, int32_t& value) {
    value = n.Int32();
}
void Unpack(const Node& n, std::vector<int32_t>& list) {
    list.clear();
    for (size_t i = 0, size = n.ArraySize(); i < size; ++i) {
        list.push_back(n.At(i).Int32());
    }
}
template <typename K>
K UnpackKey(const Node& n) {
    // The width of the key type picks the read, so the int64 power keys are not narrowed to 32
    // bits.
    if constexpr (sizeof(K) == 8) {
        return n.Int64();
    } else {
        return n.Int32();
    }
}
template <typename K, typename V>
void Unpack(const Node& n, farsail::OrderedMap<K, V>& map) {
    map.clear();
    for (size_t i = 0, size = n.MapSize(); i < size; ++i) {
        K key = UnpackKey<K>(n.Key(i));
        V value{};
        Unpack(n.Value(i), value);
        // A repeated key rejects the whole record instead of silently keeping one of the two
        // values.
        if (!map.emplace(key, std::move(value)).second) {
            throw farsail::asset::DecodeError(n.Context() + ": repeated key " + std::to_string(key));
        }
    }
}

}  // namespace

std::shared_ptr<ExploreLogic> ExploreLogic::Read() {
    farsail::Result<std::shared_ptr<ExploreLogic>> read =
        ReadAndSaveTool1<ExploreLogic>::Read(std::string(readPath) + std::string(name), Factory());
    // A failed read still yields a usable object, so callers need no null check for that case.
    return read ? *read : Factory()();
}

farsail::Result<void> ExploreLogic::SaveToFile() const {
    // The ".bytes" suffix is added here but not in Read, which passes the bare asset name.
    return Save(farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() + "/" +
                std::string(readPath) + std::string(name) + ".bytes");
}

void ExploreLogic::PackAsset(Writer& w) const {
    w.Array(4);
    Pack(w, ExploreLvPirate);
    Pack(w, ExplorNorLvCur);
    Pack(w, ExplorNorLastMax);
    Pack(w, ExplorePowerPirate);
}

void ExploreLogic::UnpackAsset(const Node& n) {
    // Fields are found by position, so a new or moved map needs the same change in PackAsset, and
    // assets already written must be built again.
    n.ExpectFields(4);
    Unpack(n.Field(0, "ExploreLvPirate"), ExploreLvPirate);
    Unpack(n.Field(1, "ExplorNorLvCur"), ExplorNorLvCur);
    Unpack(n.Field(2, "ExplorNorLastMax"), ExplorNorLastMax);
    Unpack(n.Field(3, "ExplorePowerPirate"), ExplorePowerPirate);
}
