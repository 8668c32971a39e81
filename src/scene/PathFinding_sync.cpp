// PathFinding: other players' positions and the position sync. Once a second the
// player's position is posted under "Common/SyncPos" beside the request queue; the reply
// (a server value stream) is read whole before anything changes, then merged into the
// capped set of shown players, whose views are created, routed and removed here.
#include <algorithm>
#include <cmath>

#include "data/CacheData.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/CrossAreaAccessor.h"
#include "features/world/SceneFeast.h"
#include "net/ServerMono.h"
#include "net/ServerMonoSide.h"
#include "platform/base/JsonMapper.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "util/RegexTool.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::SceneObject;
using Vec2 = farsail::engine::Vec2;

constexpr const char* kRoute = "Common/SyncPos";
// Node keys of the sync reply that SetDataByServerJson acts on. A node with another key is passed
// over, but its key must still parse as a 32-bit integer or the whole reply is dropped.
constexpr std::int32_t kStepPosList = 1255051776;
constexpr std::int32_t kRoleList = 469258240;
constexpr std::int32_t kIslandPlayers = -629635328;
constexpr std::int32_t kIslandEvent = -2123824256;
// The longest sync exchange handed to the request logger.
constexpr std::size_t kLogLimit = 4096;

// Without a SceneMove instance the world counts as not turning, so a missing drum does not hold
// back the sync.
bool WorldTurning() {
    SceneMove* drum = SceneMove::Instance();
    return drum != nullptr && drum->isChangingWorld;
}

void AppendString(std::string& out, std::string_view text) {
    farsail::TreeJson::WriteString(text, out);
}

void AppendFloat(std::string& out, float value) {
    out += farsail::Format(value, "R");
}

template <typename T>
void AppendNumbers(std::string& out, const std::vector<T>& values) {
    // Writes a JSON array with a comma before each element but the first: {3, 5} gives [3,5] and
    // an empty list gives [].
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i ? "," : "") + farsail::Format(values[i]);
    }
    out += ']';
}

void AppendStrings(std::string& out, const std::vector<std::string>& values) {
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ',';
        AppendString(out, values[i]);
    }
    out += ']';
}

// The first members of both records: SenceId, Floor, X, Y, Arg, Arg2.
std::string RecordHead() {
    // The vector (1, 1, 1) means that no fake position is set. Any other value replaces floor, x
    // and angle together: (12, 30, 2.7) goes out as Floor 2, X 12, Y 30, as the floor is cut
    // towards zero.
    const farsail::engine::Vec3 fake = SceneMainData::UpdateSerFakePos;
    const bool faked = !(fake.x == 1 && fake.y == 1 && fake.z == 1);
    const Vec2 own = SceneMainData::OurItemPos ? SceneMainData::OurItemPos->currentPos : Vec2{0, 0};
    // The object is left open on purpose: both callers append further members, each with a leading
    // comma, and the closing brace. On the union war island the scene id is multiplied by 10000,
    // so 12 is sent as 120000.
    std::string out =
        "{\"SenceId\":" +
        farsail::Format(SceneMainData::SceneId * (SceneMainData::isGoToUnionWarIsland ? 10000 : 1)) +
        ",\"Floor\":" +
        farsail::Format(faked ? static_cast<std::int32_t>(std::trunc(fake.z)) : SceneMainData::FloorIndex()) +
        ",\"X\":";
    AppendFloat(out, faked ? fake.x : own.x);
    out += ",\"Y\":";
    AppendFloat(out, faked ? fake.y : own.y);
    out += ",\"Arg\":";
    AppendString(out, SceneMainData::SerSceneArg);
    out += ",\"Arg2\":";
    AppendString(out, SceneMainData::SerSceneArg2);
    return out;
}

