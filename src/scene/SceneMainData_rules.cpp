// SceneMainData: rules and look-ups: monster scenes, the battle
// background, the auto-fight and PvP allowances, the quality setting, the highlight
// cameras, equipment sorting and filtering, line-up extraction.
#include <algorithm>
#include <climits>

#include "data/AllValueData.h"
#include "data/generated/AllValueData_walk.gen.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "features/activity/ActivityCenter.h"
#include "features/heroes/TableHelp.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "scene/AllScenePathFind.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/BattleHeroList.h"
#include "ui/UIManager.h"
#include "util/GameTime.h"
#include "util/ListTool.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::SceneObject;

// The result is null while rootData is empty. The functions below hand it to the treewalk helpers
// unchecked and test what those return.
TreeData::Root* Tree() {
    return AllValueData::Instance().rootData.get();
}

// The scene of the last MonsterScene threshold not above the player's level, 0 for none.
std::int32_t SceneByLevel() {
    TableMgr& mgr = TableMgr::Instance();
    mgr.InitMonsterScene();
    std::int32_t found = 0;
    if (mgr.MonsterScene) {
        // There is no break: each fitting entry replaces the one before, so the thresholds must
        // come in ascending order. With 1 -> 101, 20 -> 102 and 40 -> 103, level 25 sets 101, then
        // 102, and skips 103.
        for (const auto& [lv, scene] : *mgr.MonsterScene) {
            if (lv <= SceneMainData::OurRoleLv) {
                found = scene;
            }
        }
    }
    return found;
}

// Element key - 1 of a '|' list as a number; 0 (logged) for a missing or non-numeric one.
std::int32_t ListElement(const std::string& list, std::int32_t key, const char* what) {
    std::vector<std::string_view> items = farsail::text::Split(list, u'|');
    // Keys count from 1: in "3|5|8" key 2 reads 5, and key 4 is reported as missing. Testing key <
    // 1 first keeps a negative key from turning into a huge size_t in the cast.
    if (key < 1 || static_cast<std::size_t>(key) > items.size()) {
        Log::Warning(std::string("GetAutoFighMaxNum: ") + what + " '" + list + "' has no element " +
                     farsail::Format(key));
        return 0;
    }
    farsail::ParseResult<std::int32_t> value = farsail::ParseInt32(items[static_cast<std::size_t>(key - 1)]);
    if (!value) {
        Log::Warning(std::string("GetAutoFighMaxNum: ") + what + " '" + list + "' element " +
                     farsail::Format(key) + " is not a number");
        return 0;
    }
    return value.value;
}

// Zero position and rotation with unit scale, all relative to the parent, lay the object exactly
// over it. A camera attached this way shares the parent's viewpoint and follows its movements.
void SetCameraObject(SceneObject* object, SceneObject* parent) {
    object->GetTransform().SetParent(&parent->GetTransform(), false);
    object->GetTransform().SetLocalPosition({0, 0, 0});
    object->GetTransform().SetLocalEulerAngles({0, 0, 0});
    object->GetTransform().SetLocalScale({1, 1, 1});
}

void SetMaskAlpha(float alpha) {
    if (farsail::engine::ui::CanvasGroup* group = UIManager::TipMaskCanvasGroup.Get()) {
        group->alpha = alpha;
    }
}

// Accepts null so that the highlight functions can pass on a node that may be gone without testing
// it at each call.
void SetLayer(SceneObject* node, std::int32_t layer) {
    if (node != nullptr) {
        TranTool::SetTranLayer(&node->GetTransform(), layer);
    }
}

}  // namespace

// ------------------------------------------------------------------ monster scenes

std::int32_t SceneMainData::GetMonsterSceneId(std::int32_t monsterId) {
    // The result has distinct special values: 0 for an unknown monster or an unreadable link, -1
    // for an empty link. A link "1203" gives 1203. A link containing '_' is not parsed at all; it
    // merely switches to the choice by player level.
    auto monster = TableCache::Instance().monsterTable()->Get(monsterId);
    if (!monster) {
        return 0;
    }
    if (monster->Scenelink.empty()) {
        return -1;
    }
    if (monster->Scenelink.find('_') == std::string::npos) {
        farsail::ParseResult<std::int32_t> scene = farsail::ParseInt32(monster->Scenelink);
        return scene ? scene.value : 0;
    }
    return SceneByLevel();
}

