/*
 * Runs the banquet hall: a notice board, a set of wine cups with a drinking bar for each, and the
 * player's walk to a cup. Init loads the bar template, BuildHall dresses the buildings, and
 * SetData chains server requests that end in ShowNotice and ShowCup. Taking a seat goes from
 * SetMeDrink through ArriveAtCup to the sit request, and m_seat tells which attempt is still
 * current. Our.Temp.StrId is one shared slot, written right before each request, so a chained
 * request must set it again inside the previous reply. Input is off from the start of the walk
 * until the attempt fails or the drink ends, and EatPlayerDatas marks the player as seated in
 * between.
 */
#include "features/world/SceneFeast.h"

#include <algorithm>
#include <cmath>

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "resources/SkelLoad.h"
#include "resources/SkelTool.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneBuidingData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneSer.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"
#include "ui/UIToolMain.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

// Characters of the tips shown on the board before they are cut.
constexpr size_t kNoticeTipsLength = 8;

// The pointer is borrowed from rootData. Replies call this or FeastNode again instead of capturing
// a pointer, because the tree may have changed by the time they run.
TreeData::Root* Tree() {
    return AllValueData::Instance().rootData.get();
}

// The banquet node; null without a data tree (logged by the caller's step).
TreeData::Feast* FeastNode() {
    TreeData::Root* root = Tree();
    return root != nullptr ? root->Our()->Feast().get() : nullptr;
}

// Answers 0 without a data tree. A cup with no drinker also has Owner 0, so callers rule that
// value out before they compare drinkers with this id.
std::int64_t OwnRoleId() {
    TreeData::Root* root = Tree();
    return root != nullptr ? root->Our()->Role()->Id() : 0;
}

void SetStrId(const std::string& id) {
    if (TreeData::Root* root = Tree()) {
        root->Our()->Temp()->StrId(id);
    }
}

// Row 1 holds the settings used here: water per cup, drink time, drink count and score. A missing
// row is logged and returned as null, so each caller checks it.
std::shared_ptr<Table::feast_system> FeastRow() {
    auto row = TableCache::Instance().feast_systemTable()->Get(1);
    if (!row) {
        Log::Error("feast_system: no row 1");
    }
    return row;
}

// Null means either that no scene data is loaded or that the id is unknown; callers handle both
// the same way.
std::shared_ptr<SceneBuidingData> Building(std::int32_t id) {
    if (!SceneMainData::sceneData) {
        return nullptr;
    }
    auto found = SceneMainData::sceneData->buidingDatas.find(id);
    return found != SceneMainData::sceneData->buidingDatas.end() ? found->second : nullptr;
}

// Prefers the recorded scale node and falls back to the child named "scale". Both come from
// handles that can turn null when their object goes away, so the result is looked up at each use
// and not stored.
Transform* ScaleOf(const SceneBuidingData& building) {
    if (SceneObject* scale = building.scaleTran.Get()) {
        return &scale->GetTransform();
    }
    SceneObject* tran = building.tran.Get();
    return tran != nullptr ? tran->GetTransform().Find("scale") : nullptr;
}

// Passes null through, so a lookup can start from the result of another without a check in
// between.
Transform* Child(Transform* node, std::string_view path) {
    return node != nullptr ? node->Find(path) : nullptr;
}

void SetMeshText(Transform* node, const std::string& text) {
    if (node == nullptr) {
        return;
    }
    if (auto* mesh = node->Owner().GetComponent<farsail::engine::TextMesh>()) {
        mesh->text = text;
    }
}

// The label of a cup: moved up to its scale node when the hall was built.
Transform* CupLabel(const SceneBuidingData& building) {
    // BuildHall moves the label to the first path. The second path finds a label that has not been
    // moved, so the lookup works both before and after that step.
    Transform* scale = ScaleOf(building);
    Transform* label = Child(scale, "name");
    return label != nullptr ? label : Child(scale, "fontscale/namebg/name");
}

void SetBarText(SceneObject* bar, std::string_view child, const std::string& text) {
    if (bar == nullptr) {
        return;
    }
    if (Transform* node = bar->GetTransform().Find(child)) {
        if (auto* label = node->Owner().GetComponent<farsail::engine::ui::Text>()) {
            label->SetText(text);
        }
    }
}

// Switches the whole event system, not single buttons. Whoever turns it off needs a way back on:
// EndSeatAttempt does it for a failed attempt and RemoveSomeOne for a finished drink.
void Dispatcher(bool on) {
    if (farsail::engine::ui::EventSystem* events = SceneMainData::eventSystem()) {
        events->SetEnabled(on);
    }
}