// Whether the item's time has run out. No map, no entry or an FTime of 0 or less means it does not
// expire. The moment itself still counts as valid: with FTime 100 the item is good at 100 and
// expired at 101.
bool Expired(const RoleInfoOne& info, std::int32_t itemId) {
    if (!info.OverTime) {
        return false;
    }
    auto found = info.OverTime->find(farsail::Format(itemId));
    return found != info.OverTime->end() && found->second && found->second->FTime() > 0 &&
           TimeTool::SerNowUtcTimeInt() > found->second->FTime();
}

std::shared_ptr<RoleInfoOne> ToRoleInfo(const TreeData::RoleInfoListone& e) {
    // The map is created even when the record carries no times, so a RoleInfoOne built here holds
    // an empty map rather than null.
    auto items = std::make_shared<RoleInfoOne::OverTimeMap>();
    if (e.OverTime()) {
        for (const auto& [k, t] : *e.OverTime()) {
            items->insert_or_assign(k, std::make_shared<OverTimeone>(t->Key(), t->FTime()));
        }
    }
    return std::make_shared<RoleInfoOne>(
        e.Key(), e.Name(), e.IconId(), e.IconBoxId(), e.FashionId(), e.Power(), e.Lv(), e.VipLv(), e.Title(),
        e.LastTime(), std::move(items), e.Ship(), e.ShipSpeed(), e.SerId(), e.FollowPet(), e.RideMount());
}

// A linear search, run once per received position over firstRole and the shown lists, so its cost
// grows with their length.
template <typename T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ------------------------------------------------------------------ records

UpdatePosData::UpdatePosData(std::int32_t type, float x, float angle)
    : eventType(type), userId(farsail::Format(SceneMainData::OurRoleId)), X(x), Y(angle) {}

namespace {
// The JSON form of UpdatePosData, members in their order.
struct UpdatePosJson {
    std::int32_t eventType = 0;
    std::string userId;
    float X = 0;
    float Y = 0;
    // The quoted names are the JSON keys and the pointers say where each value goes. A member
    // added to the struct is neither written nor read until it is listed here too.
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("eventType", &UpdatePosJson::eventType),
                               farsail::json::Field("userId", &UpdatePosJson::userId),
                               farsail::json::Field("X", &UpdatePosJson::X),
                               farsail::json::Field("Y", &UpdatePosJson::Y));
    }
};
}  // namespace

std::shared_ptr<UpdatePosData> UpdatePosData::ToData(const std::string& text) {
    farsail::Result<UpdatePosJson> read = farsail::json::FromJson<UpdatePosJson>(text);
    if (!read) {
        return nullptr;
    }
    // Starts from the default constructor so that userId comes from the text; the three-argument
    // constructor would fill in the player's own role id.
    auto out = std::make_shared<UpdatePosData>();
    out->eventType = read.value().eventType;
    out->userId = read.value().userId;
    out->X = read.value().X;
    out->Y = read.value().Y;
    return out;
}

std::string UpdatePosData::ToJson() const {
    // The braces fill UpdatePosJson in declaration order. X and Y are both float, so swapping
    // their declarations would still compile and silently exchange the two values.
    return farsail::json::ToJson(UpdatePosJson{eventType, userId, X, Y});
}

// ------------------------------------------------------------------ the loop

void PathFinding::OnStart() {
    // A loop left from an earlier start is stopped first; otherwise two loops would run and the
    // position would be posted twice per interval.
    if (!UpDataPosCo.Empty()) {
        StopRoutine(UpDataPosCo);
    }
    UpDataPosCo = StartRoutine(SyncLoop());
}

farsail::engine::Routine PathFinding::SyncLoop() {
    while (true) {
        // The first post goes out at once and the wait follows. The loop does not await the reply,
        // and it reads WaitTime anew each round, so a changed value takes effect from the next
        // wait.
        UpDateServer(nullptr, 0, -1);
        co_await farsail::engine::WaitSeconds{WaitTime};
    }
}

void PathFinding::OnUpdate() {
    // Steps the other players' views only; the player's own view is not in this map. An entry may
    // hold null, hence the test.
    for (const auto& [id, view] : OtherPlayerDatas) {
        if (view) {
            view->StepPos();
        }
    }
}

// ------------------------------------------------------------------ one sync

