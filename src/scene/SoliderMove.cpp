/*
 * Runs a battle between two queues of figures on one row of places, own soldiers entering at
 * Poses[0] and enemies at Poses[9]. Both sides march step by step towards the middle, recruiting
 * at the entry after a step. Then Atting starts a duel, AttOver removes the loser and moves one
 * side up, and the end of that step starts the next duel. Once the battle is decided, MoveToEnd
 * marches the remaining side across and calls OverEvent. The counters ofirst and efirst tell how
 * far each front has come.
 */
#include "scene/SoliderMove.h"

#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/base/Result.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "util/MonoTool.h"
#include "util/toolbox/GameMono.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::ui::RectTransform;

SoliderMove::SoliderMove(std::vector<Figure> items, std::vector<Vec2> poses, SetOneEvent setOne,
                         FigureAction idleEvent, FigureAction moveEvent, AttAction attEvent, Action over)
    : Items(std::move(items)),
      Poses(std::move(poses)),
      SetOne(std::move(setOne)),
      IdleEvent(std::move(idleEvent)),
      MoveEvent(std::move(moveEvent)),
      AttEvent(std::move(attEvent)),
      OverEvent(std::move(over)) {
    if (Poses.size() < kPositions) {
        Log::Error("SoliderMove needs " + farsail::Format(kPositions) + " positions, got " +
                   farsail::Format(static_cast<int32_t>(Poses.size())));
        return;
    }
    DiffPos = Poses[1] - Poses[0];
    GetNoUseItemAndSet(Owns, Poses[0], true);
    GetNoUseItemAndSet(Enemys, Poses[9], false);
    isBattingOver = false;
    isBatting = false;
    MonoTool::Instance().WaitTwoFrame(Guard([](SoliderMove& self) {
        if (self.Owns.empty()) {
            self.MoveToEnd(true);
        } else if (self.Enemys.empty()) {
            self.MoveToEnd(false);
        } else {
            self.MoveToNext({});
            self.MoveToNext1({});
        }
    }));
}

// Wraps a step so that it is dropped once this object is gone: the weak token is tested before the
// object is touched.
SoliderMove::Action SoliderMove::Guard(std::function<void(SoliderMove&)> call) {
    std::weak_ptr<int> life = m_life;
    return [this, life, call = std::move(call)] {
        if (!life.expired()) {
            call(*this);
        }
    };
}

// Gives the place of the k-th soldier behind the front. With both counters at 4, own soldiers get
// 4, 3, 2 and enemies 5, 6, 7, so the fronts are neighbours. Results off either end are clamped:
// ofirst 1 and k 2 give -1, hence place 0.
SoliderMove::Vec2 SoliderMove::PlaceOf(bool own, int k) const {
    int index = own ? ofirst - k : 9 - efirst + k;
    if (index < 0) {
        index = 0;
    } else if (index >= kPositions) {
        index = kPositions - 1;
    }
    return Poses[static_cast<size_t>(index)];
}

bool SoliderMove::GetNoUseItemAndSet(std::deque<Figure>& queue, Vec2 position, bool isOwn) {
    SceneObject* figure = nullptr;
    // During the battle the soldier just beaten is used again as the next recruit; otherwise the
    // first hidden figure is taken. SetOne sees the figure before it is shown, and a false from it
    // leaves the queue as it is.
    if (isBatting && LastRemove.Get() != nullptr) {
        figure = LastRemove.Get();
    } else {
        for (const Figure& item : Items) {
            SceneObject* candidate = item.Get();
            if (candidate != nullptr && !candidate->ActiveSelf()) {
                figure = candidate;
                break;
            }
        }
    }
    // No free figure left is a refused recruit, like a side that has none left.
    if (figure == nullptr || !SetOne || !SetOne(figure, isOwn)) {
        Log::Info("false");
        if (figure != nullptr) {
            figure->SetActive(false);
        }
        return false;
    }
    figure->SetActive(true);
    if (RectTransform* rect = RectTransform::Of(figure)) {
        rect->SetAnchoredPosition(position);
    }
    queue.push_back(Figure(figure));
    return true;
}

void SoliderMove::Step(bool own, bool toEnd, Action completion) {
    std::deque<Figure>& queue = own ? Owns : Enemys;
    if (toEnd) {
        if (queue.empty()) {
            return;
        }
        // The end march takes several steps with no duel between them. If this stayed set, the
        // same figure would be recruited again while already in the queue.
        LastRemove = nullptr;
    }
    (own ? ofirst : efirst) += 1;
    Action finish = Guard([own, completion](SoliderMove& self) {
        self.GetNoUseItemAndSet(own ? self.Owns : self.Enemys, self.Poses[own ? 0 : 9], own);
        if (completion) {
            completion();
        }
    });
    if (queue.empty()) {
        finish();
        return;
    }
    // Holds the full count before a move starts, so an instant arrival cannot end the step early:
    // with three soldiers the third arrival does. A lost figure counts as arrived, or the step
    // would never finish.
    auto pending = std::make_shared<int>(static_cast<int>(queue.size()));
    auto arrived = [pending, finish] {
        if (--*pending == 0) {
            finish();
        }
    };
    // The moves are started from a copy: a move that arrives at once must not see the
    // queue change under this loop.
    std::vector<Figure> soldiers(queue.begin(), queue.end());
    float speed = static_cast<float>(Speed) * 0.02f;
    for (size_t k = 0; k < soldiers.size(); ++k) {
        SceneObject* soldier = soldiers[k].Get();
        RectTransform* rect = soldier != nullptr ? RectTransform::Of(soldier) : nullptr;
        if (rect == nullptr) {
            arrived();
            continue;
        }
        if (MoveEvent) {
            MoveEvent(soldier);
        }
        GameMono::Instance().MoveToward(rect, PlaceOf(own, static_cast<int>(k)), speed, arrived);
    }
}

