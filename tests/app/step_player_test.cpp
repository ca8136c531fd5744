// The play of a step run against a test clock: which step is shown after how long, where the
// robot figure stands during a glide, pausing, single steps, the end.
#include "StepPlayer.h"

#include <gtest/gtest.h>

namespace {

using robot::TRobotEngine;

TRobotEngine Prepared(const robot::TStrings& Program) {
    TRobotEngine e;
    e.Prepare(6, 6, Program);
    return e;
}

TEST(StepPlayer, PlaysAStepPerTickOfItsSpeedAndGlidesBetweenCells) {
    const TRobotEngine e = Prepared(robot::DefaultProgram2013());
    TStepPlayer p(e, u'a', 1);
    p.SetSpeed(4); // 250 ms a step
    EXPECT_FALSE(p.Advance(1000)) << "nothing happens before it plays";
    EXPECT_EQ(p.Current(), nullptr);
    p.SetPlaying(true);
    EXPECT_TRUE(p.Advance(0)); // the first step at once
    ASSERT_EQ(p.Steps().size(), 1u);
    EXPECT_EQ(p.Current()->Line, 1);
    p.Advance(3 * 250); // the fourth step: "ИНАЧЕ вверх" moves up
    ASSERT_EQ(p.Steps().size(), 4u);
    EXPECT_EQ(p.Current()->Kind, robot::stMove);
    EXPECT_EQ(p.Current()->Line, 4);
    EXPECT_DOUBLE_EQ(p.RobotAt().Row, 1);
    EXPECT_TRUE(p.Advance(125));
    EXPECT_DOUBLE_EQ(p.RobotAt().Row, 1.5); // half way, eased in and out
    EXPECT_DOUBLE_EQ(p.RobotAt().Col, 0);
    p.Advance(125);
    ASSERT_EQ(p.Steps().size(), 5u);
    EXPECT_DOUBLE_EQ(p.RobotAt().Row, 2);
    ASSERT_EQ(p.Walked().size(), 2u);
    EXPECT_EQ(p.Walked()[1], (robot::TCellAddress{u'a', 2}));

    // To the end: the outcome is the analysis's, and the play stops.
    p.Advance(1e9);
    EXPECT_TRUE(p.Finished());
    EXPECT_FALSE(p.Playing());
    EXPECT_EQ(p.Steps().size(), 32u);
    EXPECT_EQ(p.Outcome(), robot::TraceCell(e, u'a', 1).Outcome);
    EXPECT_DOUBLE_EQ(p.RobotAt().Row, 6);
    EXPECT_FALSE(p.Advance(1000));
}

TEST(StepPlayer, PausedTheGlideEndsAndSingleStepsGoOnByHand) {
    const TRobotEngine e = Prepared({u"ВВЕРХ", u"ВПРАВО"}); // a2b2 is a wall
    TStepPlayer p(e, u'a', 1);
    p.SetSpeed(10);
    EXPECT_TRUE(p.StepOnce());
    p.Advance(50);
    EXPECT_DOUBLE_EQ(p.RobotAt().Row, 1.5);
    EXPECT_FALSE(p.Idle()) << "gliding";
    p.Advance(1000); // the glide ends; no further step while paused
    EXPECT_TRUE(p.Idle());
    EXPECT_EQ(p.Steps().size(), 1u);
    EXPECT_DOUBLE_EQ(p.RobotAt().Row, 2);
    EXPECT_FALSE(p.Finished());

    EXPECT_TRUE(p.StepOnce()); // into the wall: a fifth of a cell, then the end
    EXPECT_TRUE(p.Current()->Broke);
    p.Advance(1000);
    EXPECT_DOUBLE_EQ(p.RobotAt().Col, TStepPlayer::WallReach);
    EXPECT_DOUBLE_EQ(p.RobotAt().Row, 2);
    EXPECT_TRUE(p.Finished());
    EXPECT_EQ(p.Outcome().Kind, robot::okBreaks);
    EXPECT_FALSE(p.StepOnce());
    p.SetPlaying(true);
    EXPECT_FALSE(p.Playing()) << "a finished run does not play again";
}

TEST(StepPlayer, ALoopEndsWhenItsStateWouldRepeatAndABlankProgramAtOnce) {
    const TRobotEngine loop = Prepared({u"ПОКА СЛЕВА СВОБОДНО КОНЕЦ"});
    TStepPlayer p(loop, u'b', 1);
    EXPECT_TRUE(p.StepOnce());
    EXPECT_TRUE(p.StepOnce());
    EXPECT_FALSE(p.Finished());
    EXPECT_TRUE(p.StepOnce()); // no third step: the loop is seen
    EXPECT_EQ(p.Steps().size(), 2u);
    EXPECT_TRUE(p.Finished());
    EXPECT_EQ(p.Outcome().Kind, robot::okLoops);

    const TRobotEngine blank = Prepared({});
    TStepPlayer q(blank, u'c', 3);
    EXPECT_TRUE(q.Finished());
    EXPECT_EQ(q.Outcome().Kind, robot::okStops);
    EXPECT_EQ(q.Current(), nullptr);

    TStepPlayer r(loop, u'b', 1);
    r.SetSpeed(0);
    EXPECT_EQ(r.Speed(), TStepPlayer::MinSpeed);
    r.SetSpeed(99);
    EXPECT_EQ(r.Speed(), TStepPlayer::MaxSpeed);
}

} // namespace