void PathFinding::UpDateServer(std::function<void()> callback, std::int64_t needAddMustId,
                               std::int32_t uwEid) {
    (void)uwEid;
    const std::int32_t scene = SceneMainData::SceneId;
    // These gates drop the call without running callback, unlike the world-turn branch below,
    // which runs it at once. isInit holds posts back until Init has built the floor ranges that
    // IsOutPos checks.
    if (!SceneMainData::IsCreate || scene == 2001 || scene == 2002 || scene == 3000 || !isInit || isSyncPos ||
        EventTriggerListener::IsUIChanging) {
        return;
    }
    if (WorldTurning()) {
        if (callback)
            callback();
        return;
    }
    if (PlayerTran.Get() == nullptr) {
        // With no player object, scenes 5200 to 5299 still report a short record: the head and the
        // time, without any id lists. Its reply is ignored and callback is not run. In other
        // scenes nothing is sent and callback runs at once.
        if (scene >= 5200 && scene <= 5299) {
            std::string record =
                RecordHead() + ",\"SyncTime\":" + farsail::Format(TimeTool::SerNowUtcTimeInt()) + "}";
            ServerMonoPos::Instance().CallServerMessage(kRoute, record, [](const std::string&) {});
            return;
        }
        if (callback)
            callback();
        return;
    }
    // Tells the server which players already have a position record here, taken from poses rather
    // than from the views.
    std::vector<std::int64_t> lookIds;
    for (const auto& [id, pos] : poses) {
        lookIds.push_back(id);
    }
    // The id is noted before the position checks below, so if this call returns early the request
    // survives in MustShowRoleId and goes out with the next full record. SetOtherPlayerDatasNew
    // strikes it off once a record for that id is in poses.
    if (needAddMustId > 0) {
        if (!Contains(SceneMainData::MustShowRoleId, needAddMustId)) {
            SceneMainData::MustShowRoleId.push_back(needAddMustId);
        }
        lookIds.push_back(needAddMustId);
    }
    const Vec2 own = SceneMainData::OurItemPos ? SceneMainData::OurItemPos->currentPos : Vec2{0, 0};
    // Nothing is posted while the player stands on a bridge strip or outside the floor ranges, and
    // callback is not run. Without an own view the point checked is (0, 0). On the union war
    // island IsOutPos is false for every point.
    if (IsOutPos(own)) {
        return;
    }
    if (SceneMainData::SerSceneArg2 == "test") {
        return;
    }
    std::string record = RecordHead();
    record += ",\"LookIds\":";
    AppendNumbers(record, lookIds);
    record += ",\"UserIds\":";
    AppendStrings(record, SceneMainData::GetNoneUserIds(lookIds));
    record += ",\"TeamIds\":";
    AppendStrings(record, SceneMainData::teamIds);
    record += ",\"UWIds\":[],\"SId\":1000,\"MustIds\":";
    AppendNumbers(record, SceneMainData::MustShowRoleId);
    record += ",\"UWEId\":-1,\"InScreenNum\":" + farsail::Format(SceneMainData::InScreenNum) +
              ",\"SyncTime\":" + farsail::Format(TimeTool::SerNowUtcTimeInt()) + "}";
    // A fake position is used for one full record. The reset to the (1, 1, 1) marker must come
    // after RecordHead has read it, or the fake would never be sent.
    SceneMainData::UpdateSerFakePos = {1, 1, 1};
    UpToSer(record, std::move(callback));
}

