/*
 * Turns a scene's point file into a map of point type to level to point, then binds server objects
 * and client-placed small spawns to those points. ReadPoints parses the entries and passes their
 * levels through ModifyLv and then ModifyCurLv, which also requests the explore rows, so a set has
 * to be read before anything is spawned on it. InitData fills the current scene's set,
 * AddSmallMaster starts the routines that spawn from it, and AddOnePoint links one object with its
 * point. GetScenePoint follows the same path for another scene on a set of its own, leaving the
 * current set alone. Both paths share the record of band resets already sent.
 */
#include "scene/ScenePoint.h"

#include <cmath>
#include <cstdlib>

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/AllValueData_walk.gen.h"
#include "data/generated/TreeData.gen.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/AssetSource.h"
#include "platform/base/JsonMapper.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneMainData.h"
#include "scene/SceneSer.h"
#include "scene/SerNpcData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/MonoTool.h"
#include "util/PathTool.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::Vec3;

constexpr std::int32_t kSeaScene = 2;
constexpr std::int32_t kIslandScene = 5;
constexpr std::int32_t kCaveScene = 7;
// Explore types whose objects take other slots in the union scene.
constexpr std::int32_t kUnionBigBox = 51;
constexpr std::int32_t kUnionBigBoxSlot = 5;
// The sea random box, loaded beside the fishermen.
constexpr std::int32_t kSeaRandomBox = 26;

// A scene without a table row gives 0, which equals none of the kinds above: the level functions
// then change nothing, and GetScenePoint treats the scene as not being a sea.
std::int32_t SceneKind(std::int32_t sceneId) {
    auto row = TableCache::Instance().sceneTable()->Get(sceneId);
    return row ? row->scene_type : 0;
}

// These types have their file level mapped into a band by ModifyCurLv; the other types keep the
// level they come with.
bool IsSmallSpawnType(PointType type) {
    return type == PointType::sMonster || type == PointType::sVortex || type == PointType::sShip;
}

// Bosses are matched to a point by position in the file, not by level; see GetBossData.
bool IsBossType(PointType type) {
    return type == PointType::bMonster || type == PointType::bVortex || type == PointType::bShip;
}

bool InList(const std::vector<PointType>& list, PointType type) {
    for (PointType one : list) {
        if (one == type) {
            return true;
        }
    }
    return false;
}

// The raw pointer is valid only while AllValueData holds this tree, so it is fetched again at each
// use instead of being kept. Callers check what the treewalk functions return for null before
// using it.
TreeData::Root* Tree() {
    return AllValueData::Instance().rootData.get();
}

}  // namespace

// ------------------------------------------------------------------ loading

bool ScenePoint::ReadPointKey(std::string_view key, std::int32_t& type, std::int32_t& lv) {
    // Exactly two parts are required: "3↕12" gives type 3 and level 12, while "3" or "3↕12↕1" is
    // refused. The outputs are written only after both numbers parse, so a refused key leaves the
    // caller's values untouched. Whether the type exists is not checked here; ReadPoints does that
    // through ExploreTypeOf.
    std::vector<std::string_view> parts = farsail::text::Split(key, u'\u2195');
    if (parts.size() != 2) {
        return false;
    }
    farsail::ParseResult<std::int32_t> t = farsail::ParseInt32(parts[0]);
    farsail::ParseResult<std::int32_t> l = farsail::ParseInt32(parts[1]);
    if (!t.has_value() || !l.has_value()) {
        return false;
    }
    type = *t;
    lv = *l;
    return true;
}

// For example "120.5#35#1" gives the position (120.5, 35, 0) and floor 1. The floor counts from 0,
// since the captions add 1 to it, and y holds an angle rather than a height. On failure neither
// output is changed.
bool ScenePoint::ReadPointValue(std::string_view value, Vec3& pos, std::int32_t& floor) {
    std::vector<std::string_view> parts = farsail::text::Split(value, u'#');
    if (parts.size() != 3) {
        return false;
    }
    farsail::ParseResult<float> x = farsail::ParseFloat(parts[0]);
    farsail::ParseResult<float> angle = farsail::ParseFloat(parts[1]);
    farsail::ParseResult<std::int32_t> f = farsail::ParseInt32(parts[2]);
    if (!x.has_value() || !angle.has_value() || !f.has_value()) {
        return false;
    }
    pos = {*x, *angle, 0};
    floor = *f;
    return true;
}

