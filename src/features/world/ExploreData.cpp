/*
 * Turns the exploration state in the shared data tree and the configuration tables into what the
 * screens show: counts, stamina costs, refresh times, coordinates, record texts, the panel of
 * ships sent out and scene layouts. Queries walk the tree afresh instead of holding nodes, and a
 * missing node or row mostly becomes 0, an empty text or null, often with a log line. A record
 * text starts in EptRecord, which has ReadRecord collect the table rows and PiratePoint find the
 * coordinates, then fills the template. Little is kept between calls, chiefly the flag that the
 * log was fetched and the layouts already read.
 */
#include "features/world/ExploreData.h"

#include <algorithm>

// Sections: [log] [server objects] [counts and times] [positions] [records] [ships panel] [layouts]

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/AllValueData_walk.gen.h"
#include "data/generated/TreeData.gen.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/AssetLoadOld.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/ScenePoint.h"
#include "scene/SceneSer.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/AwardData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/UIToolMain.h"
#include "ui/widgets/LoopScroll.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;

namespace {

// Item id of stamina in award texts.
constexpr int32_t kStaminaItemId = 320008;
// The refresh interval when the tables name none (seconds).
constexpr int64_t kDefaultRefreshInterval = 1800;

TreeData::Root* Root() {
    return AllValueData::Instance().rootData.get();
}

// The dictionary is keyed by the decimal text of the type. No tree, no dictionary and no entry all
// end in null, which the count getters turn into 0.
std::shared_ptr<TreeData::ExploreDataDicone> ExploreEntry(int32_t exploreType) {
    TreeData::Explore* explore = farsail::treewalk::Explore(Root());
    if (explore == nullptr || !explore->ExploreDataDic()) {
        return nullptr;
    }
    return explore->ExploreDataDic()->Find(farsail::Format(exploreType));
}

// Logging happens here under the caller's name, but the null still goes back, so each caller picks
// its own substitute for the missing row.
std::shared_ptr<Table::explore_scene_npc_type> NpcTypeRow(int32_t typeId, std::string_view caller) {
    auto row = TableCache::Instance().explore_scene_npc_typeTable()->Get(typeId);
    if (!row) {
        Log::Error("ExploreData." + std::string(caller) + ": no explore_scene_npc_type row " +
                   farsail::Format(typeId));
    }
    return row;
}

// Keeps a malformed number apart from a genuine 0.
std::optional<int32_t> Int(std::string_view text) {
    farsail::ParseResult<int32_t> parsed = farsail::ParseInt32(text);
    return parsed ? std::optional<int32_t>(*parsed) : std::nullopt;
}

int32_t RoleLv() {
    TreeData::Role* role = farsail::treewalk::Role(Root());
    return role != nullptr ? role->Lv() : 0;
}

farsail::engine::Vec2 Vec2Of(float x, float y) {
    return farsail::engine::Vec2{x, y};
}

std::string SceneName(int32_t sceneId) {
    auto row = TableCache::Instance().sceneTable()->Get(sceneId);
    if (!row) {
        Log::Error("ExploreData: no scene row " + farsail::Format(sceneId));
        return std::string();
    }
    return row->name();
}

}  // namespace

// ------------------------------------------------------------------ [log]

int32_t ExploreData::RecordCurexploreType(int32_t CurexploreType) {
    // The type becomes current only if the unlock check passes, yet the argument is returned
    // either way. The return value therefore does not tell whether it was recorded.
    if (UnLockMgr::Instance().Assert(1, farsail::Format(CurexploreType))) {
        CurExploreType(CurexploreType);
    }
    return CurexploreType;
}

void ExploreData::OpenLog(std::function<void()> callback) {
    // Only the first successful opening asks the server; from then on the callback runs at once,
    // inside this call.
    if (!IsFirstOpen) {
        if (callback) {
            callback();
        }
        return;
    }
    TreeData::Root* root = Root();
    if (root == nullptr) {
        Log::Error("ExploreData.OpenLog: no data tree, the log is not fetched");
        return;
    }
    // Cleared only after the tree was found, so a call made too early can be repeated and will
    // still fetch. It is cleared before the request goes out, so a second call during the wait
    // runs its callback without waiting for the answer.
    IsFirstOpen = false;
    // The request is handed nothing but the callback, so its type and number have to be in the
    // Temp node before it is sent.
    root->Our()->Temp()->IdType(CurExploreType());
    root->Our()->Temp()->Num(1);
    ProtoCenter::Explore_Search(std::move(callback));
}

