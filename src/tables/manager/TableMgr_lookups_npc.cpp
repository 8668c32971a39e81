// TableMgr: story NPC placements of the main story, built from the npcCtr and
// sceneTra cells of the main talk table by InitStoryMainNpcPos (an entry point
// of the script assembly, run after the routes between scenes exist). The main
// task of a talk row is its id / 10. Only adds to maps the constructor made.
// A malformed entry is skipped with one error line naming the talk.
#include <algorithm>

#include "scene/AllScenePathFind.h"
#include "tables/manager/TableMgrRecords.h"
#include "tables/manager/TableMgr_lookups.h"
#include "util/TextTool.h"

using namespace farsail::tables::lookups;

namespace {

constexpr char16_t kGroupSeparator = u'\u2021';  // '‡'
constexpr int32_t kFirstMainTask = 10101;

// Every non-empty piece of a story NPC cell: groups split on '‡', then on '|'.
template <typename Fn>
void ForEachEntry(const std::string& cell, Fn fn) {
    for (std::string_view group : Split(cell, kGroupSeparator)) {
        for (std::string_view piece : Split(group, u'|')) {
            if (!piece.empty()) {
                fn(piece);
            }
        }
    }
}

// An entry whose fields 0 to 3 are missing or no numbers, or whose point lacks a part.
void SkipMalformed(int32_t talkId, std::string_view cell, std::string_view entry) {
    farsail::engine::Log::Error("InitStoryMainNpcPos: main_talk " + farsail::Format(talkId) + " " +
                                std::string(cell) + ": malformed entry '" + std::string(entry) + "' skipped");
}

std::string ShortNpcName(std::string name) {
    if (name.find("传送") != std::string::npos) {
        return name;
    }
    if (size_t at = name.find('('); at != std::string::npos) {
        return name.substr(0, at);
    }
    if (size_t at = name.find("（"); at != std::string::npos) {
        return name.substr(0, at);
    }
    return name;
}

}  // namespace

void TableMgr::InitStoryMainNpcPos() {
    TableCache& cache = Cache();
    for (const auto& [key, row] : *cache.npcTable()) {
        npcNameMap.emplace(ShortNpcName(row->name()), key);
    }

    // NPC id -> the main tasks handed in at that NPC, in table order.
    IntMap<std::vector<int32_t>> handIn;
    auto mains = cache.mainTable();
    for (const auto& [key, row] : *mains) {
        if (!row->overplace.empty()) {
            handIn[IntOr(row->overplace)].push_back(key);
        }
    }
    // AllScenePathFind.AllScenePos[0]: NPC id -> scene id, when the route finding has built it.
    auto npcScene = [](int32_t npcId) -> std::optional<int32_t> {
        if (!AllScenePathFind::Exists()) {
            return std::nullopt;
        }
        const auto& all = AllScenePathFind::Instance().AllScenePos;
        auto npcs = all.find(0);
        if (npcs == all.end()) {
            return std::nullopt;
        }
        auto it = npcs->second.find(npcId);
        return it == npcs->second.end() ? std::nullopt : std::optional<int32_t>(it->second);
    };

    auto noteOver = [this](int32_t m, int32_t npcId, int32_t saveTo) {
        std::vector<int32_t>& over = mainStoryOverNpcMoveOur[saveTo];
        if (m < saveTo && std::find(over.begin(), over.end(), npcId) == over.end()) {
            over.push_back(npcId);
        }
    };
    // Claims the hand-in tasks of npcId between m and saveTo; drops the last claimed one
    // from the NPC's list. make(id) gives the entry recorded for a claimed task.
    auto claim = [&](int32_t npcId, int32_t m, int32_t saveTo, auto make) {
        auto list = handIn.find(npcId);
        if (list == handIn.end()) {
            return;
        }
        std::optional<int32_t> last;
        for (int32_t id : list->second) {
            if (m < id && id < saveTo) {
                if (!npcTaskFind.emplace(id, make()).second) {
                    farsail::engine::Log::Error("InitStoryMainNpcPos: main task " + farsail::Format(id) +
                                                " claimed again, the first claim kept");
                }
                last = id;
            }
        }
        if (last) {
            std::vector<int32_t>& ids = list.value();
            ids.erase(std::find(ids.begin(), ids.end(), *last));
        }
    };

    for (const auto& [talkKey, talk] : *cache.main_talkTable()) {
        const int32_t talkId = talk->id;  // named: clang 14 cannot capture a structured binding
        const int32_t m = talkId / 10;
        if (!talk->npcCtr.empty()) {
            std::shared_ptr<Table::main> mainRow = mains->Get(m);
            ForEachEntry(talk->npcCtr, [&](std::string_view piece) {
                std::optional<TaskNpcCtrData> parsed = TaskNpcCtrData::Parse(piece, m);
                if (!parsed) {
                    SkipMalformed(talkId, "npcCtr", piece);
                    return;
                }
                auto e = std::make_shared<TaskNpcCtrData>(*parsed);
                if (e->SaveToMainId < 1) {
                    return;
                }
                int32_t s = e->SceneId;
                if (s == 0) {
                    if (!mainRow) {
                        return;
                    }
                    if (!mainRow->overplace.empty()) {
                        std::optional<int32_t> scene = npcScene(IntOr(mainRow->overplace));
                        s = scene.value_or(0);
                    } else if (!mainRow->open.empty()) {
                        s = IntOr(Before(mainRow->open, '#'));
                    } else {
                        return;
                    }
                    if (s == 0) {
                        return;
                    }
                }
                if (e->npcId == 0) {
                    return;
                }
                std::vector<std::shared_ptr<TaskNpcCtrData>>& placed = StoryMainNpcPos[s][e->SaveToMainId];
                noteOver(m, e->npcId, e->SaveToMainId);
                if (e->talkId == 1) {
                    mainStoryStartNpcMoveOur[m].push_back(e);
                }
                placed.push_back(e);
                claim(e->npcId, m, e->SaveToMainId, [&] {
                    e->SceneId = s;
                    return e;
                });
            });
        }
        if (!talk->sceneTra.empty()) {
            ForEachEntry(talk->sceneTra, [&](std::string_view piece) {
                std::optional<TaskNpcSceneCtrData> parsed = TaskNpcSceneCtrData::Parse(piece, m);
                if (!parsed) {
                    SkipMalformed(talkId, "sceneTra", piece);
                    return;
                }
                auto p = std::make_shared<TaskNpcSceneCtrData>(*parsed);
                if (p->npcId == 0) {
                    if (m != kFirstMainTask && p->talkId == 1) {
                        AddFirst(StoryOurScenePos, m, p, "StoryOurScenePos");
                    }
                    return;
                }
                if (p->SaveToMainId < 1) {
                    return;
                }
                const int32_t s = p->sceneId;
                std::vector<std::shared_ptr<TaskNpcSceneCtrData>>& placed =
                    StoryNpcScenePos[s][p->SaveToMainId];
                noteOver(m, p->npcId, p->SaveToMainId);
                auto moved = [&] {
                    auto e = std::make_shared<TaskNpcCtrData>();
                    e->npcId = p->npcId;
                    e->SceneId = s;
                    e->BeginMainId = p->BeginMainId;
                    e->endPos = p->Pos;
                    e->SaveToMainId = p->SaveToMainId;
                    return e;
                };
                if (p->talkId == 1) {
                    mainStoryStartNpcMoveOur[m].push_back(moved());
                }
                placed.push_back(p);
                claim(p->npcId, m, p->SaveToMainId, moved);
            });
        }
    }
}
