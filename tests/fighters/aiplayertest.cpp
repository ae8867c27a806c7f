/*
 * Checks a computer-run fighter in a running game: when it decides, what a decision does, and what
 * holds it back from shooting or walking. A typical test adds a main player as target, lets the
 * fighter land while control mode keeps its countdown still, then runs frames and looks at its
 * state. Decisions draw on the global rand, so tests look for a seed whose first draw gives the
 * wanted face and set it just before the deciding tick. Set earlier, it could be used up by other
 * draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "aiplayer.h"
#include "fighterfixture.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {

constexpr int firstDecision = 50;  // ticks
constexpr int decisionPace = 20;
// A decision is a roll of rand() % 7, so faces run from 0 to 6. The cases below expect 0 and 3 to
// shoot, 4 to walk, and 5 and 6 to wait.
enum Face { ShootFace = 0, WalkFace = 4, WaitFace = 5 };

class AIPlayerTest : public FighterTest {
 protected:
  // Drops the fighter from ten pixels above the floor, or above the given object, and returns it
  // landed with its countdown not yet begun. A test can therefore count its ticks from
  // firstDecision.
  AIPlayer* addComputerFighter(int x, Object* on = nullptr) {
    auto* fighter = new AIPlayer(world(), "Computer", "raider");
    int top = on != nullptr ? on->getY() : floorTop;
    fighter->setX(x).setY(top - fighterHeight - 10);
    fighter->setColor(makecol(200, 40, 40));
    fighter->setControlMode(true);  // lands without deciding anything
    fighter->show();
    game().addPlayer(fighter);
    // The limit of 200 frames ends the wait even if the fighter never lands.
    for (int frame = 0; frame < 200 && fighter->isFree(); ++frame) runFrames(1);
    fighter->setControlMode(false);
    return fighter;
  }
  Player* addMainPlayer(int x) {
    Player* target = addStandingFighter(x);
    target->setColor(makecol(40, 200, 40));
    game().setMainPlayer(target);
    return target;
  }
  // Seeds the generator so that the next decision rolls `face`; returns the seed.
  static unsigned seedRolling(int face) {
    // Ends only for a face from 0 to 6, since no other value can come out of the remainder by 7.
    for (unsigned seed = 1;; ++seed) {
      std::srand(seed);
      if (std::rand() % 7 == face) {
        // The test draw has used up the roll, so the same seed is set again to leave it for the
        // decision.
        std::srand(seed);
        return seed;
      }
    }
  }
  // Runs the fighter to its next decision, which rolls `face`.
  void decideNow(AIPlayer* ai, int face) {
    while (ai->getWaitTime() > 1) runFrames(1);
    seedRolling(face);
    runFrames(1);
  }
  // Takes a fire point other than (0, 0) as the sign of a shot.
  static bool fired(const Player* p) { return p->getFireX() != 0 || p->getFireY() != 0; }
};

TEST_F(AIPlayerTest, DecidesFiftyTicksAfterCreationThenEveryTwentyTicks) {
  addMainPlayer(900);
  auto* ai = new AIPlayer(world(), "Computer", "raider");
  EXPECT_FALSE(ai->isUnderControl());  // decides for itself until the script takes it over
  // Placed at standing height at once, without addComputerFighter's drop, because here the ticks
  // are counted from creation.
  ai->setX(300).setY(floorTop - fighterHeight + 1).show();
  game().addPlayer(ai);
  runFrames(firstDecision - 1);
  // The countdown reads 1 on the eve of a decision, and the deciding tick sets it straight to 20.
  // So 49 ticks lead from 50 to 1, and later 19 lead from 20 to 1.
  EXPECT_EQ(ai->getWaitTime(), 1);
  runFrames(1);
  EXPECT_EQ(ai->getWaitTime(), decisionPace);
  runFrames(decisionPace - 1);
  EXPECT_EQ(ai->getWaitTime(), 1);
  runFrames(1);
  EXPECT_EQ(ai->getWaitTime(), decisionPace);
}

TEST_F(AIPlayerTest, TakenOverItNeitherCountsNorDecides) {
  addMainPlayer(900);
  AIPlayer* ai = addComputerFighter(300);
  int waiting = ai->getWaitTime();
  ai->setControlMode(true);
  // Twice the first wait of 50 ticks, so a countdown that still ran would have reached a decision.
  runFrames(100);
  EXPECT_EQ(ai->getWaitTime(), waiting);
  EXPECT_FALSE(fired(ai));
  EXPECT_FALSE(ai->isPlayerActionOn());
}

TEST_F(AIPlayerTest, WithoutALivingMainPlayerTheDecisionWaits) {
  AIPlayer* ai = addComputerFighter(300);
  runFrames(firstDecision + 10);
  // 60 ticks from 50 leave the count at -10.
  EXPECT_LT(ai->getWaitTime(), -5);  // counts on below zero
  Player* target = addMainPlayer(700);
  // No frame runs between naming the target and its death, so the fighter gets no tick with a
  // living main player.
  target->die();
  runFrames(5);
  EXPECT_LT(ai->getWaitTime(), -5);
  target->setHealth(100);
  // The wait is long overdue, so the first tick with a living target decides and starts the next
  // count of 20.
  runFrames(1);
  EXPECT_EQ(ai->getWaitTime(), decisionPace);
}

TEST_F(AIPlayerTest, TheDieShootsWalksOrWaits) {
  struct Case {
    int face;
    bool shoots;
    bool walks;
  };
  const Case cases[] = {{0, true, false}, {3, true, false}, {4, false, true}, {5, false, false}, {6, false, false}};
  for (const Case& c : cases) {
    SetUp();
    Player* target = addMainPlayer(600);
    AIPlayer* ai = addComputerFighter(300);
    unsigned seed = seedRolling(c.face);
    while (ai->getWaitTime() > 1) runFrames(1);
    // The seed is set again because the search left the generator ready before the frames of the
    // wait were run.
    std::srand(seed);
    runFrames(1);
    EXPECT_EQ(fired(ai), c.shoots) << c.face;
    EXPECT_EQ(ai->isPlayerActionOn(), c.walks) << c.face;
    EXPECT_FALSE(ai->isFiring()) << "no held fire is kept to the next tick";
    if (c.shoots) {
      // A random point of the 120-pixel square about the target's centre, and the weapon turned to it.
      EXPECT_GE(ai->getFireX(), target->getCentralX() - 60);
      EXPECT_LT(ai->getFireX(), target->getCentralX() + 60);
      EXPECT_GE(ai->getFireY(), target->getCentralY() - 60);
      EXPECT_LT(ai->getFireY(), target->getCentralY() + 60);
      EXPECT_EQ(ai->getAimX(), ai->getFireX());
      EXPECT_EQ(ai->getAimY(), ai->getFireY());
    }
    if (c.walks) {
      std::srand(seed);
      // Throws away the draw that was the die itself; the low bit of the next one gives the
      // direction, 1 for right and 0 for left.
      std::rand();
      float direction = (std::rand() & 1) != 0 ? 1 : -1;
      EXPECT_GT(ai->getVelocity().x * direction, 2) << "walks toward the end the die chose";
    }
  }
}

TEST_F(AIPlayerTest, ShootsOnlyFromTheScreenAlongALineThatFirstMeetsTheMainPlayer) {
  enum Between { Nothing, Crate, AllyOfTarget, AllyOfShooter };
  struct Case {
    const char* what;
    int cameraX;
    Between between;
    bool shoots;
  };
  const Case cases[] = {
      {"clear line on screen", 0, Nothing, true},
      {"shooter off screen", 400, Nothing, false},
      {"crate between", 0, Crate, false},
      {"fighter of the target's colour between", 0, AllyOfTarget, false},
      {"fighter of the shooter's colour between", 0, AllyOfShooter, true},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* target = addMainPlayer(600);
    AIPlayer* ai = addComputerFighter(300);
    if (c.between == Crate) addPiece(450, floorTop - 80, 40, 80);
    if (c.between == AllyOfTarget || c.between == AllyOfShooter) {
      auto* ally = new Player(world(), "Ally", "agent");
      ally->setColor(c.between == AllyOfTarget ? target->getColor() : ai->getColor());
      ally->setX(450).setY(floorTop - fighterHeight + 1);
      game().addPlayer(ally);
    }
    // With the camera at 400 the shooter at 300 lies left of the view, though nothing stands
    // between it and the target.
    game().getMapSystem().setClientX(c.cameraX);
    decideNow(ai, ShootFace);
    EXPECT_EQ(fired(ai), c.shoots) << c.what;
  }
}

TEST_F(AIPlayerTest, TheEdgeGuardStopsWalksNearTheEndsOfTheBoard) {
  struct Case {
    const char* what;
    int fromLeft;  // of the platform, which is 200 wide
    bool underControl;
    bool stopped;
  };
  // The platform spans 600 to 800 and a body is 36 wide. Walks go on from offset 37 to offset 128,
  // which is 200 - 72, and are stopped at 36 and at 129.
  const Case cases[] = {
      {"one body width from the left end", 36, false, true},
      {"just inside", 37, false, false},
      {"two widths from the right end", 200 - 72, false, false},
      {"nearer the right end", 200 - 71, false, true},
      {"taken over", 10, true, false},
  };
  for (const Case& c : cases) {
    SetUp();
    addMainPlayer(1500);
    Object* platform = addPiece(600, 300, 200, 24);
    AIPlayer* ai = addComputerFighter(600 + c.fromLeft, platform);
    ai->setControlMode(c.underControl);
    ai->setAction(PlayerAction{ActionMove, 700, 0});
    // One tick is far short of the first decision at 50, so the guard is what ends the walk, not a
    // new choice.
    runFrames(1);
    EXPECT_EQ(!ai->isPlayerActionOn(), c.stopped) << c.what;
    if (c.stopped) {
      EXPECT_FALSE(ai->isActing()) << c.what;
      EXPECT_EQ(ai->getVelocity().x, 0) << c.what;
    }
  }
}

TEST_F(AIPlayerTest, TheEdgeGuardLeavesADeathAnimationAlone) {
  addMainPlayer(1500);
  Object* platform = addPiece(600, 300, 200, 24);
  // Ten pixels from the left end is well inside the strip where the guard stops a living fighter's
  // walk.
  AIPlayer* ai = addComputerFighter(610, platform);
  ai->setAction(PlayerAction{ActionMove, 700, 0});
  ai->die();
  runFrames(60);
  // The guard leaves a stopped walker not acting, so an action still on after 60 ticks shows that
  // it did not step in.
  EXPECT_TRUE(ai->isActing());
  EXPECT_EQ(ai->getAnimation().getAction(), 3);
  EXPECT_GT(ai->getAnimation().getFrame(), 0);
}

TEST_F(AIPlayerTest, AWalkingComputerFighterHoldsItsWeaponForward) {
  AIPlayer* ai = addComputerFighter(300);
  // Control mode keeps the fighter from deciding, so the aim can only come from the walk.
  ai->setControlMode(true);
  ai->moveLeft(true);
  runFrames(1);
  EXPECT_EQ(ai->getAimX(), ai->getCentralX() - ai->getWidth());
  EXPECT_EQ(ai->getAimY(), ai->getCentralY());
  // The move to the left is not released first; the aim must follow the later call, one body width
  // ahead of the centre.
  ai->moveRight(true);
  runFrames(1);
  EXPECT_EQ(ai->getAimX(), ai->getCentralX() + ai->getWidth());
}

}  // namespace