void ScenePoint::Init(const Node&) {
    InitData();
    InitNorData();
}

void ScenePoint::InitData() {
    // IsSea has to be set before the read, because it selects both the level-shift list and the
    // explore type table.
    IsSea = SceneMainData::sceneType == tableMenu::scene_type::Sea;
    OnScenePointPoses.clear();
    // Cleared before the read, since ReadPoints reaches ModifyCurLv, which records each reset it
    // sends here. Clearing it afterwards would let the next band problem send the same reset
    // again.
    bandResetsSent.clear();
    // Shift scene 0 stands for the current scene and band -1 for the player's own band.
    OnScenePointPoses = ReadPoints(SceneMainData::CurrentSceneNameInt(), IsSea, 0, -1);
    allBossAndGoundPos = PathTool::ReadToDicStr("monsterPointAll");
}

void ScenePoint::InitNorData() {
    PathTool::StrMap entries =
        PathTool::ReadToDicStr("normonsterPoint" + farsail::Format(SceneMainData::CurrentSceneNameInt()));
    if (entries.empty()) {
        editorPointDataNor = nullptr;
        return;
    }
    OnScenePointPosesNor.clear();
    for (const auto& [key, value] : entries) {
        farsail::ParseResult<std::int32_t> number = farsail::ParseInt32(key);
        // Unlike the points of ReadPoints, these keep the floor in z: "10#20#1" is stored as (10,
        // 20, 1).
        auto pos = TextTool::StringToVector3(value, u'#');
        if (!number.has_value() || !pos.ok()) {
            Log::Error("normonsterPoint: the entry " + key + "_" + value + " is not number_x#angle#floor");
            continue;
        }
        // A repeated number replaces the earlier position, whereas ReadPoints keeps the first of
        // two equal points.
        OnScenePointPosesNor.insert_or_assign(*number, *pos);
    }
}

// More than a parse: each accepted entry goes through ModifyCurLv, which requests explore rows and
// can move the player's band back to 0. A bad entry is logged and skipped, so one broken line does
// not lose the rest of the file.
ScenePoint::Points ScenePoint::ReadPoints(std::int32_t sceneId, bool sea, std::int32_t sceneidForShift,
                                          std::int32_t nowcut) {
    Points points;
    const std::string path = "monsterPoint" + farsail::Format(sceneId);
    const std::vector<PointType>& shifted = sea ? modifyLvSeas : modifyLvIslands;
    const std::int32_t bandScene = sceneidForShift == 0 ? SceneMainData::SceneId : sceneidForShift;
    PathTool::StrMap entries = PathTool::ReadToDicStr(path);
    // An empty result can mean a missing file or one without entries, so the asset is probed again
    // and only a missing one is logged here.
    if (entries.empty() && !farsail::PlatformService<farsail::AssetSource>::Get().LoadText(path)) {
        Log::Info("找不到:" + path);  // an empty file is reported by the reader
    }
    for (const auto& [key, value] : entries) {
        std::int32_t typeValue = 0;
        std::int32_t lv = 0;
        Vec3 pos;
        std::int32_t floor = 0;
        if (!ReadPointKey(key, typeValue, lv) || !ScenePoint::ReadPointValue(value, pos, floor)) {
            Log::Error(path + ": the entry " + key + "_" + value + " is not type↕level_x#angle#floor");
            continue;
        }
        const PointType type = static_cast<PointType>(typeValue);
        // Checked before points[type] below, because that access creates the entry. A type is
        // therefore present in the result only if it has at least one point, which is what the
        // contains tests in AddSmallMaster rely on.
        if (ExploreTypeOf(type, sea) == 0) {
            Log::Error(path + ": the point type " + farsail::Format(typeValue) +
                       " has no explore type in this scene");
            continue;
        }
        // The shift comes first and the band mapping second, as the mapping works on the shifted
        // level. With a last normal level of 31 a shifted type gains 30, so file level 3 becomes
        // 33.
        if (InList(shifted, type)) {
            lv += ModifyLv(type, sceneidForShift);
        }
        lv = ModifyCurLv(lv, bandScene, type, nowcut);
        auto& levels = points[type];
        // The comparison uses the adjusted level, so different file levels can collide: with a
        // band size of 5, levels 2 and 7 of a small spawn type both map to the second level of the
        // band.
        if (levels.contains(lv)) {
            Log::Error(path + ": the point " + farsail::Format(typeValue) + "↕" + farsail::Format(lv) +
                       " is there twice; the first is kept");
            continue;
        }
        auto point = std::make_shared<PointData>();
        point->mosterType = type;
        point->lv = lv;
        point->floor = floor;
        point->pointPos = pos;
        levels.emplace(lv, point);
    }
    return points;
}