// A cup taken: it has a drinker whose drink has not ended.
bool CupBusy(const TreeData::FeastBucketone& cup) {
    // The end second itself still counts as busy: with EndTime 100 the cup is taken at 100 and
    // free at 101. ShowCup uses the same boundary when it decides whether to start a bar.
    return cup.Owner() != 0 && cup.EndTime() >= TimeTool::SerNowUtcTimeInt();
}

// Joins banquet id and cup number, so banquet 12 and cup 3 give "12:3". The cup number is not the
// building id; callers subtract BeginOrder first.
std::string CupKey(std::int32_t cupNumber) {
    TreeData::Feast* feast = FeastNode();
    return farsail::Format(feast != nullptr ? feast->FeastId() : 0) + ":" + farsail::Format(cupNumber);
}

}  // namespace

SceneFeast::Node SceneFeast::SliderParent() {
    return SceneSer::Instance().SliderParent;
}

// ---- building the hall

void SceneFeast::Init() {
    if (SceneMainData::CurrentSceneNameInt() != kHallScene) {
        return;
    }
    // A seat attempt of the hall built before ends here: its walk and cups are gone.
    EndSeatAttempt(m_seat, "the hall was built again");
    AssetLoadOld::Instance().LoadBasePrefab(
        "Res/Prefab/Scene/scenesliderfeast", [](farsail::engine::Template* t) {
            // The container is fetched when the template arrives, not when Init starts, so a
            // container that has gone by then ends in a log line instead of a stale pointer.
            SceneObject* parent = SliderParent().Get();
            if (t == nullptr || parent == nullptr) {
                Log::Error("SceneFeast.Init: no drinking bar template or bar container");
                return;
            }
            SceneFeast::Instance().BuildHall(t->Instantiate(&parent->GetTransform()));
        });
}

void SceneFeast::BuildHall(SceneObject* bar) {
    SceneObject* parent = SliderParent().Get();
    if (bar == nullptr || parent == nullptr) {
        return;
    }
    // The text and the inactive state are set before the cup loop, because every cup's bar is
    // cloned from this one and takes over both.
    SetBarText(bar, "text", StringTool::ChangeTextStr("品酒中"));
    bar->SetActive(false);
    SliderOne = Node(bar);

    const std::string waiting = "<color=#FFEE7B>" + StringTool::ChangeTextStr("待入席") + "</color>";
    for (std::int32_t id : CupIds) {
        auto building = Building(id);
        SceneObject* tran = building ? building->tran.Get() : nullptr;
        if (tran == nullptr) {
            // A missing cup is logged and skipped, so the remaining cups and the board are still
            // built.
            Log::Error("SceneFeast: no cup building " + farsail::Format(id));
            continue;
        }
        Transform* scale = ScaleOf(*building);
        if (Transform* spine = Child(&tran->GetTransform(), "scale/spine")) {
            SkelLoad::LoadMeshSkel(spine, "middle/480013", 1, BossState::none);
        }
        if (Transform* click = Child(&tran->GetTransform(), "scale/click")) {
            click->SetLocalPosition({0, 1, 0});
            click->SetLocalScale({2, 0.5f, 2});
        }
        // This is the starting look of a cup; ShowCup changes it to "idle" once the cup's WaterNum
        // is 0.
        if (Transform* spine = Child(scale, "spine")) {
            SkelTool::PlayAni(spine, "idle_1", true);
        }
        // After the move CupLabel finds the node by its short path, which the next step already
        // uses. A label moved earlier is no longer at the old path, so building again leaves it
        // where it is.
        if (Transform* label = Child(scale, "fontscale/namebg/name")) {
            label->SetParent(scale);
        }
        SetMeshText(CupLabel(*building), waiting);
        // Each cup gets its own bar, since several guests can drink at once with different end
        // times. SetCupHud drives this copy and StopCupHud hides it.
        building->sliderOne = Node(farsail::engine::Engine::Get().Clone(*bar, &parent->GetTransform()));
    }
    if (auto* rect = parent->GetComponent<farsail::engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
    }

    auto board = Building(kNoticeBuilding);
    SceneObject* boardObject = board ? board->tran.Get() : nullptr;
    if (boardObject == nullptr) {
        Log::Error("SceneFeast: no notice board building");
    } else {
        NoticeTran = Node(boardObject);
        Transform& t = boardObject->GetTransform();
        if (Transform* scale = t.Find("scale")) {
            scale->SetLocalEulerAngles({-90, 0, 0});
        }
        if (Transform* click = t.Find("scale/click")) {
            click->SetLocalScale({6, 2, 3});
            click->SetLocalPosition({0, 4, 0});
        }
        if (Transform* spine = t.Find("scale/spine")) {
            NoticeSkel = Node(&spine->Owner());
            spine->SetLocalScale({0.15f, 0.15f, 0.15f});
            SkelLoad::LoadMeshSkel(spine, "middle/480014", 1, BossState::none);
        }
        // Only the original label's background is hidden. The title and description below are
        // cloned from that label but placed under fontscale, one level higher, so they stay
        // visible and can be switched together by SetData.
        TranTool::SetActive(&t, false, "scale/fontscale/namebg");
        Transform* fontscale = t.Find("scale/fontscale");
        Transform* name = t.Find("scale/fontscale/namebg/name");
        // Yields null when the label or its parent is missing. The board then has no text object,
        // which ShowNotice and ShowScene allow for by checking before they write.
        auto copy = [&](const char* copyName, Vec3 at, float spacing) -> farsail::engine::TextMesh* {
            if (fontscale == nullptr || name == nullptr) {
                return nullptr;
            }
            SceneObject* one = farsail::engine::Engine::Get().Clone(name->Owner(), fontscale);
            one->SetName(copyName);
            one->GetTransform().SetLocalPosition(at);
            auto* mesh = one->GetComponent<farsail::engine::TextMesh>();
            if (mesh != nullptr) {
                mesh->fontSize = 44;
                mesh->anchor = farsail::engine::TextAnchor::UpperCenter;
                mesh->alignment = farsail::engine::TextAlignment::Center;
                mesh->lineSpacing = spacing;
            }
            return mesh;
        };
        NoticeTitle = copy("noticeTitle", {0.12f, 4.5f, -0.4f}, 1.0f);
        NoticeDesc = copy("noticeDesc", {0.12f, 3.65f, -0.4f}, 0.9f);
    }

    // In the editor tool the cups are shown and the board is closed without SetData, so no server
    // request is sent.
    if (SceneMainData::isEditorTool) {
        for (std::int32_t id : CupIds) {
            if (auto building = Building(id)) {
                if (SceneObject* tran = building->tran.Get()) {
                    tran->SetActive(true);
                }
            }
        }
        if (SceneObject* skel = NoticeSkel.Get()) {
            SkelTool::PlayAni(&skel->GetTransform(), "close", true);
        }
        return;
    }
    SetData();
}