void PathFinding::UpToSer(const std::string& dataStr, std::function<void()> callback) {
    // The reply may arrive after this component is gone, so the callback holds a Ref and asks it
    // again instead of capturing this.
    farsail::engine::Ref<PathFinding> self = this;
    ServerMonoPos::Instance().CallServerMessage(
        kRoute, dataStr, [self, dataStr, callback = std::move(callback)](const std::string& reply) {
            // Logging comes before the check of the finder, so an exchange is logged even when its
            // reply is then dropped. logEvent is static and needs no live instance.
            if (logEvent) {
                std::string exchange = "{\"Post\":";
                AppendString(exchange, dataStr);
                exchange += ",\"Res\":";
                AppendString(exchange, reply);
                exchange += "}";
                // Redaction runs on the whole text, before the cut, so it does not have to deal
                // with a record that ends in the middle.
                std::string text = farsail::Redact(RegexTool::ToUTF8(exchange));
                if (text.size() > kLogLimit) {
                    std::size_t cut = kLogLimit;
                    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte
                    // character starts at 4095, byte 4096 is a continuation, cut steps back to
                    // 4095 and the character is left out whole. text[cut] exists because the text
                    // is longer than the limit.
                    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
                        --cut;  // not inside a character
                    }
                    text.resize(cut);
                }
                logEvent->Log(text, 2);
            }
            PathFinding* finder = self.Get();
            // The state is tested again because the UI may have begun to change since the post.
            // The reply is then discarded and callback is not run.
            if (finder == nullptr || EventTriggerListener::IsUIChanging) {
                return;
            }
            if (reply.empty()) {
                Log::Info("同步接口服务器返回为空" + dataStr);
                Log::Info(reply);
                return;
            }
            if (!finder->SetDataByServerJson(reply)) {
                return;
            }
            // Must follow a successful read, which leaves the new records in posLsts for this call
            // to consume. callback comes last, so it sees the merged set and its views.
            finder->SetOtherPlayerDatasNew();
            if (callback)
                callback();
        });
}

// ------------------------------------------------------------------ reading a reply

