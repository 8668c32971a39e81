#pragma once
// AutoActiveRedPoint: the badge counts of the time-limited activities. One checker per
// activity kind reads the kind's model and writes counts into that activity's nodes under
// the activity group trees of HotRote; CheckActive(key) dispatches by the key's type.
//
// Every checker shares one frame: the show gate (remove, zero or stop when the activity is
// hidden, per kind), the open condition of the kind's activity_type row, the skip (the
// kind's last-seen record equals the current values: nothing changes) and the recompute.
// The last-seen records live as long as the singleton, which the re-login reset drops.
// A checker given no model, or whose node is missing, sets nothing. Every call of a
// kind's checker is also appended to checked_<Kind> (the models in call order) so the
// callers' wiring can be observed. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Single2.h"
#include "features/activity/ActivityKinds.h"
#include "features/badges/HotTree.h"
#include "platform/base/OrderedMap.h"
#include "tables/rows/AwardData.h"

class AutoActiveRedPoint : public Single2<AutoActiveRedPoint> {
public:
    // Out of line: its members' construction and destruction are compiled once, not in
    // every user of Instance().
    AutoActiveRedPoint();
    ~AutoActiveRedPoint();

    struct ActiveFreebuyStruct {
        int64_t lastBuyTime = -1;
        int32_t round = 0;
    };
    struct BuyStateStruct {
        std::optional<std::string> buyState;
    };
    struct OldBuyStateStruct {
        std::optional<std::string> oldBuyState;
    };
    struct ActiveGiftStruct {
        std::optional<farsail::OrderedMap<std::string, std::string>> buyState;
    };
    struct ActiveSiegePirateStruct {
        std::optional<std::string> buyState;
        int32_t bulletUse = 0;
        int64_t bulletNum = 0;
    };
    struct ActiveShipRiskStruct {
        std::optional<std::string> buyState;
        int32_t dicetUse = 0;
    };

    // The task kinds' last-seen values: the begin-data map object itself (a rebuilt model
    // brings a new one), the state text, and the task types met in the first configuration.
    using BeginMap = std::shared_ptr<farsail::TreeMap<TreeData::BeginDataone>>;
    struct TaskChainStruct {
        BeginMap oldBeginData;
        std::optional<std::string> oldBuyState;
        std::optional<farsail::OrderedMap<int32_t, bool>> allType;
    };
    // Growth rankings keep their last-seen values per activity key.
    struct ActiveGrowthRankStruct {
        std::optional<farsail::OrderedMap<std::string, BeginMap>> oldBeginData;
        std::optional<farsail::OrderedMap<std::string, std::string>> oldBuyState;
    };
    // The task kinds with score levels: the score and level-state text last seen too.
    struct ScoreTaskChainStruct : TaskChainStruct {
        int32_t oldScore = 0;
        std::optional<std::string> oldGetState;
    };
    struct ActiveEyeQuickStruct : TaskChainStruct {
        int32_t oldPlayTime = 0;
        int32_t oldExtraGetState = 0;
    };
    // City wars: oldBuyState holds the task-state text; allType maps a task type to its
    // sub-type.
    struct ActiveCityWarStruct {
        BeginMap oldBeginData;
        std::optional<std::string> oldBuyState;
        std::optional<farsail::OrderedMap<int32_t, int32_t>> allType;
    };

    struct ActiveOnlineAwardStruct {
        int64_t onlineTime = 0;
        int32_t bigAwardState = 0;
    };
    struct ActiveBuysReturnStruct {
        int64_t lastRechargeTime = 0;
        int32_t getState = 0;
        int32_t day = 0;
    };
    struct ActiveOneBuyAwardStruct {
        int32_t getState = 0;
        int32_t day = 0;
    };
    // Written on every check, never compared.
    struct ActiveOneDayBuyReturnStruct {
        float rechargeValue = 0;
        int32_t getState = 0;
    };
    struct ActivePublicTestGiftStruct {
        int64_t nowDay = 0;
        int32_t getAwardTimes = 0;
    };