// ------------------------------------------------------------------ levels

std::int32_t ScenePoint::ExploreTypeOf(PointType pointType, bool sea) const {
    // The same point type can have a different explore type at sea and on land, so the flag must
    // describe the scene being worked on, which need not be the current one.
    const auto& ids = sea ? SeaPointTypeIds : IslandPointTypeIds;
    auto it = ids.find(pointType);
    return it == ids.end() ? 0 : it->second;
}

// Every missing piece (scene kind, explore type, table, scene entry, level list) yields 0, which
// leaves the level as the file gives it.
std::int32_t ScenePoint::ModifyLv(PointType pointType, std::int32_t sceneid) {
    const std::int32_t scene = sceneid == 0 ? SceneMainData::SceneId : sceneid;
    const std::int32_t kind = SceneKind(scene);
    if (kind != kSeaScene && kind != kIslandScene && kind != kCaveScene) {
        return 0;
    }
    // Cave scenes use the island table here, as only the sea has one of its own.
    const std::int32_t type = ExploreTypeOf(pointType, kind == kSeaScene);
    const auto& last = TableMgr::Instance().ExplorNorLastMax;
    if (type == 0 || !last) {
        return 0;
    }
    auto byScene = last->find(scene);
    if (byScene == last->end()) {
        return 0;
    }
    auto byType = byScene->second.find(type);
    if (byType == byScene->second.end() || byType->second.empty()) {
        return 0;
    }
    // Less 1 because file levels start from 1: with a first value of 31, file level 1 lands on 31
    // itself.
    return byType->second.front() - 1;
}