// ---- opening state, board and cups

void SceneFeast::SetData() {
    // Checked again although Init did so, because the template load may finish after the player
    // has moved to another scene.
    if (SceneMainData::CurrentSceneNameInt() != kHallScene) {
        return;
    }
    TreeData::Feast* feast = FeastNode();
    if (feast == nullptr) {
        return;
    }
    // States 2 and 3 both show the hall, but only 2 lets anyone sit: SetCup turns the player away
    // in state 3 and ArriveAtCup insists on 2.
    Open = feast->FeastState() == 2 || feast->FeastState() == 3;
    if (SceneObject* board = NoticeTran.Get()) {
        TranTool::SetActive(&board->GetTransform(), Open, "scale/fontscale");
    }
    ShowScene(Open);
    if (!Open) {
        return;
    }
    SetStrId(farsail::Format(feast->FeastId()));
    // The order matters: the banquet info supplies the owner's id, the owner's info supplies the
    // name for the talk line, and only then are board and cups drawn. ShowCup starts bars that may
    // show that talk line at once, so it must be ready before. If the host is not found the name
    // stays empty and drawing goes on.
    ProtoCenter::Feast_FeastInfo([] {
        TreeData::Feast* now = FeastNode();
        if (now == nullptr) {
            return;
        }
        UIToolMain::GetUserInfo(
            farsail::Format(now->FeastOwner()), [](std::shared_ptr<TreeData::RoleInfoListone> host) {
                SceneFeast& self = SceneFeast::Instance();
                const std::string name = host ? farsail::StripRichTextTags(host->Name()) : std::string();
                self.talk = StringTool::ChangeTextStr1("多谢{0}的热情款待,好酒!", name);
                self.ShowNotice();
                self.ShowCup();
            });
    });
}