std::int32_t SceneMainData::GetMonsterSceneId(TaskType taskType, std::int32_t id) {
    // The task's text is split at '_' into numbers and handed to the overload that takes such a
    // list. If the split fails the answer is 0, the same as for an unknown monster.
    farsail::Result<std::vector<std::int64_t>> arr = TextTool::SplitToLong(GetAssert(taskType, id), u'_');
    return arr.ok() ? GetMonsterSceneId(arr.value()) : 0;
}

std::optional<std::vector<std::int32_t>> SceneMainData::GetMonsterSceneIds(std::int32_t monsterId) {
    auto monster = TableCache::Instance().monsterTable()->Get(monsterId);
    // No value means that the monster, or a usable link, is missing. That differs from the empty
    // list returned further down when the link asks for level scenes but the MonsterScene table is
    // absent.
    if (!monster || monster->Scenelink.empty()) {
        return std::nullopt;
    }
    if (monster->Scenelink.find('_') == std::string::npos) {
        farsail::ParseResult<std::int32_t> scene = farsail::ParseInt32(monster->Scenelink);
        if (!scene) {
            return std::nullopt;
        }
        return std::vector<std::int32_t>{scene.value};
    }
    TableMgr& mgr = TableMgr::Instance();
    mgr.InitMonsterScene();
    std::vector<std::int32_t> scenes;
    if (mgr.MonsterScene) {
        // Unlike the single look-up, the player's level plays no part here: every scene in the
        // table is collected, in table order and with repeats.
        for (const auto& [lv, scene] : *mgr.MonsterScene) {
            scenes.push_back(scene);
        }
    }
    return scenes;
}

// ------------------------------------------------------------------ battle background

std::string SceneMainData::GetBattleBg(std::int32_t sceneId, const std::string& path, bool isInBattleScene) {
    // The scene's own number is the fallback: it stands for the exempted case below, for other
    // scene kinds, and for an inner scene whose parent can't be found.
    std::int32_t number = sceneId;
    // Scene 1005 keeps its own number during battle and skips the type look-up. Outside battle it
    // is resolved like the others.
    if (!(sceneId == 1005 && isInBattleScene)) {
        const tableMenu::scene_type kind = TextTool::GetSceneType(farsail::Format(sceneId));
        if (kind == tableMenu::scene_type::Level) {
            TreeData::Level* level = farsail::treewalk::Level(Tree());
            auto row = level ? TableCache::Instance().level_sectionTable()->Get(level->SectionId()) : nullptr;
            // A level's background follows the current section, not sceneId. If the level data or
            // the section row is missing the number is 0, so a path "bg/" gives "bg/0".
            number = row ? row->scene : 0;
        } else if (kind == tableMenu::scene_type::Inscene && AllScenePathFind::Exists()) {
            const auto& nodes = AllScenePathFind::Instance().AllSceneNodes;
            auto node = nodes.find(sceneId);
            if (node != nodes.end() && node->second && !node->second->parents.empty()) {
                // An inner scene borrows the background of its first parent. Only one step is
                // taken: the parent's own parents are not followed.
                number = node->second->parents.front()->sceneId;
            }
        }
    }
    return path + farsail::Format(number);
}

// ------------------------------------------------------------------ allowances

std::int32_t SceneMainData::GetAutoFighMaxNum(std::int32_t key) {
    // Adds the allowance of the VIP level to that of each welfare card still running, taking the
    // same list position from each. With key 2, a VIP list "2|3" and one valid card with "1|4",
    // the result is 3 + 4 = 7.
    TableCache& cache = TableCache::Instance();
    TreeData::Role* role = farsail::treewalk::Role(Tree());
    // Without role data the row for VIP level 0 is used, so the base allowance of that row still
    // counts.
    auto honor = cache.honor_lvTable()->Get(role ? role->VipLv() : 0);
    std::int32_t total = honor ? ListElement(honor->AutoFight, key, "honor_lv AutoFight") : 0;
    TreeData::Recharge* recharge = farsail::treewalk::Recharge(Tree());
    const auto& cards = recharge ? recharge->WelfareCard() : nullptr;
    const std::int32_t count = static_cast<std::int32_t>(cache.welfare_cardTable()->size());
    // The number of rows serves as the id range, which relies on card ids running from 10 without
    // gaps: three rows mean ids 10, 11 and 12.
    for (std::int32_t c = 10; c < 10 + count; ++c) {
        auto held = cards ? cards->Find(farsail::Format(c)) : nullptr;
        auto row = cache.welfare_cardTable()->Get(c);
        // The order of these tests matters, as held must be known to exist before its expiry is
        // read, and row before its AutoFight. An empty list is skipped here so that ListElement
        // does not log a warning for a card that grants nothing.
        if (!held || GameTime::IsExpire(held->ExpireTime()) || !row || row->AutoFight.empty()) {
            continue;
        }
        total += ListElement(row->AutoFight, key, "welfare_card AutoFight");
    }
    return total;
}