void SoliderMove::OMoveToNext(Action completion) {
    Step(true, false, std::move(completion));
}
void SoliderMove::EMoveToNext(Action completion) {
    Step(false, false, std::move(completion));
}
void SoliderMove::OMoveToEnd(Action completion) {
    Step(true, true, std::move(completion));
}
void SoliderMove::EMoveToEnd(Action completion) {
    Step(false, true, std::move(completion));
}

void SoliderMove::MarchToMiddle(bool own, Action completion) {
    // Repeats single steps, passing itself as the completion, until the counter is 4. Both sides
    // come here, and MoveIndexxxOver lets just one of them start the fighting.
    if ((own ? ofirst : efirst) != 4) {
        Step(own, false,
             Guard([own, completion](SoliderMove& self) { self.MarchToMiddle(own, completion); }));
        return;
    }
    isBatting = true;
    if (!MoveIndexxxOver) {
        Atting();
        MoveIndexxxOver = true;
        if (completion) {
            completion();
        }
    }
}

void SoliderMove::MoveToNext(Action completion) {
    MarchToMiddle(true, std::move(completion));
}
void SoliderMove::MoveToNext1(Action completion) {
    MarchToMiddle(false, std::move(completion));
}

void SoliderMove::Atting() {
    auto round = [this](std::deque<Figure>& queue, bool own) {
        // AttEvent may report its result at once, and AttOver then takes a front soldier off its
        // queue, so the loop runs over a copy. For the same reason isBattingOver is tested again
        // between the sides.
        std::vector<Figure> soldiers(queue.begin(), queue.end());
        for (size_t k = 0; k < soldiers.size(); ++k) {
            SceneObject* soldier = soldiers[k].Get();
            if (soldier == nullptr) {
                continue;
            }
            if (k == 0) {
                if (AttEvent) {
                    std::weak_ptr<int> life = m_life;
                    AttEvent(soldier, own, [this, life](bool isWin, bool isOver, bool isOwnOver) {
                        if (!life.expired()) {
                            AttOver(isWin, isOver, isOwnOver);
                        }
                    });
                }
            } else if (IdleEvent) {
                IdleEvent(soldier);
            }
        }
    };
    if (isBattingOver) {
        return;
    }
    round(Owns, true);
    if (isBattingOver) {
        return;
    }
    round(Enemys, false);
}

void SoliderMove::AttOver(bool isWin, bool isOver, bool isOwnOver) {
    if (isBattingOver) {
        return;
    }
    std::deque<Figure>& loser = isWin ? Enemys : Owns;
    if (!loser.empty()) {
        LastRemove = loser.front();
        loser.pop_front();
        if (SceneObject* removed = LastRemove.Get()) {
            removed->SetActive(false);
        }
    }
    if (isOver) {
        Log::Info("BattleOver");
        isBattingOver = true;
        MoveToEnd(isOwnOver);
        return;
    }
    Action next = Guard([](SoliderMove& self) { self.Atting(); });
    if (isWin) {
        // The loser's second soldier becomes the front without moving, so the counter drops and
        // the winner steps into the gap. From 4 and 4 this gives efirst 3, then ofirst 5: own
        // front at place 5, enemy front at 6.
        efirst -= 1;
        Log::Info(farsail::Format(ofirst) + ":" + farsail::Format(efirst));
        // At 8 the own front is right before the enemy entry, so the enemies step up instead and
        // their recruit appears at Poses[9].
        if (ofirst == 8) {
            EMoveToNext(next);
        } else {
            OMoveToNext(next);
        }
    } else {
        ofirst -= 1;
        Log::Info(farsail::Format(ofirst) + ":" + farsail::Format(efirst));
        if (efirst == 8) {
            OMoveToNext(next);
        } else {
            EMoveToNext(next);
        }
    }
    Log::Info("false");
}

void SoliderMove::MoveToEnd(bool isOwnOver) {
    Log::Info("MoveToEnd");
    bool marchOwn = !isOwnOver;
    int32_t counter = marchOwn ? ofirst : efirst;
    // Steps until the counter is 8, which is place 8 for own soldiers and place 1 for enemies;
    // from 5 that takes three steps.
    if (counter < 8) {
        Step(marchOwn, true, Guard([isOwnOver](SoliderMove& self) { self.MoveToEnd(isOwnOver); }));
        return;
    }
    std::vector<Figure> standing(marchOwn ? Owns.begin() : Enemys.begin(),
                                 marchOwn ? Owns.end() : Enemys.end());
    for (const Figure& soldier : standing) {
        if (SceneObject* figure = soldier.Get(); figure != nullptr && IdleEvent) {
            IdleEvent(figure);
        }
    }
    if (OverEvent) {
        OverEvent();
    }
}