// Small spawn types are mapped into a band; other types return their level unchanged, and the call
// then serves to request their explore rows. Cave scenes leave at once, with neither a mapping nor
// a request.
std::int32_t ScenePoint::ModifyCurLv(std::int32_t lv, std::int32_t SceneId, PointType pointype,
                                     std::int32_t nowcut) {
    const std::int32_t kind = SceneKind(SceneId);
    if (kind != kSeaScene && kind != kIslandScene) {
        return lv;
    }
    const std::int32_t key = ExploreTypeOf(pointype, kind == kSeaScene);
    if (key == 0) {
        return lv;
    }
    TableMgr& tables = TableMgr::Instance();
    const std::string sceneText = farsail::Format(SceneId);
    if (IsSmallSpawnType(pointype)) {
        // The number of levels in one band. A missing or non-positive size returns early, which
        // also keeps the modulo below from dividing by zero.
        auto size = SceneMainData::modifyNorLv.find(key);
        if (size == SceneMainData::modifyNorLv.end() || size->second <= 0) {
            return lv;
        }
        const std::int32_t a = size->second;
        // The bands of this scene and explore type, band index -> its levels.
        const farsail::OrderedMap<std::int32_t, std::vector<std::int32_t>>* bands = nullptr;
        if (tables.ExplorNorLvCur) {
            if (auto s = tables.ExplorNorLvCur->find(SceneId); s != tables.ExplorNorLvCur->end()) {
                if (auto t = s->second.find(key); t != s->second.end()) {
                    bands = &t->second;
                }
            }
        }
        std::int32_t band = nowcut;
        // The same text keys the player's rank entry and the record of resets, so both are kept
        // per scene and explore type.
        const std::string rankKey = sceneText + ":" + farsail::Format(key);
        std::shared_ptr<TreeData::MonsterRankDicone> rank;
        // Only -1 consults the player's stored rank. With a band given by the caller rank stays
        // null, and the direct write of 0 below is skipped.
        if (nowcut == -1) {
            // A missing entry is band 0; it is created so the reset below has one to write.
            TreeData::Temp1* temp1 = farsail::treewalk::Temp1(Tree());
            if (temp1 != nullptr) {
                if (!temp1->MonsterRankDic()) {
                    temp1->MonsterRankDic(std::make_shared<farsail::TreeMap<TreeData::MonsterRankDicone>>());
                }
                rank = temp1->MonsterRankDic()->Find(rankKey);
                if (!rank) {
                    rank = std::make_shared<TreeData::MonsterRankDicone>();
                    temp1->MonsterRankDic()->Put(rankKey, rank);
                }
            }
            band = rank ? rank->Key() : 0;
        }
        const std::int32_t bandCount = bands ? static_cast<std::int32_t>(bands->size()) : 0;
        // Bands are numbered from 0, so with three bands a stored band 3 falls back to 0. Without
        // band data the count is 0 and band 0 is used as well.
        if (band >= bandCount) {
            band = 0;
            if (rank) {
                rank->Key(0);
            }
            // The server is told once per scene and explore type during a scene set-up.
            if (bandResetsSent.insert(rankKey).second) {
                if (TreeData::Temp* temp = farsail::treewalk::Temp(Tree())) {
                    // Scene, explore type and the new band 0 are written to the tree before the
                    // call, which itself is handed only the callback.
                    temp->Id(SceneId);
                    temp->IdType(key);
                    temp->Num(0);
                }
                // The callback owns a copy of the key and walks the tree again when it runs, so it
                // depends neither on this call's locals nor on tree nodes that may have been
                // replaced meanwhile.
                ProtoCenter::Explore_SetMonsterRank([rankKey] {
                    if (TreeData::Temp1* t1 = farsail::treewalk::Temp1(Tree()); t1 && t1->MonsterRankDic()) {
                        if (auto entry = t1->MonsterRankDic()->Find(rankKey)) {
                            entry->Key(0);
                        }
                    }
                });
            }
        }
        // Stays 0 when the band has no levels, so the result then runs from 1 to the band size.
        std::int32_t b = 0;
        if (bands) {
            if (auto it = bands->find(band); it != bands->end() && !it->second.empty()) {
                b = it->second.front() - 1;
            }
        }
        // Requested after the band is settled, so that the rows belong to the corrected band and
        // not to the one that was out of range.
        tables.SetNewExplorePirateTabOne(tables.TypeExploreData(key, sceneText, farsail::Format(band)), 0,
                                         false);
        // Maps the slot into 1 to a, with a remainder of 0 standing for the last place. For a = 5
        // and a band starting at 11, b is 10: slot 2 gives 12, slot 7 also gives 12, and slot 5
        // gives 15 instead of 10, which would lie below the band.
        const std::int32_t r = lv % a;  // keeps the sign of lv
        return b + (r == 0 ? a : r);
    }
    if (pointype == PointType::FishermanAndTimeBox) {
        tables.SetNewExplorePirateTabOne(tables.TypeExploreData(key, sceneText, ""), 0, false);
        tables.SetNewExplorePirateTabOne(tables.TypeExploreData(kSeaRandomBox, sceneText, ""), 0, false);
        return lv;
    }
    tables.SetNewExplorePirateTabOne(tables.TypeExploreData(key, sceneText, ""), 0, false);
    return lv;
}

// ------------------------------------------------------------------ small spawns

void ScenePoint::StopRoutines(std::vector<farsail::engine::RoutineHandle>& handles) {
    // Without a MonoTool there is nothing to stop, but the handles are still dropped so that none
    // outlives its routine in the list.
    if (MonoTool* mono = MonoTool::Find()) {
        for (const auto& handle : handles) {
            mono->StopRoutine(handle);
        }
    }
    handles.clear();
}