std::vector<std::int32_t> SceneMainData::GetPVPTimes() {
    TableCache& cache = TableCache::Instance();
    auto pvp = cache.pvp_systemTable()->Get(1);
    TreeData::Role* role = farsail::treewalk::Role(Tree());
    auto honor = cache.honor_lvTable()->Get(role ? role->VipLv() : 0);
    // Either row may be missing and then counts as 0. With 5 daily times, 2 added ones and 1 from
    // the VIP level the total is 8.
    std::int32_t total = (pvp ? pvp->DayTimes + pvp->AddPassiveTimes : 0) + (honor ? honor->PvpTimes : 0);
    if (ActivityCenter::Instance().HasBuff(6)) {
        total += 1;
    }
    TreeData::PvpPassive* passive = farsail::treewalk::PvpPassive(Tree());
    // The order is remaining first, total second. A total of 9 with 4 already used gives {5, 9};
    // without a PvpPassive record nothing counts as used.
    return {total - (passive ? passive->Times() : 0), total};
}

// ------------------------------------------------------------------ quality

std::int32_t SceneMainData::QualityLevel() {
    // Missing settings read as level 0, which can't be told apart from a stored 0.
    TreeData::GameSetting* setting = farsail::treewalk::GameSetting(Tree());
    return setting ? setting->QualityLevel() : 0;
}

void SceneMainData::QualityLevel(std::int32_t level) {
    // Without a settings branch the value is dropped silently, and the getter goes on answering 0.
    // The two volume setters behave the same way.
    if (TreeData::GameSetting* setting = farsail::treewalk::GameSetting(Tree())) {
        setting->QualityLevel(level);
    }
}

float SceneMainData::Bgvolue() {
    TreeData::GameSetting* setting = farsail::treewalk::GameSetting(Tree());
    return setting ? setting->Bgvolue() : 0;
}

void SceneMainData::Bgvolue(float volume) {
    if (TreeData::GameSetting* setting = farsail::treewalk::GameSetting(Tree())) {
        setting->Bgvolue(volume);
    }
}

float SceneMainData::Soundvolue() {
    TreeData::GameSetting* setting = farsail::treewalk::GameSetting(Tree());
    return setting ? setting->Soundvolue() : 0;
}

void SceneMainData::Soundvolue(float volume) {
    if (TreeData::GameSetting* setting = farsail::treewalk::GameSetting(Tree())) {
        setting->Soundvolue(volume);
    }
}

void SceneMainData::SetQuality(std::int32_t level) {
    // An unchanged level returns before the engine is touched, which avoids a needless resolution
    // change. The comparison uses the stored setting, so this must stay ahead of the write below.
    if (level == QualityLevel()) {
        return;
    }
    QualityLevel(level);
    farsail::engine::AppFacts& app = farsail::engine::Engine::Get().App();
    app.SetQualityLevel(level, true);
    // A level outside phoneChanges, negative ones included, falls back to factor 1, the full phone
    // size. The sign is tested before the cast to size_t.
    const float f = level >= 0 && static_cast<std::size_t>(level) < phoneChanges.size()
                        ? phoneChanges[static_cast<std::size_t>(level)]
                        : 1.0f;
    // Sizes are worked out from the phone's dimensions, not from the current resolution, so
    // repeated changes do not shrink the picture step by step. Fractions are cut off: 1125 * 0.5 =
    // 562.5 becomes 562.
    app.SetResolution(static_cast<int>(f * static_cast<float>(PhoneSizeX)),
                      static_cast<int>(f * static_cast<float>(PhoneSizeY)), true);
}

// ------------------------------------------------------------------ highlight cameras