bool PathFinding::SetDataByServerJson(const std::string& jsonStr) {
    if (jsonStr.empty()) {
        Log::Info("服务器返回为空!");
        return false;
    }
    if (jsonStr.find("<!DOCTYPE html>") != std::string::npos) {
        Log::Error("服务器连接异常, 请重启游戏!" + jsonStr);
        Msg::Show("服务器连接异常, 请重启游戏!");
        return false;
    }
    // A view into jsonStr, as are the pieces split from it below; none of them may be kept beyond
    // this call.
    std::string_view text = jsonStr;
    static const std::string kCut = "\xE2\x99\x82";  // '♂'
    // Keeps what lies between the first two marks. "a♂b♂c" gives "b", with a single mark
    // everything after it is kept, and with none the whole reply is used.
    if (const std::size_t first = text.find(kCut); first != std::string_view::npos) {
        const std::size_t second = text.find(kCut, first + kCut.size());
        text =
            text.substr(first + kCut.size(), second == std::string_view::npos ? std::string_view::npos
                                                                              : second - first - kCut.size());
    }
    // The pieces alternate between key and value. A last piece without a partner is ignored: five
    // pieces give two pairs. A text without the separator gives no pair, changes nothing and still
    // counts as read.
    std::vector<std::string_view> parts = farsail::text::Split(text, u'\u271F');

    // Everything is read before anything changes.
    std::optional<std::vector<std::shared_ptr<StepPosone>>> positions;
    // A plain vector is enough here because no role node and an empty one have the same effect.
    // The optionals around it tell an absent node from an empty one: an empty position list still
    // clears posLsts, an absent one leaves it alone.
    std::vector<std::shared_ptr<RoleInfoOne>> roles;
    std::optional<std::vector<std::shared_ptr<TreeData::UWUsersone>>> island;
    std::optional<std::int32_t> eventId;
    // Returns false so that a caller can log and leave in one statement. Up to this point only
    // locals were filled, so leaving from any node keeps the previous state.
    auto fail = [&](std::string_view key, const std::string& why) {
        Log::Error("PathFinding: the sync reply value of node " + std::string(key) + " does not parse (" +
                   why + "); the reply is dropped");
        return false;
    };
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string_view keyText = parts[i];
        const std::string_view value = parts[i + 1];
        // Tested before the key is parsed, so a null value is skipped even when its key is not a
        // number.
        if (value == "null") {
            continue;
        }
        farsail::ParseResult<std::int32_t> key = farsail::ParseInt32(keyText);
        if (!key) {
            return fail(keyText, "not a node key");
        }
        if (key.value == kStepPosList) {
            auto list =
                farsail::TreeJson::ReadList(value, farsail::TreeMeta::Info<TreeData::StepPosListone>());
            if (!list)
                return fail(keyText, list.error());
            positions.emplace();
            for (std::size_t n = 0; n < list.value().size(); ++n) {
                // The static cast relies on ReadList having been given the type info of this same
                // class; the two must be changed together.
                auto e = std::static_pointer_cast<TreeData::StepPosListone>(list.value().RawAt(n));
                auto one = std::make_shared<StepPosone>();
                one->Key(e->Key());
                one->X(e->X());
                one->Y(e->Y());
                one->SId(e->SId());
                positions->push_back(std::move(one));
            }
        } else if (key.value == kRoleList) {
            auto list = farsail::TreeJson::Read<TreeData::RoleList>(value);
            if (!list)
                return fail(keyText, list.error());
            // Role infos from several such nodes add up, whereas a repeated position or island
            // node replaces the list read before it.
            if (list.value()->RoleInfoList()) {
                for (const auto& e : *list.value()->RoleInfoList()) {
                    if (e)
                        roles.push_back(ToRoleInfo(*e));
                }
            }
        } else if (key.value == kIslandPlayers) {
            auto list = farsail::TreeJson::ReadList(value, farsail::TreeMeta::Info<TreeData::UWUsersone>());
            if (!list)
                return fail(keyText, list.error());
            island.emplace();
            for (std::size_t n = 0; n < list.value().size(); ++n) {
                auto e = std::static_pointer_cast<TreeData::UWUsersone>(list.value().RawAt(n));
                // Checked while the reply can still be rejected; the apply step below takes the
                // parsed value of this key without testing it again.
                if (!farsail::ParseInt64(e->Key()))
                    return fail(keyText, "the key '" + e->Key() + "' is not a number");
                island->push_back(std::move(e));
            }
        } else if (key.value == kIslandEvent) {
            // An empty value is accepted and leaves UwEId as it is; other text that is not an
            // integer fails the reply.
            if (!value.empty()) {
                farsail::ParseResult<std::int32_t> id = farsail::ParseInt32(value);
                if (!id)
                    return fail(keyText, "not an integer");
                eventId = id.value;
            }
        }
    }

    if (positions) {
        // From here on state changes. The new positions replace records that were not merged yet
        // instead of joining them.
        posLsts.clear();
        for (auto& one : *positions) {
            // Outside the union war island, records of blocked players are dropped before they
            // reach firstRole or the shown set. The key is looked up as sent, so a removal is
            // checked under its negative value.
            if (!SceneMainData::isGoToUnionWarIsland && StringTool::InBlockLis(one->Key())) {
                continue;
            }
            if (!Contains(firstRole, one->Key())) {
                // At the limit one id leaves for each that enters, so the size stays at 5000 by
                // default. The emptiness test matters for a limit of 0, where erasing from an
                // empty vector would be undefined. The warning is logged once per instance.
                if (firstRole.size() >= firstRoleLimit && !firstRole.empty()) {
                    if (!m_firstRoleBoundLogged) {
                        m_firstRoleBoundLogged = true;
                        Log::Warning("PathFinding: firstRole holds " +
                                     farsail::Format(static_cast<std::int64_t>(firstRoleLimit)) +
                                     " role ids; the oldest are dropped from now on");
                    }
                    firstRole.erase(firstRole.begin());
                }
                firstRole.push_back(one->Key());
            }
            posLsts.push_back(std::move(one));
        }
    }
    for (auto& info : roles) {
        SceneMainData::SetRoleInfoOne(std::move(info));
    }
    if (island) {
        for (auto& e : *island) {
            Log::Error("pathfind:" + e->Key());
            SceneMainData::allAceBattleRole.insert_or_assign(farsail::ParseInt64(e->Key()).value, e);
        }
        // Runs once per island node, after all its entries are stored, and also when the list was
        // empty.
        if (AddAceBattleRole)
            AddAceBattleRole();
    }
    if (eventId) {
        SceneMainData::UwEId = *eventId;
    }
    return true;
}