void ScenePoint::AddSmallMaster() {
    const std::int32_t scene = SceneMainData::SceneId;
    const auto kind = SceneMainData::sceneType;
    if (scene == 2001 || scene == 2002 || scene == 2003 ||
        (kind != tableMenu::scene_type::Sea && kind != tableMenu::scene_type::Island)) {
        return;
    }
    // The routines of an earlier set-up would go on placing into this scene.
    StopRoutines(WaitIEs);
    StopRoutines(addSmallIE);
    const std::string& died = SceneSer::Instance().isDieScenePointKey;
    // The key has the form type_level: "3_12" stores the point type of explore npc type 3 and
    // level 12. An empty or unreadable key leaves the previously stored point in place.
    if (!died.empty()) {
        std::vector<std::string_view> parts = farsail::text::Split(died, u'_');
        if (parts.size() == 2) {
            farsail::ParseResult<std::int32_t> type = farsail::ParseInt32(parts[0]);
            farsail::ParseResult<std::int32_t> lv = farsail::ParseInt32(parts[1]);
            if (type.has_value() && lv.has_value()) {
                OverPointType = GetPointTypeByTab(*type);
                OverPointLv = *lv;
            }
        }
    }
    if (kind == tableMenu::scene_type::Sea) {
        if (UnLockMgr::IsUIOpenSystem(4)) {
            addSmallIE.push_back(AddSmallBase(PointType::sMonster, {}));
        }
        // Ships and vortices also need points in this scene's file, so no routine is started for a
        // type the scene lacks.
        if (UnLockMgr::IsUIOpenSystem(8) && OnScenePointPoses.contains(PointType::sShip)) {
            addSmallIE.push_back(AddSmallBase(PointType::sShip, {}));
        }
        if (UnLockMgr::IsUIOpenSystem(7) && OnScenePointPoses.contains(PointType::sVortex)) {
            addSmallIE.push_back(AddSmallBase(PointType::sVortex, {}));
        }
    } else if (UnLockMgr::IsUIOpenSystem(5)) {
        addSmallIE.push_back(AddSmallBase(PointType::sMonster, {}));
    }
}

// Scene, type and points are captured now, so the routine goes on with the values of its start
// even if the current scene's set is reloaded. Each step handles one point: with three points the
// steps return true, true and false.
farsail::engine::RoutineHandle ScenePoint::AddSmallBase(PointType pointType, Action callback) {
    std::vector<PointPtr> points;
    if (auto it = OnScenePointPoses.find(pointType); it != OnScenePointPoses.end()) {
        for (const auto& [lv, point] : it->second) {
            // The list shares ownership of the points, so they stay alive if OnScenePointPoses is
            // replaced while the routine runs.
            points.push_back(point);
        }
    }
    const std::int32_t type = ExploreTypeOf(pointType, IsSea);
    const std::int32_t scene = SceneMainData::SceneId;
    const std::string sceneName = SceneMainData::CurrentSceneName();
    // Held through a shared pointer so that copies of the routine's function advance one common
    // counter.
    auto next = std::make_shared<std::size_t>(0);
    // The manager may be dropped (re-login) while the routine runs: it then stops.
    std::weak_ptr<ScenePoint> weak = Shared();
    return MonoTool::Instance().StartRoutine(
        [weak, points = std::move(points), next, type, scene, sceneName, pointType]() {
            std::shared_ptr<ScenePoint> self = weak.lock();
            if (!self || *next >= points.size()) {
                return false;
            }
            // The counter moves on before the table look-up, so a point without an explore row
            // uses up its step and is passed over instead of being tried forever.
            const PointPtr& point = points[(*next)++];
            if (auto row = TableMgr::Instance().GetExplorePirate(scene, type, point->lv)) {
                auto one = std::make_shared<TreeData::MLstone>();
                one->Key(self->GetSerKey(type, sceneName, point->lv));
                one->NpcId(row->id);
                // Recorded so that ResetSmall can find and remove this spawn later; a spawn placed
                // without its key here would survive a reset.
                self->smallKeys[pointType].push_back(one->Key());
                SceneSer::Instance().AddOne(one, {});
            }
            return *next < points.size();
        },
        std::move(callback));
}

// With a prefix "P", scene "105" and level 12 the key is "P:105:0:12"; an unknown type id leaves
// the prefix out and the key starts with the colon. The current scene's spawns pass the scene
// name, while AddSmallBaseNoOnScene passes the scene id as text.
std::string ScenePoint::GetSerKey(std::int32_t typeId, const std::string& scene, std::int32_t lv) const {
    auto it = SerTypeStr.find(typeId);
    const std::string prefix = it == SerTypeStr.end() ? std::string() : it->second;
    return prefix + ":" + scene + ":" + "0" + ":" + farsail::Format(lv);
}