    struct ActiveShiAceStruct {
        int32_t no = 0;
        int64_t lastGetTime = 0;
        int32_t haveGet = 0;
    };
    struct ActiveLoginDaysAwardStruct {
        int32_t isBuy = 0;
        int32_t loginDay = 0;
        int32_t getState = 0;
    };
    struct ActiveLevelOverLOFStruct {
        std::optional<std::string> getState;
        std::optional<std::string> isBuy;
        int32_t levelOverId = 0;
    };
    // One day of the sign-in list and its state.
    enum class AwardShowType : int32_t { IsReceived = 0, CanReceiv = 1, NoReceiv = 2 };
    struct Award {
        int32_t id = 0;
        std::vector<std::shared_ptr<AwardData>> item;
        AwardShowType showType = AwardShowType::IsReceived;
    };
    struct ActiveWalkthroughStruct {
        std::optional<std::string> State;
    };
    struct ActiveMorePowerStruct {
        std::optional<std::string> state;
        int32_t loginTimes = 0;
    };

    ActiveFreebuyStruct ActiveFreebuyData;
    ActiveOnlineAwardStruct ActiveOnlineAwardData;
    ActiveShiAceStruct ActiveShiAceData;
    ActiveBuysReturnStruct ActiveBuysReturnData;
    ActiveOneBuyAwardStruct ActiveOneBuyAwardData;
    ActiveOneDayBuyReturnStruct ActiveOneDayBuyReturnData;
    ActiveLoginDaysAwardStruct ActiveLoginDaysAwardData;
    ActiveLevelOverLOFStruct ActiveLevelOverLOFData;
    BuyStateStruct ActiveDiamondDayGiftData;
    BuyStateStruct ActiveSuperValDayData;
    BuyStateStruct ActiveSuperValWeekData;
    BuyStateStruct ActiveSuperValMonthData;
    // The task type the next check of a task kind recomputes (0: none).
    ActiveGrowthRankStruct ActiveGrowthRankData;
    int32_t needCheckType_ActiveGrowthRank = 0;
    TaskChainStruct ActiveTaskData;
    int32_t needCheckType_ActiveTask = 0;
    ActiveGiftStruct ActiveGiftData;
    TaskChainStruct ActiveBackGiftData;
    int32_t needCheckType_ActiveBackGift = 0;
    // The back-gift group shown last (-1: none yet).
    int32_t showIndex = -1;
    ScoreTaskChainStruct ActiveNobleEveryoneData;
    int32_t needCheckType_ActiveNobleEveryone = 0;
    ActiveSiegePirateStruct ActiveSiegePirateData;
    TaskChainStruct ActiveEquipForgingData;
    int32_t needCheckType_ActiveEquipForging = 0;
    ActiveEyeQuickStruct ActiveEyeQuickData;
    int32_t needCheckType_ActiveEyeQuick = 0;
    ActiveShipRiskStruct ActiveShipRiskData;
    OldBuyStateStruct ActiveDiamondGiftData;
    OldBuyStateStruct ActiveOptionalCallData;
    OldBuyStateStruct ActiveEveryOneOrbData;
    BuyStateStruct ActiveNewComerData;
    // The up-star look-ups by hero quality: star thresholds and active_up_star row ids, in
    // table order without repeats, read side by side by position (InitUpStarConfig).
    farsail::OrderedMap<int32_t, std::vector<int32_t>> UpStarQualitys;
    farsail::OrderedMap<int32_t, std::vector<int32_t>> UpStarConfigIds;
    // The new-scoop tasks the next check walks: 0 all, a task id only that one, -1 none.
    int32_t needCheckType_ActiveNewScoop = 0;
    ActivePublicTestGiftStruct ActivePublicTestGiftData;
    ActiveWalkthroughStruct ActiveWalkthroughData;
    ActiveCityWarStruct ActiveCityWarData;
    int32_t needCheckType_ActiveCityWar = 0;
    ActiveMorePowerStruct ActiveMorePowerData;
    ScoreTaskChainStruct ActiveSeasonTaskData;
    int32_t needCheckType_ActiveSeasonTask = 0;

