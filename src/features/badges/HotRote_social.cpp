// HotRote: the social badges (friends, mail, teams, rank lists).
//
// Each check reads the player data tree and sets counts of its feature tree. A gated
// check does nothing while its feature is locked; a node or record that is missing
// leaves that badge as it is and the rest of the check runs on.
#include <memory>
#include <string>
#include <unordered_set>

#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/activity/ActivityTimer.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"

namespace {

// Reads the shared player tree under AllValueData and writes the friend, mail, team and rank
// badges. Unlike the others, the mail check has no unlock gate. The friend check also starts a
// timed affair when the tree countdown is still running, so that badge can be raised later without
// another check, and it finishes with the watering badge. The team check does more than count: it
// can empty the application list and send the player a notice.
constexpr int32_t kFriendsUnlock = 19;
constexpr int32_t kTeamsUnlock = 15;
constexpr int32_t kRankUnlock = 20;

const char* const kFriendTreeAffair = "HotRote:SetFriendLiveTree:1";
const char* const kInvitationNotice = "当前有探险家邀请你入队\n请前往组队查看哦！";

std::shared_ptr<TreeData::Our> OurData() {
    const auto& root = AllValueData::Instance().rootData;
    return root ? root->Our() : nullptr;
}

std::shared_ptr<TreeData::All> AllData() {
    const auto& root = AllValueData::Instance().rootData;
    return root ? root->All() : nullptr;
}

// A null list counts as one without the key, and null entries are skipped, so callers can pass the
// data nodes straight in.
template <typename List>
bool HasKey(const std::shared_ptr<List>& list, const std::string& key) {
    if (!list) {
        return false;
    }
    for (const auto& entry : *list) {
        if (entry && entry->Key() == key) {
            return true;
        }
    }
    return false;
}

}  // namespace

void HotRote::CheckApplyFriendTree() {
    auto our = OurData();
    if (!UnLockMgr::IsUIOpenSystem(kFriendsUnlock) || !our || !our->Friend()->AppList()) {
        return;
    }
    for (const auto& app : *our->Friend()->AppList()) {
        if (!app) {
            continue;
        }
        const std::string& key = app->Key();
        // Applicants who are blacklisted, blocked or already friends do not count. The first one
        // left over lights the badge and ends the search, and if none is left the badge is not
        // written.
        if (HasKey(our->Black()->BlackRoleList(), key) || HasKey(our->Block()->BlockRoleList(), key) ||
            StringTool::IsFriend(key)) {
            continue;
        }
        HotRote::SetCount(FriendTree, {"0"}, 1);
        return;
    }
}

void HotRote::CheckFriendLiveTree() {
    auto our = OurData();
    if (!UnLockMgr::IsUIOpenSystem(kFriendsUnlock) || !our) {
        return;
    }
    const auto& friendData = our->Friend();
    std::unordered_set<std::string> sent;
    size_t sentCount = 0;
    if (const auto& list = friendData->FriendGiftSendList()) {
        // Counts null entries too, while the set below holds only the keys of real ones; the limit
        // test uses this size, not the size of the set.
        sentCount = list->size();
        for (const auto& entry : *list) {
            if (entry) {
                sent.insert(entry->Key());
            }
        }
    }
    auto limits = TableCache::Instance().friend_systemTable()->Get(1);
    if (limits && friendData->FriendList()) {
        for (const auto& mate : *friendData->FriendList()) {
            if (!mate) {
                continue;
            }
            // The limit is tested before the friend, so a used-up limit clears the badge even if
            // some friend has no gift yet. With a limit of 20 and 20 sent the result is 0; with 19
            // sent, the first friend missing from the set gives 1. Clamping to 0 keeps a negative
            // limit from turning into a huge size_t. If every friend already has a gift below the
            // limit, nothing is written.
            if (sentCount >= static_cast<size_t>(std::max<int32_t>(limits->FriendMaxLimit, 0))) {
                HotRote::SetCount(FriendTree, {"2", "0"}, 0);
                break;
            }
            if (!sent.contains(mate->Key())) {
                HotRote::SetCount(FriendTree, {"2", "0"}, 1);
                break;
            }
        }
    }
    const int64_t endTime = friendData->TreeCD() ? friendData->TreeCD()->NextTime() : 0;
    // A nonzero TreeType also takes this branch, but SetFriendLiveTree returns at once for it. A
    // timer is therefore set only for type 0 with a countdown still running, and the badge is
    // raised directly only for type 0 with the countdown over.
    if (!TimeTool::isEnd(endTime) || friendData->TreeType() != 0) {
        SetFriendLiveTree(endTime);
    } else {
        HotRote::SetCount(FriendTree, {"1", "1"}, 1);
    }
    SetCanWaterTree();
}

