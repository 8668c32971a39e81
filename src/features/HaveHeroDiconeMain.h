#pragma once
// The flat record of one owned hero that the task conditions and the hero badges
// read: its level, star, quality, class and power, and the inscriptions and the
// equipment it wears (serial text -> the records the task data keeps, shared).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "data/generated/TreeData_Free.gen.h"
#include "platform/base/OrderedMap.h"

class HaveHeroDiconeMain {
public:
    template <typename V>
    using Map = farsail::OrderedMap<std::string, std::shared_ptr<V>>;

    std::int32_t Lv = 0;
    std::int32_t Star = 0;
    std::int32_t Qua = 0;
    std::int32_t Classify = 0;
    std::int64_t Power = 0;
    Map<InsDiconeMain> InsDic;
    Map<UserEquipsoneMain> Equips;

    HaveHeroDiconeMain() = default;
    HaveHeroDiconeMain(std::int32_t Lv_, std::int32_t Star_, std::int32_t Qua_, std::int32_t Classify_,
                       std::int64_t Power_, Map<InsDiconeMain> InsDic_, Map<UserEquipsoneMain> Equips_)
        : Lv(Lv_),
          Star(Star_),
          Qua(Qua_),
          Classify(Classify_),
          Power(Power_),
          InsDic(std::move(InsDic_)),
          Equips(std::move(Equips_)) {}
};