    // The keys CheckActive was asked about, in order.
    std::vector<std::string> checkedActives;
#define FARSAIL_ACTIVITY_CHECKED(T, K, C) std::vector<std::shared_ptr<K##Model>> checked_##K;
    FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_CHECKED)
#undef FARSAIL_ACTIVITY_CHECKED

    // Recomputes the badges of the activity `key` by its type (field 0 before ':'); types
    // without a model, and every key while the editor tool runs, change nothing.
    void CheckActive(const std::string& key);
#define FARSAIL_ACTIVITY_CHECK(T, K, C)                     \
    void Check##K(const std::shared_ptr<K##Model>& model) { \
        checked_##K.push_back(model);                       \
        if (model && model->Activity) {                     \
            Run(*model);                                    \
        }                                                   \
    }
    FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_CHECK)
#undef FARSAIL_ACTIVITY_CHECK

    // True when the recharge row `rechargeId` exists and is a free gift (recharge_type 10).
    static bool IsFreeGift(int32_t rechargeId);

    // ---- task chains (AutoActiveRedPoint_tasks.cpp, _backgift.cpp)
    // The back-gift tasks by group (ascending group, ascending Id inside one), and the
    // group to show: the first whose tasks include a type with no claimed step, else the
    // last group reached (the walk ends early at the group numbered like the group
    // count). Sets showIndex.
    farsail::OrderedMap<int32_t, std::vector<std::shared_ptr<Activity::ActiveTaskItem>>> CheckFirstGift(
        const ActiveBackGiftModel& model);

    // ---- sign-in (AutoActiveRedPoint_days.cpp)
    // The rows of the sign-in day list `dayAward` ('^' between days, each "day#awards")
    // for a normalised sign count; signedToday: the last sign-in lies in this game day.
    // An entry whose day is not a number gives no row.
    static std::vector<Award> SignDayRows(std::string_view dayAward, int32_t signTimes, bool signedToday);

    // ---- online awards (AutoActiveRedPoint_online.cpp)
    // The ordinary awards: whether one due is unclaimed, and a timer at the next due sum.
    void CheckOnlineAwardLeft(const ActiveOnlineAwardModel& model);
    // The grand awards: the due unclaimed count, and a timer per grand award not yet due.
    void CheckOnlineAwardRight(const ActiveOnlineAwardModel& model);
    // One-shot timers of the activity timer that add 1 to the ordinary or grand node when
    // an award falls due. Their keys carry the activity key, so two online-award
    // activities keep their own timers.
    void SetOnlineAwardLeftTarck(const ActiveOnlineAwardModel& model, int64_t nextTime);
    void SetOnlineAwardRightTarck(const ActiveOnlineAwardModel& model);
    static std::string OnlineAwardLeftKey(const std::string& activityKey);
    static std::string OnlineAwardRightKey(const std::string& activityKey, int32_t awardId);

    // ---- up-star gifts (AutoActiveRedPoint_upstar.cpp)
    // Fills UpStarQualitys and UpStarConfigIds from active_up_star; again adds nothing.
    void InitUpStarConfig();
    // Recomputes one hero's node under the up-star kind node; the kind node is not set.
    void CheckActiveUpStarByHeroId(int32_t heroId);

    // ---- newcomer pop-ups (AutoActiveRedPoint_newcomer.cpp)
    // The openers of "UIActiveSevenDay" and "UIActivePublicTestGift": made once per run
    // (they outlive the singleton), so the forced pop-up queue holds each at most once.
    using Opener = std::shared_ptr<const std::function<void(std::function<void()>)>>;
    static const Opener& SevenDayOpener();
    static const Opener& PublicTestGiftOpener();

    // ---- the shared frame (public for the kind checkers' files)
    // The open condition of the record's type row (growth rankings: of their rank row) holds.
    static bool OpenConditionHolds(const TreeData::Activitysone& record);
    // The node under BonuTree/"0", RechargeTree/"0", AloneBtnTree/"0" ... or null.
    static std::shared_ptr<HotTree> BonuNode(const std::string& key);
    static std::shared_ptr<HotTree> RechargeNode(const std::string& key);
    // RechargeTree/"0"/-Parent/key, or RechargeTree/"0"/key when the type's Parent is 0.
    static std::shared_ptr<HotTree> RechargeGroupNode(int32_t type, const std::string& key);
    // The node that holds the activity's node in the recharge group form.
    static std::shared_ptr<HotTree> RechargeGroupHolder(int32_t type);
    static std::shared_ptr<HotTree> AloneNode(const std::string& kindName);
    // Sets `node` to `count` when it exists.
    static void Set(const std::shared_ptr<HotTree>& node, int32_t count);