// ------------------------------------------------------------------ [server objects]

std::shared_ptr<TreeData::MLstone> ExploreData::GetItemByKey(const std::string& key) const {
    // A linear search that returns the first entry with the key. The shared pointer keeps that
    // object alive even if the list is replaced afterwards.
    TreeData::Sea* sea = farsail::treewalk::Sea(Root());
    if (sea == nullptr || !sea->MLst()) {
        return nullptr;
    }
    for (const auto& one : *sea->MLst()) {
        if (one && one->Key() == key) {
            return one;
        }
    }
    return nullptr;
}

// Sources are tried in a fixed order: a tabId other than -1 wins without the key being looked at,
// then the server object with that key, then the temporary monster list. Only the server object
// fills in key and monster. True means that a source was found; the table row in config->config
// can still be null.
bool ExploreData::GetConfigByKey(const std::string& key, std::shared_ptr<ExploreConfig>& config,
                                 int32_t tabId) const {
    TableMgr& tables = TableMgr::Instance();
    if (tabId != -1) {
        config = std::make_shared<ExploreConfig>();
        config->config = tables.GetNewEPTable(tabId);
        return true;
    }
    if (auto monster = GetItemByKey(key)) {
        config = std::make_shared<ExploreConfig>();
        config->key = key;
        config->monster = monster;
        config->config = tables.GetNewEPTable(monster->NpcId());
        return true;
    }
    if (TreeData::SeaTemp* temp = farsail::treewalk::SeaTemp(Root());
        temp != nullptr && temp->SeaMonsterList()) {
        for (const auto& one : *temp->SeaMonsterList()) {
            if (one && one->Key() == key) {
                config = std::make_shared<ExploreConfig>();
                config->config = tables.GetNewEPTable(one->ExpId());
                return true;
            }
        }
    }
    // Resetting the output stops a caller who reuses its pointer from reading the result of an
    // earlier lookup.
    config = nullptr;
    return false;
}

// A pure existence test: -1 forces the search by key and the configuration found is dropped.
bool ExploreData::GetConfigByKey(const std::string& key) const {
    std::shared_ptr<ExploreConfig> config;
    return GetConfigByKey(key, config, -1);
}

bool ExploreData::AsertMonsterPs(const std::string& key, bool isSmall, int32_t typeId) {
    // An object that is neither on the server list nor on the temporary one is gone, so it is
    // taken out of the scene and the player is told before stamina matters. Small ones skip this
    // lookup.
    if (!isSmall && !GetConfigByKey(key)) {
        SceneSer::Instance().RemoveOne(key);
        Msg::Show("怪物已刷新");
        return false;
    }
    auto row = NpcTypeRow(typeId, "AsertMonsterPs");
    // A missing type row makes the cost 0, and a cost of 0 passes whatever stamina is left.
    const int64_t needPs = row ? row->usePs : 0;
    Log::Info("needPs:" + farsail::Format(needPs));
    Log::Info("nowPs:" + farsail::Format(SceneMainData::FirstPSTime));
    return needPs == 0 || SceneMainData::FirstPSTime >= needPs;
}

// Has the same side effects as AsertMonsterPs when the object is gone, and an empty text is then
// the sign of it. Otherwise the cost is written as item id and amount: a usePs of 10 gives
// "320008_10".
std::string ExploreData::GetMonsterPs(const std::string& key, bool isSmall, int32_t typeId) {
    if (!isSmall && !GetConfigByKey(key)) {
        SceneSer::Instance().RemoveOne(key);
        Msg::Show("怪物已刷新");
        return std::string();
    }
    auto row = NpcTypeRow(typeId, "GetMonsterPs");
    return farsail::Format(kStaminaItemId) + "_" + farsail::Format(row ? row->usePs : 0);
}

// ------------------------------------------------------------------ [counts and times]

int64_t ExploreData::GetCurNum(int32_t exploreType) const {
    auto entry = ExploreEntry(exploreType);
    return entry ? entry->Times() : 0;
}

int64_t ExploreData::GetExtraTimes(int32_t key) const {
    auto entry = ExploreEntry(key);
    return entry ? entry->ExtraTimes() : 0;
}

