/*
 * Reads single values out of the shared data tree at the moment of the call and assembles them
 * into the ordered map of a login packet. The readers share one pattern: start at the tree's root,
 * test each step, and fall back to empty text or 0. ChannelMap draws on several of them and on
 * SceneSerId for its values, and MapJson turns such a map into JSON text. Nothing is cached here,
 * so two calls can differ when the tree changes in between.
 */
#include "net/ChannelValues.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/world/CrossAreaAccessor.h"
#include "platform/base/NumberFormat.h"
#include "scene/SceneMainData.h"

namespace farsail::channel {
namespace {

const std::shared_ptr<TreeData::Root>& Root() {
    return AllValueData::Instance().rootData;
}

}  // namespace

std::string Token() {
    const auto& root = Root();
    // A tree that is only partly filled also gives the fallback: each node is tested before the
    // next one is read from it.
    return root && root->Our() && root->Our()->Account() ? root->Our()->Account()->Token() : std::string();
}

std::string UserId() {
    const auto& root = Root();
    return root && root->Our() && root->Our()->Role() ? root->Our()->Role()->UserId() : std::string();
}

std::int32_t SerId() {
    const auto& root = Root();
    return root && root->Our() && root->Our()->Role() ? root->Our()->Role()->SerId() : 0;
}

std::int32_t SectionId() {
    const auto& root = Root();
    return root && root->Our() && root->Our()->Level() ? root->Our()->Level()->SectionId() : 0;
}

std::string TeamId() {
    const auto& root = Root();
    return root && root->All() && root->All()->Team() && root->All()->Team()->MyTeam()
               ? root->All()->Team()->MyTeam()->TeamId()
               : std::string();
}

std::string CaveId() {
    const auto& root = Root();
    return root && root->All() && root->All()->Team() && root->All()->Team()->MyTeam()
               ? root->All()->Team()->MyTeam()->CurCaveId()
               : std::string();
}

std::string UnionId() {
    const auto& root = Root();
    return root && root->All() && root->All()->Union() ? root->All()->Union()->MyUnionId() : std::string();
}

std::string PushSer() {
    const auto& root = Root();
    return root && root->All() && root->All()->ServerAddress() ? root->All()->ServerAddress()->PushSer()
                                                               : std::string();
}

std::int64_t RefreshTime() {
    const auto& root = Root();
    return root && root->All() && root->All()->Global() ? root->All()->Global()->RefreshTime() : 0;
}

std::string MapJson(const TextMap& map) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    for (const auto& [key, value] : map) {
        // Passing the length keeps a key or value with an embedded zero byte whole.
        w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        // A missing value and an empty one stay distinct: the first becomes null, the second "".
        if (value) {
            w.String(value->data(), static_cast<rapidjson::SizeType>(value->size()));
        } else {
            w.Null();
        }
    }
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

TextMap ChannelMap(bool withCross, bool onAuction, const std::optional<std::string>& shipKey) {
    // With SerId 12 the prefix is "12:" and the first key "12:Online"; without a role it is "0:".
    const std::string server = Format(SerId()) + ":";
    TextMap map;
    // The order of these inserts is the order of the JSON members.
    map.insert_or_assign(server + "Online", "Online");
    map.insert_or_assign(server + "CurScene", SceneSerId());
    map.insert_or_assign(server + "Team", TeamId());
    map.insert_or_assign(server + "Cave", CaveId());
    map.insert_or_assign(server + "Union", UnionId());
    if (withCross) {
        CrossAreaAccessor& cross = CrossAreaAccessor::Instance();
        map.insert_or_assign("Cross:Cross",
                             Format(cross.RankCrossFirstServerId(tableMenu::rank_type::BigMonster)));
        map.insert_or_assign("Cross:Chat",
                             Format(cross.CrossFirstServerId(tableMenu::cross_system_type::CrossChat)));
    }
    // Off the auction the key is still present, with empty text rather than null.
    map.insert_or_assign(server + "Auction", onAuction ? std::string("Auction") : std::string());
    // An absent shipKey is stored as it is, so MapJson writes null for it.
    map.insert_or_assign(server + "PirateShipyard", shipKey);
    return map;
}

std::string SceneSerId() {
    const std::string scene = SceneMainData::CurrentSceneName();
    // Tested before the island flag, so scene "5000" keeps its section form even while that flag
    // is set.
    if (scene == "5000") {
        return "5000:" + Format(SectionId());
    }
    if (SceneMainData::isGoToUnionWarIsland) {
        // A scene name that is no number has no island value; the name stands.
        if (auto number = ParseInt32(scene)) {
            // Widened before multiplying: 1006 gives 10060000, but 300000 would give 3000000000,
            // more than 32 signed bits hold.
            return Format(static_cast<std::int64_t>(*number) * 10000);
        }
    }
    return scene;
}

}  // namespace farsail::channel