void SceneFeast::ShowScene(bool active) {
    for (std::int32_t id : CupIds) {
        if (auto building = Building(id)) {
            if (SceneObject* tran = building->tran.Get()) {
                tran->SetActive(active);
            }
        }
    }
    if (SceneObject* skel = NoticeSkel.Get()) {
        SkelTool::PlayAni(&skel->GetTransform(), active ? "open" : "close", true);
    }
    // Closing wipes the board texts. Opening leaves them alone, as ShowNotice fills them after the
    // replies.
    if (!active) {
        if (auto* title = NoticeTitle.Get())
            title->text.clear();
        if (auto* desc = NoticeDesc.Get())
            desc->text.clear();
    }
}

void SceneFeast::ShowNotice() {
    TreeData::Feast* feast = FeastNode();
    auto row = FeastRow();
    if (feast == nullptr || !row) {
        return;
    }
    // Player-written texts: their markup must not colour or hide the board's own.
    std::string tips = farsail::StripRichTextTags(feast->FeastTips());
    // Counted in UTF-16 units after the markup is stripped, so tags neither use up the limit nor
    // get cut in half. Eight units stay whole; ten become the first eight plus "..".
    if (farsail::utf16::Length(tips) > kNoticeTipsLength) {
        tips = farsail::utf16::Substring(tips, 0, kNoticeTipsLength) + "..";
    }
    // The target is the second part of the row's score text. With "100|500" and a banquet score of
    // 120 the line reads "120/500"; without a second part it reads "120/".
    std::vector<std::string_view> score = farsail::text::Split(row->score, u'|');
    const std::string target = score.size() > 1 ? std::string(score[1]) : std::string();
    const std::string scoreLine = farsail::Format(feast->FeastScore()) + "/" + target;
    if (auto* title = NoticeTitle.Get()) {
        title->text = farsail::StripRichTextTags(feast->FeastTitle());
    }
    if (auto* desc = NoticeDesc.Get()) {
        desc->text = "<color=#7EB5FF>" + tips + "\n" + scoreLine + "</color>";
    }
}

void SceneFeast::ShowCup() {
    SetStrId("");
    ProtoCenter::Feast_FeastBucketList([] {
        TreeData::Feast* feast = FeastNode();
        auto row = FeastRow();
        if (feast == nullptr || !row) {
            return;
        }
        SceneFeast& self = SceneFeast::Instance();
        for (const auto& [key, cup] : *feast->FeastBucket()) {
            if (!cup) {
                continue;
            }
            const std::int32_t cupNumber = cup->Key();
            // Cup numbers come from the server and building ids from the scene, BeginOrder apart.
            // If BeginOrder were 100, cup 3 would be building 103, and SetCup and ArriveAtCup
            // subtract the same offset to get back.
            const std::int32_t buildingId = cupNumber + self.BeginOrder;
            auto building = Building(buildingId);
            if (!building) {
                Log::Error("SceneFeast.ShowCup: no building for cup " + farsail::Format(cupNumber));
                continue;
            }
            Transform* label = CupLabel(*building);
            // Later writes win. With waterNum 10, a cup at 10 keeps the waiting text from
            // BuildHall, one at 4 shows "余酒 4/10", and one at 0 gets that line and then the
            // empty-cup text over it. A current drinker's name replaces any of these when the
            // reply arrives.
            if (cup->WaterNum() != row->waterNum) {
                SetMeshText(label, StringTool::ChangeTextStr("余酒 ") + farsail::Format(cup->WaterNum()) +
                                       "/" + farsail::Format(row->waterNum));
            }
            if (cup->WaterNum() == 0) {
                if (Transform* spine = Child(ScaleOf(*building), "spine")) {
                    SkelTool::PlayAni(spine, "idle", true);
                }
                SetMeshText(label, StringTool::ChangeTextStr("酒杯已空"));
            }
            const std::int32_t now = TimeTool::SerNowUtcTimeInt();
            if (cup->Owner() == 0 || cup->EndTime() < now) {
                continue;
            }
            const std::int64_t drinker = cup->Owner();
            // The reply comes later, so it keeps a handle that can be tested instead of the label
            // pointer, which may no longer be valid.
            Node labelNode = label != nullptr ? Node(&label->Owner()) : Node();
            UIToolMain::GetUserInfo(
                farsail::Format(drinker), [labelNode](std::shared_ptr<TreeData::RoleInfoListone> who) {
                    if (SceneObject* node = labelNode.Get(); node != nullptr && who) {
                        SetMeshText(&node->GetTransform(), farsail::StripRichTextTags(who->Name()));
                    }
                });
            // The drinker is captured by value, so when the time is up EndDrink judges the person
            // whose bar was running, even if the cup list has been refreshed since.
            self.SetCupHud(
                buildingId, cup->EndTime(),
                [cupNumber, drinker] { SceneFeast::Instance().EndDrink(cupNumber, drinker); },
                cup->EndTime() - now, drinker);
        }
    });
}