// The daily limit is the table's number plus the extra times from the server: 5 in the row and 2
// extra give 7. Without a row, the extra times alone remain.
int64_t ExploreData::GetDayTimes(int32_t exploreType) const {
    int64_t times = 0;
    if (auto row = TableCache::Instance().explore_scene_npc_typeTable()->Get(exploreType)) {
        times += row->DayTimes;
    }
    return times + GetExtraTimes(exploreType);
}

std::string ExploreData::GetDescText(int32_t exploreType) const {
    auto row = TableCache::Instance().explore_scene_npc_typeTable()->Get(exploreType);
    return row ? row->DayDesc() : std::string();
}

// A sea without an entry scores 0, the same as one whose score is 0.
int64_t ExploreData::GetSeaScore(int32_t sea) const {
    TreeData::ExploreServ* serv = GetExploreServ();
    if (serv == nullptr || !serv->SeaScoreDic()) {
        return 0;
    }
    auto entry = serv->SeaScoreDic()->Find(farsail::Format(sea));
    return entry ? entry->Score() : 0;
}

TreeData::ExploreServ* ExploreData::GetExploreServ() const {
    return farsail::treewalk::ExploreServ(Root());
}

int64_t ExploreData::GetExploreScore(int32_t curExplore) const {
    auto row = TableCache::Instance().explore_typeTable()->Get(curExplore);
    if (!row) {
        Log::Error("ExploreData.GetExploreScore: no explore_type row " + farsail::Format(curExplore));
        return 0;
    }
    // The score is not stored as such: it is the amount the player holds of the item named in
    // RankProp.
    return TextTool::GetItemNum(row->RankProp);
}

// Reads a step table of level_times pairs. With "10_1|20_2|30_3", level 25 passes 10 and 20, stops
// at 30 and gets 2, while level 40 runs to the end and gets 3. The levels must ascend, because the
// first one above the player's ends the search.
int64_t ExploreData::GetAssistFightMaxTimes() const {
    auto row = TableCache::Instance().explore_systemTable()->Get(1);
    if (!row || row->AssistFightTimes.empty()) {
        return 0;
    }
    const int32_t lv = RoleLv();
    std::optional<int32_t> previous;
    std::optional<int32_t> last;
    for (std::string_view pair : farsail::text::Split(row->AssistFightTimes, u'|')) {
        if (pair.empty()) {
            continue;
        }
        std::vector<std::string_view> fields = farsail::text::Split(pair, u'_');
        std::optional<int32_t> level = fields.size() == 2 ? Int(fields[0]) : std::nullopt;
        std::optional<int32_t> times = fields.size() == 2 ? Int(fields[1]) : std::nullopt;
        if (!level || !times) {
            Log::Error("ExploreData.GetAssistFightMaxTimes: explore_system 1 AssistFightTimes pair \"" +
                       std::string(pair) + "\" is not level_times; skipped");
            continue;
        }
        if (lv < *level) {
            // Below the first level there is no previous step, so the first pair's own number is
            // used: level 5 gets 1 in the example above.
            return previous.value_or(*times);
        }
        previous = times;
        last = times;
    }
    // Reached when the player is at or past the last level; 0 is left only for a text without one
    // valid pair.
    return last.value_or(0);
}

