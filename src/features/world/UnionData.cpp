/*
 * Holds the client's view of unions: a cache of union records, the player's relation to unions and
 * rights in one, the union war's phase and countdown, and the dock ship and scene flags that
 * depend on them. Most window openers send a request through ProtoCenter and open the window only
 * in its callback; several first recompute the player's relation from the data tree and may show a
 * message instead. For the war, InitConfig must fill the phase rows before InitWarState picks the
 * running phase. CountDown then times that phase, and PhaseEnded moves to the next one and
 * restarts it. The phase and the travel flags live in SceneMainData, so the scene code at the end
 * reads the same state.
 */
#include "features/world/UnionData.h"

#include <algorithm>
#include <optional>

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData.gen.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "resources/SkelLoad.h"
#include "scene/PathFinding.h"
#include "scene/SceneMainData.h"
#include "scene/SceneRecords.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::Transform;

// The unlock of the union windows.
constexpr std::int32_t kUnionUnlock = 13;
// The union dock, its flagship node and the skeleton without dock ships.
constexpr std::int32_t kDockScene = 1006;
constexpr std::int32_t kDefaultFlagship = 480012;
// The scene where the war prompt never shows.
constexpr std::int32_t kNoPromptScene = 2003;

// Borrowed pointer that may be null. Callbacks call this again instead of capturing the result, so
// none of them depends on a pointer taken before its request.
TreeData::Root* Tree() {
    return AllValueData::Instance().rootData.get();
}

// Gives 0 without a tree, which SetUnion then stores as the server id of a record that has none of
// its own.
int32_t OwnServerId() {
    TreeData::Root* root = Tree();
    return root != nullptr ? root->Our()->Role()->SerId() : 0;
}

// The end time of a phase in All.Global.UWTime, or nullopt without its entry.
std::optional<std::int64_t> PhaseEnd(std::int32_t phase) {
    TreeData::Root* root = Tree();
    if (root == nullptr) {
        return std::nullopt;
    }
    // Entries are keyed by the phase number as text, so phase 3 is looked up as "3".
    auto entry = root->All()->Global()->UWTime()->Find(farsail::Format(phase));
    if (!entry) {
        return std::nullopt;
    }
    return entry->Time();
}

void ShowUnionLock() {
    StringTool::LockDesc(kUnionUnlock, false);
}

}  // namespace

// ---- records and membership

void UnionData::InitUnions(int32_t pull, const std::vector<std::string>& unionIds,
                           std::function<void()> callback) {
    std::vector<std::string> ask;
    for (const std::string& id : unionIds) {
        // Empty ids are always dropped, known ones only when pull is 0. With "a" already in dic,
        // the ids "a", "" and "b" ask for "b" alone when pull is 0, and for "a" and "b" when it is
        // 1.
        if (id.empty() || (pull == 0 && dic.find(id) != dic.end())) {
            continue;
        }
        ask.push_back(id);
    }
    TreeData::Root* root = Tree();
    if (ask.empty() || root == nullptr) {
        if (!ask.empty()) {
            Log::Error("UnionData.InitUnions: no data tree, unions not fetched");
        }
        // The callback also runs when nothing is requested, so a caller waiting for it is not left
        // hanging. In that case it runs before InitUnions returns; otherwise it runs after the
        // answer has been merged into dic.
        if (callback) {
            callback();
        }
        return;
    }
    auto list = std::make_shared<farsail::TreeList<TreeData::StrIdsone>>();
    for (const std::string& id : ask) {
        auto entry = std::make_shared<TreeData::StrIdsone>();
        entry->Key(id);
        list->push_back(std::move(entry));
    }
    // Common_GetUnions takes only a callback, so the ids have to be in the tree before it is
    // called.
    root->Our()->Temp()->StrIds(list);
    ProtoCenter::Common_GetUnions([callback = std::move(callback)] {
        // Takes every record now under All.Union.Unions, not just the ids asked for. Without a
        // tree the list stays empty and the callback still runs.
        std::vector<std::shared_ptr<TreeData::Unionsone>> arrived;
        if (TreeData::Root* now = Tree()) {
            for (const auto& entry : *now->All()->Union()->Unions()) {
                arrived.push_back(entry);
            }
        }
        UnionData::Instance().SetUnion(arrived);
        if (callback) {
            callback();
        }
    });
}

