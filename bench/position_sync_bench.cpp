// Position sync: reading and merging a reply of 50 positions and 50 role infos
// (PathFinding::SetDataByServerJson + SetOtherPlayerDatasNew) against RapidJSON parsing
// the same values (full precision, as ours rounds numbers correctly) into plain records
// and a map merge; and building one sync record
// (UpDateServer without a network, so nothing is sent) against RapidJSON's writer
// producing the same members. Timed alternately in the same loop.
//   counters: "peer/ours" (above 1: ours is faster), "ours ns", "peer ns".
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "AlternatingPair.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"

namespace {

// Sets our scene code against plain RapidJSON code on generated input: one benchmark takes a reply
// in, the other builds a record. Both first construct a World, which fills the static scene state
// and drops most of it again on destruction. The first then makes one reply from two JSON texts
// and gives the peer the same texts without the reply framing. The second fills the shared
// PathFinding instance, while its peer writes matching values as literals, so a fixture value and
// its literal have to change together.
constexpr int kPlayers = 50;
// Joins the parts of a reply. The generated JSON is pure ASCII, so these three bytes can't turn up
// inside it and split it in the wrong place.
const std::string kSep = "\xE2\x9C\x9F";

// Keys run from 1000 to 1049 without repeats, so a merge into an empty map must end with 50
// entries. For i = 3 the entry is {"Key":1003,"X":3.5,"Y":20.25,"SId":"s3"}.
std::string PositionsJson() {
    std::string out = "[";
    for (int i = 0; i < kPlayers; ++i) {
        out += (i ? "," : "") + std::string("{\"Key\":") + std::to_string(1000 + i) +
               ",\"X\":" + std::to_string(i % 90) + ".5,\"Y\":20.25,\"SId\":\"s" + std::to_string(i) + "\"}";
    }
    return out + "]";
}

// The same 50 keys as in PositionsJson, but quoted: here Key is a string, there a number. That is
// why PeerApply reads one with GetInt64 and the other with GetString.
std::string RolesJson() {
    std::string out = "{\"RoleInfoList\":[";
    for (int i = 0; i < kPlayers; ++i) {
        out += (i ? "," : "") + std::string("{\"Key\":\"") + std::to_string(1000 + i) +
               "\",\"Name\":\"player" + std::to_string(i) +
               "\",\"IconId\":3,\"Lv\":40,\"SerId\":2,\"Ship\":5,\"RideMount\":0}";
    }
    return out + "]}";
}

// The engine is a member, so it exists before the constructor body runs and is still alive while
// the destructor body empties the static state.
struct World {
    World() {
        farsail::engine::Log::SetEcho(false);
        engine.App().reachability = farsail::engine::Reachability::NotReachable;
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        SceneMainData::sceneType = tableMenu::scene_type::MainCity;
        SceneMainData::InScreenNum = 100;
        floors = std::make_shared<std::vector<std::shared_ptr<SecneFloorData>>>();
        auto floor = std::make_shared<SecneFloorData>();
        // The generated positions fit these bounds: X runs from 0.5 to 49.5, within -100 to 100,
        // and Y is 20.25, within 0 to 60.
        floor->floor->leftPos->x = -100;
        floor->floor->rightPos->x = 100;
        floor->floor->downPos->x = 0;
        floor->floor->upPos->x = 60;
        floor->rotaAngle = 60;
        floors->push_back(floor);
        // The list goes in first, because SetOnFloorData gets only an index, here 0 for the single
        // floor.
        SceneMainData::floorDatas = floors;
        SceneMainData::SetOnFloorData(0);
    }
    // These statics outlive the World, so what it put there is dropped by hand; otherwise the next
    // benchmark would start with it.
    ~World() {
        SceneMainData::roleInfos.clear();
        SceneMainData::floorDatas = nullptr;
        SceneMainData::OnFloorData = nullptr;
        AllValueData::Instance().clear();
    }
    farsail::engine::Engine engine;
    std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>> floors;
};

struct PeerRecord {
    long long key = 0;
    float x = 0, y = 0;
    std::string sid;
};

// Members are read without checks, and RapidJSON asserts on a missing member or a wrong type. A
// member renamed in PositionsJson or RolesJson has to be renamed here too.
void PeerApply(const std::string& positions, const std::string& roles, std::map<long long, PeerRecord>& poses,
               std::map<std::string, std::string>& names) {
    rapidjson::Document p;
    p.Parse<rapidjson::kParseFullPrecisionFlag>(positions.data(), positions.size());
    for (const auto& e : p.GetArray()) {
        PeerRecord r;
        r.key = e["Key"].GetInt64();
        r.x = e["X"].GetFloat();
        r.y = e["Y"].GetFloat();
        r.sid = e["SId"].GetString();
        poses[r.key] = std::move(r);
    }
    rapidjson::Document q;
    q.Parse<rapidjson::kParseFullPrecisionFlag>(roles.data(), roles.size());
    for (const auto& e : q["RoleInfoList"].GetArray()) {
        names[e["Key"].GetString()] = e["Name"].GetString();
    }
}

void BM_ReplyParseAndMerge(benchmark::State& state) {
    World world;
    const std::string positions = PositionsJson();
    const std::string roles = RolesJson();
    const std::string reply = "1255051776" + kSep + positions + kSep + "469258240" + kSep + roles;
    PathFinding finder;
    farsail::bench::Pair pair;
    for (auto _ : state) {
        // Emptied outside the timed part, so each iteration merges into empty maps, as the peer
        // does with its new ones.
        finder.poses.clear();
        finder.InScenePeople.clear();
        std::map<long long, PeerRecord> poses;
        std::map<std::string, std::string> names;
        pair.Run(
            [&] {
                finder.SetDataByServerJson(reply);
                finder.SetOtherPlayerDatasNew();
            },
            [&] { PeerApply(positions, roles, poses, names); });
        benchmark::DoNotOptimize(poses.size());
        // Both sides should hold 50 entries. SkipWithError doesn't leave the loop by itself, hence
        // the break.
        if (finder.poses.size() != poses.size()) {
            state.SkipWithError("the merge lost players");
            break;
        }
    }
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_ReplyParseAndMerge)->Unit(benchmark::kMicrosecond);

void BM_BuildRecord(benchmark::State& state) {
    World world;
    auto& finder = PathFinding::Instance();
    farsail::engine::SceneObject* player = world.engine.CreateObject("player");
    finder.Init(false, world.floors, player);
    SceneMainData::OurItemPos->currentPos = {3.25f, 20};
    SceneMainData::IsCreate = true;
    SceneMainData::SceneId = 1001;
    // The instance survives repeated calls of this function; assigning over keys 1000 to 1019
    // keeps the count at 20.
    for (int i = 0; i < 20; ++i) finder.poses.insert_or_assign(1000 + i, std::make_shared<StepPosone>());
    farsail::bench::Pair pair;
    for (auto _ : state) {
        pair.Run([&] { finder.UpDateServer(nullptr, 0, -1); },
                 [&] {
                     // Buffer and writer are made anew for each record, so the peer's time
                     // includes their allocations.
                     rapidjson::StringBuffer buffer;
                     rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
                     w.StartObject();
                     w.Key("SenceId");
                     w.Int(1001);
                     w.Key("Floor");
                     w.Int(0);
                     w.Key("X");
                     w.Double(3.25);
                     w.Key("Y");
                     w.Double(20);
                     w.Key("Arg");
                     w.String("");
                     w.Key("Arg2");
                     w.String("");
                     w.Key("LookIds");
                     w.StartArray();
                     for (int i = 0; i < 20; ++i) w.Int64(1000 + i);
                     w.EndArray();
                     w.Key("UserIds");
                     w.StartArray();
                     // The same 20 ids as in LookIds, now as strings, so the peer also pays for 20
                     // number-to-text conversions.
                     for (int i = 0; i < 20; ++i) w.String(std::to_string(1000 + i).c_str());
                     w.EndArray();
                     w.Key("TeamIds");
                     w.StartArray();
                     w.EndArray();
                     w.Key("UWIds");
                     w.StartArray();
                     w.EndArray();
                     w.Key("SId");
                     w.Int(1000);
                     w.Key("MustIds");
                     w.StartArray();
                     w.EndArray();
                     w.Key("UWEId");
                     w.Int(-1);
                     w.Key("InScreenNum");
                     w.Int(100);
                     w.Key("SyncTime");
                     // A fixed value: the peer pays for writing ten digits but not for reading a
                     // clock.
                     w.Int(1700000000);
                     w.EndObject();
                     benchmark::DoNotOptimize(buffer.GetSize());
                 });
    }
    pair.ReportBoth(state, 1);
    // World's destructor leaves these two alone, so they are reset here.
    SceneMainData::IsCreate = false;
    SceneMainData::SceneId = 0;
}
BENCHMARK(BM_BuildRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