int64_t ExploreData::RefreshTime() const {
    int64_t interval = kDefaultRefreshInterval;
    if (auto type = TableCache::Instance().explore_typeTable()->Get(CurExploreType())) {
        const auto& npcTypes = TableMgr::Instance().ExploreNpcType;
        const std::vector<int32_t>* list =
            npcTypes && npcTypes->contains(CurExploreType()) ? &npcTypes->at(CurExploreType()) : nullptr;
        std::vector<std::string_view> seconds = farsail::text::Split(type->RefreshInterval, u'|');
        // The type's list of kinds and the '|' list of seconds are matched by position, and the
        // shorter one ends the loop. Zero entries are skipped so that an unset CurSceneNpcType of
        // 0 matches nothing. There is no break, so a later match overrides an earlier one.
        for (size_t i = 0; list != nullptr && i < list->size() && i < seconds.size(); ++i) {
            if ((*list)[i] != 0 && (*list)[i] == CurSceneNpcType) {
                farsail::ParseResult<int64_t> value = farsail::ParseInt64(seconds[i]);
                if (value) {
                    interval = *value;
                } else {
                    Log::Error("ExploreData.RefreshTime: explore_type " + farsail::Format(CurExploreType()) +
                               " RefreshInterval item \"" + std::string(seconds[i]) + "\" is not a number");
                }
            }
        }
    }
    // The interval is a divisor below: zero would be a division by zero, and a negative one would
    // not give a later moment.
    if (interval <= 0) {
        Log::Error("ExploreData.RefreshTime: refresh interval " + farsail::Format(interval) +
                   " of explore_type " + farsail::Format(CurExploreType()) + "; 1800 used");
        interval = kDefaultRefreshInterval;
    }
    TreeData::Global* global = farsail::treewalk::Global(Root());
    const int64_t dayRefresh = global != nullptr ? global->RefreshTime() : 0;
    const int64_t now = TimeTool::SerNowUtcTimeInt();
    // Refreshes are counted from one day before the daily refresh time. With that time at 100000,
    // now at 20000 and an interval of 1800, elapsed is 20000 - 13600 = 6400, the remainder is 1000
    // and the result is 20800. Exactly on a boundary the remainder is 0, so the answer is a full
    // interval ahead and never now itself.
    const int64_t elapsed = now - (dayRefresh - 86400);
    return now + interval - elapsed % interval;
}

// The mere presence of an entry for the hero blocks sending. Without a tree or a dictionary
// nothing is known to be out, so the answer is true.
bool ExploreData::CaveCanSend(int32_t heroId) const {
    TreeData::Explore* explore = farsail::treewalk::Explore(Root());
    return explore == nullptr || !explore->CaveSendDic() ||
           !explore->CaveSendDic()->Find(farsail::Format(heroId));
}

int64_t ExploreData::GetSuggestPower(const Table::explore_pirate& exploreData) const {
    auto npcType = NpcTypeRow(exploreData.explore_scene_npc_type, "GetSuggestPower");
    // A missing type row leaves 0, which is neither 5 nor 2, so the power is then looked up
    // through npcIds.
    const int32_t type = npcType ? npcType->explore_type : 0;
    if (type == 5) {
        farsail::ParseResult<int64_t> power = farsail::ParseInt64(exploreData.PowerCondition);
        if (!power) {
            Log::Error("ExploreData.GetSuggestPower: explore_pirate " + farsail::Format(exploreData.id) +
                       " PowerCondition is not a number");
        }
        return power ? *power : 0;
    }
    if (type == 2) {
        int64_t sum = 0;
        // Type 2 lists several powers that are added up: "1200|800" gives 2000. An item that is no
        // number is logged and left out, and the rest still count.
        for (std::string_view piece : farsail::text::Split(exploreData.PowerCondition, u'|')) {
            farsail::ParseResult<int64_t> value = farsail::ParseInt64(piece);
            if (value) {
                sum += *value;
            } else {
                Log::Error("ExploreData.GetSuggestPower: explore_pirate " + farsail::Format(exploreData.id) +
                           " PowerCondition item \"" + std::string(piece) + "\" is not a number; skipped");
            }
        }
        return sum;
    }
    std::vector<std::string_view> ids = farsail::text::Split(exploreData.npcIds, u'|');
    // Of all the ids only the last one decides the power. An unreadable last id is handled like a
    // missing battle row, with a log line and 0.
    std::optional<int32_t> last = ids.empty() ? std::nullopt : Int(ids.back());
    auto battle = last ? TableMgr::Instance().GetNewBATable(*last) : nullptr;
    if (!battle) {
        Log::Error("ExploreData.GetSuggestPower: explore_pirate " + farsail::Format(exploreData.id) +
                   " names no battle_array row in npcIds");
        return 0;
    }
    return battle->Power;
}

// ------------------------------------------------------------------ [positions]

std::string ExploreData::GetCurPosition(const TreeData::MLstone& item) const {
    return GetCurPosition(SceneMainData::SceneId, item.X(), item.Y());
}

std::string ExploreData::GetCurPosition(int32_t sceneId, float x, float y) const {
    // Halves go to the even neighbour, so 2.5 shows as 2 and 3.5 as 4. The integer cast keeps a
    // decimal part out of the text.
    const auto rounded = [](float v) { return static_cast<int64_t>(farsail::RoundHalfEven(v, 0)); };
    return StringTool::ChangeTextStr3("坐标：{0}( {1}, {2})", SceneName(sceneId), rounded(x), rounded(y));
}