void UnionData::SetUnion(const std::vector<std::shared_ptr<TreeData::Unionsone>>& unions) {
    for (const auto& entry : unions) {
        if (!entry) {
            continue;
        }
        // Only the last four digits of the server id are kept: 120034 becomes 34. A result of 0,
        // as from 20000, is replaced by the player's own server. The value is written back into
        // the shared entry, and running it again on 34 changes nothing.
        int32_t serId = entry->SerId() % 10000;
        if (serId == 0) {
            serId = OwnServerId() % 10000;
        }
        entry->SerId(serId);
        // A newer record replaces the older one under the same key; pointers handed out earlier
        // keep the older record alive.
        dic.insert_or_assign(entry->Key(), entry);
    }
}

std::shared_ptr<TreeData::Unionsone> UnionData::GetUnion(const std::string& unionId) const {
    if (auto found = dic.find(unionId); found != dic.end()) {
        return found->second;
    }
    // An unknown union yields a level 1 record carrying just the id, so callers need no null
    // check. It is not stored in dic, so a later InitUnions with pull 0 still fetches the real
    // record.
    auto placeholder = std::make_shared<TreeData::Unionsone>();
    placeholder->Key(unionId);
    placeholder->Lv(1);
    return placeholder;
}

std::string UnionData::GetUnionWarName(const std::string& UnionId) const {
    return GetUnion(UnionId)->Name();
}

std::string UnionData::myUnionId() const {
    TreeData::Root* root = Tree();
    return root != nullptr ? root->All()->Union()->MyUnionId() : std::string();
}

bool UnionData::HaveUnion() const {
    // A missing tree also gives an empty id, so a true result means that Tree() is not null.
    // myUnionList and OpenUIUnionBuff rely on this when they use Tree() without a check.
    return !myUnionId().empty();
}

std::shared_ptr<TreeData::Unionsone> UnionData::myUnionData() const {
    return GetUnion(myUnionId());
}

std::shared_ptr<farsail::TreeList<TreeData::MyUnionListone>> UnionData::myUnionList() const {
    if (HaveUnion()) {
        return Tree()->All()->Union()->MyUnion()->MyUnionList();
    }
    // An empty list rather than null, so that callers can loop over the result directly.
    return std::make_shared<farsail::TreeList<TreeData::MyUnionListone>>();
}

std::shared_ptr<TreeData::MyUnionListone> UnionData::GetUnionInfo(const std::string& userId) const {
    // The list is held for the loop: without a union it is a fresh one only the call owns.
    const auto list = myUnionList();
    for (const auto& member : *list) {
        if (member && member->Key() == userId) {
            return member;
        }
    }
    return nullptr;
}

std::string UnionData::OwnUserId() {
    TreeData::Root* root = Tree();
    return root != nullptr ? root->Our()->Role()->UserId() : std::string();
}

bool UnionData::userInShip(const std::string& userId) const {
    TreeData::Root* root = Tree();
    if (root == nullptr) {
        return false;
    }
    for (const auto& member : *root->Our()->Temp1()->AceShipTemp()->ShipOther()->ShipMember()) {
        if (member && member->Key() == userId) {
            return true;
        }
    }
    return false;
}

// ---- state and permissions

void UnionData::InitCurUnionStates() {
    TreeData::Root* root = Tree();
    if (root == nullptr) {
        unionStates = UnionStates::NoUnion;
        return;
    }
    const auto& create = root->All()->Union()->UnionCreate();
    const bool applied = !root->Our()->Temp1()->UnionTemp()->AppliedUnion()->empty();
    // The order of the tests decides the state. Membership wins over everything, and a union being
    // created wins over applications: with CreateId "u5" the state is Creating if the player is
    // its leader and Responding if not, even when applications are open. Applying is left for an
    // empty CreateId with at least one application.
    if (!root->All()->Union()->MyUnionId().empty()) {
        unionStates = UnionStates::HaveUnion;
    } else if (create->CreateId().empty() && !applied) {
        unionStates = UnionStates::NoUnion;
    } else if (!create->CreateId().empty() && create->LeaderId() == root->Our()->Role()->UserId()) {
        unionStates = UnionStates::Creating;
    } else if (!create->CreateId().empty()) {
        unionStates = UnionStates::Responding;
    } else {
        unionStates = UnionStates::Applying;
    }
}