void SceneMainData::AddModelCamera() {
    farsail::engine::ui::Camera* main = farsail::engine::ui::Camera::Main();
    if (main == nullptr) {
        return;
    }
    SceneObject& mainObject = *main->Owner();
    SceneObject* copy = farsail::engine::Engine::Get().Clone(mainObject, &mainObject.GetTransform());
    if (copy == nullptr) {
        return;
    }
    SetCameraObject(copy, &mainObject);
    modeCamera = copy;
    if (auto* camera = copy->GetComponent<farsail::engine::ui::Camera>()) {
        // The copy comes from the main camera, so its main mark is taken off; Camera::Main is
        // asked again later and should keep giving the original.
        camera->SetMain(false);
        camera->clearFlags = farsail::engine::ui::Camera::ClearFlags::Depth;
        camera->depth = 100;
        // The mask has just bit 8 set (256), matching the layer that the highlight functions below
        // put a node on. A node moved to another layer is not drawn by this camera.
        camera->cullingMask = 1u << 8;
    }
    // The camera stays off until a highlight asks for it.
    copy->SetActive(false);
    TranTool::ClearChild(&copy->GetTransform());
}

void SceneMainData::AddGuideCamera() {
    farsail::engine::ui::Camera* main = farsail::engine::ui::Camera::Main();
    SceneObject* model = modeCamera.Get();
    // Nothing is created while modeCamera is unset, so calling this too early leaves guideCamera
    // unchanged.
    if (main == nullptr || model == nullptr) {
        return;
    }
    SceneObject* copy = farsail::engine::Engine::Get().Clone(*model, &main->Owner()->GetTransform());
    if (copy == nullptr) {
        return;
    }
    SetCameraObject(copy, main->Owner());
    guideCamera = copy;
    if (auto* camera = copy->GetComponent<farsail::engine::ui::Camera>()) {
        // Just depth and mask differ from the model camera; its other settings come along with the
        // clone. Depth 200 places it after the model camera's 100, and bit 12 gives it a layer of
        // its own.
        camera->depth = 200;
        camera->cullingMask = 1u << 12;
    }
}

void SceneMainData::SetGuideCamera(bool isToHigh) {
    if (SceneObject* camera = guideCamera.Get()) {
        camera->SetActive(isToHigh);
    }
}

// Switches the shade, the model camera and the node's layer together. Calls should come in on/off
// pairs for the same node, because oldLayer holds a single value.
void SceneMainData::SetMaskGuideHIghtShow(const Node& tran, bool isToHigh) {
    isOpenModeHigh = isToHigh;
    SceneObject* node = tran.Get();
    if (isToHigh) {
        SetMaskAlpha(0.5f);
        if (node != nullptr) {
            // Taken before SetLayer changes it: a node on layer 5 stores 5, moves to 8 and returns
            // to 5 when switched off.
            oldLayer = node->Layer();
        }
        if (SceneObject* camera = modeCamera.Get()) {
            camera->SetActive(true);
        }
        SetLayer(node, 8);
        return;
    }
    SetMaskAlpha(1);
    if (SceneObject* camera = modeCamera.Get()) {
        camera->SetActive(false);
    }
    SetLayer(node, oldLayer);
    if (node != nullptr) {
        // The font node gets layer 0 after the general restore, which would otherwise have the
        // last word. It is optional, so a figure without this path is left as it is.
        if (farsail::engine::Transform* font = node->GetTransform().Find("scale/fontscale")) {
            TranTool::SetTranLayer(font, 0);
        }
    }
}

// This variant neither saves nor reads oldLayer: switching off puts the node on layer 0, so it
// suits nodes whose normal layer is 0.
void SceneMainData::SetModelHightShow(const Node& tran, bool isToHigh) {
    isOpenModeHigh = isToHigh;
    SetMaskAlpha(isToHigh ? 0.5f : 1);
    if (SceneObject* camera = modeCamera.Get()) {
        camera->SetActive(isToHigh);
    }
    SetLayer(tran.Get(), isToHigh ? 8 : 0);
}

// ------------------------------------------------------------------ equipment

