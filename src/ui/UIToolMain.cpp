#include "ui/UIToolMain.h"

#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

namespace {

std::string DurationText(int32_t time) {
    if (time == -2) {
        return StringTool::ChangeTextStr("限时");
    }
    if (time == -1) {
        return StringTool::ChangeTextStr("永久");
    }
    return TextTool::HourTurnToDays(time);
}

std::string PlainName(int32_t iconId) {
    auto row = TableCache::Instance().propTable()->Get(iconId);
    return row ? row->name() : std::string();
}

std::string PlainDescription(int32_t iconId) {
    auto row = TableCache::Instance().propTable()->Get(iconId);
    return row ? row->Desc() : std::string();
}

}  // namespace

std::string UIToolMain::GetIconName(int32_t iconId, int32_t time) {
    if (time == -3) {
        return PlainName(iconId);
    }
    return PlainName(iconId) + "(" + DurationText(time) + ")";
}

std::string UIToolMain::GetIconMsc(int32_t iconId, int32_t realTime, int32_t endTime) {
    if (endTime == -3) {
        return PlainDescription(iconId);
    }
    const std::string d = DurationText(realTime);
    const std::string name = PlainName(iconId);
    const std::string desc = PlainDescription(iconId);
    if (endTime >= 1) {
        return desc + StringTool::ChangeTextStr3(
                          "在{0}内在背包使用该道具后,可获得{1}的【{2}】使用权,否则过期后会进行回收。",
                          TextTool::HourTurnToDays(endTime), d, name);
    }
    if (endTime != 0) {
        return desc + StringTool::ChangeTextStr2("背包内使用该道具后,可获得{0}的【{1}】使用权。", d, name);
    }
    if (realTime == -2) {
        return desc + StringTool::ChangeTextStr2(
                          "榜单结算后,可获得{0}的【{1}】使用权,直到下次榜单结算后失效。", d, name);
    }
    return desc + StringTool::ChangeTextStr2("榜单结算后,可获得{0}的【{1}】使用权。", d, name);
}