void UnionData::ShowCurUnionState(std::int32_t curState) {
    static const char* const kTexts[] = {"您没有公会",           "您已创建公会",     "您已响应其他公会",
                                         "您已申请加入其他公会", "您已加入其他公会", "盟主已把公会转让给您"};
    // The state's number is the index into kTexts, so the order of UnionStates and of the texts
    // must stay in step. A number outside 0 to 5 shows nothing.
    if (curState >= 0 && curState < static_cast<std::int32_t>(std::size(kTexts))) {
        Msg::Show(kTexts[curState]);
    }
}

namespace {

// The lowest-ranking position allowed `demand`, or nullopt (logged) without its row.
std::optional<int32_t> AllowedPosition(tableMenu::union_permission demand) {
    const int32_t id = static_cast<int32_t>(demand);
    auto row = TableCache::Instance().union_permissionTable()->Get(id);
    if (!row) {
        Log::Error("union_permission: no row " + farsail::Format(id));
        return std::nullopt;
    }
    return row->union_member_type;
}

}  // namespace

bool UnionData::GetLimits(tableMenu::union_permission demand, std::int32_t indexPos) const {
    TreeData::Root* root = Tree();
    const int32_t pos = root != nullptr ? root->All()->Union()->Pos() : 0;
    // Position 0 means no position, or no tree, and is refused before the comparison below, which
    // it would otherwise pass as the smallest number.
    if (pos == 0) {
        return false;
    }
    std::optional<int32_t> allowed = AllowedPosition(demand);
    // A smaller number is a higher rank. With 3 allowed and own position 2, the answer is yes for
    // indexPos 0 (no target) and for a target at 3, but no for a target at 2, since the player
    // must outrank the target. A missing permission row refuses.
    return allowed && pos <= *allowed && (indexPos == 0 || pos < indexPos);
}

std::string UnionData::GetLimitsPosName(tableMenu::union_permission demand) const {
    std::optional<int32_t> allowed = AllowedPosition(demand);
    if (!allowed) {
        return {};
    }
    std::vector<std::string> names;
    for (const auto& [id, row] : *TableCache::Instance().union_member_typeTable()) {
        // Collects every position that GetLimits would let through without a target: with 2
        // allowed, those with ids up to 2, in table order.
        if (id <= *allowed) {
            names.push_back(row->name());
        }
    }
    return StringTool::Join(StringTool::ChangeTextStr("和"), names,
                            [](const std::string& name) { return name; });
}

// ---- window gates

namespace {

// "Union/Enter", then (unless the union unlock is closed, which shows its hint) the
// relation to unions recomputed and handed to `next`.
void EnterThen(std::function<void(UnionStates)> next) {
    // The callback is moved into the request's lambda because it runs after this function has
    // returned.
    ProtoCenter::Union_Enter([next = std::move(next)] {
        if (!UnLockMgr::IsUIOpenSystem(kUnionUnlock)) {
            ShowUnionLock();
            return;
        }
        UnionData& self = UnionData::Instance();
        // unionStates is a stored field, so it has to be recomputed from the answered data before
        // next chooses by it.
        self.InitCurUnionStates();
        next(self.unionStates);
    });
}

}  // namespace

void UnionData::OpenUnionResponListTip() {
    EnterThen([](UnionStates state) {
        switch (state) {
            case UnionStates::NoUnion:
            case UnionStates::Responding:
            case UnionStates::Applying:
                ProtoCenter::Union_CreateingList([] { UIManager::OpenTip("UIUnionResponTip"); });
                break;
            // Creating and HaveUnion end up here: the player gets a message about the state
            // instead of the list.
            default:
                ShowCurUnionState(static_cast<std::int32_t>(state));
        }
    });
}

void UnionData::OpenUnionCreateTip() {
    EnterThen([](UnionStates state) {
        switch (state) {
            case UnionStates::NoUnion:
                UIManager::OpenTip("UIUnionCreateTip");
                break;
            case UnionStates::Creating:
                // The player's own pending union is checked with the server before the waiting
                // window opens, so the window comes up after that answer.
                ProtoCenter::Union_CheckMyCreateUnion([] { UIManager::OpenTip("UIUnionWaitTip"); });
                break;
            default:
                ShowCurUnionState(static_cast<std::int32_t>(state));
        }
    });
}