// ------------------------------------------------------------------ merging

void PathFinding::SetOtherPlayerDatasNew() {
    auto removeFromShown = [this](std::int64_t id) { std::erase(InScenePeople, id); };
    // On the union war island neither the cap nor the must-show list applies: each record is taken
    // in, and a negative key removes the player with the positive id.
    if (SceneMainData::isGoToUnionWarIsland) {
        for (const auto& r : posLsts) {
            if (r->Key() < 0) {
                poses.erase(-r->Key());
                removeFromShown(-r->Key());
            } else {
                if (!Contains(InScenePeople, r->Key()))
                    InScenePeople.push_back(r->Key());
                poses.insert_or_assign(r->Key(), r);
            }
        }
    } else {
        // A negative InScreenNum is raised to 0 before the cast; converted directly it would
        // become a huge unsigned number and lift the cap.
        const std::size_t cap =
            static_cast<std::size_t>(std::max<std::int32_t>(0, SceneMainData::InScreenNum));
        for (const auto& r : posLsts) {
            const std::int64_t key = r->Key();
            // A removal applies whatever the set's fill.
            if (key < 0) {
                poses.erase(-key);
                removeFromShown(-key);
                continue;
            }
            const bool shown = Contains(InScenePeople, key);
            const bool must = Contains(SceneMainData::MustShowRoleId, key);
            const std::size_t n = InScenePeople.size();
            if (must) {
                // A must-show player gets in even when the list is full, and the id listed longest
                // makes room. With a cap of 3 and 7, 8, 9 shown, must-show id 5 leaves 8, 9, 5.
                // One that is already shown pushes nobody out.
                if (n >= cap && !shown && !InScenePeople.empty()) {
                    InScenePeople.erase(InScenePeople.begin());
                }
                if (!Contains(InScenePeople, key))
                    InScenePeople.push_back(key);
                poses.insert_or_assign(key, r);
                continue;
            }
            // A shown player is updated in place; a new one needs room.
            if (shown || n < cap) {
                if (!shown)
                    InScenePeople.push_back(key);
                poses.insert_or_assign(key, r);
            }
        }
    }
    // The records are used up, so a further call without a new reply only refreshes the views.
    posLsts.clear();

    // Ids are collected first because erasing from the map while looping over it would upset the
    // loop. A view outlives its position record if it is an ace ship or its player is listed in
    // EatPlayerDatas.
    std::vector<std::int64_t> gone;
    for (const auto& [id, view] : OtherPlayerDatas) {
        if (poses.find(id) != poses.end() || (view && view->isAceShip) ||
            SceneFeast::Instance().EatPlayerDatas.find(id) != SceneFeast::Instance().EatPlayerDatas.end()) {
            continue;
        }
        gone.push_back(id);
    }
    for (std::int64_t id : gone) {
        auto view = OtherPlayerDatas.find(id);
        if (view != OtherPlayerDatas.end() && view->second) {
            view->second->Del();
        }
        // Erased before the event runs, so a handler that asks GetRoleData for this id no longer
        // finds the view.
        OtherPlayerDatas.erase(id);
        removeFromShown(id);
        if (RemoveOneOtherEvent)
            RemoveOneOtherEvent(farsail::Format(id));
    }

    const bool sea = SceneMainData::sceneType == tableMenu::scene_type::Sea;
    for (const auto& [id, record] : poses) {
        // A record has arrived, so the request to show this player is fulfilled. This must stay
        // after the merge above, which reads the same list.
        std::erase(SceneMainData::MustShowRoleId, id);
        const std::string idText = farsail::Format(id);
        auto cached = SceneMainData::roleInfos.find(idText);
        // Without role info there is no name or look to build a view from. The record stays in
        // poses, so the next merge tries again.
        if (cached == SceneMainData::roleInfos.end() || !cached->second) {
            continue;
        }
        const RoleInfoOne& info = *cached->second;
        auto view = OtherPlayerDatas.find(id);
        if (view == OtherPlayerDatas.end() || !view->second) {
            std::string skel;
            if (sea) {
                // An expired ship falls back to id 0 before the skin path is built, as an expired
                // mount does further down.
                const std::int32_t ship = Expired(info, info.Ship) ? 0 : info.Ship;
                skel = "middle/" + farsail::Format(StringTool::ModifyShipSkinId(ship));
            } else {
                // For a fashion the expiry is not tested here; the time is handed to the path
                // lookup, with 0 when the player has no entry for it.
                std::int64_t fTime = 0;
                if (info.OverTime) {
                    auto f = info.OverTime->find(farsail::Format(info.FashionId));
                    if (f != info.OverTime->end() && f->second)
                        fTime = f->second->FTime();
                }
                skel = TextTool::GetRoleFashionSkelPathByIconId(info.IconId, fTime, info.FashionId);
            }
            const std::int32_t mount = Expired(info, info.RideMount) ? 0 : info.RideMount;
            // A new view is placed straight at the reported position and gets no route; walking
            // starts with a later record.
            AddOneItemPos({record->X(), record->Y()}, id, record, info.Name, skel, 0, info.Title,
                          info.FollowPet, info.SerId, mount);
            continue;
        }
        ItemPosData& v = *view->second;
        const Vec2 to{record->X(), record->Y()};
        v.SetEndPos(to);
        // Only x decides outside the island: from x 10 a target at 12 starts no new route and one
        // at 12.5 does. A change of angle alone just updates the end position. On the island each
        // record starts a route.
        if (std::abs(v.currentPos.x - to.x) > 2 || SceneMainData::isGoToUnionWarIsland) {
            if (IsOutPos(v.currentPos)) {
                continue;  // only this view stays where it is
            }
            GetPoses(v, to, false, false);
            std::vector<Vec2> route = v.poses();
            // Skips a first waypoint the view has nearly reached. At (100, 20) the route (105,
            // 20), (140, 40) is cut to (140, 40), as the distance is 5. At least two points are
            // required so that the end itself is not removed. route is a copy and has to be stored
            // back.
            if (route.size() >= 2 && (route.front() - v.currentPos).Magnitude() < 8) {
                route.erase(route.begin());
                v.poses(std::move(route));
            }
        }
    }
}