// Does the work of one AddSmallBase step at once, for a given level. The level is the adjusted
// one, not the slot from the file. Without an explore row the problem is logged and the callback
// is not run.
void ScenePoint::AddOneSmallBase(PointType pointType, std::int32_t lv, Action callback) {
    const std::int32_t type = ExploreTypeOf(pointType, IsSea);
    auto row = TableMgr::Instance().GetExplorePirate(SceneMainData::SceneId, type, lv);
    if (!row) {
        Log::Error(StringTool::ChangeTextStr1("探险表里面没有{0}等级的怪", lv));
        return;
    }
    auto one = std::make_shared<TreeData::MLstone>();
    one->Key(GetSerKey(type, SceneMainData::CurrentSceneName(), lv));
    one->NpcId(row->id);
    smallKeys[pointType].push_back(one->Key());
    SceneSer::Instance().AddOne(one, std::move(callback));
}

void ScenePoint::ResetSmall(PointType pointType, Action callback) {
    SceneSer& ser = SceneSer::Instance();
    if (auto it = smallKeys.find(pointType); it != smallKeys.end()) {
        for (const std::string& key : it->second) {
            auto held = ser.SerInSceneDatas.find(key);
            // A recorded spawn may have left the scene already; its key is then just skipped.
            if (held == ser.SerInSceneDatas.end()) {
                continue;
            }
            // This copy keeps the object alive past the erase, since its point and its view are
            // still needed below.
            std::shared_ptr<SerNpcData> data = held->second;
            ser.SerInSceneDatas.erase(key);
            RemoveOnOnePoint(data);
            if (farsail::engine::SceneObject* view = data->item.Get()) {
                farsail::engine::Engine::Get().DestroyImmediate(view);
            }
        }
        // Cleared only after the loop, which is still reading this list. The routine started next
        // records the new keys.
        smallKeys[pointType].clear();
    }
    // The handle joins addSmallIE so that the next AddSmallMaster can stop this routine like the
    // ones it started itself.
    addSmallIE.push_back(AddSmallBase(pointType, std::move(callback)));
}

// ------------------------------------------------------------------ server objects on points

ScenePoint::PointPtr ScenePoint::GetBossData(const farsail::OrderedMap<std::int32_t, PointPtr>& points,
                                             std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
        return nullptr;
    }
    return (points.begin() + index)->second;
}

// The rule depends on the type: bosses go by position, sGround takes the first point, the rest
// need a point of exactly their level. In the union scene a slot match is tried before these
// rules.
ScenePoint::PointPtr ScenePoint::GetPointData(const Points& points,
                                              const std::shared_ptr<SerNpcData>& oldData, bool) {
    if (!oldData) {
        return nullptr;
    }
    const PointType type = GetPointTypeByTab(oldData->typeId);
    auto byType = points.find(type);
    if (byType == points.end()) {
        return nullptr;
    }
    const auto& levels = byType->second;
    const std::int32_t index = oldData->serData ? oldData->serData->Index() : 0;
    if (SceneMainData::IsInUnionScene) {
        // Here the level key of a point serves as a slot number. An object normally takes the slot
        // of its index, and the fisherman type counts from 1, so its index 0 stands on slot 1. If
        // the slot has no point, the ordinary rules below apply.
        std::int32_t slot = oldData->typeId == kUnionBigBox ? kUnionBigBoxSlot : index;
        if (type == PointType::FishermanAndTimeBox) {
            slot += 1;
        }
        if (auto it = levels.find(slot); it != levels.end()) {
            return it->second;
        }
    }
    if (IsBossType(type)) {
        return GetBossData(levels, index);
    }
    if (type == PointType::sGround) {
        return levels.empty() ? nullptr : levels.begin()->second;
    }
    auto it = levels.find(oldData->lv);
    return it == levels.end() ? nullptr : it->second;
}

