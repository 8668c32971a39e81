/*
 * Runs a SoliderMove through simulated frames, with callbacks that only record what they are told
 * and answer recruits from a budget. Start hands the mover a pool of figures, a line of positions
 * and those callbacks; the tests then advance frames with RunUntil and compare the figures' x
 * positions with the front indices. The fight moves on only when a test calls a handler stored in
 * attacks, so each test decides who wins and when. The recorders belong to the fixture and are
 * filled through captured this, so a mover must not run frames after its fixture is gone.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/RectTransform.h"
#include "scene/SoliderMove.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::RectTransform;

// Ten positions 100 apart on the x axis; a pool of hidden figures.
class SoliderMoveTest : public farsail::testing::UiFixture {
protected:
    // One recorded attack request. The answer handler is kept so that a test can deliver the
    // result later, or never.
    struct Attack {
        SceneObject* figure;
        bool own;
        SoliderMove::AttOverHandler answer;
    };

    void Pool(int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject* o = Obj(Element("soldier" + std::to_string(i), nullptr));
            o->SetActive(false);
            items.emplace_back(o);
        }
    }
    std::vector<Vec2> Line(int count = 10) {
        std::vector<Vec2> poses;
        for (int i = 0; i < count; ++i) {
            poses.push_back({100.0f * static_cast<float>(i), 0});
        }
        return poses;
    }
    // The pool must be filled first, because the constructor already recruits: the tests read Owns
    // and Enemys straight after this call.
    std::unique_ptr<SoliderMove> Start(std::vector<Vec2> poses) {
        return std::make_unique<SoliderMove>(
            items, std::move(poses),
            [this](SceneObject* f, bool own) {
                // Counts each request, also the refused ones, so a zero count means the callback
                // was never reached.
                ++(own ? ownRecruits : enemyRecruits);
                dressed.insert(f);
                // The budget is compared before it is lowered: with ownLeft at 1 the first request
                // is granted and the next one refused. With 0 the first is refused, and the
                // negative counts after that refuse too.
                return own ? ownLeft-- > 0 : enemyLeft-- > 0;
            },
            [this](SceneObject* f) { idled.push_back(f); }, [this](SceneObject* f) { walked.push_back(f); },
            [this](SceneObject* f, bool own, SoliderMove::AttOverHandler h) {
                attacks.push_back({f, own, h});
            },
            [this] { ++overs; });
    }
    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more after the last. At one unit per frame a full march of eight steps of 100 takes about
    // 800 frames, well within the default limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            RunFrames(1);
        }
        return done();
    }
    static float X(const SoliderMove::Figure& f) { return RectTransform::Of(f.Get())->AnchoredPosition().x; }

    std::vector<SoliderMove::Figure> items;
    int ownLeft = 100;
    int enemyLeft = 100;
    int ownRecruits = 0;
    int enemyRecruits = 0;
    std::set<SceneObject*> dressed;
    std::vector<SceneObject*> idled;
    std::vector<SceneObject*> walked;
    std::vector<Attack> attacks;
    int overs = 0;
};

TEST_F(SoliderMoveTest, StartsTwoFramesLaterAndWalksOneUnitPerFrame) {
    Pool(12);
    auto move = Start(Line());
    ASSERT_EQ(move->Owns.size(), 1u);
    ASSERT_EQ(move->Enemys.size(), 1u);
    EXPECT_EQ(move->DiffPos.x, 100.0f);
    EXPECT_FLOAT_EQ(X(move->Owns.front()), 0.0f);
    EXPECT_FLOAT_EQ(X(move->Enemys.front()), 900.0f);
    EXPECT_EQ(move->ofirst, 0);
    // The index moves on when a step begins, not when the figure arrives: it is 1 while the figure
    // still has most of its 100 units to walk.
    RunUntil([&] { return move->ofirst == 1; }, 5);
    ASSERT_EQ(move->ofirst, 1);
    EXPECT_EQ(move->efirst, 1);
    // Take both positions now, since the walk may already have started; only the distance covered
    // in the next ten frames is compared.
    float own = X(move->Owns.front());
    float enemy = X(move->Enemys.front());
    RunFrames(10);
    EXPECT_NEAR(X(move->Owns.front()) - own, 10.0f, 1e-3f);
    EXPECT_NEAR(enemy - X(move->Enemys.front()), 10.0f, 1e-3f);
}

TEST_F(SoliderMoveTest, BothSidesMarchToTheMiddleAndAttackOnce) {
    Pool(12);
    auto move = Start(Line());
    ASSERT_TRUE(RunUntil([&] { return !attacks.empty(); }));
    // No attack is answered, so these extra frames show that the two sides stay put and do not ask
    // again.
    RunFrames(300);
    EXPECT_EQ(move->ofirst, 4);
    EXPECT_EQ(move->efirst, 4);
    EXPECT_TRUE(move->isBatting);
    EXPECT_TRUE(move->MoveIndexxxOver);
    // One recruit at the start and one after each of four steps.
    ASSERT_EQ(move->Owns.size(), 5u);
    ASSERT_EQ(move->Enemys.size(), 5u);
    // Index 0 is the front figure. Own figures stand at 400, 300, 200, 100, 0 and enemies at 500,
    // 600, 700, 800, 900, so the fronts are neighbours and all ten positions are taken.
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(X(move->Owns[k]), 100.0f * static_cast<float>(4 - k)) << k;
        EXPECT_FLOAT_EQ(X(move->Enemys[k]), 100.0f * static_cast<float>(5 + k)) << k;
    }
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_TRUE(attacks[0].own);
    EXPECT_EQ(attacks[0].figure, move->Owns.front().Get());
    EXPECT_FALSE(attacks[1].own);
    EXPECT_EQ(attacks[1].figure, move->Enemys.front().Get());
    EXPECT_EQ(overs, 0);
}

TEST_F(SoliderMoveTest, NoOwnSoldierLetsTheEnemiesMarchToTheEnd) {
    Pool(12);
    // The very first own recruit is refused, which leaves the enemies nobody to meet.
    ownLeft = 0;
    auto move = Start(Line());
    EXPECT_TRUE(move->Owns.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "false"));
    ASSERT_TRUE(RunUntil([&] { return overs > 0; }));
    EXPECT_EQ(move->efirst, 8);
    EXPECT_EQ(overs, 1);
    ASSERT_FALSE(move->Enemys.empty());
    // Eight steps from 900 end at 100, one position short of the own side's start.
    EXPECT_FLOAT_EQ(X(move->Enemys.front()), 100.0f);
    for (const auto& enemy : move->Enemys) {
        EXPECT_NE(std::find(idled.begin(), idled.end(), enemy.Get()), idled.end());
    }
    EXPECT_TRUE(attacks.empty());
}

TEST_F(SoliderMoveTest, WinsStepTheOwnSideUntilItsFrontIsAtEight) {
    Pool(14);
    auto move = Start(Line());
    ASSERT_TRUE(RunUntil([&] { return !attacks.empty(); }));
    struct Expect {
        int ofirst;
        int efirst;
    };
    // Four wins step the own side; at 8 the enemy side steps instead.
    const Expect after[] = {{5, 3}, {6, 2}, {7, 1}, {8, 0}, {8, 0}};
    // The own front stands at position ofirst and the enemy front at 9 - efirst. After the first
    // win that is 500 and 600, so the sides stay adjacent and the two indices add up to 8.
    for (const Expect& e : after) {
        size_t before = attacks.size();
        SceneObject* enemyFront = move->Enemys.front().Get();
        // A true first argument means the own side won, so the enemy front is taken off; a false
        // second one lets the battle go on.
        attacks.back().answer(true, false, false);
        // The figure taken off is the one the stepping side recruits.
        EXPECT_EQ(move->LastRemove.Get(), enemyFront);
        ASSERT_TRUE(RunUntil([&] { return attacks.size() > before; }));
        EXPECT_EQ(move->ofirst, e.ofirst);
        EXPECT_EQ(move->efirst, e.efirst);
    }
    // The fifth win takes the enemy front while efirst is 0, which gives -1; the enemy step then
    // brings it back to 0.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "8:-1"));
}

TEST_F(SoliderMoveTest, AFinishingResultMarchesTheWinnerAndIgnoresLaterResults) {
    Pool(12);
    auto move = Start(Line());
    ASSERT_TRUE(RunUntil([&] { return !attacks.empty(); }));
    SceneObject* enemyFront = move->Enemys.front().Get();
    size_t enemies = move->Enemys.size();
    // The second argument ends the battle: the beaten front is hidden and removed, and the winners
    // march on from 4 to 8 without another attack.
    attacks.front().answer(true, true, false);
    EXPECT_TRUE(move->isBattingOver);
    EXPECT_FALSE(enemyFront->ActiveSelf());
    EXPECT_EQ(move->Enemys.size(), enemies - 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "BattleOver"));
    ASSERT_TRUE(RunUntil([&] { return overs > 0; }));
    EXPECT_EQ(move->ofirst, 8);
    EXPECT_FLOAT_EQ(X(move->Owns.front()), 800.0f);
    EXPECT_EQ(std::find(idled.begin(), idled.end(), move->Owns.front().Get()) != idled.end(), true);
    // Too late: nothing changes any more.
    size_t owns = move->Owns.size();
    // This result would cost the own side its front if it were still accepted.
    attacks.back().answer(false, false, false);
    RunFrames(200);
    EXPECT_EQ(move->Owns.size(), owns);
    EXPECT_EQ(move->Enemys.size(), enemies - 1);
    EXPECT_EQ(move->ofirst, 8);
    EXPECT_EQ(overs, 1);
}

TEST_F(SoliderMoveTest, RefusesShortLinesAndRecruitsWithoutAFreeFigure) {
    Pool(12);
    auto shortLine = Start(Line(9));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "10 positions"));
    EXPECT_TRUE(shortLine->Owns.empty());
    EXPECT_TRUE(shortLine->Enemys.empty());
    EXPECT_EQ(ownRecruits + enemyRecruits, 0);
    RunFrames(5);
    EXPECT_EQ(overs, 0);

    items.clear();
    // A single figure goes to the own side, which recruits first. The enemy side then finds none
    // free and gives up before its callback is asked, so enemyRecruits stays 0.
    Pool(1);
    auto move = Start(Line());
    EXPECT_EQ(move->Owns.size(), 1u);
    EXPECT_TRUE(move->Enemys.empty());
    EXPECT_EQ(enemyRecruits, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "false"));
}

TEST_F(SoliderMoveTest, CallbacksAfterDestructionDoNothing) {
    Pool(12);
    auto move = Start(Line());
    // Destroyed while its delayed start is still pending, so the frames below run with no mover to
    // call back into.
    move.reset();
    RunFrames(300);
    EXPECT_TRUE(attacks.empty());
    EXPECT_EQ(overs, 0);
}

}  // namespace
