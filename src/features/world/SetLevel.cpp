/*
 * Builds a row of figures, one per level of the player's current section, and walks the player to
 * the current one to start its battle. Build sizes the floor, places the camp NPCs, adds the
 * nearest figures at once and the rest one per frame, then starts Proximity, which opens talk
 * bubbles near the player. ShowOne names each figure by its level id, and ClickSkel reads that
 * name back on a press. ClickSkel locks input globally for the walk; arrival, LockGuard or
 * teardown gives it back. ClickMen1 and GoNextLevel close a finished section and load the camp
 * scene.
 */
#include "features/world/SetLevel.h"

// Sections: [build] [figures] [camp npcs] [talk] [presses] [input lock]

#include <algorithm>
#include <cmath>
#include <optional>

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/AllValueData_walk.gen.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "resources/SkelLoad.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneNpcData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"
#include "util/ListTool.h"
#include "util/MathTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::EndOfFrame;
using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::NextFrame;
using farsail::engine::Routine;
using farsail::engine::RoutineHandle;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::WaitSeconds;

namespace {

// Serves both as the key of the scene row that supplies the displayed name and as the scene
// GoNextLevel loads after a section is finished.
constexpr int32_t kCampSceneId = 5000;

// A failed script call is only logged, so the native steps after it still run.
void CallScript(const char* fun) {
    farsail::Result<void> called = Launch::CallHotFixFun(fun, "MainCallFix", {});
    if (!called.ok()) {
        Log::Error(std::string("SetLevel: script function ") + fun + " failed: " + called.error());
    }
}

// Turns a failed parse into nullopt, so table text and object names that hold no number can be
// skipped or reported by the caller.
std::optional<int32_t> Int(std::string_view text) {
    farsail::ParseResult<int32_t> parsed = farsail::ParseInt32(text);
    return parsed ? std::optional<int32_t>(*parsed) : std::nullopt;
}

std::shared_ptr<Table::level> LevelRow(int32_t id) {
    return TableCache::Instance().levelTable()->Get(id);
}

// The level ids of a section counted over all chapters; empty (logged) when unknown.
std::vector<int32_t> SectionLevels(int32_t sectionId) {
    // The level index is filled on first use; whichever caller comes first pays for it.
    TableMgr& tables = TableMgr::Instance();
    if (!tables.LevelIds) {
        tables.InitLevelIds();
    }
    // Sections are counted through all chapters, seven to a chapter: section 7 gives 6 / 7 + 1 =
    // 1, section 8 gives 7 / 7 + 1 = 2. The index is keyed by chapter first, then by the section
    // number GetRealSectionId returns.
    const int32_t chapter = (sectionId - 1) / 7 + 1;
    const int32_t section = StringTool::GetRealSectionId(sectionId);
    if (tables.LevelIds && tables.LevelIds->contains(chapter) &&
        tables.LevelIds->at(chapter).contains(section)) {
        return tables.LevelIds->at(chapter).at(section);
    }
    Log::Error("SetLevel: no levels of chapter " + farsail::Format(chapter) + " section " +
               farsail::Format(section));
    // An empty list makes Build's figure count 0, so no figure is added but the rest of the camp
    // set-up still runs.
    return {};
}

// The first NPC of the level's line-up, replaced by every later boss of it; 0 when none.
int32_t FigureId(const Table::level& row) {
    auto lineUp = TableMgr::Instance().GetNewBATable(row.battleid);
    if (!lineUp) {
        return 0;
    }
    int32_t figure = 0;
    bool first = true;
    for (std::string_view entry : farsail::text::Split(lineUp->npcInfo, u'|')) {
        // Entries are separated by "|" and their fields by "_", with the NPC id first. In
        // "101_1|205_1|307_1", 101 is taken first; if 205 and 307 both have IsBoss 2, the result
        // is 307. An entry without a readable id is skipped and does not count as the first.
        std::optional<int32_t> npc = Int(farsail::text::Split(entry, u'_').front());
        if (!npc) {
            continue;
        }
        if (first) {
            figure = *npc;
            first = false;
            continue;
        }
        auto npcRow = TableCache::Instance().npc_battleTable()->Get(*npc);
        if (npcRow && npcRow->IsBoss == 2) {
            figure = *npc;
        }
    }
    return figure;
}

// Gives null for an empty handle as well as for one whose object is gone, so callers need a single
// check.
Transform* Tran(const SetLevel::Node& node) {
    farsail::engine::SceneObject* object = node.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

}  // namespace

TreeData::Level* SetLevel::LevelData() {
    return farsail::treewalk::Level(AllValueData::Instance().rootData.get());
}

// ------------------------------------------------------------------ [build]

void SetLevel::OnStart() {
    StartRoutine(Build(), "SetLevelBuild");
}

Routine SetLevel::Build() {
    // Set before the early exits below, so the instance is reachable even when the row cannot be
    // built.
    Instance = this;
    PosItems.clear();
    TreeData::Level* level = LevelData();
    if (level == nullptr) {
        Log::Error("SetLevel: no player level data; the camp row is not built");
        co_return;
    }
    // Zero means no progress is stored yet; the first level and section are written back to the
    // level data, so later readers such as ClickSkel see them too.
    if (level->OnLevelId() == 0) {
        level->OnLevelId(1);
    }
    if (level->SectionId() == 0) {
        level->SectionId(1);
    }
    // ShowOne compares every level with this value to pick its talk line and to place the marker,
    // so it has to be set before the first figure is built.
    m_onLevelId = level->OnLevelId();
    const int32_t sectionId = level->SectionId();
    auto current = LevelRow(m_onLevelId);
    if (!current) {
        Log::Error("SetLevel: no level row " + farsail::Format(m_onLevelId) + " for the current level");
    }
    m_list = SectionLevels(sectionId);
    const int32_t n = static_cast<int32_t>(m_list.size());
    Transform* grid = GetTransform().Find("npc/grid");
    if (Transform* choose = GetTransform().Find("choose")) {
        m_choose = Node(&choose->Owner());
    }
    if (grid == nullptr || grid->ChildCount() == 0) {
        Log::Error("SetLevel: no figure template under npc/grid");
        co_return;
    }

    // Figure i stands at modifyX + space * i - 10, so the last one, i = n - 1, is space - 5 units
    // before this end. The camera limit below stops 10 units short of it, and the exit NPC stands
    // 3 units short.
    const float rowEnd = space * static_cast<float>(n) - 15 + modifyX;
    if (auto floor = SceneMainData::OnFloorData) {
        floor->leftCamPos->set_vec({0, 0, 0});
        floor->rigthCamPos->set_vec({space * static_cast<float>(n) - 25 + modifyX, 0, 0});
        floor->floor->leftPos->set_vec({-15, 0, 0});
        floor->floor->rightPos->set_vec({rowEnd, 0, 0});
    }
    // The first cached floor entry gets the same right end as the live floor, so the two agree.
    if (auto data = SceneMainData::sceneData;
        data && data->cacheFloorDatas && !data->cacheFloorDatas->empty()) {
        (*data->cacheFloorDatas)[0]->endPos = rowEnd;
    }

    // False once the current level has moved on to another section, which means this section's
    // levels are done. The marker is then hidden and the start position no longer follows the
    // current level.
    m_inSection = current && current->section == StringTool::GetRealSectionId(sectionId);
    std::vector<int32_t> atOnce;
    if (m_inSection) {
        // Gates count from 1 and row indexes from 0: gate 5 is index 4. The start position below
        // equals the x of that figure.
        const int32_t target = current->gate - 1;
        SceneMainData::setLevelPos = {modifyX + space * static_cast<float>(target) - 10, 0, 0};
        // Collects the indexes around the current level so that the figures near the player exist
        // from the start. Indexes outside 0 to n - 1 are dropped here, because they are used
        // unchecked on m_list later.
        ListTool::FunNearIndex(
            target, 4,
            [&](int32_t i) {
                if (i < 0 || i >= n) {
                    return true;
                }
                atOnce.push_back(i);
                return false;
            },
            [&](int32_t i) {
                if (i < 0 || i >= n) {
                    return true;
                }
                atOnce.push_back(i);
                return false;
            });
    } else {
        // With no current level in this section, the start is the x that index 14 has in the row,
        // and the figures built first are that one and the two before it.
        SceneMainData::setLevelPos = {modifyX + space * 14 - 10, 0, 0};
        for (int32_t i : {12, 13, 14}) {
            if (i < n) {
                atOnce.push_back(i);
            }
        }
    }
    // Runs after setLevelPos is written, so the script can already read the new position.
    // SetNpcPos below depends on the same value for the guide.
    CallScript("SetLevelPos");

    SetNpcPos(m_onLevelId, m_list);
    for (int32_t i : atOnce) {
        ShowOne(m_list[static_cast<size_t>(i)], i);
    }
    // The template is hidden once the first batch stands. ShowOne activates each figure itself, so
    // those added later still appear.
    grid->Child(0)->Owner().SetActive(false);

    for (int32_t i = 0; i < n; ++i) {
        if (std::find(atOnce.begin(), atOnce.end(), i) != atOnce.end()) {
            continue;
        }
        // One figure per frame spreads the loading cost of the long row instead of stalling a
        // single frame.
        co_await NextFrame{};
        ShowOne(m_list[static_cast<size_t>(i)], i);
    }

    if (auto scene = TableCache::Instance().sceneTable()->Get(kCampSceneId);
        scene && SceneMainData::sceneData) {
        SceneMainData::sceneData->sceneName = scene->name();
    }
    // Started only after the last figure is built, so PosItems no longer grows while Proximity
    // walks through it.
    StartRoutine(Proximity(), "SetLevelTalk");
    roleId = level->FirstPlayer();
    if (SceneMove* move = SceneMove::Instance()) {
        move->SetActiveByCamera();
    }
}

// ------------------------------------------------------------------ [figures]

void SetLevel::ShowOne(int32_t levelId, int32_t index) {
    auto row = LevelRow(levelId);
    if (!row) {
        Log::Error("SetLevel: no level row " + farsail::Format(levelId) + "; its figure is not built");
        return;
    }
    // Resolved before anything is added to the grid, so a level without a usable line-up leaves a
    // gap in the row rather than an empty figure; the other figures keep their places.
    const int32_t figureId = FigureId(*row);
    if (figureId == 0) {
        Log::Error("SetLevel: the line-up " + farsail::Format(row->battleid) + " of level " +
                   farsail::Format(levelId) + " names no NPC; its figure is not built");
        return;
    }
    Transform* grid = GetTransform().Find("npc/grid");
    Transform* figure = TranTool::AddChildOne(grid);
    if (figure == nullptr) {
        return;
    }
    figure->Owner().SetActive(true);
    // The key leaves out modifyX, while the figure's local x includes it. Proximity therefore
    // measures from the node's real position and not from the key.
    const float key = space * static_cast<float>(index) - 10;
    figure->SetLocalPosition({modifyX + key, 0, 0});
    // ClickSkel parses this name to learn which level was pressed; renaming the figure would break
    // the press.
    figure->Owner().SetName(farsail::Format(levelId));
    SceneMainData::AddOneSceneTran(0, Node(&figure->Owner()), false, "level", 0);

    Transform* spine = figure->Find("spine");
    auto item = std::make_shared<TalkAndItem>();
    // Without a spine the handle stays empty, and Proximity passes over the entry.
    item->top = spine != nullptr ? Node(&spine->Owner()) : Node();
    item->Index = index;
    std::vector<std::string_view> parts;
    // The parts are views into this string, so it must live until the chosen one has been copied
    // into the item.
    const std::string talk = row->talk();
    if (!talk.empty()) {
        parts = farsail::text::Split(talk, u'|');
    }
    // The talk text holds up to three parts: not yet reached, current, finished. With "a|b|c" and
    // current level 12, level 11 says c, level 12 says b and level 13 says a. A missing or empty
    // part falls back to a placeholder sentence.
    const size_t part = levelId < m_onLevelId ? 2 : levelId == m_onLevelId ? 1 : 0;
    item->talk = part < parts.size() && !parts[part].empty() ? std::string(parts[part])
                                                             : StringTool::ChangeTextStr("未填写说话内容!");
    PosItems.insert_or_assign(key, item);

    if (levelId == m_onLevelId) {
        chooseItem = Node(&figure->Owner());
        // There is one marker for the whole row. It moves under the current level's figure, and
        // its local pose is set after the move so that it is relative to that figure.
        if (Transform* choose = Tran(m_choose)) {
            choose->SetParent(figure, false);
            choose->SetLocalPosition({0, 4.48f, 6.62f});
            choose->SetLocalEulerAngles({-210.34f, -1.5f, -1.519f});
            choose->SetLocalScale({3, 3.4f, 1});
            choose->Owner().SetActive(m_inSection);
        } else {
            Log::Error("SetLevel: no choose marker");
        }
    }

    if (spine != nullptr) {
        SkelLoad::LoadMeshSkel(spine, "middle/" + farsail::Format(StringTool::ModifyHeroId(figureId, 0)), 1,
                               BossState::none);
    }
    // The path leads through the marker placed above, so this has to come after the reparenting.
    // The hand is set in world space, 2.5 units over the figure's top.
    if (Transform* hand = figure->Find("choose/findhand")) {
        if (Transform* top = figure->Find("spine/top")) {
            hand->SetPosition(top->Position() + Vec3{0, 2.5f, 0});
        }
        hand->SetLocalScale({0.4f, 0.4f, 0.4f});
    }
    // The plate shows chapter-section-gate, for example 2-3-5 for the fifth gate of section 3 in
    // chapter 2.
    TranTool::SetText(figure,
                      farsail::Format(row->chapter) + "-" + farsail::Format(row->section) + "-" +
                          farsail::Format(row->gate),
                      "namebg/name");
    if (Transform* plate = figure->Find("namebg")) {
        plate->SetLocalScale({6, 1.2f, 1.5f});
        plate->SetLocalPosition({0, 8.7f, 0});
    }
    if (spine != nullptr) {
        if (EventTriggerListener* listener = EventTriggerListener::GetLevelSkel3D(spine)) {
            // The listener sits on the figure, so it holds a checked reference to the screen
            // instead of a bare pointer, and a press after the screen is gone does nothing.
            farsail::engine::Ref<SetLevel> self(this);
            listener->onClick = [self](GameObject* go) {
                if (SetLevel* screen = self.Get()) {
                    screen->ClickSkel(go);
                }
            };
        }
    }
}

// ------------------------------------------------------------------ [camp npcs]

void SetLevel::SetNpcPos(int32_t onId, const std::vector<int32_t>& list) {
    std::shared_ptr<SceneData> data = SceneMainData::sceneData;
    if (!data) {
        return;
    }
    if (auto it = data->npcDatas.find(kGuideNpcId); it != data->npcDatas.end() && it->second) {
        std::shared_ptr<SceneNpcData> guide = it->second;
        // Puts the guide 9 units left of the player's start position and 2 units higher, which is
        // why Build must set setLevelPos first.
        guide->SetPos(SceneMainData::setLevelPos - Vec3{9, -2, 0});
        guide->SetDir(true);
        followNpc = guide;
        if (SceneMainData::isLevelWin == 1) {
            // r is how many gates of the running section are already won. Level 3 gives r = 2, so
            // kGatesPerSection - 2 remain. r = 0 normally means the previous section was just
            // completed; level 1 also gives 0, but nothing is won yet, so it keeps the "remaining"
            // text.
            const int32_t r = (onId - 1) % kGatesPerSection;
            guide->npcTalk =
                onId < 2 || r != 0
                    ? StringTool::ChangeTextStr1("【4】还剩{0}关可通关此节地图，获得此节奖励",
                                                 kGatesPerSection - r)
                    : StringTool::ChangeTextStr("恭喜通关此节地图,【4】对话海军训练接引员进入下一节");
            // The result is consumed here, so the line is chosen once per battle. Without a guide
            // NPC this branch is not reached and the result stays pending.
            SceneMainData::isLevelWin = 0;
        } else if (SceneMainData::isLevelWin == 2) {
            if (auto row = LevelRow(onId)) {
                std::vector<std::string_view> ids = farsail::text::Split(row->strategy, u'|');
                // After a lost battle one of the level's "|"-separated strategy ids is drawn at
                // random. The upper bound must be exclusive, since the result indexes ids
                // directly.
                const size_t pick =
                    ids.size() > 1
                        ? static_cast<size_t>(Engine::Get().Random().Range(0, static_cast<int>(ids.size())))
                        : 0;
                std::optional<int32_t> id = Int(ids[pick]);
                auto strategy = id ? TableCache::Instance().level_strategyTable()->Get(*id) : nullptr;
                if (strategy) {
                    guide->npcTalk = strategy->talk();
                } else {
                    Log::Error("SetLevel: level " + farsail::Format(onId) + " strategy \"" +
                               std::string(ids[pick]) + "\" names no level_strategy row");
                }
            }
            SceneMainData::isLevelWin = 0;
            if (onId >= 16 && onId <= 30) {
                CallScript("LevelFailTalk");
            }
        }
    }
    // The exit NPC follows the length of the row, so it moves when a section has more or fewer
    // levels.
    if (auto it = data->npcDatas.find(kExitNpcId); it != data->npcDatas.end() && it->second) {
        it->second->SetPos({modifyX + space * static_cast<float>(list.size()) - 18, 0, 0});
    }
}

// ------------------------------------------------------------------ [talk]

Routine SetLevel::Proximity() {
    co_await EndOfFrame{};
    co_await WaitSeconds{2.5f};
    while (true) {
        // While a bubble is open no new one is looked for; the flag is cleared by the callback
        // given in SkelTalk.
        while (isTalking) {
            co_await NextFrame{};
        }
        const float playerX = SceneMainData::OurItemPos ? SceneMainData::OurItemPos->currentPos.x : 0;
        for (const auto& [key, item] : PosItems) {
            Transform* top = Tran(item->top);
            // The first figure within 5 units on x speaks and the scan stops, so two neighbours
            // never talk together. The next scan comes after the 4-second pause and after the
            // bubble has closed.
            if (top != nullptr && std::fabs(top->Position().x - playerX) <= 5) {
                SkelTalk(item->top, item->talk);
                break;
            }
        }
        co_await WaitSeconds{4};
    }
}

void SetLevel::SkelTalk(const Node& top, const std::string& text) {
    // Raised before the bubble is requested, so that a callback arriving during the call still
    // leaves the flag cleared.
    isTalking = true;
    farsail::engine::Ref<SetLevel> self(this);
    TranTool::ShowNpcTalk(
        Tran(top), text, Vec2{0, 150}, 15,
        [self] {
            if (SetLevel* screen = self.Get()) {
                screen->isTalking = false;
            }
        },
        true, 21, 0.04f, 1, false, false);
}

// ------------------------------------------------------------------ [presses]

void SetLevel::ClickSkel(GameObject* btn) {
    // The press lands on the spine node; the level id is the name of the figure above it.
    Transform* parent = btn != nullptr ? btn->GetTransform().Parent() : nullptr;
    std::optional<int32_t> levelId = parent != nullptr ? Int(parent->Owner().Name()) : std::nullopt;
    if (!levelId) {
        Log::Error("SetLevel.ClickSkel: the pressed figure's parent is not named by a level id");
        return;
    }
    const int32_t L = *levelId;
    TreeData::Level* level = LevelData();
    // The live level data wins over the value kept from Build, which may be older than the
    // player's progress.
    const int32_t onLevelId = level != nullptr ? level->OnLevelId() : m_onLevelId;
    if (L < onLevelId) {
        Msg::Show("关卡已完成!");
        return;
    }
    if (L > onLevelId) {
        Msg::Show("请先完成前面关卡!");
        return;
    }
    auto row = LevelRow(L);
    if (!row) {
        Log::Error("SetLevel.ClickSkel: no level row " + farsail::Format(L));
        return;
    }
    TreeData::Role* role = farsail::treewalk::Role(AllValueData::Instance().rootData.get());
    // Missing role data counts as level 0, so any positive level limit refuses the press.
    if ((role != nullptr ? role->Lv() : 0) < row->lvlimt) {
        Msg::Show(StringTool::ChangeTextStr1("等级不足{0}级，暂不可挑战该关卡!", row->lvlimt));
        return;
    }
    std::shared_ptr<ItemPosData> player = SceneMainData::OurItemPos;
    PathFinding* finding = PathFinding::Find();
    if (!player || finding == nullptr) {
        Log::Error("SetLevel.ClickSkel: no player figure or route finder; the walk does not start");
        return;
    }
    // IsLock is shared by all listeners, so m_lockHeld records that this screen set it. The press
    // number ties the arrival callback and the guard to this walk, and a later press makes both of
    // them stale.
    EventTriggerListener::IsLock = true;
    m_lockHeld = true;
    const uint64_t press = ++m_press;
    auto target = std::make_shared<ItemPosData>();
    // Takes the figure's x but keeps the player's own y, so the walk is purely sideways.
    target->currentPos = Vec2{parent->LocalPosition().x, player->currentPos.y};
    const float distance = std::fabs(target->currentPos.x - player->currentPos.x);
    farsail::engine::Ref<SetLevel> self(this);
    finding->MoveToSerNear(
        player, target,
        [self, press, L] {
            SetLevel* screen = self.Get();
            if (screen == nullptr || screen->m_press != press) {
                return;
            }
            // Input comes back before the battle script runs, and the level id is stored first so
            // the script can find it.
            screen->ReleaseInputLock(nullptr);
            SceneMainData::LevelBattleId = L;
            CallScript("BattleLevel");
        },
        false);
    // The arrival callback may already have run inside MoveToSerNear, for instance when the player
    // stands at the figure; then the lock is free and no guard is needed.
    if (m_lockHeld && m_press == press) {
        // A speed of zero or less is replaced by 1 to keep the division valid. A distance of 30 at
        // speed 6 allows 5 seconds plus the extra margin.
        const float speed = player->speedX > 0 ? player->speedX : 1;
        StartRoutine(
            LockGuard(SceneMainData::OurPlayerMoveCo, distance / speed + kLockGuardExtraSeconds, press),
            "SetLevelLockGuard");
    }
}

void SetLevel::ClickMen1(GameObject*, Action callback) {
    TreeData::Level* level = LevelData();
    if (level == nullptr) {
        Log::Error("SetLevel.ClickMen1: no player level data");
        return;
    }
    auto current = LevelRow(level->OnLevelId());
    // The section is finished only when the current level lies outside it. A current level without
    // a row also passes this check.
    if (current && current->section == StringTool::GetRealSectionId(level->SectionId())) {
        Msg::Show("关卡未全部完成!");
        return;
    }
    // GetSectionId below SectionId means this section's chest reward is unclaimed, as with 2
    // against 3, and the player is asked first. Otherwise the next section starts directly.
    if (level->GetSectionId() >= level->SectionId()) {
        GoNextLevel();
        return;
    }
    farsail::engine::Ref<SetLevel> self(this);
    UIManager::ShowWarn(
        StringTool::ChangeTextStr1("当前章节拥有{0}的训练营宝箱奖励\n是否前往领取",
                                   StringTool::ChangeRedColor(StringTool::ChangeTextStr("未领取"))),
        StringTool::ChangeTextStr("不领取"), StringTool::ChangeTextStr("前往领取"),
        [self](const std::string& answer) {
            if (answer == "2") {
                if (SetLevel* screen = self.Get()) {
                    screen->GoNextLevel();
                }
            } else if (answer == "1") {
                CallScript("GuideGetLevel");
            }
        });
    if (callback) {
        callback();
    }
}

void SetLevel::GoNextLevel() {
    // Copied by value because the reply can arrive after this screen is gone; nothing in the
    // callbacks below touches the screen.
    const std::string role = roleId;
    ProtoCenter::Level_FinishSection([role] {
        auto enter = [] {
            SceneMainData::GotoScene(farsail::Format(kCampSceneId));
            TreeData::Root* root = AllValueData::Instance().rootData.get();
            if (root != nullptr && root->Local() && root->Local()->ScenePoses()) {
                root->Local()->ScenePoses()->Erase(SceneMainData::CurrentSceneName());
            }
            SceneMainData::IsSavePos = false;
        };
        // With a role id the tip is shown first and the scene changes when it calls back; without
        // one the change is immediate.
        if (!role.empty()) {
            UIManager::OpenTip("UIFirstSectionTip", role, [enter](const std::string&) { enter(); });
            return;
        }
        enter();
    });
}

// ------------------------------------------------------------------ [input lock]

Routine SetLevel::LockGuard(RoutineHandle walk, float seconds, uint64_t press) {
    float waited = 0;
    // Ends silently when the arrival callback has released the lock or a newer press has taken
    // over, so an old guard cannot free a newer walk's lock.
    while (m_lockHeld && m_press == press) {
        if (!walk.Running()) {
            ReleaseInputLock("the walk ended before the figure was reached");
            co_return;
        }
        // Covers a walk that keeps running without ever arriving, which the check above would not
        // notice.
        if (waited >= seconds) {
            ReleaseInputLock("the walk took longer than its guard time");
            co_return;
        }
        co_await NextFrame{};
        waited += Engine::Get().Time().deltaTime;
    }
}

void SetLevel::ReleaseInputLock(const char* why) {
    // Makes repeated calls harmless and leaves the shared lock alone when this screen does not
    // hold it. A null reason marks the normal arrival and logs nothing.
    if (!m_lockHeld) {
        return;
    }
    m_lockHeld = false;
    EventTriggerListener::IsLock = false;
    if (why != nullptr) {
        Log::Warning(std::string("SetLevel: input given back: ") + why);
    }
}

void SetLevel::OnDisable() {
    // The lock is global and would outlast the screen, leaving presses blocked if the screen
    // vanished in the middle of a walk.
    ReleaseInputLock("the camp screen went away");
}

void SetLevel::OnDestroyed() {
    ReleaseInputLock("the camp screen went away");
    // A newer screen may already have registered itself in Build; its entry must not be cleared by
    // the old one.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}
