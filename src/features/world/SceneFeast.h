#pragma once
// SceneFeast: the banquet hall (world scene 1005). It dresses the ten cup buildings
// (ids 29 to 38, cup number = id - 29) and the notice board (building 39) when the hall
// is built, shows whether the banquet is open, writes title, tips and score on the
// board, labels each cup with the wine left or its drinker's name, runs a drinking bar
// over every cup in use, walks the player to a cup and seats them, ends the player's
// drink with the drink request and the award pop-up, and applies the host and guest
// rules. Position sync reads EatPlayerDatas: seated players keep their views.
//
// Input while taking a seat: the interface event system is off from the start of the
// walk until the seat is taken; it comes back on every other way out (refused by the
// checks, a walk that never arrives, a refused reply, the hall rebuilt) through one
// guard, once, and never while the player sits. A seated player gets it back when the
// drink ends (RemoveSomeOne).
//
// A process-wide singleton that the re-login reset keeps; talks and EatPlayerDatas
// survive scene changes. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class ItemPosData;
namespace farsail::engine {
class TextMesh;
}

class SceneFeast : public Single2<SceneFeast> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Action = std::function<void()>;
    using RoutineHandle = farsail::engine::RoutineHandle;

    // Seconds a seat attempt may take beyond the walk itself before input comes back.
    static constexpr float kSeatGuardMarginSeconds = 5.0f;
    // The hall, its first cup and its board.
    static constexpr std::int32_t kHallScene = 1005;
    static constexpr std::int32_t kNoticeBuilding = 39;

    std::vector<std::int32_t> CupIds{29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
    std::int32_t BeginOrder = 29;
    // The drinking bar template (hidden).
    Node SliderOne;
    bool Open = false;
    Node NoticeTran;
    Node NoticeSkel;
    farsail::engine::Ref<farsail::engine::TextMesh> NoticeDesc;
    farsail::engine::Ref<farsail::engine::TextMesh> NoticeTitle;
    // The parameter of the award pop-up.
    std::string AwardType = "0";
    // Drinker role id to whether the thank-you bubble of the current drink is still due.
    farsail::OrderedMap<std::int64_t, bool> talks;
    // The player's own scene character while seated (at most the player's own id).
    farsail::OrderedMap<std::int64_t, std::shared_ptr<ItemPosData>> EatPlayerDatas;
    // The thank-you text, formatted with the host's name once known.
    std::string talk;
    // Which pop-up SetPop answers for: 1 guest, 0 host (set by the script assembly).
    std::int32_t Type = -1;

    // In scene 1005 loads the bar template and builds the hall; elsewhere nothing.
    void Init();
    // Shows the banquet open (state 2 or 3) or closed; when open loads info, notice and cups.
    void SetData();
    // Shows or hides the cups and sets the board's animation; closed empties its texts.
    void ShowScene(bool active);
    // Title, tips (cut to 8 characters + "..") and score line on the board.
    void ShowNotice();
    // Refreshes every cup from the cup list: labels, drinker names and bars.
    void ShowCup();
    // The ended or not-started notice, or the host's or guest's banquet pop-up.
    void SetNotice();
    // The host, drink-limit and busy-cup rules, then the drink pop-up (cupId: building id).
    void SetCup(std::int32_t cupId);
    // Walks the player to the cup and takes the seat.
    void SetMeDrink(std::int32_t cupId);
    // Starts the bar over a cup (begintime is not used).
    void SetCupHud(std::int32_t cupId, std::int32_t endTime, Action callback, std::int32_t begintime,
                   std::int64_t ownerid);
    // Runs one bar following `father`; the end callback runs once, at the end or when
    // `father` is gone. Returns the timer handle.
    RoutineHandle PlayerSlider(const Node& father, const Node& slider, std::int32_t endTime,
                               farsail::engine::Vec2 modify, std::int32_t begintime, std::int64_t ownerid,
                               Action callback);
    // Stops and hides the bar of a cup.
    void StopCupHud(std::int32_t cupId);
    // The thank-you bubble over another drinker (once per drink).
    void SetOtherEatInScene(std::int64_t roleId);
    // For the player's own id while seated: input back and the seat forgotten.
    void RemoveSomeOne(std::int64_t roleId);
    // Calls back with the host's role id when the host or guest pop-up is due.
    void SetPop(std::function<void(std::int64_t)> callback);
    // The scene's container of HUD bars (made by the world-scene set-up).
    static Node SliderParent();

private:
    struct SeatAttempt {
        std::int32_t cupId = 0;
    };
    void BuildHall(farsail::engine::SceneObject* bar);
    void ArriveAtCup(const std::shared_ptr<SeatAttempt>& attempt);
    // Gives input back for `attempt` when it is still the pending one.
    void EndSeatAttempt(const std::shared_ptr<SeatAttempt>& attempt, const std::string& why);
    void EndDrink(std::int32_t cupNumber, std::int64_t drinker);
    void ShowTalkOver(farsail::engine::Transform* figure) const;

    std::shared_ptr<SeatAttempt> m_seat;
};