// For another guest only the talk mark is dropped, so the next drink by the same person can show a
// bubble again. For the player the drink request goes out, and its reply gives input back and
// opens the award window.
void SceneFeast::EndDrink(std::int32_t cupNumber, std::int64_t drinker) {
    if (drinker != OwnRoleId()) {
        talks.erase(drinker);
        return;
    }
    if (TreeData::Root* root = Tree()) {
        // Emptied before the request, so awards left from earlier are not mixed with those of this
        // drink.
        root->Our()->Temp()->Awards()->clear();
    }
    SetStrId(CupKey(cupNumber));
    ProtoCenter::Feast_FeastDrink([] {
        SceneFeast& self = SceneFeast::Instance();
        // Comes before the window opens, because the window needs the input that has been off
        // since the walk to the cup.
        self.RemoveSomeOne(OwnRoleId());
        UIManager::OpenTip("UIFeastAwardTip", self.AwardType);
    });
}

// ---- drinking bars

void SceneFeast::SetCupHud(std::int32_t cupId, std::int32_t endTime, Action callback, std::int32_t begintime,
                           std::int64_t ownerid) {
    auto building = Building(cupId);
    if (!building) {
        Log::Error("SceneFeast.SetCupHud: no cup building " + farsail::Format(cupId));
        return;
    }
    // ShowCup can run again while a bar is still counting. Stopping the old countdown first keeps
    // two of them from driving the same bar and ending the same drink twice.
    TimeTool::Stop(building->cutTimeCo);
    Transform* top = Child(ScaleOf(*building), "spine/top");
    if (top == nullptr) {
        Log::Error("SceneFeast.SetCupHud: cup " + farsail::Format(cupId) + " has no spine/top");
        return;
    }
    top->SetLocalPosition({0, -12, 0});
    building->cutTimeCo = PlayerSlider(Node(&top->Owner()), building->sliderOne, endTime, {0, 10}, begintime,
                                       ownerid, std::move(callback));
}

SceneFeast::RoutineHandle SceneFeast::PlayerSlider(const Node& father, const Node& slider,
                                                   std::int32_t endTime, farsail::engine::Vec2 modify,
                                                   std::int32_t /*begintime*/, std::int64_t ownerid,
                                                   Action callback) {
    SceneObject* bar = slider.Get();
    SceneObject* follow = father.Get();
    auto row = FeastRow();
    // Without a bar, a node to follow or the settings row, the callback runs at once and an empty
    // handle is returned. For the player's own cup this still sends the drink request, which is
    // what leads to input coming back.
    if (bar == nullptr || follow == nullptr || !row) {
        if (callback) {
            callback();
        }
        return {};
    }
    const Vec3 offset{modify.x, modify.y, 0};
    bar->SetActive(!SceneMainData::isInSceneStory);
    TranTool::SetBattleHUD(&bar->GetTransform(), &follow->GetTransform(), offset, false);
    const double drinkTime = row->drinkTime;
    // Both ways out run once: the time up, or the followed node gone first.
    auto finished = std::make_shared<bool>(false);
    auto finish = [slider, callback = std::move(callback), finished] {
        if (*finished) {
            return;
        }
        *finished = true;
        if (SceneObject* b = slider.Get()) {
            b->SetActive(false);
        }
        if (callback) {
            callback();
        }
    };
    // The timer lives on the bar, so a cup node that goes away is still seen by the tick.
    auto handle = std::make_shared<RoutineHandle>();
    *handle = TimeTool::CutTimeRuturnLiveTime(
        slider, endTime,
        [father, slider, offset, drinkTime, ownerid, finish, finished, handle](double left) {
            if (*finished) {
                return;
            }
            SceneObject* b = slider.Get();
            // If the cup node disappears during the drink, the drink is ended early through
            // finish, so the end callback still runs.
            SceneObject* f = father.Get();
            if (f == nullptr) {
                finish();
                // The tick stops its own routine through the shared handle, which is created empty
                // and filled with the value the countdown call returns.
                TimeTool::Stop(*handle);
                return;
            }
            TranTool::SetBattleHUD(&b->GetTransform(), &f->GetTransform(), offset, false);
            // Elapsed time is the full drink time minus what is left, rounded half to even. With
            // drinkTime 30, 27.5 left gives 2.5 and so 2, while 26.5 left gives 3.5 and so 4.
            const auto drunk = static_cast<std::int64_t>(farsail::RoundHalfEven(drinkTime - left, 0));
            SceneFeast& self = SceneFeast::Instance();
            // Other guests get a bubble only in about the first two seconds, so entering the hall
            // in the middle of a drink shows none. A missing entry in talks means not spoken yet;
            // SetOtherEatInScene sets it to false so that later ticks stay quiet. The player's own
            // bubble comes from ArriveAtCup.
            if (drunk <= 2 && ownerid != OwnRoleId()) {
                if (self.talks.find(ownerid) == self.talks.end()) {
                    self.talks.insert_or_assign(ownerid, true);
                }
                if (self.talks.at(ownerid)) {
                    self.SetOtherEatInScene(ownerid);
                }
            }
            // More time left than drinkTime would give a negative value, so the display starts
            // from 0.
            const std::int64_t shown = std::max<std::int64_t>(drunk, 0);
            SetBarText(b, "time", farsail::Format(shown) + "s");
            if (Transform* fg = b->GetTransform().Find("fg")) {
                if (auto* image = fg->Owner().GetComponent<farsail::engine::ui::Image>()) {
                    // Fills in whole-second steps, for example 3 of 30 seconds gives 0.1. A
                    // drinkTime of 0 or less shows a full bar and avoids the division.
                    image->SetFillAmount(drinkTime > 0 ? static_cast<float>(shown / drinkTime) : 1.0f);
                }
            }
        },
        [slider, finish] {
            // When the bar itself is gone, for example with its scene, finish is skipped and the
            // end callback does not run.
            if (slider.Get() != nullptr) {
                finish();
            }
        });
    return *handle;
}