// The layer is the position, counted from 1, of the rectangle holding the point; 0 means none
// does. With "0_0_10_10|5_5_20_20", the point (2, 2) is on layer 1 and (7, 7), inside both, on
// layer 2.
int32_t ExploreData::GetLayer(int32_t sceneId, float x, float y) const {
    auto road = TableCache::Instance().scene_roadTable()->Get(sceneId);
    if (!road) {
        Log::Error("ExploreData.GetLayer: no scene_road row " + farsail::Format(sceneId));
        return 0;
    }
    if (road->Plane.empty()) {
        return 0;
    }
    int32_t layer = 0;
    int32_t index = 0;
    for (std::string_view rect : farsail::text::Split(road->Plane, u'|')) {
        // Counted before the rectangle is checked, so a malformed one still uses up its number and
        // those after it keep theirs.
        ++index;
        std::vector<std::string_view> fields = farsail::text::Split(rect, u'_');
        float v[4] = {};
        bool ok = fields.size() == 4;
        for (size_t i = 0; ok && i < 4; ++i) {
            farsail::ParseResult<float> parsed = farsail::ParseFloat(fields[i]);
            ok = parsed.has_value();
            v[i] = parsed.value;
        }
        if (!ok) {
            Log::Error("ExploreData.GetLayer: scene_road " + farsail::Format(sceneId) +
                       " Plane rectangle \"" + std::string(rect) + "\" is not xmin_ymin_xmax_ymax; skipped");
            continue;
        }
        if (isInNum(x, v[0], v[2]) && isInNum(y, v[1], v[3])) {
            // The loop goes on after a hit, which is what makes the last matching rectangle win.
            layer = index;
        }
    }
    return layer;
}

// ------------------------------------------------------------------ [records]

std::string ExploreData::GetAwardsMsc(std::string_view awards, bool autoNewline) const {
    if (awards.empty()) {
        return std::string();
    }
    farsail::Result<TranTool::Awards> items = TranTool::ToAward(awards);
    if (!items) {
        Log::Error("ExploreData.GetAwardsMsc: awards \"" + std::string(awards) + "\": " + items.error());
        return std::string();
    }
    std::string text;
    int32_t breaks = 1;
    for (const auto& award : *items) {
        if (!award || award->num == 0) {
            continue;
        }
        text += UIToolMain::GetIconName(award->id, -3) + "*" + farsail::Format(award->num) + ",";
        // Length is measured in UTF-16 units, so a Chinese character counts as one and not as its
        // several bytes. With a limit of 20, a break follows the first item that brings the text
        // to 20 units and the next one at 40. Breaks fall only between items.
        if (autoNewline && _AutoNewLineCount_Award > 0 &&
            farsail::utf16::Length(text) >=
                static_cast<size_t>(breaks) * static_cast<size_t>(_AutoNewLineCount_Award)) {
            text += "\n";
            ++breaks;
        }
    }
    // Awards whose amounts are all 0 leave nothing to close with a full stop.
    if (text.empty()) {
        return text;
    }
    // Each item ends in a digit and a comma, perhaps with a line break after it, so the last three
    // units hold the final comma and no other. There "5,\n" becomes "5。", while the separators
    // further ahead stay commas.
    const size_t length = farsail::utf16::Length(text);
    const size_t cut = length >= 3 ? length - 3 : 0;
    std::string tail = farsail::utf16::Substring(text, cut);
    tail = farsail::text::ReplaceAll(tail, "\n", "");
    tail = farsail::text::ReplaceAll(tail, ",", "。");
    return farsail::utf16::Substring(text, 0, cut) + tail;
}

std::string ExploreData::GetHeroListName(std::string_view herolist) const {
    std::string out;
    if (herolist.empty()) {
        return out;
    }
    for (std::string_view item : farsail::text::Split(herolist, u'|')) {
        if (item.empty()) {
            continue;
        }
        std::vector<std::string_view> fields = farsail::text::Split(item, u'_');
        // The hero id is the second field of an item, so an item with a single field names nobody
        // and is logged and skipped.
        std::optional<int32_t> heroId = fields.size() >= 2 ? Int(fields[1]) : std::nullopt;
        auto row = heroId ? TableCache::Instance().heroTable()->Get(*heroId) : nullptr;
        if (!row) {
            Log::Error("ExploreData.GetHeroListName: hero list item \"" + std::string(item) +
                       "\" names no hero row; skipped");
            continue;
        }
        // Every name is followed by a comma, the last one included; GetUserListName builds its
        // list the same way.
        out += row->name() + ",";
    }
    return out;
}

