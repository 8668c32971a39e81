// Clicks on server objects, the small-object keys and the chest reward.
#include <cmath>

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/AllValueData_walk.gen.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/ExploreData.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/PathFinding.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneSer.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"

namespace {

using farsail::engine::Log;

// Lends the raw pointer while rootData keeps ownership. The callbacks below fetch it again when
// they run instead of holding it across a wait.
TreeData::Root* Tree() {
    return AllValueData::Instance().rootData.get();
}

// Calls a script function without arguments, so whatever the script needs has to be stored before
// the call. A failure is only logged and the caller carries on.
void CallScript(const std::string& function) {
    farsail::Result<void> status = Launch::CallHotFixFun(function, "MainCallFix", {});
    if (!status.ok()) {
        Log::Error("MainCallFix." + function + ": " + status.error());
    }
}

// Drops the walk in progress before a click starts its own, except while IsFollowing is set, when
// the route is left alone.
void StopRoute() {
    if (!EventTriggerListener::IsFollowing) {
        PathFinding::StopFinding();
    }
}

// The shown row of a type-4 ship or type-7 vortex: the sea's normal list names the row for
// the type and level; without an entry the object's own row stays (logged).
std::shared_ptr<Table::explore_pirate> NormalRow(std::shared_ptr<Table::explore_pirate> own,
                                                 std::int32_t type, std::int32_t lv) {
    // The list key joins type and level with a colon, so type 4 at level 12 looks for "4:12".
    // AddSmallClick joins the same two numbers with an underscore, so the two keys are not
    // interchangeable.
    const std::string key = farsail::Format(type) + ":" + farsail::Format(lv);
    TreeData::Sea* sea = farsail::treewalk::Sea(Tree());
    if (sea != nullptr && sea->MNormalList()) {
        for (const auto& entry : *sea->MNormalList()) {
            if (entry && entry->Key() == key) {
                if (auto row = TableMgr::Instance().GetNewEPTable(entry->NpcId())) {
                    return row;
                }
                // The search ends at the first entry with this key even if its NpcId has no table
                // row. The object's own row is then returned, which may be null if the caller
                // passed null.
                break;
            }
        }
    }
    Log::Info("no normal list entry " + key + ": the object's own row is shown");
    return own;
}

void SetStrId(const std::string& key) {
    if (TreeData::Temp* temp = farsail::treewalk::Temp(Tree())) {
        temp->StrId(key);
    }
}

}  // namespace

// ------------------------------------------------------------------ small-object keys

bool SceneSer::CheckIsSmall(std::int32_t typeId, std::int32_t) {
    return typeId == 1 || typeId == 7 || typeId == 10;
}

// Remembers the object being clicked until CheckIsOverSmallPoint reads it after the battle: type 7
// at level 3 gives "7_3".
void SceneSer::AddSmallClick(std::int32_t typeId, std::int32_t lv) {
    isSmallClickKey = farsail::Format(typeId) + "_" + farsail::Format(lv);
}

// A loss leaves the key of the last win in place. A win copies whatever the latest battle click
// left, which is a cleared key if that object was not small.
void SceneSer::CheckIsOverSmallPoint(bool isSucc) {
    if (isSucc) {
        isDieScenePointKey = isSmallClickKey;
    }
}

// ------------------------------------------------------------------ clicks

