/*
 * Fetches the records of other players and hands out copies of them. InitUsers and InitNewUsers
 * drop the ids that need no request, put the rest in the tree through Request, and read the role
 * list from the tree once the reply has arrived. InitUsers fills the role cache of SceneMainData,
 * while InitNewUsers fills this object's own dic and newUser. GetUser sends nothing: it reads the
 * player's own role from the tree and others from the SceneMainData cache, so InitUsers must have
 * completed for another player's full record.
 */
#include "data/CacheData.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"

namespace farsail {
namespace {

std::string OwnId() {
    return Format(SceneMainData::OurRoleId);
}

TreeData::Root& Root() {
    // Precondition: the tree exists (the local store loads it before any request).
    const auto& root = AllValueData::Instance().rootData;
    assert(root && "the data tree is loaded before its queries run");
    return *root;
}

}  // namespace

// Finds the user first, then the item id in its text form, because PropDic is keyed by text. No
// tree yet, or a user without an entry, counts as false.
bool HaveRankOverDue(const std::string& userId, std::int64_t itemId) {
    const auto& root = AllValueData::Instance().rootData;
    if (!root) {
        return false;
    }
    auto user = root->All()->RankOverDue()->RankOverDueDic()->Find(userId);
    return user && user->PropDic()->contains(Format(itemId));
}

}  // namespace farsail

using namespace farsail;

// Common_GetUsers takes no ids, so they are put in Our.Temp.StrIds before the call. A new list
// replaces the previous one, so ids of an earlier request are not sent again.
void CacheData::Request(const std::vector<std::string>& ids, std::function<void()> continuation) {
    auto list = std::make_shared<TreeList<TreeData::StrIdsone>>();
    for (const std::string& id : ids) {
        auto entry = std::make_shared<TreeData::StrIdsone>();
        entry->Key(id);
        list->push_back(std::move(entry));
    }
    Root().Our()->Temp()->StrIds(list);
    // The queue runs the continuation only after a successful reply (status 1 or 7).
    ProtoCenter::Common_GetUsers(std::move(continuation));
}

// With own id "7" and "8" already cached, the list "7", "8", "9", "9" requests just "9". The
// callback runs before this method returns when nothing is left to fetch, otherwise after a
// successful reply, so callers must cope with both orders.
void CacheData::InitUsers(const std::vector<std::string>& userIds, std::function<void()> callback) {
    const std::string own = OwnId();
    std::vector<std::string> ids;
    for (const std::string& id : userIds) {
        if (id.empty() || id == own || SceneMainData::HasRoleInfo(id) ||
            std::find(ids.begin(), ids.end(), id) != ids.end()) {
            continue;
        }
        ids.push_back(id);
    }
    if (ids.empty()) {
        if (callback) {
            callback();
        }
        return;
    }
    Request(ids, [callback = std::move(callback)] {
        // Read when the reply is in, not when the request was made. The loop takes in whatever the
        // list holds, not just the ids asked for.
        auto roles = Root().All()->RoleList()->RoleInfoList();
        for (const auto& e : *roles) {
            // The cached record gets a map and entries of its own, so later changes to the tree's
            // times do not reach it.
            auto items = std::make_shared<RoleInfoOne::OverTimeMap>();
            for (const auto& [k, t] : *e->OverTime()) {
                // The zero is written to the tree's entry first and then copied, so both agree.
                if (HaveRankOverDue(e->Key(), t->Key())) {
                    t->FTime(0);
                }
                items->emplace(k, std::make_shared<OverTimeone>(t->Key(), t->FTime()));
            }
            // The server id is cut to its last four digits here, for example 120034 to 34; readers
            // of the cache get the short form.
            SceneMainData::SetRoleInfoOne(std::make_shared<RoleInfoOne>(
                e->Key(), e->Name(), e->IconId(), e->IconBoxId(), e->FashionId(), e->Power(), e->Lv(),
                e->VipLv(), e->Title(), e->LastTime(), std::move(items), e->Ship(), e->ShipSpeed(),
                e->SerId() % 10000, e->FollowPet(), e->RideMount()));
        }
        if (callback) {
            callback();
        }
    });
}