void UnionData::OpenUnionAddListTip() {
    // Unlike EnterThen, this tests the unlock before sending anything, so a locked player causes
    // no request.
    if (!UnLockMgr::IsUIOpenSystem(kUnionUnlock)) {
        ShowUnionLock();
        return;
    }
    ProtoCenter::Union_Enter([] {
        UnionData& self = UnionData::Instance();
        self.InitCurUnionStates();
        switch (self.unionStates) {
            case UnionStates::NoUnion:
            case UnionStates::Creating:
            case UnionStates::Applying:
                if (TreeData::Root* root = Tree()) {
                    // Emptied before the list request, so ids left from an earlier use do not
                    // carry over into it.
                    root->Our()->Temp1()->UnionTemp()->StrIds()->clear();
                }
                ProtoCenter::Union_UnionList([] { UIManager::OpenTip("UIUnionAddLisTip"); });
                break;
            default:
                ShowCurUnionState(static_cast<std::int32_t>(self.unionStates));
        }
    });
}

void UnionData::ShowEnrollList() {
    if (TreeData::Root* root = Tree()) {
        // Drops the rows of an earlier answer before asking again. WarPrompt searches this same
        // list, so until it is refilled the war prompt finds no enrolled union and shows no
        // message.
        root->Our()->Temp1()->UwIslandTemp()->UWEnrollList()->clear();
    }
    ProtoCenter::UnionWar_ShowEnrollList([] { UIManager::OpenTip("UIUnionWarWaitTip"); });
}

void UnionData::OpenUIUnionBuff() {
    if (!HaveUnion()) {
        Msg::Show("未加入公会");
        return;
    }
    // Tree() needs no check here because HaveUnion has just returned true. StrId is set before the
    // request goes out.
    Tree()->Our()->Temp()->StrId("");
    ProtoCenter::UnionBuild_EnterUnionBuff([] { UIManager::OpenUI("UIUnionBuff"); });
}

void UnionData::OpenUIUnionShop() {
    if (!HaveUnion()) {
        Msg::Show("未加入公会");
        return;
    }
    UIManager::OpenTip("UIRecoveryShopTip", "9");
}

void UnionData::OpenUIAceShipMain() {
    if (!HaveUnion()) {
        Msg::Show("未加入公会");
        return;
    }
    ProtoCenter::UnionBuild_EnterDockyard([] { UIManager::OpenUI("UIAceShipMain"); });
}

// ---- war phase

UnionData::Phase UnionData::curUnionWarState() const {
    return SceneMainData::UnionWarState;
}

void UnionData::curUnionWarState(Phase phase) {
    SceneMainData::UnionWarState = phase;
}

bool UnionData::UnionWarShow() const {
    return curUnionWarState() == Phase::ShowTime || SceneMainData::UnionWarIsSomeOneSucc;
}

void UnionData::GameEnterInit() {
    // Has to come before InitWarState, which walks Config; with no rows it would fall back to
    // ShowTime.
    InitConfig();
    const Phase phase = InitWarState();
    TreeData::Root* root = Tree();
    // A stored InUnionWar mark is valid only during Prepare and WarTime. In any other phase it is
    // left over from an earlier war and is cleared.
    if (root != nullptr && root->Local()->InUnionWar() == 1 && phase != Phase::Prepare &&
        phase != Phase::WarTime) {
        root->Local()->InUnionWar(0);
    }
}

void UnionData::InitConfig() {
    // From empty: the keeper outlives re-login and every row must be in the cycle once.
    Config.clear();
    for (const auto& [id, row] : *TableCache::Instance().union_war_timeTable()) {
        // Rows with a negative sort are kept out of the cycle. Rows with sort 2, -1 and 1 end up
        // as 1, 2; the stable sort keeps table order for equal values.
        if (row && row->sort >= 0) {
            Config.push_back(row);
        }
    }
    std::stable_sort(Config.begin(), Config.end(),
                     [](const auto& a, const auto& b) { return a->sort < b->sort; });
}

UnionData::Phase UnionData::InitWarState() {
    TreeData::Root* root = Tree();
    // The fallback when there is no tree, no end times, or every phase has ended.
    Phase phase = Phase::ShowTime;
    if (root != nullptr && !root->All()->Global()->UWTime()->empty()) {
        for (const auto& row : Config) {
            std::optional<std::int64_t> end = PhaseEnd(row->id);
            if (!end) {
                Log::Error("UnionData: phase " + farsail::Format(row->id) +
                           " has no end time, counted as ended");
                continue;
            }
            // Rows are in cycle order, so the first one that has not ended is the running phase.
            // If phases 1 and 2 are over and 3 is not, the result is 3 and later rows are not
            // looked at.
            if (!TimeTool::isEnd(*end)) {
                phase = static_cast<Phase>(row->id);
                break;
            }
        }
    }
    curUnionWarState(phase);
    return phase;
}