void HotRote::SetFriendLiveTree(int64_t endTime) {
    auto our = OurData();
    if (!our || our->Friend()->TreeType() != 0) {
        return;
    }
    ActivityTimer& timer = ActivityTimer::Instance();
    // DEC goes first with the same key, so a repeated check replaces the affair instead of working
    // on top of the former one.
    timer.TrackAffairDEC(kFriendTreeAffair);
    // The callback captures nothing and finds the tree through Instance() when it runs.
    timer.TrackAffairADD(endTime, kFriendTreeAffair, std::function<void()>([] {
                             HotRote::SetCount(HotRote::Instance().FriendTree, {"1", "1"}, 1);
                         }),
                         true);
}

void HotRote::SetCanWaterTree() {
    auto our = OurData();
    if (!our) {
        return;
    }
    const auto& friendData = our->Friend();
    // Both a tree to water and at least one watering left are needed; a missing list or counter
    // gives 0 and so clears the badge.
    const bool trees = friendData->FriendTreeList() && !friendData->FriendTreeList()->empty();
    const bool waters = friendData->WaterCD() && friendData->WaterCD()->CurTimes() > 0;
    HotRote::SetCount(FriendTree, {"1", "0"}, trees && waters ? 1 : 0);
}

void HotRote::CheckNewEmail() {
    auto our = OurData();
    if (!our) {
        return;
    }
    int32_t unread = 0;
    int32_t award = 0;
    if (const auto& mails = our->Mail()->Mails()) {
        for (const auto& mail : *mails) {
            if (!mail) {
                continue;
            }
            // The first mail that qualifies ends the scan, so at most one of the two counts
            // becomes 1. Within one mail an unclaimed award goes before the unread mark: an unread
            // mail with awards and State 0 sets award and leaves unread at 0.
            if (!mail->Awards().empty() && mail->State() == 0) {
                award = 1;
                break;
            }
            if (mail->IsRead() == 0) {
                unread = 1;
                break;
            }
        }
    }
    HotRote::SetCount(EmailTree, {"0"}, unread);
    HotRote::SetCount(EmailTree, {"1"}, award);
}

void HotRote::CheckApplyTeamTree() {
    auto all = AllData();
    auto our = OurData();
    if (!UnLockMgr::IsUIOpenSystem(kTeamsUnlock) || !all || !our) {
        return;
    }
    const auto& team = all->Team();
    const auto& myTeam = team->MyTeam();
    const auto& apps = team->TeamTemp()->TeamAppList();
    // While the team is in a cave, pending applications are thrown away and both team badges keep
    // their counts.
    if (!myTeam->CurCaveId().empty()) {
        if (apps) {
            apps->clear();
        }
        return;
    }
    const std::string& leader = myTeam->LeaderId();
    const bool hasApps = apps && !apps->empty();
    // Applications show only to the team's leader, and invitations further down only to a player
    // whose team has no leader. An empty LeaderId therefore always gives 0 here, and the two
    // badges cannot both be set to 1 in one run.
    HotRote::SetCount(TeamTree, {"0"}, !leader.empty() && leader == our->Role()->UserId() && hasApps ? 1 : 0);
    const auto& invitations = team->TeamInvitationTemp()->TeamInvitationList();
    HotRote::SetCount(TeamTree, {"1"}, leader.empty() && invitations && !invitations->empty() ? 1 : 0);
    // The count is read back from the tree, so a missing node means no notice. The notice goes out
    // again on each run that finds the count at 1.
    Tree invited = NodeAt(TeamTree, {"1"});
    if (invited && invited->hotNum() == 1) {
        // The notice is a courtesy: a missing or failing hook must not stop the badges.
        try {
            if (SceneMainData::AddTipStr) {
                SceneMainData::AddTipStr(StringTool::ChangeTextStr(kInvitationNotice));
            }
        } catch (...) {
        }
    }
}

void HotRote::CheckRankList() {
    auto all = AllData();
    if (!UnLockMgr::IsUIOpenSystem(kRankUnlock) || !all || !all->Rank()->RankMap()) {
        return;
    }
    const auto& ranks = *all->Rank()->RankMap();
    const int32_t ids[] = {1, 2, 3, 4, 20};
    for (size_t position = 0; position < std::size(ids); ++position) {
        // Ids are tried only up to the number of ranks received: with three entries in the map, 4
        // and 20 are not looked up.
        if (position >= ranks.size()) {
            continue;
        }
        const std::string id = farsail::Format(ids[position]);
        auto entry = ranks.Find(id);
        if (!entry) {
            continue;  // a rank id the server did not send: that badge stays
        }
        // The badge is 1 only if neither Activate nor Worship is 1.
        const int32_t count = entry->Activate() == 1 ? 0 : (entry->Worship() != 1 ? 1 : 0);
        HotRote::SetCount(RankListTree, {id}, count);
    }
}