// ------------------------------------------------------------------ views

std::shared_ptr<ItemPosData> PathFinding::AddOneItemPos(Vec2 pos, std::int64_t roleId,
                                                        const std::shared_ptr<StepPosone>& data,
                                                        const std::string& name, const std::string& skelPath,
                                                        float speed, std::int32_t titleId, std::int32_t petId,
                                                        std::int32_t serId, std::int32_t mountId) {
    (void)speed;
    SceneMove* drum = SceneMove::Instance();
    SceneObject* templ = drum ? drum->defaultRole.Get() : nullptr;
    SceneObject* parent = drum ? drum->otherPlayer.Get() : nullptr;
    // Without the template object nothing can be cloned and the caller gets null. A missing parent
    // is tolerated: the clone is then made with no parent given.
    if (templ == nullptr) {
        return nullptr;
    }
    auto view = std::make_shared<ItemPosData>();
    view->isPlayer = true;
    if (data) {
        view->serPosKey = data->Key();
        view->serPosSId = data->SId();
    }
    SceneObject* node =
        farsail::engine::Engine::Get().Clone(*templ, parent ? &parent->GetTransform() : nullptr);
    node->GetTransform().SetLocalScale({1, 1, 1});
    // A scene position is (x, angle): x becomes the local x offset and the angle a turn about the
    // x axis. (30, 15) gives position (30, 0, 0) and angles (15, 0, 0).
    node->GetTransform().SetLocalPosition({pos.x, 0, 0});
    node->GetTransform().SetLocalEulerAngles({pos.y, 0, 0});
    node->SetActive(true);
    if (farsail::engine::Transform* title = node->GetTransform().Find("scale/fontscale/namebg/name/title")) {
        title->Owner().SetActive(titleId != 0);
        if (titleId != 0) {
            TranTool::SetMeshImage(title->Owner().GetComponent<farsail::engine::MeshRenderer>(),
                                   "title/" + farsail::Format(titleId));
        }
    }
    const std::string idText = farsail::Format(roleId);
    view->currentPos = pos;
    // The map size is read before this view is inserted, so the first view is passed 0.
    view->SetTran(node, skelPath, static_cast<std::int32_t>(OtherPlayerDatas.size()), idText, {}, true, true);
    view->SetDir(true);
    view->isLeft = true;
    node->SetName(idText);
    // Stored before AddOneOtherEvent runs, so a handler can already look the view up by its id. An
    // existing entry for the id, null or not, is replaced.
    OtherPlayerDatas.insert_or_assign(roleId, view);
    view->Floor = SceneMainData::GetRealOnFloorIndex(pos.y, 0);
    if (AddOneOtherEvent) {
        Log::Error("增加了玩家:" + idText);
        AddOneOtherEvent(idText, view);
    }
    if (farsail::engine::Transform* label = node->GetTransform().Find("scale/fontscale/namebg/name")) {
        std::string shown = name;
        auto* text = label->Owner().GetComponent<farsail::engine::TextMesh>();
        TranTool::SetNameBgName(text, shown);
        // The server suffix is appended to the label's text, so it has to follow the call that
        // sets the name.
        if (CrossAreaAccessor::Instance().SceneSyncIsCross() && text != nullptr) {
            text->text += StringTool::ChangeTextStr1("[{0}区]", serId);
        }
    }
    SceneMainData::AddOneSceneTran(view->Floor, node, true, idText, 1);
    SceneHigh::Instance().SetPosByBegin(*view);
    view->ShowMount(mountId);
    view->ShowPet(petId);
    return view;
}

