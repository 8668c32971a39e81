#pragma once
// SoliderMove: marches two queues of soldier figures (the player's own and the enemy's)
// along a line of ten anchored positions towards each other. The two fronts duel through
// the caller's attack handler; the loser is taken off, the winner's side steps forward and
// recruits at its entry, until one side is finished and the other marches to the far end.
// It only moves figures and says when a figure stands, walks or attacks.
//
// Own soldier k (from the front) stands at Poses[ofirst - k], enemy soldier k at
// Poses[9 - efirst + k]. Moves run on GameMono at Speed x 0.02 units a frame; a step's
// recruit and completion run once its last move has arrived. Callbacks that arrive after
// the object is gone do nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// (figure, is own) -> true after dressing the figure as a fresh soldier of that side,
// false when that side has none left.
using SetOneEvent = std::function<bool(farsail::engine::SceneObject*, bool)>;

class SoliderMove {
public:
    using Figure = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec2 = farsail::engine::Vec2;
    using Action = std::function<void()>;
    using FigureAction = std::function<void(farsail::engine::SceneObject*)>;
    // (isWin from the own side's view, isOver, isOwnOver)
    using AttOverHandler = std::function<void(bool, bool, bool)>;
    using AttAction = std::function<void(farsail::engine::SceneObject*, bool, AttOverHandler)>;

    static constexpr int kPositions = 10;

    int32_t Speed = 50;
    std::vector<Figure> Items;
    std::vector<Vec2> Poses;
    SetOneEvent SetOne;
    FigureAction IdleEvent;
    FigureAction MoveEvent;
    AttAction AttEvent;
    int32_t ofirst = 0;
    int32_t efirst = 0;
    Vec2 DiffPos;
    Action OverEvent;
    std::deque<Figure> Owns;
    std::deque<Figure> Enemys;
    bool isBattingOver = false;
    bool isBatting = false;
    Figure LastRemove;
    bool MoveIndexxxOver = false;

    // Recruits one soldier per side at the entries and starts two frames later. Fewer
    // than ten positions: an error line and nothing starts.
    SoliderMove(std::vector<Figure> items, std::vector<Vec2> poses, SetOneEvent setOne,
                FigureAction idleEvent, FigureAction moveEvent, AttAction attEvent, Action over);
    SoliderMove(const SoliderMove&) = delete;
    SoliderMove& operator=(const SoliderMove&) = delete;

    // A duel's result, answered by the caller's attack handler.
    void AttOver(bool isWin, bool isOver, bool isOwnOver);
    void OverOwn() {}

    bool GetNoUseItemAndSet(std::deque<Figure>& queue, Vec2 position, bool isOwn);
    void OMoveToNext(Action completion);
    void EMoveToNext(Action completion);
    void OMoveToEnd(Action completion);
    void EMoveToEnd(Action completion);
    void MoveToNext(Action completion);
    void MoveToNext1(Action completion);
    void Atting();
    void MoveToEnd(bool isOwnOver);

private:
    // One step of a side: counter up, every soldier walks one place, recruit, completion.
    void Step(bool own, bool toEnd, Action completion);
    void MarchToMiddle(bool own, Action completion);
    // Wraps a member call so it does nothing once this object is gone.
    Action Guard(std::function<void(SoliderMove&)> call);
    Vec2 PlaceOf(bool own, int k) const;

    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