std::string ExploreData::GetUserListName(const std::vector<std::string>& userlist) {
    std::string out;
    for (const std::string& name : userlist) {
        out += name + ",";
    }
    return out;
}

namespace {

// The table side of one record. It is handed out only when all the rows were found, so its user
// needs no further checks.
struct RecordParts {
    std::string content;
    std::shared_ptr<Table::explore_pirate> pirate;
    std::string place;
};

// The record's template, pirate row and place text; nullopt (logged) when a row is missing.
std::optional<RecordParts> ReadRecord(const TreeData::EptRecoredTempListone& one) {
    TableCache& cache = TableCache::Instance();
    auto record = cache.record_exploreTable()->Get(one.EptType());
    auto pirate = TableMgr::Instance().GetNewEPTable(one.CfgId());
    auto scene = cache.sceneTable()->Get(one.SceneId());
    // All three rows are looked up before the test, and the message names the first one missing in
    // the order template, pirate, scene.
    if (!record || !pirate || !scene) {
        Log::Error("ExploreData.EptRecord: record " + farsail::Format(one.Key()) + " misses " +
                   (!record   ? "record_explore row " + farsail::Format(one.EptType())
                    : !pirate ? "explore_pirate row " + farsail::Format(one.CfgId())
                              : "scene row " + farsail::Format(one.SceneId())));
        return std::nullopt;
    }
    // The record itself carries no coordinates here; they come from the scene's points, and an
    // unknown point shows as 0,0.
    const auto [x, y] = ExploreData::PiratePoint(*pirate, one.SceneId());
    RecordParts parts;
    parts.content = record->Content();
    parts.pirate = pirate;
    parts.place =
        pirate->name() + "(" + scene->name() + ":" + farsail::Format(x) + "," + farsail::Format(y) + ")";
    return parts;
}

}  // namespace

// The point is found by the pirate's point type first and its level second; a miss at either step
// gives {0, 0}. The casts cut off the fraction, so 12.9 becomes 12, unlike the rounding in
// GetCurPosition.
std::pair<int32_t, int32_t> ExploreData::PiratePoint(const Table::explore_pirate& pirate, int32_t sceneId) {
    ScenePoint& points = ScenePoint::Instance();
    const PointType type = points.GetPointTypeByTab(pirate.explore_scene_npc_type);
    if (type == PointType::none) {
        return {0, 0};
    }
    ScenePoint::Points all = points.GetScenePoint(sceneId, -1);
    auto levels = all.find(type);
    if (levels == all.end()) {
        return {0, 0};
    }
    auto point = levels->second.find(pirate.Lv);
    if (point == levels->second.end() || !point->second) {
        return {0, 0};
    }
    return {static_cast<int32_t>(point->second->pointPos.x), static_cast<int32_t>(point->second->pointPos.y)};
}

std::string ExploreData::EptRecord(const TreeData::EptRecoredTempListone& oneRecord,
                                   const std::vector<std::string>& userName) const {
    std::optional<RecordParts> parts = ReadRecord(oneRecord);
    if (!parts) {
        return std::string();
    }
    // The substitutions, each computed once; a token is replaced where the template holds
    // it and the text put in is never scanned again.
    std::optional<std::string> award;
    // An empty optional means not computed yet. An empty text is a valid result, so it could not
    // serve as that mark.
    std::optional<std::string> heroes;
    std::optional<std::string> users;
    std::optional<std::string> damage;
    const std::string place = StringTool::ChangeRedColor(parts->place);
    static constexpr std::string_view kPlaceToken = "N(PF:X,Y)";
    const std::string& content = parts->content;
    std::string out;
    out.reserve(content.size() + 64);
    for (size_t i = 0; i < content.size();) {
        // The place token is longer than one character and has to be taken whole, so it is tried
        // before the switch. Near the end of the template the comparison sees a shorter piece and
        // simply fails.
        if (content.compare(i, kPlaceToken.size(), kPlaceToken) == 0) {
            out += place;
            i += kPlaceToken.size();
            continue;
        }
        // Every capital A, H, U or D in the template is a token, so a template cannot show these
        // letters as plain text. Bytes of multi-byte UTF-8 characters never equal an ASCII letter
        // and pass through unchanged.
        switch (content[i]) {
            case 'A':
                if (!award) {
                    std::string merged;
                    // If the award text cannot be read, merged stays empty, so the token is
                    // replaced by nothing and the rest of the record still appears.
                    farsail::Result<TranTool::Awards> removal = TranTool::ToRemovalAward(oneRecord.Awards());
                    if (removal) {
                        merged = TranTool::ToAwardStr(*removal);
                    } else {
                        Log::Error("ExploreData.EptRecord: awards \"" + oneRecord.Awards() +
                                   "\": " + removal.error());
                    }
                    award = farsail::text::ReplaceAll(GetAwardsMsc(merged, true), "\n", "");
                }
                out += *award;
                break;
            case 'H':
                if (!heroes) {
                    heroes = GetHeroListName(oneRecord.HeroList());
                }
                out += *heroes;
                break;
            case 'U':
                if (!users) {
                    users = GetUserListName(userName);
                }
                out += *users;
                break;
            case 'D':
                if (!damage) {
                    damage = farsail::Format(oneRecord.Damage());
                }
                out += *damage;
                break;
            default:
                out += content[i];
                break;
        }
        ++i;
    }
    return out;
}