void UnionData::InitScene(GameObject scenectr) {
    // The phase must be fresh before StartUnionWarState, since both the prompt and the countdown
    // read it.
    InitWarState();
    InitCurUnionStates();
    StartUnionWarState(std::move(scenectr));
}

void UnionData::StartUnionWarState(GameObject scenectr) {
    // The prompt is tried here only until a countdown has started. After that, entering another
    // scene just restarts the timer, and PhaseEnded does the prompting when a phase changes.
    if (!m_countdownStarted) {
        MaybePrompt();
    }
    CountDown(std::move(scenectr));
}

void UnionData::CountDown(GameObject scenectr) {
    // Stops the previous timer first, so that two countdowns never run together and advance the
    // phase twice. It also means no timer is left when the phase has no end time.
    TimeTool::Stop(CutGo);
    const std::int32_t phase = static_cast<std::int32_t>(curUnionWarState());
    std::optional<std::int64_t> end = PhaseEnd(phase);
    if (!end) {
        Log::Error("UnionData: phase " + farsail::Format(phase) + " has no end time, no countdown");
        return;
    }
    m_countdownStarted = true;
    CutGo = TimeTool::CutTime(
        scenectr, static_cast<std::int32_t>(*end),
        [](const std::string& text) {
            UnionData& self = UnionData::Instance();
            // Looked up on each tick, so a window can set or clear its callback while the
            // countdown runs. The final "0" is turned into the clock form of the other texts.
            if (self.callbackRefreshTime) {
                self.callbackRefreshTime(text == "0" ? std::string("00:00:00") : text);
            }
        },
        [scenectr] { UnionData::Instance().PhaseEnded(scenectr); });
}

void UnionData::PhaseEnded(GameObject scenectr) {
    const std::int32_t next = static_cast<std::int32_t>(curUnionWarState()) + 1;
    const std::int32_t rows = static_cast<std::int32_t>(Config.size());
    // Compares the next phase number with the number of rows. With six rows, phase 5 moves on to
    // 6, while phase 6 would give 7 and goes back to SignUp1 instead.
    if (rows < next) {
        curUnionWarState(Phase::SignUp1);
    } else {
        // The new phase is stored before the next two calls because both read it.
        curUnionWarState(static_cast<Phase>(next));
        MaybePrompt();
        CountDown(scenectr);
    }
    if (callbackEndTime) {
        const std::int32_t now = static_cast<std::int32_t>(curUnionWarState());
        // Reports the new phase only near the end of the cycle. With six rows, phase 4 gives -1,
        // while 5 and 6 are passed as they are.
        callbackEndTime(now + 1 < rows ? -1 : now);
    }
}

void UnionData::MaybePrompt() {
    // Prompts only union members, only in WarTime, and not once the player is heading for the war
    // island.
    if (curUnionWarState() != Phase::WarTime || SceneMainData::isGoToUnionWarIsland || !HaveUnion()) {
        return;
    }
    // Put off to the end of the frame; the pop-up is queued from there.
    MonoTool::Instance().WaitEndFrame(
        [] { SceneMainData::ForceOpenVoid(UnionData::Instance().WarPrompt(), ""); });
}

const ForceOpenAction& UnionData::WarPrompt() {
    // Built on first use and kept, so every call hands the queue the same action object.
    if (!m_warPrompt) {
        m_warPrompt = std::make_shared<const std::function<void(std::function<void()>)>>(
            [](std::function<void()> next) {
                TreeData::Root* root = Tree();
                // These conditions are tested when the queue runs the action, not when it was
                // queued, so a scene change in between counts.
                if (!SceneMainData::IsGroud && SceneMainData::CurrentSceneNameInt() != kNoPromptScene &&
                    root != nullptr) {
                    const std::string mine = root->All()->Union()->MyUnionId();
                    for (const auto& entry : *root->Our()->Temp1()->UwIslandTemp()->UWEnrollList()) {
                        // The message is for players whose own union is enrolled; the break keeps
                        // it to one message.
                        if (entry && entry->Key() == mine) {
                            Msg::Show("公会争霸已开启，可前往查看！");
                            break;
                        }
                    }
                }
                // The queue moves on after the toast, so later forced pop-ups still open.
                if (next) {
                    next();
                }
            });
    }
    return m_warPrompt;
}