void SceneFeast::StopCupHud(std::int32_t cupId) {
    auto building = Building(cupId);
    if (!building) {
        return;
    }
    TimeTool::Stop(building->cutTimeCo);
    // The bar is hidden here directly, since the hiding inside PlayerSlider belongs to the
    // countdown's own two endings.
    if (SceneObject* bar = building->sliderOne.Get()) {
        bar->SetActive(false);
    }
}

// ---- talk bubbles

void SceneFeast::ShowTalkOver(Transform* figure) const {
    if (figure == nullptr) {
        return;
    }
    TranTool::ShowNpcTalk(figure, talk, {0, 150}, 20, {}, false, 21, 0.06f, 1.0f, false);
}

void SceneFeast::SetOtherEatInScene(std::int64_t roleId) {
    // Marked before the figure is looked up, so a drinker who has no figure in the scene is not
    // searched for again on every tick.
    talks.insert_or_assign(roleId, false);
    PathFinding* finder = PathFinding::Find();
    if (finder == nullptr) {
        return;
    }
    auto other = finder->OtherPlayerDatas.find(roleId);
    if (other != finder->OtherPlayerDatas.end() && other->second) {
        if (SceneObject* figure = other->second->child.Get()) {
            ShowTalkOver(&figure->GetTransform());
        }
    }
}

// ---- notice board, cups and seats

void SceneFeast::SetNotice() {
    TreeData::Feast* feast = FeastNode();
    if (feast == nullptr) {
        return;
    }
    if (feast->FeastState() == 3) {
        Msg::Show("宴会已结束");
        return;
    }
    if (feast->FeastState() == 4) {
        Msg::Show("宴会未开始");
        return;
    }
    const std::string id = farsail::Format(feast->FeastId());
    // Tree() cannot be null here, because FeastNode has just returned a node from it. The owner's
    // id is turned into text to match UserId.
    const bool host = farsail::Format(feast->FeastOwner()) == Tree()->Our()->Role()->UserId();
    UIManager::OpenTip(host ? "UIFeastMyTip" : "UIFeastBeginTip", id);
}

