#pragma once
// One level of the cumulative recharge awards, a plain record beside the tree's Recharge
// node: the recharge total the level needs and the level's award string. A new record has
// Target 0 and no award text at all (null, not the empty text) until FromTable fills both.
// The badge check HotRote::CheckPay builds them; scripts create and fill their own.
#include <optional>
#include <string>
#include <vector>

class RechargeItem {
public:
    float Target = 0;
    std::optional<std::string> Awards;

    // One record per row of the recharge_total_award table, in table order: Target the third
    // number of the row's condition for Config::Dollar ('_'-separated, see
    // DataCenterTool::GetRecharge_total_award) divided by the fourth, in float; Awards the row's
    // awards cell. A condition with fewer than four numbers, one that does not read or a zero
    // fourth number gives a Target of +infinity, which no recharge total reaches, so the level
    // keeps its position without ever being reached.
    static std::vector<RechargeItem> FromTable();
};