void UnionData::GoUnionWarScene(std::int32_t /*sceneId*/) {
    // Both flags are set before SetQuickGoto. This one also silences MaybePrompt and makes
    // AceBattleFlagDataMono show the war's flags and buildings.
    SceneMainData::isGoToUnionWarIsland = true;
    SceneMainData::isGoToScening = true;
    SceneMainData::SetQuickGoto();
}

void UnionData::GoUnionWarScene(std::int32_t sceneId, farsail::engine::Vec2 endPos) {
    auto find = std::make_shared<SceneFindingData>();
    find->type = 0;
    find->npcId = -1;
    // The target is copied into the callback, and the walker is looked up only when the callback
    // runs. Without a walker nothing happens.
    find->callback = [endPos] {
        if (PathFinding* walker = PathFinding::Find()) {
            walker->PlayerFinding(endPos);
        }
    };
    // Stored before the travel starts, so the walk's target is already in place when SetQuickGoto
    // is called.
    SceneMainData::sceneFindData = find;
    GoUnionWarScene(sceneId);
}

// ---- dock flagship

void UnionData::RefreshUnionShipMesh(Transform* scnectr) {
    if (SceneMainData::SceneId != kDockScene || scnectr == nullptr) {
        return;
    }
    // 0 stands for no ship. Ships of types 2, 5 and 3 give 5, and that type picks the skeleton.
    std::int32_t largest = 0;
    if (TreeData::Root* root = Tree()) {
        for (const auto& [key, ship] : *root->Our()->Temp1()->AceShipTemp()->AceShips()) {
            if (ship) {
                largest = std::max(largest, ship->Type());
            }
        }
    }
    Transform* spine = scnectr->Find("chuan/scale/spine");
    if (spine == nullptr) {
        Log::Error("UnionData.RefreshUnionShipMesh: no chuan/scale/spine");
        return;
    }
    // Position for the default skeleton; a dock ship overrides it below with a higher y, 1.52
    // instead of -0.41.
    spine->SetLocalPosition({-4.47f, -0.41f, 0});
    std::int32_t skeleton = kDefaultFlagship;
    if (largest != 0) {
        spine->SetLocalPosition({-4.47f, 1.52f, 0});
        auto row = TableCache::Instance().union_ship_typeTable()->Get(largest);
        if (row) {
            skeleton = row->Spine;
        } else {
            Log::Error("union_ship_type: no row " + farsail::Format(largest) +
                       ", the default flagship shown");
        }
    }
    // Without ships this loads "lihui/480012"; otherwise the number comes from the Spine column of
    // the ship type's row.
    SkelLoad::LoadMeshSkel(spine, "lihui/" + farsail::Format(skeleton), 1, BossState::none);
    TranTool::SetActive(spine, true);
}

// ---- battle scene flags

namespace {

void ShowIdle(const AceOneFlagData& flag, bool show) {
    // A flag without a renderer is skipped.
    if (farsail::engine::MeshRenderer* left = flag.left.Get()) {
        TranTool::SetActive(&left->GetTransform(), show, "daiji");
    }
}

}  // namespace

void AceBattleFlagDataMono::OnStart() {
    if (SceneMainData::IsUseEditorTool) {
        return;
    }
    // Read once at start and used for both the flags and the buildings, so the two always agree.
    const bool show = SceneMainData::isGoToUnionWarIsland;
    ShowIdle(aceBattleData.main, show);
    for (const auto* side : {&aceBattleData.one, &aceBattleData.two}) {
        for (const AceOneFlagData& flag : *side) {
            ShowIdle(flag, show);
        }
    }
    Transform& self = GetTransform();
    if (Transform* effect = self.Find("effect")) {
        for (int i = 0; i < effect->ChildCount(); ++i) {
            Transform* entry = effect->Child(i);
            // The first child of each effect entry is switched off whatever show says; entries
            // without children are passed over because Child(0) would not exist.
            if (entry->ChildCount() > 0) {
                entry->Child(0)->Owner().SetActive(false);
            }
        }
    }
    // The buildings sit beside this object under the same parent, not below it, so the search
    // starts one level up.
    Transform* parent = self.Parent();
    Transform* buildings = parent != nullptr ? parent->Find("other/building") : nullptr;
    if (buildings == nullptr) {
        return;
    }
    // Building nodes are named by number, from "0" down to "-12". Names that are not in the scene
    // are skipped.
    for (std::int32_t i = 0; i >= -12; --i) {
        if (Transform* building = buildings->Find(farsail::Format(i))) {
            building->Owner().SetActive(show);
        }
    }
}
