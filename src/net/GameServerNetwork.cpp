#include "net/GameServerNetwork.h"

#include <algorithm>
#include <utility>

std::vector<std::string> GameServerNetwork::NeedContinuesCall{"Common/GetUsers", "Common/GetUnions"};
bool GameServerNetwork::isCalling = false;
farsail::OrderedMap<std::string, CallServerData> GameServerNetwork::dicCallServerDatas;
std::vector<CallServerData> GameServerNetwork::lstCallServerDatas;

void GameServerNetwork::CallServer(const std::string& messageName, const std::string& data,
                                   std::function<void(const std::string& reply)> callback) {
    if (std::find(NeedContinuesCall.begin(), NeedContinuesCall.end(), messageName) !=
        NeedContinuesCall.end()) {
        lstCallServerDatas.emplace_back(messageName, data, std::move(callback));
        return;
    }
    if (dicCallServerDatas.find(messageName) != dicCallServerDatas.end()) {
        return;
    }
    dicCallServerDatas.emplace(messageName, CallServerData(messageName, data, std::move(callback)));
}

void GameServerNetwork::Init() {
    isCalling = false;
    dicCallServerDatas.clear();
    lstCallServerDatas.clear();
}