void SerNpcData::ClickBattle(const std::shared_ptr<Table::explore_pirate>&, std::int32_t type,
                             const std::string& battleText) {
    Log::Info("clickBattleSpine");
    if (SceneMainData::isPicking || SceneMainData::isPlayingStoryC) {
        return;
    }
    // Comes after the picking and story test, so a click ignored for those reasons does not
    // interrupt the current walk.
    StopRoute();
    SceneSer& ser = SceneSer::Instance();
    // Cleared on each accepted click, so that a battle with a larger object cannot inherit the key
    // of a small one clicked earlier.
    ser.isSmallClickKey.clear();
    const bool small = SceneSer::CheckIsSmall(type, lv);
    if (small) {
        ser.AddSmallClick(type, lv);
    }
    // Only text that passes both checks goes on. The parsed number is dropped, because battleId is
    // stored as the text itself.
    if (!StringTool::IsInt(battleText) || !farsail::ParseInt32(battleText).has_value()) {
        return;
    }
    const std::string key = serData ? serData->Key() : std::string();
    if (!ExploreData::Instance().AsertMonsterPs(key, small, type)) {
        UIManager::ShowAddPs([] {});
        return;
    }
    PathFinding* finding = PathFinding::Find();
    if (finding == nullptr) {
        return;
    }
    // The arrival callback runs after the walk, when the record may have left the registry. It
    // therefore holds the record weakly and checks serData again before reading from it.
    std::weak_ptr<SerNpcData> weak = weak_from_this();
    finding->MoveToSerNear(SceneMainData::OurItemPos, shared_from_this(), [weak, battleText, small, type] {
        auto self = weak.lock();
        if (!self || !self->serData) {
            return;
        }
        // These fields carry the battle to the script, since SetOnBattleData is called with no
        // arguments. All of them must be written before that call.
        SceneMainData::battleId = battleText;
        SceneMainData::battleserKey = self->serData->Key();
        SceneMainData::battleisSmall = small;
        SceneMainData::battletypeId = type;
        SceneMainData::battlenpcId = self->serData->NpcId();
        CallScript("SetOnBattleData");
    });
}

// Sorts the click by type: 4 to 6 ask the server and then open the ship window, 7 to 9 open the
// vortex tip, and 13, 14 and 22 open the cave window. Any other type only stops the route.
void SerNpcData::ClickBuilding(std::shared_ptr<Table::explore_pirate> row, std::int32_t type) {
    Log::Info("clickBuilding");
    if (SceneMainData::isPicking) {
        return;
    }
    StopRoute();
    if (!serData) {
        return;
    }
    const std::string key = serData->Key();
    if (type >= 4 && type <= 6) {
        if (type == 4) {
            row = NormalRow(row, type, lv);
        }
        // Stored before the request goes out. The callback uses its own copy of the key, so a
        // later change of StrId does not alter which ship it opens.
        SetStrId(key);
        std::weak_ptr<SerNpcData> weak = weak_from_this();
        ProtoCenter::Explore_ShowPirate([weak, row, type, key] {
            auto self = weak.lock();
            if (!self || !self->serData) {
                return;
            }
            // Types 5 and 6 must still have a config under their key once the reply is in,
            // otherwise the player is told the ship is gone. Type 4 skips this test.
            if (type != 4 && !ExploreData::Instance().GetConfigByKey(key)) {
                Msg::Show("海盗船已被销毁!");
                return;
            }
            SceneMainData::isOpenSmallShip = type == 4;
            SceneMainData::openShipTab = row;
            SceneMainData::onSmallShipPos = {self->serData->X(), self->serData->Y()};
            UIManager::OpenUI("UIEptShip", key);
        });
        return;
    }
    if (type >= 7 && type <= 9) {
        if (type == 7) {
            row = NormalRow(row, type, lv);
        }
        // A missing row gives an empty npc list and level 0, so the tip still opens. votexId comes
        // from the record, not from the row that NormalRow may have swapped in.
        SceneMainData::votexNpcStr = row ? row->npcIds : std::string();
        SceneMainData::votexLv = farsail::Format(row ? row->Lv : 0);
        SceneMainData::votexSerId = key;
        SceneMainData::votexId = serData->NpcId();
        // The tip receives key and row id in one string. For key "k", a type 7 row with id 12
        // gives "k#12", while type 8 or 9, or a missing row, gives "k#-1".
        const std::string param =
            key + "#" + (type == 7 && row ? farsail::Format(row->id) : std::string("-1"));
        UIManager::OpenTip("UIMaelstromBoxTip", param, [](const std::string& result) {
            if (result == "1") {
                CallScript("ScenectrSaveLocalData");
            }
        });
        return;
    }
    if (type == 13 || type == 14 || type == 22) {
        TreeData::MyTeam* team = farsail::treewalk::MyTeam(Tree());
        // Entry is refused only when both hold: the team's chosen cave differs from this scene,
        // and CurCaveId is set.
        if (team != nullptr && team->ChooseCave() != SceneMainData::CurrentSceneNameInt() &&
            !team->CurCaveId().empty()) {
            Msg::Show("匹配中不能进入其它地境!");
            return;
        }
        UIManager::OpenUI("UINewCavaStar", SceneMainData::CurrentSceneName());
    }
}