void SceneFeast::SetCup(std::int32_t cupId) {
    TreeData::Feast* feast = FeastNode();
    if (feast == nullptr) {
        return;
    }
    if (feast->FeastState() == 3) {
        Msg::Show("宴会已结束,奖励结算中");
        return;
    }
    const std::int32_t cupNumber = cupId - BeginOrder;
    // Cleared so that the emptiness test in the reply tells whether this request brought anything,
    // not what an earlier one left.
    feast->FeastList()->clear();
    SetStrId(farsail::Format(feast->FeastId()));
    ProtoCenter::Feast_FeastList([cupId, cupNumber] {
        TreeData::Feast* now = FeastNode();
        if (now == nullptr) {
            return;
        }
        if (now->FeastList()->empty()) {
            Log::Error("SceneFeast.SetCup: the banquet list came back empty");
            return;
        }
        // Only the first entry of the list is looked at to find the host, who may not drink at the
        // banquet.
        if ((*now->FeastList()->begin()).second->CompereId() == OwnRoleId()) {
            Msg::Show("宴会主人不能饮酒哦");
            return;
        }
        SetStrId(CupKey(cupNumber));
        ProtoCenter::Feast_FeastBucketList([cupId, cupNumber] {
            TreeData::Feast* afterList = FeastNode();
            auto cup =
                afterList != nullptr ? afterList->FeastBucket()->Find(farsail::Format(cupNumber)) : nullptr;
            if (!cup) {
                Log::Error("SceneFeast.SetCup: no cup " + farsail::Format(cupNumber) + " in the cup list");
                return;
            }
            SetStrId(farsail::Format(afterList->FeastId()));
            // The cup is captured as a shared pointer, which keeps the entry alive until this
            // reply even if the bucket list is replaced meanwhile.
            ProtoCenter::Feast_FeastInfo([cupId, cup] {
                TreeData::Feast* info = FeastNode();
                if (info == nullptr) {
                    return;
                }
                if (info->DrinkNum() == 0) {
                    Msg::Show("饮酒次数达到上限，切莫贪杯哦!");
                    return;
                }
                // Tested in the last reply against the current time, so a drink that ran out
                // during the requests no longer blocks the cup.
                if (CupBusy(*cup)) {
                    UIManager::ShowSureWarn(StringTool::ChangeTextStr("不要与客人抢酒喝哦"), {});
                    return;
                }
                // Passes the building id, not the cup number: building 103 at banquet 12 gives
                // "103|12". No seat is taken yet; the walk starts in SetMeDrink.
                UIManager::OpenTip("UIFeastAddTip",
                                   farsail::Format(cupId) + "|" + farsail::Format(info->FeastId()));
            });
        });
    });
}

void SceneFeast::SetMeDrink(std::int32_t cupId) {
    const std::int64_t own = OwnRoleId();
    // An entry here means the player is already drinking, and a set m_seat below means a walk is
    // under way; either one refuses a second start.
    if (EatPlayerDatas.find(own) != EatPlayerDatas.end()) {
        return;
    }
    if (m_seat) {
        Log::Info("SceneFeast.SetMeDrink: already on the way to a cup");
        return;
    }
    auto building = Building(cupId);
    SceneObject* tran = building ? building->tran.Get() : nullptr;
    PathFinding* finder = PathFinding::Find();
    std::shared_ptr<ItemPosData> me = SceneMainData::OurItemPos;
    if (tran == nullptr || finder == nullptr || !me) {
        Log::Error("SceneFeast.SetMeDrink: no cup " + farsail::Format(cupId) + ", walker or player");
        return;
    }
    auto attempt = std::make_shared<SeatAttempt>();
    attempt->cupId = cupId;
    // Set before input goes off, because EndSeatAttempt gives input back only for the attempt
    // stored here.
    m_seat = attempt;
    Dispatcher(false);
    const farsail::engine::Vec2 target{building->currentPos().x, -3};
    // The guard: the walk's own time at the player's pace, plus a margin for the replies.
    const float distance = std::fabs(target.x - me->currentPos.x);
    // With the cup at x 12, the player at x 4 and speedX 2, the walk takes 4 seconds and the guard
    // fires after 4 plus the margin. A speed of 0 or less leaves only the margin.
    const float walk = me->speedX > 0 ? distance / me->speedX : 0;
    // Once this function returns, m_seat is the lasting owner of the attempt. Clearing it makes
    // the weak pointers in the timer, walk and replies expire, so late callbacks do nothing.
    std::weak_ptr<SeatAttempt> weak = attempt;
    MonoTool::Instance().Wait(walk + kSeatGuardMarginSeconds, [weak] {
        if (auto pending = weak.lock()) {
            SceneFeast::Instance().EndSeatAttempt(pending, "the seat was not taken in time");
        }
    });
    finder->PlayerFindingNear(
        target,
        [weak](bool found) {
            auto pending = weak.lock();
            // A path that was found needs no action here, as the arrival callback below carries
            // on.
            if (!found && pending) {
                SceneFeast::Instance().EndSeatAttempt(pending, "no way to the cup");
            }
        },
        [weak] {
            if (auto pending = weak.lock()) {
                SceneFeast::Instance().ArriveAtCup(pending);
            }
        });
}