namespace {

// The first number of FilterChoose[key], or none.
std::optional<std::int32_t> FirstChoice(const SceneMainData::FilterChoose& choose, std::int32_t key) {
    // A missing key and an empty choice list give the same answer, and callers turn both into 0,
    // meaning no choice.
    auto found = choose.find(key);
    if (found == choose.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second.front();
}

}  // namespace

SceneMainData::EquipMap SceneMainData::SortEquipLv(const FilterChoose& FilterChoose) {
    EquipMap items;
    TreeData::Item* item = farsail::treewalk::Item(Tree());
    if (!item || !item->UserEquips()) {
        return items;
    }
    auto equips = TableCache::Instance().equipTable();
    for (const auto& [key, equip] : *item->UserEquips()) {
        // The map key must be a number because the result is keyed by it. Entries with other keys,
        // and null equipment, are left out.
        farsail::ParseResult<std::int32_t> number = farsail::ParseInt32(key);
        if (!number || !equip) {
            continue;
        }
        // A missing table row only causes a warning; the piece stays in the result and the
        // comparison below places it.
        if (!equips->Get(equip->Id())) {
            Log::Warning("SortEquipLv: equipment " + key + " has no equip row " +
                         farsail::Format(equip->Id()) + "; it goes last");
        }
        items.insert_or_assign(number.value, equip);
    }
    // The choice does not change which field is compared first, only its direction: 1 puts higher
    // quality first, 3 higher stars and 5 higher levels. Otherwise these three run from low to
    // high. With choice 3, quality 4 still precedes quality 5, and stars decide only between equal
    // qualities.
    const std::int32_t s = FirstChoice(FilterChoose, 0).value_or(0);
    auto compare = [&](const auto& a, const auto& b) -> int {
        auto ra = equips->Get(a.second->Id());
        auto rb = equips->Get(b.second->Id());
        // Pieces without a row go after those with one and are ordered by Key among themselves.
        // That keeps the ordering consistent without reading quality or star through a null row.
        if (!ra || !rb) {
            if (ra || rb) {
                return ra ? -1 : 1;
            }
            return a.second->Key() < b.second->Key() ? -1 : (a.second->Key() > b.second->Key() ? 1 : 0);
        }
        auto order = [](std::int32_t x, std::int32_t y, bool higherFirst) -> int {
            if (x == y) {
                return 0;
            }
            return (higherFirst ? x > y : x < y) ? -1 : 1;
        };
        if (int c = order(ra->quality, rb->quality, s == 1))
            return c;
        if (int c = order(ra->star, rb->star, s == 3))
            return c;
        if (int c = order(a.second->Lv(), b.second->Lv(), s == 5))
            return c;
        // State runs from high to low whatever was chosen, so 1 comes before 0 and 0 before -1.
        if (int c = order(a.second->State(), b.second->State(), true))
            return c;
        // Key settles what is still equal, so pieces alike in all other fields keep a fixed order
        // between calls.
        return order(a.second->Key(), b.second->Key(), false);
    };
    return ListTool::Sort(items, compare);
}

// Returns the keys that pass all filters at once, in the order of datas, so a map sorted by
// SortEquipLv stays sorted. Within each filter 0 means no restriction.
std::vector<std::int32_t> SceneMainData::SetEquipLvShowData(const FilterChoose& FilterChoose,
                                                            const EquipMap& datas, std::int32_t OnIndex) {
    const std::int32_t typeFilter = FirstChoice(FilterChoose, 1).value_or(0);
    std::int32_t qualityFilter = FirstChoice(FilterChoose, 2).value_or(0);
    // The choice is shifted to the table's quality numbers: choice 1 means quality 3, choice 2
    // means quality 4. Zero must not be shifted, or "no filter" would become quality 2.
    qualityFilter = qualityFilter == 0 ? 0 : qualityFilter + 2;
    const std::int32_t partFilter = FirstChoice(FilterChoose, 3).value_or(0);
    std::int32_t starFilter = FirstChoice(FilterChoose, 4).value_or(0);
    starFilter = starFilter == 0 ? 0 : starFilter + 2;
    const std::int32_t stateFilter = FirstChoice(FilterChoose, 5).value_or(0);
    std::vector<std::string> attributes;
    if (auto chosen = FilterChoose.find(6); chosen != FilterChoose.end()) {
        const std::vector<std::string>& names = TableHelp::addtionlist();
        for (std::int32_t index : chosen->second) {
            // Indexes outside the attribute list are ignored rather than read.
            if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
                attributes.push_back(names[static_cast<std::size_t>(index)]);
            }
        }
    }
    // This asks whether anything was chosen, not whether it gave a name. If all chosen indexes
    // were out of range, the filter still applies and no piece passes.
    const bool attributesChosen =
        FilterChoose.find(6) != FilterChoose.end() && !FilterChoose.find(6)->second.empty();
    auto equips = TableCache::Instance().equipTable();
    std::vector<std::int32_t> keys;
    for (const auto& [key, equip] : datas) {
        // Leaves out the piece at OnIndex, pieces with a nonzero awaken level and pieces carrying
        // a hero id, whatever the filters say.
        if (!equip || key == OnIndex || equip->AwakenLv() != 0 || equip->HeroId() != 0) {
            continue;
        }
        auto row = equips->Get(equip->Id());
        if (!row) {
            Log::Warning("SetEquipLvShowData: equipment " + farsail::Format(key) +
                         " has no equip row; left out");
            continue;
        }
        if (row->IfUltra == 1)
            continue;
        if (typeFilter >= 1 && typeFilter != row->equip_type)
            continue;
        if (qualityFilter >= 1 && qualityFilter != row->quality)
            continue;
        if (partFilter >= 1 && partFilter != row->equip_part_type)
            continue;
        // After the shift, choice 1 becomes 3 and admits 3 stars or fewer, while choice 2 becomes
        // 4 and admits exactly 4.
        if ((starFilter == 3 && row->star > 3) || (starFilter >= 4 && starFilter != row->star))
            continue;
        // Choices map to stored states as 1 -> 1, 2 -> 0 and 3 -> -1; other choices filter
        // nothing.
        if ((stateFilter == 1 && equip->State() != 1) || (stateFilter == 2 && equip->State() != 0) ||
            (stateFilter == 3 && equip->State() != -1)) {
            continue;
        }
        if (attributesChosen) {
            bool match = false;
            if (const auto& additions = equip->Additions()) {
                for (const auto& one : *additions) {
                    // The name is built in the form used for comparison with the chosen ones:
                    // AddType 2 with ValueType 1 gives "2_1". One matching addition is enough, so
                    // several chosen attributes widen the result.
                    const std::string name =
                        farsail::Format(one->AddType()) + "_" + farsail::Format(one->ValueType());
                    if (std::find(attributes.begin(), attributes.end(), name) != attributes.end()) {
                        match = true;
                        break;
                    }
                }
            }
            if (!match)
                continue;
        }
        keys.push_back(key);
    }
    return keys;
}

