#pragma once
// Other players' public profiles by user id.
//
// CacheData fetches profiles in batches through "Common/GetUsers" and hands them out
// as TreeData::RoleInfoListone records. Fetched profiles live in the world scene's
// profile cache (SceneMainData::roleInfos, keyed by user id, each with an expiry); the
// player's own profile is answered from Our.Role and Our.Item without a request.
//
//   - InitUsers(ids, callback): the ids that are neither empty, the player's own id,
//     already in the profile cache (expired or not) nor named twice go out in one
//     request {"StrIds":[{"Key":"<id>"},...]} (Our.Temp.StrIds); when none is left
//     the callback runs at once. After a successful reply (status 1 or 7) every
//     entry of All.RoleList.RoleInfoList enters the profile cache (an item listed as
//     over in All.RankOverDue first gets FTime 0 in the tree; SerId modulo 10000),
//     then the callback runs. Any other status runs nothing.
//   - InitNewUsers: the same, skipping the ids it fetched before, and keeping the
//     tree records themselves in its own map.
//   - GetUser(id): always a new record: the player's own, the cached one, or a
//     placeholder with only Key set.
// Neither InitUsers nor GetUser looks at expiry; SceneMainData::ClearRoleInfo drops
// the expired entries. Requests go through the request builder of "Common/GetUsers"
// (ProtoCenter::Common_GetUsers). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "util/TimeTool.h"

namespace TreeData {
class RoleInfoListone;
class RoleList;
}  // namespace TreeData

// One time-limited item of a cached profile.
class OverTimeone {
public:
    OverTimeone() = default;
    OverTimeone(std::int32_t key, std::int64_t fTime) : _Key(key), _FTime(fTime) {}
    std::int32_t Key() const { return _Key; }
    void Key(std::int32_t value) { _Key = value; }
    std::int64_t FTime() const { return _FTime; }
    void FTime(std::int64_t value) { _FTime = value; }

private:
    std::int32_t _Key = 0;
    std::int64_t _FTime = 0;
};

// One cached profile.
class RoleInfoOne : public ExpireCache {
public:
    using OverTimeMap = farsail::OrderedMap<std::string, std::shared_ptr<OverTimeone>>;

    RoleInfoOne() : OverTime(std::make_shared<OverTimeMap>()) {}
    RoleInfoOne(std::string key, std::string name, std::int32_t iconId, std::int32_t iconBoxId,
                std::int32_t fashionId, std::int64_t power, std::int32_t lv, std::int32_t vipLv,
                std::int32_t title, std::int64_t lastTime, std::shared_ptr<OverTimeMap> overTime,
                std::int32_t ship, std::int32_t shipSpeed, std::int32_t serId, std::int32_t followPet,
                std::int32_t rideMount)
        : Key(std::move(key)),
          Name(std::move(name)),
          IconId(iconId),
          IconBoxId(iconBoxId),
          FashionId(fashionId),
          Power(power),
          Lv(lv),
          VipLv(vipLv),
          Title(title),
          LastTime(lastTime),
          OverTime(std::move(overTime)),
          Ship(ship),
          ShipSpeed(shipSpeed),
          SerId(serId),
          FollowPet(followPet),
          RideMount(rideMount) {}

    std::string Key;
    std::string Name;
    std::int32_t IconId = 0;
    std::int32_t IconBoxId = 0;
    std::int32_t FashionId = 0;
    std::int64_t Power = 0;
    std::int32_t Lv = 0;
    std::int32_t VipLv = 0;
    std::int32_t Title = 0;
    std::int64_t LastTime = 0;
    std::shared_ptr<OverTimeMap> OverTime;
    std::int32_t Ship = 0;
    std::int32_t ShipSpeed = 0;
    std::int32_t SerId = 0;
    std::int32_t FollowPet = 0;
    std::int32_t RideMount = 0;
};

namespace farsail {

// Whether All.RankOverDue lists item `itemId` of user `userId` as over.
bool HaveRankOverDue(const std::string& userId, std::int64_t itemId);

}  // namespace farsail

class CacheData : public Single2<CacheData> {
public:
    CacheData() = default;

    void InitUsers(const std::vector<std::string>& userIds, std::function<void()> callback);
    void InitNewUsers(const std::vector<std::string>& userIds, std::function<void()> callback);
    void SetUserDic(const TreeData::RoleList& roleList);
    // Our.Role.UserId.
    std::string GetMe() const;
    // A new record for the user; never null.
    std::shared_ptr<TreeData::RoleInfoListone> GetUser(const std::string& userId) const;

private:
    // Writes the ids into Our.Temp.StrIds and sends them; the continuation runs after a
    // successful reply.
    void Request(const std::vector<std::string>& ids, std::function<void()> continuation);

    farsail::OrderedMap<std::string, std::shared_ptr<TreeData::RoleInfoListone>> dic;
    farsail::OrderedMap<std::string, bool> newUser;
};
