/*
 * Drives fighters directly through the Player methods, runs the world for a number of frames and
 * checks state, animation, position, script events and drawn pixels. The tests cover walking,
 * jumping, hits and death, scripted moves, the four weapon slots, blood, and where the figure is
 * painted. Some calls take effect at once, while falling, landing and speed need runFrames in
 * between, so tests that need a fighter on the ground or a landed body wait for it first. Map y
 * grows downward, so an upward speed is negative and a smaller y is higher.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "blood.h"
#include "fighterfixture.h"
#include "weapon.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
class PlayerTest : public FighterTest {
 protected:
  int scriptEventCount() { return static_cast<int>(game().getScriptSystem().getScriptEvents().size()); }
  // Needs at least one event in the list, so the tests assert the count before they call it.
  const ScriptEvent& lastScriptEvent() { return *game().getScriptSystem().getScriptEvents().back(); }

  void order(Player* p, int x) {
    PlayerAction move;
    move.type = ActionMove;
    move.x = x;
    p->setAction(move);
  }
  // The order ends within a pixel of its target; the tick that ends it still
  // moves the body by the speed last set, at most a scripted step.
  static constexpr float arrival = 1 + 3;
  // Returns the frames used. A result below the limit proves that the order ended; at the limit it
  // may still be running.
  int runUntilOrderEnds(Player* p, int limit = 600) {
    int frames = 0;
    while (p->isPlayerActionOn() && frames < limit) {
      runFrames(1);
      ++frames;
    }
    return frames;
  }
  // How many times the fighter leaves the ground within the frames.
  int takeOffs(Player* p, int frames) {
    int count = 0;
    for (int f = 0; f < frames; ++f) {
      bool wasStanding = !p->isFree();
      runFrames(1);
      // A take-off is a frame that begins on the ground and ends with an upward speed above 5;
      // smaller movements are not counted.
      if (wasStanding && p->getVelocity().y < -5) ++count;
    }
    return count;
  }
};
}  // namespace

TEST_F(PlayerTest, ReleasingOneDirectionWhileTheOtherIsHeldWalksThatWay) {
  Player* p = addStandingFighter(300);
  p->moveLeft(true);
  EXPECT_EQ(p->getAnimation().getDirection(), 1);
  runFrames(10);
  EXPECT_GT(p->getAnimation().getFrame(), 0);
  // Direction 1 is left and 0 is right. The key pressed last wins, and each turn starts the walk
  // cycle again from frame 0.
  p->moveRight(true);
  EXPECT_EQ(p->getAnimation().getDirection(), 0);
  EXPECT_EQ(p->getAnimation().getFrame(), 0);
  runFrames(10);
  p->moveRight(false);
  EXPECT_EQ(p->getAnimation().getDirection(), 1);
  EXPECT_EQ(p->getState(), WalkingState);
  EXPECT_EQ(p->getAnimation().getFrame(), 0);
  runFrames(60);
  EXPECT_LT(p->getVelocity().x, 0);
  p->moveLeft(false);
  EXPECT_EQ(p->getState(), NormalState);
  EXPECT_FALSE(p->isActing());
  EXPECT_EQ(p->getAnimation().getFrame(), 0);
}

TEST_F(PlayerTest, TheBoxIsTheSizeOfTheFrameShown) {
  Player* p = addStandingFighter(300);
  EXPECT_EQ(p->getWidth(), 36);
  EXPECT_EQ(p->getHeight(), fighterHeight);
}

TEST_F(PlayerTest, DamageFallsFromTheTopRowToTheBottomEdge) {
  struct Case {
    int below;  // pixels below the box's top
    int damage;
    bool headshot;
  };
  // The values fit ten times the part of the box below the hit, cut to a whole number: in a box 60
  // high, one pixel down gives 590 / 60 = 9 and 30 down gives 5. Above the box the damage stays at
  // 10, below it at 0, and only a full 10 counts as a headshot.
  const Case cases[] = {{0, 10, true}, {1, 9, false}, {30, 5, false}, {59, 0, false}, {60, 0, false},
                        {-4, 10, true}, {75, 0, false}};
  int x = 100;
  for (const Case& c : cases) {
    // Eighty pixels apart, so the boxes, 36 wide, do not overlap and each case has a fresh
    // fighter.
    Player* p = addStandingFighter(x += 80);
    int before = objects().getObjectCount();
    EXPECT_EQ(p->hit(p->getX(), p->getY() + c.below, Vector(1, 0)), c.headshot) << c.below;
    EXPECT_EQ(p->getHealth(), 100 - c.damage) << c.below;
    EXPECT_EQ(objects().getObjectCount(), before + c.damage) << "blood drops for " << c.below;
  }
}

TEST_F(PlayerTest, ABoxWithoutHeightTakesNoDamage) {
  // The box gets its size from the role's frames, and this role leaves the height at 0; a damage
  // rule that divides by the height must not run then.
  Player* p = addFighter(300, 100, "no-such-role");
  ASSERT_EQ(p->getHeight(), 0);
  int before = objects().getObjectCount();
  EXPECT_FALSE(p->hit(300, 100, Vector(0, 1)));
  EXPECT_EQ(p->getHealth(), 100);
  EXPECT_EQ(objects().getObjectCount(), before);
}

TEST_F(PlayerTest, AKillingHitRaisesOnKillOnceAndTheBodyBleedsOn) {
  Player* p = addStandingFighter(300);
  p->setHealth(5);
  int events = scriptEventCount();
  int x = p->getX(), y = p->getY() + 1;
  // One pixel below the top costs 9, more than the 5 left, so health has to stop at 0 and not go
  // to -4.
  EXPECT_FALSE(p->hit(x, y, Vector(-1, 0)));
  EXPECT_EQ(p->getHealth(), 0);
  ASSERT_EQ(scriptEventCount(), events + 1);
  EXPECT_EQ(lastScriptEvent().event, "OnKill");
  EXPECT_EQ(lastScriptEvent().id, p->getId());
  EXPECT_EQ(lastScriptEvent().x, x);
  EXPECT_EQ(lastScriptEvent().y, y);
  EXPECT_EQ(p->getState(), DyingState);
  EXPECT_EQ(p->getAnimation().getAction(), 3);

  // The second hit brings the same 9 drops, but a dead fighter raises no further event.
  int before = objects().getObjectCount();
  p->hit(x, y, Vector(-1, 0));
  EXPECT_EQ(objects().getObjectCount(), before + 9);
  EXPECT_EQ(scriptEventCount(), events + 1);
  EXPECT_EQ(p->getHealth(), 0);
}

TEST_F(PlayerTest, TheDeadLieStillOnTheLastDeathFrame) {
  Player* p = addStandingFighter(300);
  int events = scriptEventCount();
  p->die();
  EXPECT_EQ(scriptEventCount(), events);
  p->moveRight(true);
  p->jump(true);
  p->aim(900, 100);
  runFrames(100);
  EXPECT_EQ(p->getState(), DyingState);
  EXPECT_EQ(p->getAnimation().getFrame(), 5);
  EXPECT_EQ(p->getAimX(), 0);
  // Lying in DyingState does not make isDead true, so the two are not interchangeable.
  EXPECT_FALSE(p->isDead());
  EXPECT_EQ(p->getX(), 300);
}

// Nothing below the map can stop a fall: without this a fighter that got
// there fell for ever, and a mission waiting for his death waited with him.
TEST_F(PlayerTest, AFighterFallenBelowTheMapIsLostOnceAndOtherBodiesThereGo) {
  Player* fighter = addFighter(300, mapHeight - 40);
  RealBody* box = addBody(600, mapHeight - 10, 10, 10);
  int events = scriptEventCount();
  runFrames(120);
  EXPECT_EQ(fighter->getHealth(), 0);
  ASSERT_EQ(scriptEventCount(), events + 1);
  EXPECT_EQ(lastScriptEvent().event, "OnKill");
  EXPECT_EQ(lastScriptEvent().id, fighter->getId());
  const std::vector<Object*>& left = objects().getObjects();
  EXPECT_NE(std::find(left.begin(), left.end(), fighter), left.end());
  // Only the address is compared, because the body may already have been deleted.
  EXPECT_EQ(std::find(left.begin(), left.end(), box), left.end());
  // Lost where it fell, not simulated on.
  int y = fighter->getY();
  runFrames(60);
  EXPECT_EQ(fighter->getY(), y);
  EXPECT_EQ(scriptEventCount(), events + 1);
}

TEST_F(PlayerTest, AHitStopsAWalkingFighter) {
  Player* p = addStandingFighter(300);
  p->moveRight(true);
  p->jump(true);
  p->fire(500, 400);
  p->hit(p->getX(), p->getY() + 50, Vector(1, 0));
  EXPECT_EQ(p->getState(), NormalState);
  EXPECT_FALSE(p->isMovingRight());
  EXPECT_FALSE(p->isJumping());
  EXPECT_FALSE(p->isFiring());
}

TEST_F(PlayerTest, AHeldJumpJumpsAtOnceAndAtEveryLanding) {
  Player* p = addStandingFighter(300);
  p->jump(true);
  EXPECT_EQ(takeOffs(p, 1), 1);
  EXPECT_EQ(takeOffs(p, 250), 2);
  p->jump(false);
  EXPECT_EQ(takeOffs(p, 250), 0);
}

TEST_F(PlayerTest, AJumpHeldInTheAirWaitsForTheLanding) {
  Player* p = addFighter(300, 300);
  p->jump(true);
  int frames = 0;
  while (p->isFree() && frames < 300) {
    runFrames(1);
    // Holding jump must not lift a falling fighter, so no frame in the air may show a real upward
    // speed.
    EXPECT_GT(p->getVelocity().y, -1);
    ++frames;
  }
  ASSERT_FALSE(p->isFree());
  EXPECT_EQ(takeOffs(p, 2), 1);
}

TEST_F(PlayerTest, AScriptedMoveThatBumpsIntoABoxIsCancelled) {
  Player* p = addStandingFighter(300);
  addPiece(450, floorTop - 100, 40, 100);
  order(p, 900);
  EXPECT_LT(runUntilOrderEnds(p), 600);
  EXPECT_LT(p->getX(), 450);
}

TEST_F(PlayerTest, AScriptedMoveAcrossTheFloorArrives) {
  Player* p = addStandingFighter(300);
  order(p, 900);
  runUntilOrderEnds(p);
  EXPECT_FALSE(p->isPlayerActionOn());
  EXPECT_NEAR(p->getPosition().x, 900, arrival);
  // Done, the walk cycle runs on until the state changes.
  EXPECT_TRUE(p->isActing());
}

TEST_F(PlayerTest, AScriptedMoveOntoTheNextPieceOfFloorIsNoBump) {
  addPiece(0, 400, 600, 20);
  addPiece(600, 400, 1400, 20);
  Player* p = addFighter(300, 330);
  runFrames(60);
  ASSERT_FALSE(p->isFree());
  // The walk crosses the seam at x 600, where the side of the second piece must not count as an
  // obstacle.
  order(p, 1000);
  runUntilOrderEnds(p);
  EXPECT_NEAR(p->getPosition().x, 1000, arrival);
}

TEST_F(PlayerTest, ALiveFighterInTheWayStopsAScriptedMoveAndAFallenOneDoesNot) {
  Player* p = addStandingFighter(300);
  Player* other = addStandingFighter(500, "agent");
  order(p, 900);
  runUntilOrderEnds(p);
  EXPECT_LT(p->getX(), 500);
  other->die();
  order(p, 900);
  runUntilOrderEnds(p);
  EXPECT_NEAR(p->getPosition().x, 900, arrival);
}

TEST_F(PlayerTest, AMoveOfLessThanAPixelEndsOnTheNextTick) {
  Player* p = addStandingFighter(300);
  // The target is where the fighter already stands, so the order ends without leaving any speed.
  order(p, p->getX());
  runFrames(1);
  EXPECT_FALSE(p->isPlayerActionOn());
  EXPECT_EQ(p->getX(), 300);
  EXPECT_EQ(p->getVelocity().x, 0);
}

TEST_F(PlayerTest, AnEmptySlotMakesFiringAimingAndDrawingTheWeaponDoNothing) {
  Player* p = addStandingFighter(300);
  p->setEquipment(EquipGun);
  p->fire(600, 300);
  p->aim(600, 300);
  runFrames(10);
  BITMAP* page = create_bitmap(800, 600);
  p->draw(page, 0, 0);
  destroy_bitmap(page);
  EXPECT_EQ(p->getCurrentWeapon(), nullptr);
  EXPECT_EQ(p->getAimX(), 600);
}

TEST_F(PlayerTest, OnlyTheFourSlotsExist) {
  Player* p = addStandingFighter(300);
  for (int slot : {-1, 4, 9, 1 << 30}) {
    p->setWeapon(slot, new Weapon(p, "gun"));  // discarded; the leak checker would see it kept
    EXPECT_EQ(p->getWeapon(slot), nullptr) << slot;
    p->setEquipment(slot);
    EXPECT_EQ(p->getCurrentWeapon(), nullptr) << slot;
    p->fire(600, 300);
    p->aim(600, 300);
    runFrames(1);
  }
}

TEST_F(PlayerTest, ReplacingTheWeaponInHandLeavesTheHandEmpty) {
  Player* p = addStandingFighter(300);
  p->setWeapon(EquipGun, new Weapon(p, "gun"));
  p->setEquipment(EquipGun);
  ASSERT_NE(p->getCurrentWeapon(), nullptr);
  Weapon* second = new Weapon(p, "gun");
  p->setWeapon(EquipGun, second);
  // The first weapon was still in hand, so the hand is emptied rather than left on a weapon that
  // has been replaced.
  EXPECT_EQ(p->getEquipment(), EquipNone);
  EXPECT_EQ(p->getWeapon(EquipGun), second);
  // Putting the same weapon in again must keep it: a setter that deleted the old one first would
  // store a freed pointer.
  p->setWeapon(EquipGun, second);
  EXPECT_EQ(p->getWeapon(EquipGun), second);
}

TEST_F(PlayerTest, AimingTurnsTheWeaponInHandAboutTheBoxCentre) {
  Player* p = addStandingFighter(300);
  p->setWeapon(EquipPistol, new Weapon(p, "pistol"));
  p->setEquipment(EquipPistol);
  p->aim(p->getCentralX() - 50, p->getCentralY() - 50);
  // Angles count 256 to a turn, clockwise from the right as y grows downward. Up and to the left
  // is 128 + 32 = 160, and straight down is 64.
  EXPECT_EQ(p->getCurrentWeapon()->getAngle(), 160);
  p->aim(p->getCentralX(), p->getCentralY() + 80);
  EXPECT_EQ(p->getCurrentWeapon()->getAngle(), 64);
}

namespace {
int paintedPixels(BITMAP* page, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (getpixel(page, x, y) != makecol(0, 0, 0)) ++count;
  return count;
}
}  // namespace

TEST_F(PlayerTest, DrawsItselfLessTheCameraAndItsWeaponOnlyWhileAlive) {
  Player* p = addStandingFighter(300);
  p->setWeapon(EquipGun, new Weapon(p, "gun"));
  p->setEquipment(EquipGun);
  p->aim(p->getCentralX() + 100, p->getCentralY());
  BITMAP* page = create_bitmap(800, 600);
  clear_to_color(page, makecol(0, 0, 0));
  p->draw(page, 100, 0);
  int left = p->getX() - 100, top = p->getY();
  EXPECT_GT(paintedPixels(page, left, top, left + 35, top + 59), 200);
  EXPECT_EQ(paintedPixels(page, 0, 0, left - 5, 599), 0);
  // The box is 36 wide, so columns 37 to 40 lie beyond it and are left to the weapon.
  EXPECT_GT(paintedPixels(page, left + 37, top + 20, left + 40, top + 40), 0) << "the rifle's muzzle";
  clear_to_color(page, makecol(0, 0, 0));
  p->die();
  p->draw(page, 100, 0);
  EXPECT_EQ(paintedPixels(page, left + 37, top + 20, left + 40, top + 40), 0);
  destroy_bitmap(page);
}

TEST_F(PlayerTest, BloodPassesThroughFightersAndLandsOnTheFloor) {
  Player* p = addStandingFighter(300);
  // Starts inside the fighter's box with the blow going up, so it has to fall through him to reach
  // the floor.
  auto* drop = new Blood(p->getCentralX(), p->getY() + 5, Vector(0, -1));
  objects().addObject(drop);
  runFrames(200);
  EXPECT_FALSE(drop->isFree());
  EXPECT_EQ(drop->getBoard(), floor);
  EXPECT_FALSE(drop->collide(p));
  EXPECT_FALSE(p->collide(drop));
}

TEST_F(PlayerTest, BloodFliesBackAgainstTheBlowInDropsOfOneToFivePixels) {
  // A fixed seed makes the 200 drops the same on each run with the same library, so the check that
  // all five sizes occur does not hang on chance.
  std::srand(7);
  bool sizes[6] = {};
  for (int i = 0; i < 200; ++i) {
    Blood drop(0, 0, Vector(1, 0));
    // Asserted, not expected, since the radius is used as an index into sizes just below.
    ASSERT_GE(drop.getRadius(), 1);
    ASSERT_LE(drop.getRadius(), 5);
    sizes[drop.getRadius()] = true;
    EXPECT_LE(drop.getVelocity().x, 0);
    EXPECT_GE(drop.getVelocity().x, -4);
    EXPECT_EQ(drop.getVelocity().y, 0);
  }
  for (int r = 1; r <= 5; ++r) EXPECT_TRUE(sizes[r]) << r;
}

TEST_F(PlayerTest, AnUnknownStateStandsTheFighterStill) {
  Player* p = addStandingFighter(300);
  p->moveRight(true);
  p->act(static_cast<PlayerState>(42));
  EXPECT_FALSE(p->isActing());
  EXPECT_EQ(p->getState(), 42);
  p->act(JumpingState);
  EXPECT_EQ(p->getState(), JumpingState);
  EXPECT_EQ(p->getAnimation().getAction(), 0);
}

// The demo's roles: a walk cycle whose first frame stands, and a death that stays down.
TEST_F(PlayerTest, EveryDemoRoleWalksAndDies) {
  for (const char* role : {"soldier", "agent", "raider"}) {
    Player* p = addStandingFighter(300, role);
    EXPECT_EQ(p->getWidth(), 36) << role;
    EXPECT_EQ(p->getHeight(), fighterHeight) << role;
    p->moveRight(true);
    runFrames(40);
    EXPECT_GT(p->getAnimation().getFrame(), 0) << role;
    // Both are taken before die, which shrinks the box: the bottom stays put while the top moves
    // down.
    int standingTop = p->getY();
    int bottom = p->getY() + p->getHeight();
    p->die();
    runFrames(100);
    EXPECT_EQ(p->getAnimation().getAction(), 3) << role;
    EXPECT_GT(p->getAnimation().getFrame(), 0) << role;
    // The fallen fighter's box is no taller than his body and rests where he stood.
    EXPECT_LT(p->getHeight(), fighterHeight / 2) << role;
    EXPECT_EQ(p->getY() + p->getHeight(), bottom) << role;
    // Nothing of another frame shows above the fallen body.
    BITMAP* page = create_bitmap(800, 600);
    clear_to_color(page, makecol(0, 0, 0));
    p->draw(page, 0, 0);
    EXPECT_EQ(paintedPixels(page, p->getX(), standingTop, p->getX() + 35, p->getY() - 1), 0) << role;
    EXPECT_GT(paintedPixels(page, p->getX(), p->getY(), p->getX() + 35, bottom), 100) << role;
    destroy_bitmap(page);
  }
}

// A box or a drop that landed on a fighter's head comes down with him, onto
// his body, and does not hang where his head was.
TEST_F(PlayerTest, WhatLayOnAFighterFallsOntoHisBody) {
  Player* p = addStandingFighter(300);
  RealBody* box = addBody(p->getX() + 8, p->getY() - 40, 20, 10);
  for (int frame = 0; frame < 200 && box->getBoard() != p; ++frame) runFrames(1);
  ASSERT_EQ(box->getBoard(), p);
  p->die();
  runFrames(200);
  EXPECT_EQ(box->getBoard(), p);
  // A resting body overlaps its board by one pixel, hence the 1.
  EXPECT_EQ(box->getY() + box->getHeight(), p->getY() + 1);
}

namespace {
// The columns painted in the bottom rows of the fighter's box: where its
// drawn feet, or its fallen body, meet the floor.
std::pair<int, int> drawnSole(Player* p) {
  BITMAP* page = create_bitmap(2000, 600);
  clear_to_color(page, makecol(0, 0, 0));
  p->draw(page, 0, 0);
  int left = page->w, right = -1;
  for (int y = p->getY() + p->getHeight() - 3; y < p->getY() + p->getHeight(); ++y)
    for (int x = 0; x < page->w; ++x)
      if (getpixel(page, x, y) != makecol(0, 0, 0)) left = std::min(left, x), right = std::max(right, x);
  destroy_bitmap(page);
  return {left, right};
}
}  // namespace

// The box is wider than the figure: resting on a corner by a few pixels, the
// figure is drawn on the piece, standing and fallen, facing either way.
TEST_F(PlayerTest, AFighterRestingOnACornerIsDrawnOnThePiece) {
  Object* sandbags = addPiece(400, floorTop - 32, 84, 32);
  const int sandbagsRight = 400 + 84 - 1;
  for (int facing : {0, 1}) {
    // The piece covers columns 400 to 483 and the box starts at 479, so only 5 of its 36 columns
    // rest on it and the figure has to be drawn further left than the box.
    Player* p = addFighter(sandbagsRight - 4, floorTop - 32 - fighterHeight - 20);
    if (facing == 1) {
      p->moveLeft(true);
      p->moveLeft(false);
    }
    for (int frame = 0; frame < 200 && p->isFree(); ++frame) runFrames(1);
    ASSERT_EQ(p->getBoard(), sandbags);
    EXPECT_LE(drawnSole(p).second, sandbagsRight) << facing;
    p->die();
    runFrames(100);
    EXPECT_LE(drawnSole(p).second, sandbagsRight) << "fallen, " << facing;
    EXPECT_GE(drawnSole(p).first, 400) << "fallen, " << facing;
  }
}

// Where two pieces of floor meet, the one the box rests on may end under it:
// the other carries the feet, and the figure is drawn where the box is.
TEST_F(PlayerTest, AFighterAcrossTwoPiecesOfFloorIsDrawnWhereItStands) {
  Object* left = addPiece(600, 300, 100, 20);
  addPiece(700, 300, 100, 20);
  // The box covers columns 690 to 725: 10 on the left piece and 26 on the right. Only the left one
  // is the board, so a figure held within the board's end at 699 would be drawn too far left.
  Player* p = addFighter(690, 200);
  for (int frame = 0; frame < 200 && p->isFree(); ++frame) runFrames(1);
  ASSERT_EQ(p->getBoard(), left);
  // The sole gives the feet's columns counted from the box's left edge; equal to the drawn ones,
  // they show that the figure was not shifted.
  Sole sole = p->getAnimation().getSole();
  EXPECT_EQ(drawnSole(p), std::make_pair(p->getX() + sole.left, p->getX() + sole.right));
}
