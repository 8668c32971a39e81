#pragma once
// Activity configuration texts of the benchmarks: task items and gift lists.
#include <string>

namespace farsail::bench {

// One task item of a task map, under its id.
inline std::string ActivityTaskText(int id) {
    return "\"" + std::to_string(id) + "\":{\"SType\":" + std::to_string(id % 3) + ",\"Title\":\"任务" +
           std::to_string(id) + "\",\"Type\":" + std::to_string(id % 7) +
           ",\"TypeName\":\"成长之路\",\"Condition\":[17," + std::to_string(3000 + id % 90) + "," +
           std::to_string(id * 10) + "],\"Score\":" + std::to_string(id * 5) + ",\"Awards\":\"1_100_" +
           std::to_string(id) + "|2_5_1\",\"Id\":" + std::to_string(id) +
           ",\"Level\":" + std::to_string(id % 10) + ",\"IsSerial\":0,\"Group\":" + std::to_string(id % 4) +
           "}";
}

// A gift configuration of `gifts` items whose gift classes run 2, 3, ... 1 + `classes`.
inline std::string ActivityGiftConfig(int gifts, int classes) {
    std::string out = "{\"Items\":[";
    for (int i = 1; i <= gifts; ++i) {
        out += std::string(i > 1 ? "," : "") + "{\"Id\":" + std::to_string(i) +
               ",\"RechargeId\":" + std::to_string(100 + i) +
               ",\"Awards\":[[1,100,5],[2,3,1]],\"BuyLimit\":3,\"GiftType\":1,\"GiftClass\":" +
               std::to_string(2 + i % classes) + "}";
    }
    return out + "]}";
}

}  // namespace farsail::bench
