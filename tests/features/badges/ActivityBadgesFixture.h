#pragma once
// Activity badge tests: the activity fixture plus the badge registry's trees built from
// the records put, recharge rows, and readers of node counts (-1 for a missing node).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "features/activity/ActivityFixture.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "scene/SceneMainData.h"

namespace farsail::testing {

class ActivityBadgesTest : public ActivityFixture {
protected:
    ActivityBadgesTest() { HotRote::Instance().clear(); }
    ~ActivityBadgesTest() override {
        HotRote::Instance().clear();
        SceneMainData::isEditorTool = false;
    }

    // Builds the registry and the group trees (which runs each shown activity's check once).
    void Init() { ActivityCenter::Instance().Init(nullptr); }
    void Free(int32_t rechargeId, int32_t price = 0) {
        lookups.AddRowOf<Table::recharge>(rechargeId,
                                          {{"recharge_type", "10"}, {"recharge_price", Format(price)}});
    }
    void Paid(int32_t rechargeId) { lookups.AddRowOf<Table::recharge>(rechargeId, {{"recharge_type", "1"}}); }
    static int32_t Count(const HotRote::Tree& root, std::initializer_list<std::string> path) {
        auto node = HotRote::NodeAt(root, path);
        return node ? node->hotNum() : -1;
    }
    static int32_t Bonu(const std::string& key) { return Count(HotRote::Instance().BonuTree, {"0", key}); }
    static int32_t Alone(std::initializer_list<std::string> path) {
        std::vector<std::string> full{"0"};
        full.insert(full.end(), path);
        auto node = HotRote::Instance().AloneBtnTree;
        for (const auto& id : full) {
            node = node ? node->Child(id) : nullptr;
        }
        return node ? node->hotNum() : -1;
    }
};

}  // namespace farsail::testing