// ------------------------------------------------------------------ line-ups

void SceneMainData::SetLookHeroInfo(std::vector<BattleHeroList>& heroIds, std::int32_t CurShowTeamType,
                                    std::int32_t CurTeam) {
    TreeData::UserInfo* info = farsail::treewalk::UserInfo(Tree());
    const auto& types = info ? info->BattleTypeInfo() : nullptr;
    auto lineUp = types ? types->Find(farsail::Format(CurShowTeamType)) : nullptr;
    if (!lineUp || !lineUp->OtherHeroList()) {
        return;
    }
    for (const auto& one : *lineUp->OtherHeroList()) {
        // A position packs team and slot, with 18 slots per team. Position 31 is team 1, slot 13;
        // the test below takes only slots 9 to 17, and slot % 9 stores it as 4.
        const std::int32_t team = one->Position() / 18;
        const std::int32_t slot = one->Position() % 18;
        if (team == CurTeam && slot >= 9 && slot <= 17) {
            // Records are appended, so whatever heroIds already held stays in front.
            heroIds.push_back({one->Key(), slot % 9});
        }
    }
}

void SceneMainData::SetOurBattleHeroInfo(
    const std::vector<std::shared_ptr<TreeData::OurBattleHeroListone>>& OurBattleHeroList,
    std::vector<BattleHeroList>& heroIds,
    farsail::OrderedMap<std::int32_t, std::vector<BattleHeroList>>& heroDic, std::int32_t CurShowTeamType,
    std::int32_t CurTeam, std::int32_t teamMax) {
    (void)CurShowTeamType;
    TreeData::Hero* hero = farsail::treewalk::Hero(Tree());
    const auto& owned = hero ? hero->HaveHeroDic() : nullptr;
    for (const auto& one : OurBattleHeroList) {
        if (!one) {
            continue;
        }
        const std::int32_t team = one->Position() / 18;
        const std::int32_t slot = one->Position() % 18;
        // Heroes beyond the last team or not owned are skipped in both results. If the owned list
        // itself is missing, no hero gets through.
        if (team >= teamMax || !owned || !owned->contains(farsail::Format(one->Key()))) {
            continue;
        }
        // Both halves of a team's 18 slots are reduced to 0 to 8: slot 4 stays 4 and slot 12
        // becomes 3.
        const BattleHeroList record{one->Key(), slot % 9};
        // Only the current team's first nine slots go into heroIds, while heroDic below takes
        // every accepted hero of each team. Position 22 is team 1, slot 4: with CurTeam 1 it lands
        // in both, with CurTeam 0 only in heroDic[1].
        if (team == CurTeam && slot <= 8) {
            heroIds.push_back(record);
        }
        heroDic[team].push_back(record);
    }
}
