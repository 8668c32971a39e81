// TableMgr: skeleton lookups: which hero or monster a display name stands for,
// the anchor heights of each skeleton ("spineposcache"), the effects hung on a
// skeleton ("spineEffect"), and which skeleton a monster or line-up shows.
#include "boot/Config.h"
#include "platform/base/Concat.h"
#include "platform/engine/Object.h"
#include "scene/SceneMainData.h"
#include "tables/TableReader.h"
#include "tables/manager/TableMgr_lookups.h"
#include "util/PathTool.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

using namespace farsail::tables::lookups;

namespace {
constexpr std::string_view kSkelPosAsset = "spineposcache";
constexpr int32_t kSeaScene = 2;
}  // namespace

// SkelNames stands guard for all four maps, which are filled together; resetting one of the others
// alone would not get it rebuilt.
void TableMgr::InitSkelNames() {
    if (SkelNames) {
        return;
    }
    SkelNames.emplace();
    SkelNickNames.emplace();
    MonsterNames.emplace();
    MonsterIds.emplace();
    for (const auto& [key, row] : *Cache().heroTable()) {
        SkelNames->emplace(row->name(), key);
        const std::string allname = row->allname();
        if (!allname.empty()) {
            // Only the first of the '|'-separated names is kept: "A|B|C" registers "A".
            SkelNickNames->emplace(std::string(Before(allname, '|')), key);
        }
    }
    for (const auto& [key, row] : *Cache().monsterTable()) {
        const std::string name = row->name();
        // Monsters may share a ModifyId or a name. Each emplace keeps the first row visited, so
        // the two maps need not be inverses of each other.
        MonsterNames->emplace(row->ModifyId, name);
        MonsterIds->emplace(name, row->ModifyId);
    }
}

void TableMgr::AddSkelPos() {
    if (skelPos) {
        return;
    }
    // Set before the file is read, so a failed load leaves an empty map and later calls return at
    // the guard without trying again.
    skelPos.emplace();
    const std::string text = farsail::tables::LoadTableText(kSkelPosAsset);
    if (text.empty()) {
        farsail::engine::Log::Error("找不到:" + std::string(kSkelPosAsset));
        return;
    }
    for (std::string_view entry : Split(text, u'|')) {
        // An entry is id, top, middle and down height: "101:3.5:2:0.5" stores {3.5, 2, 0.5} under
        // 101. Fields after the fourth are ignored.
        std::vector<std::string_view> f = Split(entry, u':');
        farsail::ParseResult<int32_t> id = farsail::ParseInt32(f[0]);
        if (f.size() < 4 || !id.has_value()) {
            farsail::engine::Log::Error(farsail::Concat(kSkelPosAsset, ": entry \"", entry, "\" left out"));
            continue;
        }
        AddFirst(*skelPos, id.value, Vec3{FloatOr(f[1]), FloatOr(f[2]), FloatOr(f[3])}, kSkelPosAsset);
    }
}

// Has no built check, so each call reads the file again. The new map is filled aside and moved in
// at the end, replacing the old entries as a whole.
void TableMgr::ReadSkelEffect() {
    TextKeyMap<std::vector<std::string>> paths;
    for (const auto& [path, effects] : PathTool::ReadToDicStr(Config::SkelEffectReadPath())) {
        paths.emplace(path, TextTool::SplitToString(effects, u'#'));
    }
    skelEffectPaths = std::move(paths);
}

// Loads nothing itself: AddSkelPos must have run before, or the item is left as it is.
void TableMgr::SetSkelPos(int32_t id, farsail::engine::Transform& item) const {
    if (!skelPos) {
        return;
    }
    auto it = skelPos->find(id);
    if (it == skelPos->end()) {
        return;
    }
    // "top" is required: without it neither of the other anchors is moved. "middle" and "down" are
    // optional, each on its own.
    farsail::engine::Transform* top = item.Find("top");
    if (!top) {
        return;
    }
    // The vector is not a point: x, y and z are three separate heights, each written to the y of
    // its own anchor, whose x and z become 0.
    const Vec3 p = it->second;
    top->SetLocalPosition({0, p.x, 0});
    if (farsail::engine::Transform* middle = item.Find("middle")) {
        middle->SetLocalPosition({0, p.y, 0});
    }
    if (farsail::engine::Transform* down = item.Find("down")) {
        down->SetLocalPosition({0, p.z, 0});
    }
}

int32_t TableMgr::GetSkelByFirstBattlenpcInfo(int32_t battleNpcId) {
    std::shared_ptr<Table::battle_array> r = TableMgr::Instance().GetNewBATable(battleNpcId);
    if (!r) {
        return 0;
    }
    // Takes the unit id of the first entry: "1203_5|1300_2" is cut to "1203_5", then to "1203". A
    // missing row or an unreadable id ends in 0, not in the fallback skeleton.
    farsail::ParseResult<int32_t> unit = farsail::ParseInt32(Before(Before(r->npcInfo, '|'), '_'));
    if (!unit.has_value()) {
        farsail::engine::Log::Error("battle_array " + farsail::Format(battleNpcId) + ": npcInfo \"" +
                                    r->npcInfo + "\" has no unit id");
        return 0;
    }
    return StringTool::ModifyHeroId(unit.value, 0);
}

// An unknown line-up and an unknown monster both end in kFallbackMonsterSkel, so the result alone
// doesn't tell which one was missing.
int32_t TableMgr::GetOutBattleSkelID(int32_t battleNpcId, bool isRealScene) {
    std::shared_ptr<Table::battle_array> r = TableMgr::Instance().GetNewBATable(battleNpcId);
    return r ? GetMonsterSkelId(r->MonsterId, isRealScene) : kFallbackMonsterSkel;
}

int32_t TableMgr::GetMonsterSkelId(int32_t monsterId, bool isRealScene) {
    std::shared_ptr<Table::monster> row = Cache().monsterTable()->Get(monsterId);
    if (!row) {
        return kFallbackMonsterSkel;
    }
    // A SeaModifyId of 0 means the monster has no skeleton of its own for this scene type, and
    // ModifyId is used as elsewhere.
    if (isRealScene && static_cast<int32_t>(SceneMainData::sceneType) == kSeaScene && row->SeaModifyId != 0) {
        return row->SeaModifyId;
    }
    return row->ModifyId;
}