// ------------------------------------------------------------------ chests

void SerNpcData::StopPicking() {
    // Destroying the slider is what cancels the pick without its callback: both the watch routine
    // and the time-up action in PlayerSlider do nothing more once the slider is gone.
    if (farsail::engine::SceneObject* view = slider.Get()) {
        farsail::engine::Engine::Get().Destroy(view);
    }
    if (!CheckingIsNearCo.Empty()) {
        TimeTool::Stop(CheckingIsNearCo);
    }
    if (!sliderCo.Empty()) {
        TimeTool::Stop(sliderCo);
    }
}

void SerNpcData::GetBuildingReward(CallServer callServer) {
    AskReward(std::move(callServer), 0);
}

// Sends one request and, while the answer is "not yet", calls itself again with `asked` raised by
// one. The first request has 0, so `asked` counts retries and not requests.
void SerNpcData::AskReward(CallServer callServer, std::int32_t asked) {
    if (!callServer) {
        return;
    }
    // Written again for each retry, because StrId is one shared field that ClickBuilding also
    // sets.
    SetStrId(serData ? serData->Key() : std::string());
    std::weak_ptr<SerNpcData> weak = weak_from_this();
    // Captures nothing from the record, so the picking flag and search pose can be released even
    // after the chest is gone.
    auto done = [] {
        SceneMainData::isPicking = false;
        if (SceneMove* move = SceneMove::Instance()) {
            move->InSearch = false;
        }
    };
    callServer(
        [weak, callServer, asked, done] {
            TreeData::CaveTemp* cave = farsail::treewalk::CaveTemp(Tree());
            // Without cave data the chest counts as opened. Only 0 and 2 are treated specially;
            // other values go on to show the awards.
            const std::int32_t openOk = cave != nullptr ? cave->OpenOk() : 1;
            if (openOk == 2) {
                Msg::Show("宝箱已被别人打开!");
                done();
                return;
            }
            if (openOk == 0) {
                Log::Info("时间未到!");
                // Retries are half a second apart, so the bound covers the slider time plus the
                // margin. A wait of 10 s gives 20 retries plus rewardRetryMargin, and 12.3 s gives
                // 24.6, rounded up to 25, plus the margin.
                const auto bound =
                    static_cast<std::int32_t>(std::ceil(SceneSer::Instance().SliderWaitTime / 0.5)) +
                    rewardRetryMargin;
                if (asked >= bound) {
                    Log::Error("chest reward: still not open after " + farsail::Format(asked) + " retries");
                    done();
                    return;
                }
                MonoTool::Instance().Wait(0.5f, [weak, callServer, asked, done] {
                    if (auto self = weak.lock()) {
                        self->AskReward(callServer, asked + 1);
                    } else {
                        // The chest went before its retry: nobody asks again, so the
                        // picking and the search end here.
                        done();
                    }
                });
                return;
            }
            TreeData::Temp* temp = farsail::treewalk::Temp(Tree());
            if (temp != nullptr && temp->Awards() && temp->Awards()->size() > 0) {
                UIManager::OpenTip("UIAwardNorTip", "", {}, {}, {});
            }
            done();
        },
        {});
}
