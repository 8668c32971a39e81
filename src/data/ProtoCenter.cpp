#include "data/ProtoCenter.h"

#include <utility>

std::vector<ProtocolRequest> ProtoCenter::requests;

void ProtoCenter::CallByKey(const farsail::ProtocolKeyRow& row, std::function<void()> callback,
                            std::vector<std::int32_t> keys) {
    requests.push_back({row.key, row.route, std::move(callback), std::move(keys)});
}
