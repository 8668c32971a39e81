/*
 * Builds an event record that carries the player's own role id as decimal text, and turns such
 * records into JSON and back.
 */
#include "triggers/skill/BattleRecords.h"

#include "platform/base/NumberFormat.h"
#include "scene/SceneMainData.h"

HitData::HitData(int32_t typeId, std::string _otherId)
    : eventType(typeId), userId(farsail::Format(SceneMainData::OurRoleId)), otherId(std::move(_otherId)) {}

std::string HitData::ToJson() const {
    return farsail::json::ToJson(*this);
}

farsail::Result<HitData> HitData::ToData(const std::string& jsonStr) {
    return farsail::json::FromJson<HitData>(jsonStr);
}
