#pragma once
// The data-tree values that the push channel and the TCP command channel put into
// their login packets, read at the moment of the call (the empty text, 0, without a
// tree), and the JSON form of their ordered text maps. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/OrderedMap.h"

namespace farsail::channel {

// Text members in insertion order; a missing value is written as JSON null.
using TextMap = OrderedMap<std::string, std::optional<std::string>>;

std::string Token();         // Our.Account.Token
std::string UserId();        // Our.Role.UserId
std::int32_t SerId();        // Our.Role.SerId
std::int32_t SectionId();    // Our.Level.SectionId
std::string TeamId();        // All.Team.MyTeam.TeamId
std::string CaveId();        // All.Team.MyTeam.CurCaveId
std::string UnionId();       // All.Union.MyUnionId
std::string PushSer();       // All.ServerAddress.PushSer
std::int64_t RefreshTime();  // All.Global.RefreshTime

// Compact JSON object of the map, members in its order.
std::string MapJson(const TextMap& map);

// The channel map of a login: Online, CurScene, Team, Cave, Union, with the two
// cross-server entries when `withCross`, then Auction and PirateShipyard, every key but
// the cross ones made as Our.Role.SerId ':' name.
TextMap ChannelMap(bool withCross, bool onAuction, const std::optional<std::string>& shipKey);

// The scene channel value: scene "5000" gives "5000:" and the section; on the
// union-war island the scene number times 10000; otherwise the scene name.
std::string SceneSerId();

}  // namespace farsail::channel