// Links object and point in both directions and copies the point's place into the object. An
// object without a matching point is left as it was.
void ScenePoint::AddOnePoint(const Points& points, const std::shared_ptr<SerNpcData>& oldData) {
    PointPtr point = GetPointData(points, oldData, false);
    // GetPointData returns null for a null object, so the test of point must stay first: it
    // protects the access to oldData on its right.
    if (!point || !oldData->serData) {
        return;
    }
    // Looked up before the first write, so a missing row leaves both the point and the object
    // unchanged.
    auto row = TableMgr::Instance().GetNewEPTable(oldData->serData->NpcId());
    if (!row) {
        return;  // the look-up logged the id
    }
    point->tabData = row;
    oldData->Floor = point->floor;
    // The point owns the object, while the object's pointData is weak; two owning references would
    // keep each other alive.
    point->oldData = oldData;
    oldData->serData->X(point->pointPos.x);
    oldData->serData->Y(point->pointPos.y);
    // The view is optional: objects bound for another scene's set, or not yet shown, receive only
    // the data.
    if (farsail::engine::SceneObject* view = oldData->item.Get()) {
        auto* group = view->GetOrAddComponent<farsail::engine::SortingGroup>();
        // The order is the distance of the whole-number angle from 100: angle 30 gives 70 and
        // angle 130 gives 30. The absolute value keeps it from going negative beyond 100.
        SceneMainData::SetSceneSortingGroup(group,
                                            std::abs(100 - static_cast<std::int32_t>(point->pointPos.y)));
    }
    oldData->pointData = point;
    point->isEmpty = false;
}

void ScenePoint::AddOneOnPoint(const std::shared_ptr<SerNpcData>& oldData) {
    AddOnePoint(OnScenePointPoses, oldData);
}

void ScenePoint::RemoveOnOnePoint(const std::shared_ptr<SerNpcData>& oldData) {
    if (!oldData) {
        return;
    }
    // Only the flag changes; tabData and oldData keep their last values, so isEmpty is what tells
    // whether the point is taken. The lock fails harmlessly when the point set has since been
    // replaced.
    if (PointPtr point = oldData->pointData.lock()) {
        point->isEmpty = true;
    }
}

// ------------------------------------------------------------------ another scene

void ScenePoint::AddOneByMLstOne(const Points& points, const std::shared_ptr<TreeData::MLstone>& one) {
    auto data = std::make_shared<SerNpcData>(one, SceneSer::Instance().IsBattleNpc(one));
    if (auto row = TableMgr::Instance().GetNewEPTable(one->NpcId())) {
        // The type id has to be set before AddOnePoint, because GetPointData picks the point type
        // from it.
        data->typeId = row->explore_scene_npc_type;
    }
    AddOnePoint(points, data);
}

void ScenePoint::AddSmallBaseNoOnScene(const Points& points, std::int32_t sceneId, PointType pointType) {
    auto byType = points.find(pointType);
    if (byType == points.end()) {
        return;
    }
    const std::int32_t type = ExploreTypeOf(pointType, SceneKind(sceneId) == kSeaScene);
    const std::string sceneText = farsail::Format(sceneId);
    // The loop is not disturbed by AddOneByMLstOne, which changes the points themselves and never
    // the map. The keys are already adjusted levels, so they can be used directly for the table
    // look-up.
    for (const auto& [lv, point] : byType->second) {
        auto row = TableMgr::Instance().GetExplorePirate(sceneId, type, lv);
        if (!row) {
            continue;
        }
        auto one = std::make_shared<TreeData::MLstone>();
        one->Key(GetSerKey(type, sceneText, lv));
        one->NpcId(row->id);
        AddOneByMLstOne(points, one);
    }
}

ScenePoint::Points ScenePoint::GetScenePoint(std::int32_t sceneId, std::int32_t NowCut) {
    const bool sea = SceneKind(sceneId) == kSeaScene;
    // Reading comes first, since it builds the points and requests the explore rows that the
    // spawns below look up. The scene id is passed twice: once to name the file and once so that
    // shift and band are those of this scene, not of the current one.
    Points points = ReadPoints(sceneId, sea, sceneId, NowCut);
    if (TreeData::SeaTemp* temp = farsail::treewalk::SeaTemp(Tree());
        temp != nullptr && temp->SeaMonsterList()) {
        for (const auto& entry : *temp->SeaMonsterList()) {
            if (!entry) {
                continue;
            }
            // A fresh record takes over just the key, npc id and index; the index is what places a
            // boss on its point.
            auto one = std::make_shared<TreeData::MLstone>();
            one->Key(entry->Key());
            one->NpcId(entry->ExpId());
            one->Index(entry->Index());
            AddOneByMLstOne(points, one);
        }
    }
    if (sea) {
        for (PointType type : {PointType::sShip, PointType::sMonster, PointType::sVortex}) {
            AddSmallBaseNoOnScene(points, sceneId, type);
        }
    } else {
        AddSmallBaseNoOnScene(points, sceneId, PointType::sMonster);
    }
    return points;
}

