#pragma once
// Answers the oldest queued request of the game server queue (tests set
// GameServerNetwork::isCalling so requests only queue): the reply's state is written to
// the tree's SerBack first, then the reply runs. Returns the request, or nullopt when
// nothing is queued.
#include <cstdint>
#include <optional>

#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "net/GameServerNetwork.h"

namespace farsail::testing {

inline std::optional<CallServerData> AnswerOldestRequest(std::int32_t state = 1) {
    std::optional<CallServerData> call;
    auto& listed = GameServerNetwork::lstCallServerDatas;
    if (!listed.empty()) {
        call = listed.front();
        listed.erase(listed.begin());
    } else if (!GameServerNetwork::dicCallServerDatas.empty()) {
        call = GameServerNetwork::dicCallServerDatas.TakeFirst();
    }
    if (call) {
        AllValueData::Instance().rootData->SerBack()->State(state);
        GameServerNetwork::OnReply(*call, "{}");
    }
    return call;
}

}  // namespace farsail::testing
