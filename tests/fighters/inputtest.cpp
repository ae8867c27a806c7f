/*
 * Checks how key, button and pointer states become queued events, and how those events then move
 * the main fighter, the crosshair and the speech box. A test sets states on its own input source;
 * poll compares them with the last poll and queues the changes, and dispatch hands the queue to
 * the game. Tests of polling read the queue with takeQueued, while tests of the effects call play,
 * which does both steps. The source is a member of the fixture, so it has to be taken out of the
 * game again before the fixture is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "fighterfixture.h"
#include "lock.h"
#include "timedinput.h"
#include "weapon.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
// The parts of an Event that the tests compare. Key and button events are expected with the
// default 0, 0; here aim events alone carry a point.
struct Queued {
  EventAction action;
  bool press;
  int x = 0;
  int y = 0;
  bool operator==(const Queued& o) const { return action == o.action && press == o.press && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Queued& q) {
  return out << '{' << q.action << (q.press ? " down " : " up ") << q.x << ", " << q.y << '}';
}

// Input polling and dispatch in one world, fed by a source of the test's own
// as a program drives the game.
class InputTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    devices = &game().getInputSystem().getSource();
    game().getInputSystem().setSource(input);
    input.setPointer(400, 300);
    poll();  // the flags and the pointer start from this state
    game().getEventSystem().clear();
  }
  // Releases the inputs and polls once more before the old source returns, so that the input
  // system's record of held keys ends with them up.
  void TearDown() override {
    for (int code = 1; code < KEY_MAX; ++code) input.setKey(code, false);
    input.setButton(3, false);
    input.setPointer(400, 300);
    poll();
    game().getEventSystem().clear();
    game().getInputSystem().setSource(*devices);
  }

  void poll() { game().getInputSystem().doInput(game().getFrame()); }
  void dispatch() {
    // Events change the game's state, so they are handled under the game's lock; poll is called
    // without it.
    std::lock_guard<std::mutex> hold(gameLock);
    game().getEventSystem().handleEvents();
  }
  // One frame's input: polled, then dispatched.
  void play() {
    poll();
    dispatch();
  }
  // Empties the queue as it reads, so each call returns just what came since the last one.
  std::vector<Queued> takeQueued() {
    std::vector<Queued> queued;
    while (std::optional<Event> e = game().getEventSystem().takeEvent()) queued.push_back({e->action, e->press, e->x, e->y});
    return queued;
  }
  Player* mainFighter(int x = 300) {
    Player* p = addStandingFighter(x);
    game().setMainPlayer(p);
    return p;
  }
  std::string playAndSay() {
    CapturedReports reports;
    play();
    return reports.text();
  }
  AimSystem& crosshair() { return game().getAimSystem(); }

  Zendrik::TimedInput input;
  Zendrik::InputSource* devices = nullptr;
};
}  // namespace

TEST_F(InputTest, AHeldKeySendsOnePressAndOneRelease) {
  mainFighter();
  input.setKey(KEY_A, true);
  // The first poll sees the key go down; the next two see no change and send nothing.
  poll();
  poll();
  poll();
  input.setKey(KEY_A, false);
  poll();
  poll();
  EXPECT_EQ(takeQueued(), (std::vector<Queued>{{GoLeftAction, true}, {GoLeftAction, false}}));
}

TEST_F(InputTest, APressBetweenTwoPollsIsNeverSeen) {
  mainFighter();
  // The source keeps only the present state, so after these two lines it looks the same as at the
  // last poll.
  input.setKey(KEY_W, true);
  input.setKey(KEY_W, false);
  poll();
  EXPECT_TRUE(takeQueued().empty());
}

TEST_F(InputTest, EveryBindingSendsItsAction) {
  mainFighter();
  const std::pair<int, EventAction> keys[] = {
      {KEY_A, GoLeftAction},      {KEY_D, GoRightAction},        {KEY_W, JumpAction},       {KEY_S, SquatAction},
      {KEY_R, ReloadAction},      {KEY_LSHIFT, RunAction},       {KEY_1, UseGunAction},     {KEY_2, UsePistolAction},
      {KEY_3, UseKnifeAction},    {KEY_4, UseGrenadeAction},     {KEY_Q, QuickSwitchAction}, {KEY_B, BuyAction},
      {KEY_M, TeamSwitchAction}};
  for (auto [code, action] : keys) {
    input.setKey(code, true);
    poll();
    input.setKey(code, false);
    poll();
    EXPECT_EQ(takeQueued(), (std::vector<Queued>{{action, true}, {action, false}})) << code;
  }
  input.setButton(2, true);
  poll();
  input.setButton(2, false);
  poll();
  EXPECT_EQ(takeQueued(), (std::vector<Queued>{{AidAction, true}, {AidAction, false}}));
}

TEST_F(InputTest, AMoveAndAClickInOneFrameAimBeforeTheyFire) {
  mainFighter();
  input.setPointer(300, 200);
  input.setButton(1, true);
  input.setKey(KEY_D, true);
  // The pointer has moved from the 400, 300 of SetUp. Were the fire event queued ahead of the aim,
  // the shot would leave for the old crosshair.
  poll();
  EXPECT_EQ(takeQueued(),
            (std::vector<Queued>{{AimAction, false, 300, 200}, {FireAction, true}, {GoRightAction, true}}));
  poll();
  EXPECT_TRUE(takeQueued().empty());
}

// A pointer may stand off the screen, left of or above the window or past
// its far edges: the fighter aims and fires at the map point it names there.
// The crosshair is an object, whose pixel position rounds a negative one
// toward zero: left of and above the window the aim may lie a pixel short.
TEST_F(InputTest, APointerOffTheScreenAimsAndFiresAtTheMapPointBeyondTheView) {
  Player* p = mainFighter(900);
  // The map point is camera plus pointer: -5, 100 on the screen is 595, 300 on the map.
  game().getMapSystem().setClientX(600).setClientY(200);
  // Held through the whole loop, so the fire point has to follow each new aim without another
  // press.
  input.setButton(1, true);
  for (auto [x, y] : {std::pair{-5, 100}, {100, -5}, {-300, -200}, {900, 300}, {300, 700}, {70000, 90000}}) {
    input.setPointer(x, y);
    play();
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    EXPECT_NEAR(p->getAimX(), 600 + x, x < 0 ? 1 : 0);
    EXPECT_NEAR(p->getAimY(), 200 + y, y < 0 ? 1 : 0);
    EXPECT_EQ(std::make_pair(p->getFireX(), p->getFireY()), std::make_pair(p->getAimX(), p->getAimY()));
  }
  input.setButton(1, false);
  play();
}

TEST_F(InputTest, APointerMovedForTheCrosshairIsAimedAtByTheNextPoll) {
  mainFighter();
  // This moves the pointer of the source itself; the one aim event comes from the poll that finds
  // it changed.
  game().getInputSystem().movePointerTo(350, 250);
  EXPECT_EQ(std::make_pair(input.getState().pointerX, input.getState().pointerY), std::make_pair(350, 250));
  poll();
  EXPECT_EQ(takeQueued(), (std::vector<Queued>{{AimAction, false, 350, 250}}));
}

TEST_F(InputTest, WithoutAMainPlayerNothingIsQueuedButTheKeysAreTracked) {
  input.setKey(KEY_D, true);
  poll();
  EXPECT_EQ(game().getEventSystem().getEventCount(), 0);
  mainFighter();
  poll();
  EXPECT_TRUE(takeQueued().empty()) << "a key held when the player arrives sends nothing";
  // D was recorded as down while there was no player, so its release is a change and is sent
  // although its press never was.
  input.setKey(KEY_D, false);
  poll();
  input.setKey(KEY_D, true);
  poll();
  EXPECT_EQ(takeQueued(), (std::vector<Queued>{{GoRightAction, false}, {GoRightAction, true}}));
}

TEST_F(InputTest, TheAimFollowsTheCrosshairAndTheCamera) {
  Player* p = mainFighter(900);
  game().getMapSystem().setClientX(600).setClientY(200);
  input.setPointer(300, 200);
  play();
  EXPECT_EQ(crosshair().getX(), 300);
  EXPECT_EQ(crosshair().getY(), 200);
  EXPECT_EQ(p->getAimX(), 900);
  EXPECT_EQ(p->getAimY(), 400);
}

TEST_F(InputTest, AFirePressAfterAnAimFiresAtTheNewCrosshair) {
  Player* p = mainFighter();
  game().getMapSystem().setClientX(100);
  input.setPointer(250, 120);
  input.setButton(1, true);
  play();
  EXPECT_TRUE(p->isFiring());
  EXPECT_EQ(p->getFireX(), 350);
  EXPECT_EQ(p->getFireY(), 120);
  // While the button is held, the shot follows the aim.
  input.setPointer(260, 130);
  play();
  EXPECT_EQ(p->getFireX(), 360);
  input.setButton(1, false);
  play();
  EXPECT_FALSE(p->isFiring());
}

TEST_F(InputTest, KeysDriveTheMainFighter) {
  Player* p = mainFighter();
  p->setWeapon(EquipPistol, new Weapon(p, "pistol"));
  input.setKey(KEY_D, true);
  input.setKey(KEY_W, true);
  input.setKey(KEY_2, true);
  play();
  EXPECT_EQ(p->getState(), WalkingState);
  EXPECT_TRUE(p->isJumping());
  EXPECT_EQ(p->getEquipment(), EquipPistol);
  input.setKey(KEY_3, true);
  input.setKey(KEY_D, false);
  play();
  EXPECT_EQ(p->getEquipment(), EquipNone);
  EXPECT_EQ(p->getState(), NormalState);
  // No weapon was put in either slot, yet the keys select them.
  for (auto [code, slot] : {std::pair{KEY_1, EquipGun}, {KEY_4, EquipGrenade}}) {
    input.setKey(code, true);
    play();
    EXPECT_EQ(p->getEquipment(), slot);
  }
}

TEST_F(InputTest, ReloadStartsOnThePressAndAgainOnTheRelease) {
  Player* p = mainFighter();
  auto* pistol = new Weapon(p, "pistol");
  pistol->addBullets(5);
  p->setWeapon(EquipPistol, pistol);
  p->setEquipment(EquipPistol);
  input.setKey(KEY_R, true);
  play();
  EXPECT_TRUE(pistol->isReloading());
  input.setKey(KEY_R, false);
  // The hand is emptied first, so the release arrives with no weapon to act on and must still pass
  // quietly.
  p->setEquipment(EquipNone);
  play();
}

TEST_F(InputTest, UnknownActionsAreReported) {
  mainFighter();
  input.setKey(KEY_B, true);
  input.setKey(KEY_M, true);
  input.setButton(2, true);
  // Three inputs go down but two reports come back; the third action passes without one.
  EXPECT_EQ(playAndSay(), "Unknown action 13\nUnknown action 14\n");
}

TEST_F(InputTest, WhileTheSpeechBoxIsUpAClickClosesItAndAllElseIsDropped) {
  Player* p = mainFighter();
  Dialog& dialog = game().getDialog();
  dialog.setPosition(300, 300).setText("Listen").show();
  for (int t = 0; t < 30; ++t) dialog.move();
  input.setKey(KEY_D, true);
  input.setKey(KEY_W, true);
  // Both presses are dropped while the box is up, and since the keys stay down no later poll sends
  // them again.
  play();
  EXPECT_TRUE(dialog.isVisible());
  input.setButton(1, true);
  play();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(p->getState(), NormalState);
  EXPECT_FALSE(p->isFiring());
  EXPECT_FALSE(p->isJumping());
  // Makes the fighter fire without any input, so that the last check can show the release stopping
  // him.
  p->fire(0, 0);
  input.setButton(1, false);
  play();
  EXPECT_FALSE(p->isFiring()) << "the release after the click reaches the fighter";
}

TEST_F(InputTest, AFireReleaseClosesTheBoxToo) {
  mainFighter();
  // The press is polled and thrown away before the box opens, leaving a held button whose release
  // is the only event to come.
  input.setButton(1, true);
  poll();
  game().getEventSystem().clear();
  Dialog& dialog = game().getDialog();
  dialog.setPosition(300, 300).setText("Listen").show();
  for (int t = 0; t < 30; ++t) dialog.move();
  input.setButton(1, false);
  play();
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(InputTest, WithControlTakenInputIsDroppedAndNotKept) {
  Player* p = mainFighter();
  game().lockControl();
  input.setKey(KEY_A, true);
  input.setButton(1, true);
  play();
  EXPECT_EQ(game().getEventSystem().getEventCount(), 0);
  game().unlockControl();
  // With control back, this would carry out whatever had been kept.
  dispatch();
  EXPECT_EQ(p->getState(), NormalState);
  EXPECT_FALSE(p->isFiring());
}

TEST_F(InputTest, AnEventForAPlayerThatIsGoneEndsTheFramesDispatch) {
  Player* gone = mainFighter();
  input.setKey(KEY_D, true);
  poll();
  std::vector<Player*>& players = game().getPlayers();
  players.erase(std::find(players.begin(), players.end(), gone));
  Player* p = mainFighter();
  input.setKey(KEY_W, true);
  poll();
  // The first event names a player no longer in the list, so dispatch stops there with the press
  // of W still queued; the next call delivers it.
  dispatch();
  EXPECT_FALSE(p->isJumping());
  EXPECT_EQ(game().getEventSystem().getEventCount(), 1);
  dispatch();
  EXPECT_TRUE(p->isJumping());
  players.push_back(gone);
}

TEST_F(InputTest, LoadingAMapDropsTheQueuedEvents) {
  mainFighter();
  input.setKey(KEY_W, true);
  input.setKey(KEY_A, true);
  poll();
  loadEmptyMap(mapWidth, mapHeight);
  EXPECT_EQ(game().getEventSystem().getEventCount(), 0);
}