void PathFinding::AddOneItemPosAndSetTargetPos(Vec2 beginPos, Vec2 endPos, std::int64_t roleId,
                                               const std::shared_ptr<StepPosone>& data,
                                               const std::string& name, const std::string& skelPath,
                                               float speed) {
    // An existing view keeps its place and look; beginPos, name and skelPath count only when one
    // has to be created, which then has no title, pet or mount. The route is set in both cases,
    // unless no view could be made.
    auto found = OtherPlayerDatas.find(roleId);
    std::shared_ptr<ItemPosData> view = found != OtherPlayerDatas.end() ? found->second : nullptr;
    if (!view) {
        view = AddOneItemPos(beginPos, roleId, data, name, skelPath, speed, 0, 0, 0, 0);
    }
    if (view) {
        GetPoses(*view, endPos, false, false);
    }
}

std::shared_ptr<ItemPosData> PathFinding::GetRoleData(const std::string& onekey) const {
    // The own id is compared as text and answered first, since the player's view is not kept in
    // OtherPlayerDatas. The result may be null if that view does not exist yet.
    if (onekey == farsail::Format(SceneMainData::OurRoleId)) {
        return SceneMainData::OurItemPos;
    }
    farsail::ParseResult<std::int64_t> id = farsail::ParseInt64(onekey);
    if (!id) {
        return nullptr;
    }
    auto found = OtherPlayerDatas.find(id.value);
    return found == OtherPlayerDatas.end() ? nullptr : found->second;
}

void PathFinding::ShowSerAni(std::int64_t roleId, std::int32_t aniId, bool isLeft) {
    // A position record is required as well as a view, so a view kept only as an ace ship or
    // through EatPlayerDatas does not play the animation.
    if (poses.find(roleId) == poses.end()) {
        return;
    }
    auto found = OtherPlayerDatas.find(roleId);
    if (found != OtherPlayerDatas.end() && found->second) {
        found->second->ShowSerAni(aniId, isLeft);
    }
}