// Returns the template text ahead of the token on its line, with each earlier line reduced to a
// bare line break so that the row stays the same. For "ab\ncdH" and "H" the first part is "\ncd",
// or "\ncdH" with withtryfind. It is nullopt when the token or the template is missing; the
// pirate's name comes back in both cases.
std::pair<std::optional<std::string>, std::string> ExploreData::_WithOutLineEptcord(
    const TreeData::EptRecoredTempListone& ep, std::string_view tryfind, bool withtryfind) const {
    auto record = TableCache::Instance().record_exploreTable()->Get(ep.EptType());
    auto pirate = TableMgr::Instance().GetNewEPTable(ep.CfgId());
    const std::string pirateName = pirate ? pirate->name() : std::string();
    if (!record) {
        Log::Error("ExploreData._WithOutLineEptcord: no record_explore row " + farsail::Format(ep.EptType()));
        return {std::nullopt, pirateName};
    }
    const std::string content = record->Content();
    std::string breaks;
    for (std::string_view line : farsail::text::Split(content, u'\n')) {
        const size_t at = line.find(tryfind);
        if (at != std::string_view::npos) {
            std::string found = breaks + std::string(line.substr(0, at));
            if (withtryfind) {
                found += tryfind;
            }
            return {found, pirateName};
        }
        Log::Warning(line);
        breaks += "\n";
    }
    Log::Info("Can't find " + std::string(tryfind));
    return {std::nullopt, pirateName};
}

// ------------------------------------------------------------------ [ships panel]

namespace {

bool HasShipsOut() {
    TreeData::Hero* hero = farsail::treewalk::Hero(Root());
    return hero != nullptr && hero->SeaSendDic() && !hero->SeaSendDic()->empty();
}

// The object passed must be the panel's root, since "icon" and "scroll" are looked up beneath it.
// Moving the panel and turning the icon are passed over when the part is absent.
void SetShipPanel(farsail::engine::SceneObject& panel, bool expanded) {
    farsail::engine::Transform& root = panel.GetTransform();
    if (auto* rect = farsail::engine::ui::RectTransform::Of(&panel)) {
        rect->SetAnchoredPosition(expanded ? Vec2Of(0, 250) : Vec2Of(0, 0));
    }
    if (farsail::engine::Transform* icon = root.Find("icon")) {
        icon->SetLocalEulerAngles({0, 0, expanded ? -90.0f : 180.0f});
    }
    TranTool::SetActive(&root, expanded, "scroll");
}

}  // namespace