void CacheData::InitNewUsers(const std::vector<std::string>& userIds, std::function<void()> callback) {
    const std::string own = OwnId();
    std::vector<std::string> ids;
    for (const std::string& id : userIds) {
        // Tests newUser, not dic, so a user known only through SetUserDic is still requested. An
        // id the reply leaves out is not marked either, and a later call asks for it again.
        if (id.empty() || id == own || newUser.find(id) != newUser.end() ||
            std::find(ids.begin(), ids.end(), id) != ids.end()) {
            continue;
        }
        ids.push_back(id);
    }
    if (ids.empty()) {
        if (callback) {
            callback();
        }
        return;
    }
    // The singleton may be replaced (re-login) before the reply: hold this one.
    Request(ids, [self = Shared(), callback = std::move(callback)] {
        for (const auto& e : *Root().All()->RoleList()->RoleInfoList()) {
            self->dic[e->Key()] = e;
            self->newUser[e->Key()] = true;
        }
        if (callback) {
            callback();
        }
    });
}

// Replaces entries under the same key and leaves newUser alone.
void CacheData::SetUserDic(const TreeData::RoleList& roleList) {
    engine::Log::Info("SetUserDic" + Format(static_cast<std::int64_t>(roleList.RoleInfoList()->size())));
    for (const auto& e : *roleList.RoleInfoList()) {
        dic[e->Key()] = e;
    }
}

// Reads the role's UserId, a different field from the OurRoleId that the own-id tests in this
// class use.
std::string CacheData::GetMe() const {
    return Root().Our()->Role()->UserId();
}

// Builds a new record on each call and does not return null, so the caller may change the result
// without touching the tree or the cache. It does not look in dic. Although const, it sets overdue
// times to 0 in the source it reads from.
std::shared_ptr<TreeData::RoleInfoListone> CacheData::GetUser(const std::string& userId) const {
    auto out = std::make_shared<TreeData::RoleInfoListone>();
    auto items = std::make_shared<TreeMap<TreeData::OverTimeone>>();
    // Both sources go through this helper because their entry types differ: own items carry
    // EndTime, cached ones FTime.
    auto addItem = [&](const std::string& k, std::int32_t key, std::int64_t time) {
        auto one = std::make_shared<TreeData::OverTimeone>();
        one->Key(key);
        one->FTime(time);
        items->Put(k, std::move(one));
    };
    if (userId == OwnId()) {
        TreeData::Root& root = Root();
        for (const auto& [k, h] : *root.Our()->Item()->HaveOverDueLst()) {
            if (HaveRankOverDue(userId, h->Key())) {
                h->EndTime(0);
            }
            addItem(k, h->Key(), h->EndTime());
        }
        const TreeData::Role& role = *root.Our()->Role();
        // Ship, ShipSpeed and LastTime are not filled for the own player and stay as constructed.
        out->Key(Format(role.Id()));
        out->Name(role.Name());
        out->IconId(role.IconId());
        out->IconBoxId(role.IconBoxId());
        out->VipLv(role.VipLv());
        out->Title(role.Title());
        out->Lv(role.Lv());
        out->Power(role.Power());
        out->FashionId(role.Fashion());
        out->SerId(role.SerId() % 10000);
        out->OverTime(items);
        return out;
    }
    auto found = SceneMainData::roleInfos.find(userId);
    if (found != SceneMainData::roleInfos.end()) {
        const RoleInfoOne& r = *found->second;
        for (const auto& [k, t] : *r.OverTime) {
            if (HaveRankOverDue(userId, t->Key())) {
                t->FTime(0);
            }
            addItem(k, t->Key(), t->FTime());
        }
        out->Key(r.Key);
        out->Name(r.Name);
        out->IconId(r.IconId);
        out->IconBoxId(r.IconBoxId);
        out->VipLv(r.VipLv);
        out->Title(r.Title);
        out->Lv(r.Lv);
        out->Power(r.Power);
        out->FashionId(r.FashionId);
        out->Ship(r.Ship);
        out->ShipSpeed(r.ShipSpeed);
        out->LastTime(r.LastTime);
        // No remainder here: InitUsers already reduced the number when it cached the record.
        out->SerId(r.SerId);
        out->OverTime(items);
        return out;
    }
    // An unknown user yields a record with only the key set; OverTime is not assigned in this
    // case.
    out->Key(userId);
    return out;
}