private:
    // The buys-return table lacked repeating stages for a day count past its first stage.
    bool m_buysReturnStagesLogged = false;
    // The sign-in table had no day list to cycle through.
    bool m_signDayEmptyLogged = false;

    // The sign-in parts under the activity's node, after the sign count is normalised.
    void CheckActiveSignDayDay(const ActiveSignDayModel& model, const std::shared_ptr<HotTree>& node,
                               std::string_view dayAward);
    void CheckActiveSignDayKeep(const ActiveSignDayModel& model, const std::shared_ptr<HotTree>& node,
                                std::string_view keepAward);

    // The badges of one kind, on a model that holds its record.
    void Run(const ActiveFreebuyModel& model);
    void Run(const ActiveTaskModel& model);
    void Run(const ActiveGrowthRankModel& model);
    void Run(const ActiveBackGiftModel& model);
    void Run(const ActiveNobleEveryoneModel& model);
    void Run(const ActiveEquipForgingModel& model);
    void Run(const ActiveEyeQuickModel& model);
    void Run(const ActiveCityWarModel& model);
    void Run(const ActiveSeasonTaskModel& model);
    void Run(const ActiveSignDayModel& model);
    void Run(const ActiveLevelOverLOFModel& model);
    void Run(const ActiveSvipModel& model);
    void Run(const ActiveShiAceModel& model);
    void Run(const ActiveLoginDaysAwardModel& model);
    void Run(const ActiveWalkthroughModel& model);
    void Run(const ActiveMorePowerModel& model);
    void Run(const ActiveDiamondDayGiftModel& model);
    void Run(const ActiveSuperValDayModel& model);
    void Run(const ActiveSuperValMonthModel& model);
    void Run(const ActiveSuperValWeekModel& model);
    void Run(const ActiveGiftModel& model);
    void Run(const ActiveSiegePirateModel& model);
    void Run(const ActiveTriggerGiftModel& model);
    void Run(const ActiveShipRiskModel& model);
    void Run(const ActiveOptionalCallModel& model);
    void Run(const ActiveDiamondGiftModel& model);
    void Run(const ActiveEveryOneOrbModel& model);
    void Run(const ActiveNewComerModel& model);
    void Run(const ActiveOnlineAwardModel& model);
    void Run(const ActiveUpStarModel& model);
    void Run(const ActiveNewScoopModel& model);
    void Run(const ActiveNewFristModel& model);
    void Run(const ActiveSevenDayModel& model);
    void Run(const ActivePublicTestGiftModel& model);
    void Run(const ActiveBuysReturnModel& model);
    void Run(const ActiveOneBuyAwardModel& model);
    void Run(const ActiveOneDayBuyReturnModel& model);
    void Run(const ActiveFlashRechargeModel& model);
    void Run(const ActiveContinuousRechargeModel& model);
};
