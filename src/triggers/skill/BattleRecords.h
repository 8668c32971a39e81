#pragma once
// The records of a replayed battle: the server's result (casts per round with their
// hit and buff records, per-unit totals), the records of one timing point, the
// small event record exchanged as JSON, and a HUD text with the object it follows.
// The positional arrays of a cast are decoded into HitTo and Buff by the script
// assembly.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/heroes/Hero.h"
#include "platform/base/JsonMapper.h"
#include "platform/base/Result.h"
#include "platform/engine/Object.h"

// One hit of a cast.
struct HitTo {
    int32_t skillTypeID = 0;
    int32_t hitedHeroId = 0;  // unit id (battle position number)
    int32_t valueType = 0;
    int64_t value = 0;
    int64_t otherValue = 0;
    int64_t shieldValue = 0;
    std::vector<int32_t> stateChangs;
    int32_t target = 0;  // target group of the cast; -1 for none
    int32_t triggerIndex = 0;
    std::string TestData;
};

// One buff change of a cast.
struct Buff {
    int32_t id = 0;
    int32_t isRemove = 0;
    int32_t hitedHeroId = 0;
    int32_t buffid = 0;
    int32_t floorNum = 0;
    int32_t target = 0;  // target group of the cast; -1 for none
    int32_t triggerIndex = 0;
    int32_t endRound = 0;
};

struct FightShipData {
    int32_t Id = 0;
    int32_t Lv = 0;
};

// One cast: the casting unit and its hits and buff changes as positional arrays.
struct SkillItem {
    int32_t round = 0;
    int32_t skillId = 0;
    int32_t hitHeroId = 0;
    std::vector<std::vector<farsail::json::AnyValue>> hitTos;
    std::vector<std::vector<farsail::json::AnyValue>> buffs;
};

// Per-unit totals of a battle.
struct HeroResult {
    int32_t heroId = 0;
    int64_t hp = 0;
    int32_t mp = 0;
    int64_t totaldamage = 0;
    int64_t totalbearing = 0;
    int64_t totalcure = 0;
    int32_t battlepower = 0;
};

struct FightData {
    int32_t OurIndex = 0;
    int32_t EnemyIndex = 0;
    std::map<std::string, std::shared_ptr<FightShipData>> ships;
    std::map<std::string, std::shared_ptr<Hero>> heros;
    std::vector<std::shared_ptr<SkillItem>> logs;
    int32_t isWin = 0;
    int32_t round = 0;
    int32_t hasSkill = 0;
    std::map<std::string, std::shared_ptr<HeroResult>> result;
};

struct FightBack {
    std::shared_ptr<FightData> Data;
    int32_t Code = 0;
    std::string message;
};

// The hits and buff changes of one timing point.
struct TimeingData {
    std::vector<std::shared_ptr<HitTo>> hitTos;
    std::vector<std::shared_ptr<Buff>> buffs;
};

// A small event record exchanged as JSON ({"eventType", "userId", "otherId", "isSucc"}).
struct HitData {
    int32_t eventType = 0;
    std::string userId;
    std::string otherId;
    bool isSucc = false;

    HitData() = default;
    // userId is the player's role id in decimal.
    HitData(int32_t typeId, std::string _otherId);

    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("eventType", &HitData::eventType),
                               farsail::json::Field("userId", &HitData::userId),
                               farsail::json::Field("otherId", &HitData::otherId),
                               farsail::json::Field("isSucc", &HitData::isSucc));
    }

    std::string ToJson() const;
    // The mapper's error for text that is no JSON or holds a member of the wrong type.
    static farsail::Result<HitData> ToData(const std::string& jsonStr);
};

// A HUD text object and the object it follows.
struct HUDData1 {
    farsail::engine::Ref<farsail::engine::SceneObject> father;
    farsail::engine::Ref<farsail::engine::SceneObject> hud;
};