farsail::engine::SceneObject* ExploreData::InitShipSit(farsail::engine::Transform* paremt) {
    farsail::engine::Template* prefab = nullptr;
    // The callback writes to a local variable that is read right after, so this depends on the
    // template being delivered before LoadUIPrefab returns.
    AssetLoadOld::Instance().LoadUIPrefab("Dispatch",
                                          [&prefab](farsail::engine::Template* t) { prefab = t; });
    if (prefab == nullptr) {
        Log::Error("ExploreData.InitShipSit: no template UIPrefab/Dispatch");
        return nullptr;
    }
    farsail::engine::SceneObject* panel = prefab->Instantiate(paremt);
    // Visibility is decided once, at creation; a ship sent out later does not show the panel by
    // itself.
    panel->SetActive(HasShipsOut());
    // Held through a shared pointer because the click handler outlives this function and copies of
    // it must share one state. It starts as false, so the first click opens the panel.
    auto expanded = std::make_shared<bool>(false);
    if (EventTriggerListener* listener = EventTriggerListener::Get(panel)) {
        listener->onClick = [expanded](farsail::engine::SceneObject* go) {
            if (go == nullptr) {
                return;
            }
            *expanded = !*expanded;
            SetShipPanel(*go, *expanded);
            // The list is built on each opening, so it shows the ships that are out at that
            // moment.
            if (*expanded) {
                ExploreData::Instance().ShowShipSit(&go->GetTransform());
            }
        };
    }
    return panel;
}

void ExploreData::ShowShipSit(farsail::engine::Transform* paremt) {
    farsail::engine::Transform* scroll = paremt != nullptr ? paremt->Find("scroll") : nullptr;
    LoopScroll* list = scroll != nullptr ? scroll->Owner().GetComponent<LoopScroll>() : nullptr;
    if (list == nullptr) {
        Log::Error("ExploreData.ShowShipSit: the panel has no list on \"scroll\"");
        return;
    }
    // The cell callback needs the ships after this function has returned, so they are shared with
    // it. The list is a snapshot that later changes of the dictionary do not resize.
    auto ships = std::make_shared<std::vector<std::shared_ptr<TreeData::SeaSendDicone>>>();
    if (TreeData::Hero* hero = farsail::treewalk::Hero(Root()); hero != nullptr && hero->SeaSendDic()) {
        std::vector<std::string> seen;
        for (const auto& [key, one] : *hero->SeaSendDic()) {
            if (!one) {
                continue;
            }
            std::string id =
                one->SceneId() + "#" + farsail::Format(one->X()) + "#" + farsail::Format(one->Y());
            // Entries with the same scene and point make one row, and the first is kept. The '#'
            // between the parts keeps 1 and 23 distinct from 12 and 3.
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
                continue;
            }
            seen.push_back(std::move(id));
            ships->push_back(one);
        }
    }
    list->BeginPos = Vec2Of(0, 0);
    list->space = Vec2Of(0, 0);
    list->InitItems(static_cast<int32_t>(ships->size()), [ships, list](farsail::engine::Transform* cell,
                                                                       int32_t index, bool onlySize) {
        // A call that only asks for the size, or has no cell or an index outside the snapshot,
        // skips the filling and still gets the size below.
        if (!onlySize && cell != nullptr && index >= 0 && static_cast<size_t>(index) < ships->size()) {
            cell->Owner().SetName(farsail::Format(index));
            const auto& one = (*ships)[static_cast<size_t>(index)];
            std::optional<int32_t> sceneId = Int(one->SceneId());
            const int32_t layer =
                sceneId ? ExploreData::Instance().GetLayer(*sceneId, one->X(), one->Y()) : 0;
            // A nonzero layer is possible only if the scene id was readable, which is what allows
            // *sceneId to be used in the text.
            if (layer != 0) {
                TranTool::SetText(cell,
                                  StringTool::ChangeTextStr2("{0}（{1}层", SceneName(*sceneId), layer) +
                                      StringTool::ChangeTextStr2(":{0},{1}）", one->X(), one->Y()),
                                  "text");
            }
        }
        return list->ItemDefaultSize();
    });
}

// ------------------------------------------------------------------ [layouts]

std::shared_ptr<SceneData> ExploreData::GetSceneData(const std::string& sceneName) {
    // Callers asking for the same scene share one layout object, so a change made through one
    // pointer is seen by all.
    if (auto it = sceneData.find(sceneName); it != sceneData.end()) {
        return it->second;
    }
    farsail::Result<std::shared_ptr<SceneData>> read = SceneData::ReadToFile(sceneName, true);
    // A failed or empty read is not remembered, so the next request for this scene tries the file
    // again.
    if (!read || !*read) {
        Log::Error("ExploreData.GetSceneData: scene " + sceneName + ": " +
                   (read ? "empty layout" : read.error()));
        return nullptr;
    }
    sceneData.emplace(sceneName, *read);
    return *read;
}