void SceneFeast::ArriveAtCup(const std::shared_ptr<SeatAttempt>& attempt) {
    if (attempt != m_seat) {
        return;
    }
    SetStrId("");
    std::weak_ptr<SeatAttempt> weak = attempt;
    // The cup list is fetched again on arrival, since another guest may have sat down during the
    // walk.
    ProtoCenter::Feast_FeastBucketList([weak] {
        auto pending = weak.lock();
        SceneFeast& self = SceneFeast::Instance();
        if (!pending || pending != self.m_seat) {
            return;
        }
        TreeData::Feast* feast = FeastNode();
        if (feast == nullptr || feast->FeastState() != 2) {
            Msg::Show("宴会已结束");
            // The empty reason means the player has already been told by a message, so nothing is
            // logged but input is still given back.
            self.EndSeatAttempt(pending, "");
            return;
        }
        const std::int32_t cupNumber = pending->cupId - self.BeginOrder;
        auto cup = feast->FeastBucket()->Find(farsail::Format(cupNumber));
        if (!cup) {
            self.EndSeatAttempt(pending, "no cup " + farsail::Format(cupNumber) + " in the cup list");
            return;
        }
        if (CupBusy(*cup)) {
            Msg::Show("该酒杯被抢走啦");
            self.EndSeatAttempt(pending, "");
            return;
        }
        SetStrId(CupKey(cupNumber));
        ProtoCenter::Feast_FeastSit([weak] {
            auto seated = weak.lock();
            SceneFeast& now = SceneFeast::Instance();
            if (!seated || seated != now.m_seat) {
                return;
            }
            // Seated: input stays off until the drink ends.
            now.m_seat.reset();
            // m_seat is cleared directly and not through EndSeatAttempt, which would switch input
            // on because the player is not yet in EatPlayerDatas.
            std::shared_ptr<ItemPosData> me = SceneMainData::OurItemPos;
            if (me) {
                if (SceneObject* figure = me->child.Get()) {
                    now.ShowTalkOver(&figure->GetTransform());
                }
            }
            // The key alone marks the player as seated, even when the position is null.
            // RemoveSomeOne looks for it before switching input on, so without this entry input
            // would stay off after the drink.
            now.EatPlayerDatas.insert_or_assign(OwnRoleId(), me);
        });
    });
}

void SceneFeast::EndSeatAttempt(const std::shared_ptr<SeatAttempt>& attempt, const std::string& why) {
    // The guard timer, a failed path and a reply may all try to end the same attempt. Only the
    // first gets past this test; later ones find another attempt or none.
    if (!attempt || attempt != m_seat) {
        return;
    }
    // The parameter may be a reference to m_seat itself, as in the call from Init, so attempt must
    // not be read after this reset.
    m_seat.reset();
    if (!why.empty()) {
        Log::Error("SceneFeast: " + why + ", input given back");
    }
    // Input stays off when the player is already seated; RemoveSomeOne turns it on when that drink
    // ends.
    if (EatPlayerDatas.find(OwnRoleId()) == EatPlayerDatas.end()) {
        Dispatcher(true);
    }
}

void SceneFeast::RemoveSomeOne(std::int64_t roleId) {
    // Only the player's own entry affects input, and only while seated, so a repeated call changes
    // nothing.
    if (roleId != OwnRoleId() || EatPlayerDatas.find(roleId) == EatPlayerDatas.end()) {
        return;
    }
    Dispatcher(true);
    EatPlayerDatas.erase(roleId);
}

void SceneFeast::SetPop(std::function<void(std::int64_t)> callback) {
    TreeData::Feast* feast = FeastNode();
    if (feast == nullptr) {
        return;
    }
    feast->FeastList()->clear();
    SetStrId("");
    ProtoCenter::Feast_FeastList([callback = std::move(callback)] {
        TreeData::Feast* now = FeastNode();
        auto row = FeastRow();
        if (now == nullptr || !row) {
            return;
        }
        auto entry = now->FeastList()->Find(farsail::Format(now->FeastId()));
        if (!entry) {
            Log::Error("SceneFeast.SetPop: no banquet " + farsail::Format(now->FeastId()) +
                       " in the banquet list");
            return;
        }
        const std::int64_t host = entry->CompereId();
        const bool isHost = host == OwnRoleId();
        const std::int32_t type = SceneFeast::Instance().Type;
        // Type 1 asks for a guest who has already drunk: with drinkNum 3, a DrinkNum of 2
        // qualifies and an untouched 3 does not. Type 0 asks for the host. With any other type the
        // callback is not run.
        const bool due = (type == 1 && !isHost && now->DrinkNum() != row->drinkNum) || (type == 0 && isHost);
        if (due && callback) {
            callback(host);
        }
    });
}
