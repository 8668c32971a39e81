// HotCenter: registrations by check key and their runs.
#include "features/badges/HotCenter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <utility>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "ui/UIManager.h"

using farsail::engine::Log;

namespace {

constexpr int32_t kRoleLevelKey = 410025;
constexpr const char* kHeroWindow = "UIHeroMain";

// Node keys of the data tree watched for condition kinds.
constexpr int32_t kOurHero = -779870080;
constexpr int32_t kHaveHeroDic = 1501018624;
constexpr int32_t kOurAchieve = 725543424;
constexpr int32_t kRoleAction = -1277296640;
constexpr int32_t kOurFriend = -2071712000;
constexpr int32_t kFriendList = 1056645248;
constexpr int32_t kAllUnion = -242959872;
constexpr int32_t kMyUnionId = -1890536704;
constexpr int32_t kOurItem = -951540608;
constexpr int32_t kUserEquips = -416420480;
constexpr int32_t kDailyScore = -1788871680;
constexpr int32_t kDailyMission = -1420852352;
constexpr int32_t kOurMission = 1148905984;
constexpr int32_t kInsStarNums = -2144301440;
constexpr int32_t kItem410092 = 410092;

}  // namespace

HotCheck HotCheck::PerRow(Action action) {
    // Serials start at 1 because Bound and Shared pass 0, so a per-row identity cannot match
    // theirs. Copies keep the serial: one PerRow check offered twice to the same key is refused
    // the second time, while two PerRow calls give two distinct checks.
    static std::atomic<uint64_t> next{1};
    return HotCheck(std::move(action), nullptr, nullptr, next++);
}

// Translates a condition into keys of HotCheckFuncs. Some kinds have fixed keys whatever `id` is,
// kind 17 chooses by `id`, and the default takes `id` itself as the key: (24, 7) gives 410092,
// (17, 3050) gives kAllUnion and kMyUnionId, (1, 410025) gives 410025.
std::vector<int32_t> HotCenter::KeysOfCondition(int32_t type, int32_t id) {
    switch (type) {
        // With no keys, AddCheckFunc(type, id, ...) registers nothing and returns false.
        case 14:
            return {};
        case 3:
        case 4:
        case 5:
        case 6:
        case 12:
        case 23:
        case 26:
        case 27:
            return {kOurHero, kHaveHeroDic};
        case 24:
            return {kItem410092};
        case 25:
            return {kOurAchieve, kRoleAction};
        case 17:
            switch (id) {
                case 3049:
                    return {kOurFriend, kFriendList};
                case 3050:
                    return {kAllUnion, kMyUnionId};
                case 3062:
                case 3063:
                case 3064:
                case 3065:
                case 3066:
                case 3068:
                case 3069:
                case 3070:
                case 3096:
                    return {kOurHero, kHaveHeroDic};
                case 3067:
                    return {kOurItem, kUserEquips};
                case 3082:
                    return {kDailyScore, kDailyMission, kOurMission};
                case 3103:
                    return {kInsStarNums};
                default:
                    return {};
            }
        default:
            return {id};
    }
}

void HotCenter::Init() {
    if (SceneMainData::isEditorTool && SceneMainData::CurrentSceneName() == "Battle") {
        return;
    }
    // Per-row checks are new on a second call and would be listed twice, so ReLoginReset has to
    // empty the registry before Init runs again.
    InitSystemHot();
}

bool HotCenter::AddCheckFunc(int32_t id, HotCheck action) {
    CheckList& list = HotCheckFuncs[id];
    // The insert doubles as the duplicate test and reads the identity before `action` is moved
    // from. Set and vector must change together.
    if (!list.identities.insert(action.Identity()).second) {
        return false;
    }
    list.checks.push_back(std::move(action));
    return true;
}

bool HotCenter::AddCheckFunc(int32_t type, int32_t id, HotCheck action) {
    bool added = false;
    for (int32_t key : KeysOfCondition(type, id)) {
        // The call stands left of || so that it runs for each key; the other way round, the first
        // success would skip the remaining keys.
        added = AddCheckFunc(key, action) || added;
    }
    return added;
}

bool HotCenter::AddCheckFunc_HaveHeroDic(HotCheck action) {
    const bool first = AddCheckFunc(kOurHero, action);
    const bool second = AddCheckFunc(kHaveHeroDic, std::move(action));
    return first || second;
}

bool HotCenter::DecCheckFunc(int32_t id, const HotCheck& action) {
    auto found = HotCheckFuncs.find(id);
    if (found == HotCheckFuncs.end()) {
        return false;
    }
    CheckList& list = found.value();
    auto at = std::find(list.checks.begin(), list.checks.end(), action);
    if (at == list.checks.end()) {
        return false;
    }
    // Erased while `at` still points at the check. If the identity stayed behind, adding this
    // check again would be refused.
    list.identities.erase(at->Identity());
    list.checks.erase(at);
    return true;
}

void HotCenter::CheckSomething(int32_t id) {
    if (UIManager::OpenUIName == kHeroWindow) {
        // Keys are remembered without a look at CanCheck or the registry; CheckoutSomethingBase
        // tests both when the window closes.
        if (std::find(OpenHeroCacheKeys.begin(), OpenHeroCacheKeys.end(), id) == OpenHeroCacheKeys.end()) {
            OpenHeroCacheKeys.push_back(id);
        }
        return;
    }
    CheckoutSomethingBase(id);
}

void HotCenter::CheckoutSomethingBase(int32_t id) {
    if (!CanCheck || HotCheckFuncs.find(id) == HotCheckFuncs.end()) {
        return;
    }
    // The cached level is written before the loop, so checks that read it see the new value. With
    // no list under the key, the return above skips this refresh too.
    if (id == kRoleLevelKey) {
        const auto& root = AllValueData::Instance().rootData;
        if (root && root->Our() && root->Our()->Role()) {
            SceneMainData::OurRoleLv = root->Our()->Role()->Lv();
        }
    }
    // By position, the length read again each step: a check registered under this key
    // while the list runs runs in this pass. A copy of each check is run, since a check
    // may register others and move the list.
    for (size_t i = 0;; ++i) {
        // Looked up afresh because a check may change the map: after a ReLoginReset from inside a
        // check the key is gone and the pass ends here.
        auto found = HotCheckFuncs.find(id);
        if (found == HotCheckFuncs.end() || i >= found->second.checks.size()) {
            break;
        }
        HotCheck check = found->second.checks[i];
        RunIsolated(id, check);
    }
}

void HotCenter::CloseUIHeroMainCheck() {
    // Each remembered key runs once; a key changed again later is remembered again.
    std::vector<int32_t> keys = std::move(OpenHeroCacheKeys);
    OpenHeroCacheKeys.clear();
    for (int32_t id : keys) {
        // CheckSomething would store the key again if OpenUIName still named the hero window at
        // this point.
        CheckoutSomethingBase(id);
    }
}

void HotCenter::ReLoginReset() {
    // Checks have to be registered again before a key runs anything. `qualitys` is kept, since it
    // is built from table rows and not from the player.
    HotCheckFuncs.clear();
    OpenHeroCacheKeys.clear();
    CanCheck = false;
    trrigerUpStarHeros.clear();
    overUpStarHeros.clear();
}

void HotCenter::RunIsolated(int32_t id, const HotCheck& check) {
    try {
        check();
    } catch (const std::exception& e) {
        Log::Error("HotCenter: a check of key " + farsail::Format(id) + " failed: " + e.what());
    } catch (...) {
        Log::Error("HotCenter: a check of key " + farsail::Format(id) + " failed");
    }
}