// ------------------------------------------------------------------ look-ups

std::string ScenePoint::GetBossAndGround(std::int32_t sceneId, std::int32_t pointType,
                                         std::int32_t index) const {
    const std::string key =
        farsail::Format(sceneId) + "↕" + farsail::Format(pointType) + "↕" + farsail::Format(index);
    auto it = allBossAndGoundPos.find(key);
    Vec3 pos;
    std::int32_t floor = 0;
    if (it == allBossAndGoundPos.end() || !ScenePoint::ReadPointValue(it->second, pos, floor)) {
        return "找不到数据";
    }
    const auto x = static_cast<std::int64_t>(farsail::RoundHalfEven(pos.x, 0));
    const auto angle = static_cast<std::int64_t>(farsail::RoundHalfEven(pos.y, 0));
    return StringTool::ChangeTextStr3("{0}层 ({1}, {2}) ", floor + 1, x, angle);
}

std::string ScenePoint::GetBossAndGroundInTeam(const std::string& sceneId, const std::string& pointType,
                                               const std::string& index) const {
    auto it = allBossAndGoundPos.find(sceneId + "↕" + pointType + "↕" + index);
    if (it == allBossAndGoundPos.end()) {
        return "找不到数据";
    }
    Vec3 pos;
    std::int32_t floor = 0;
    if (!ScenePoint::ReadPointValue(it->second, pos, floor)) {
        return "找不到数据";
    }
    // The number texts are reused unrounded, so "12.5#40#0" reads "1层(12.5, 40)". Indexing is in
    // range because ReadPointValue has just accepted the same text with exactly three parts.
    std::vector<std::string_view> parts = farsail::text::Split(it->second, u'#');
    return StringTool::ChangeTextStr3("{0}层({1}, {2})", floor + 1, parts[0], parts[1]);
}

// Goes in two steps, from the id to the row's EnumKey and from that name to the point type; a
// failure at either step ends in none.
PointType ScenePoint::GetPointTypeByTab(std::int32_t typeId) const {
    auto row = TableCache::Instance().explore_scene_npc_typeTable()->Get(typeId);
    return row ? GetPointTypeByTab(row->EnumKey) : PointType::none;
}

PointType ScenePoint::GetPointTypeByTab(const std::string& typeName) const {
    auto it = TabPointTypes.find(typeName);
    return it == TabPointTypes.end() ? PointType::none : it->second;
}

std::string ScenePoint::GetPointTypeName(PointType pointType) {
    if (auto it = SeaHaveTypeNames.find(pointType); it != SeaHaveTypeNames.end()) {
        return it->second;
    }
    if (auto it = IslandHaveTypeNames.find(pointType); it != IslandHaveTypeNames.end()) {
        return it->second;
    }
    return {};
}

// ------------------------------------------------------------------ picked boxes

constexpr auto PickBox::JsonMembers() {
    return std::make_tuple(farsail::json::Field("eventType", &PickBox::eventType),
                           farsail::json::Field("userId", &PickBox::userId),
                           farsail::json::Field("boxSerId", &PickBox::boxSerId),
                           farsail::json::Field("endTime", &PickBox::endTime),
                           farsail::json::Field("isSucc", &PickBox::isSucc));
}

PickBox::PickBox(std::int32_t typeId, std::string serId, std::int32_t time)
    : eventType(typeId),
      userId(farsail::Format(SceneMainData::OurRoleId)),
      boxSerId(std::move(serId)),
      endTime(time) {}

std::string PickBox::ToJson() const {
    return farsail::json::ToJson(*this);
}

// Malformed text comes back as an error in the Result, so the caller has to test it before using
// the box.
farsail::Result<PickBox> PickBox::ToData(std::string_view jsonStr) {
    return farsail::json::FromJson<PickBox>(jsonStr);
}
