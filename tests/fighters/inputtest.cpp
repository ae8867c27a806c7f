/*
 * Follows input along its whole way: polling turns changes of the keys, buttons and pointer into
 * queued events, and dispatch hands those to the main player, the crosshair or the speech box. The
 * first tests set the device state, poll, and read the queue. The later ones send events
 * themselves and check what dispatch does with them, including when it drops them. Polling and
 * dispatch are kept apart so that each half can fail on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighterfixture.h"
#include "infobar.h"
#include "lock.h"
#include "weapon.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
// A copy of the event's contents, so that lists can be compared after the events are deleted. The
// player id is left out.
struct Queued {
  EventAction action;
  bool press;
  int value;
  bool operator==(const Queued& o) const { return action == o.action && press == o.press && value == o.value; }
};

// Lets the test library print readable events when two lists differ.
std::ostream& operator<<(std::ostream& out, const Queued& q) {
  return out << '{' << q.action << (q.press ? " down" : " up") << ' ' << q.value << '}';
}

// Input polling and dispatch in one world. key[] and mouse_b are set by hand;
// the pointer is placed with the library's own call, which also refreshes
// mouse_b, so buttons are set after it.
class InputTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    releaseEverything();
    position_mouse(400, 300);
    poll();  // the flags and the pointer start from this state
    // Moving the pointer may itself have queued an aim event, which would turn up in the test's
    // own list.
    game().getEventSystem().clear();
  }
  void TearDown() override {
    // The key and button state is global and outlives the test. The poll after the release lets
    // the input system notice it, so that no key counts as held in the next test.
    releaseEverything();
    poll();
    game().getEventSystem().clear();
  }

  static void releaseEverything() {
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    mouse_b = 0;
  }
  void poll() { game().getInputSystem().doInput(); }
  void dispatch() {
    // The game's lock is held for the whole dispatch, since the events change players and the
    // crosshair.
    std::lock_guard<std::mutex> hold(gameLock);
    game().getEventSystem().handleEvents();
  }
  std::vector<Queued> takeQueued() {
    std::vector<Queued> queued;
    // Taking an event passes its ownership to the caller, hence the delete; a null pointer marks
    // the end of the queue.
    while (Event* e = game().getEventSystem().takeEvent()) {
      queued.push_back({e->action, e->press, e->value});
      delete e;
    }
    return queued;
  }
  Player* mainFighter(int x = 300) {
    Player* p = addStandingFighter(x);
    game().setMainPlayer(p);
    return p;
  }
  void send(EventAction a, bool press, int value = 0) {
    // Goes through the client network as the game's own input does, and the event is not deleted
    // here.
    game().getClientNetwork().sendEvent(new Event{0, a, press, value});
  }
  std::string dispatchAndSay() {
    testing::internal::CaptureStdout();
    dispatch();
    return testing::internal::GetCapturedStdout();
  }
  AimSystem& crosshair() { return game().getAimSystem(); }
};
}  // namespace

TEST_F(InputTest, AHeldKeySendsOnePressAndOneRelease) {
  mainFighter();
  key[KEY_A] = 1;
  // Only a change against the last poll sends an event, so the second and third poll with the key
  // down add nothing.
  poll();
  poll();
  poll();
  key[KEY_A] = 0;
  poll();
  poll();
  EXPECT_EQ(takeQueued(), (std::vector<Queued>{{GoLeftAction, true, 0}, {GoLeftAction, false, 0}}));
}

TEST_F(InputTest, APressBetweenTwoPollsIsNeverSeen) {
  mainFighter();
  key[KEY_W] = 1;
  // Polling sees the state and not the changes in between; the key is up at both polls, so there
  // is nothing to report.
  key[KEY_W] = 0;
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
    key[code] = 1;
    poll();
    key[code] = 0;
    poll();
    EXPECT_EQ(takeQueued(), (std::vector<Queued>{{action, true, 0}, {action, false, 0}})) << code;
  }
  // The second bit of the button state is the right button.
  mouse_b = 2;
  poll();
  mouse_b = 0;
  poll();
  EXPECT_EQ(takeQueued(), (std::vector<Queued>{{AidAction, true, 0}, {AidAction, false, 0}}));
}

TEST_F(InputTest, AMoveAndAClickInOneFrameAimBeforeTheyFire) {
  mainFighter();
  position_mouse(300, 200);
  mouse_b = 1;
  key[KEY_D] = 1;
  poll();
  const int packed = 19661000;  // 300 × 65536 + 200
  // The aim has to come first in the queue, because dispatch works in order and a shot fired
  // before it would go to the old crosshair.
  EXPECT_EQ(takeQueued(),
            (std::vector<Queued>{{AimAction, false, packed}, {FireAction, true, 0}, {GoRightAction, true, 0}}));
  poll();
  EXPECT_TRUE(takeQueued().empty());
}

TEST_F(InputTest, APointerMovedForTheCrosshairIsAimedAtByTheNextPoll) {
  mainFighter();
  // The call only moves the pointer; the aim event comes from the next poll, which finds it
  // somewhere new.
  game().getInputSystem().movePointerTo(350, 250);
  EXPECT_EQ(std::make_pair(mouse_x, mouse_y), std::make_pair(350, 250));
  poll();
  EXPECT_EQ(takeQueued(), (std::vector<Queued>{{AimAction, false, (350 << 16) | 250}}));
}

TEST_F(InputTest, WithoutAMainPlayerNothingIsQueuedButTheKeysAreTracked) {
  key[KEY_D] = 1;
  // The poll still records the key as down. Without that, the arrival of a player would look like
  // a fresh press.
  poll();
  EXPECT_EQ(game().getEventSystem().getEventCount(), 0);
  mainFighter();
  poll();
  EXPECT_TRUE(takeQueued().empty()) << "a key held when the player arrives sends nothing";
  key[KEY_D] = 0;
  poll();
  key[KEY_D] = 1;
  poll();
  // The release is sent although its press never was, so whatever handles a release must cope with
  // one that has no press.
  EXPECT_EQ(takeQueued(), (std::vector<Queued>{{GoRightAction, false, 0}, {GoRightAction, true, 0}}));
}

TEST_F(InputTest, TheAimFollowsTheCrosshairAndTheCamera) {
  Player* p = mainFighter(900);
  // The camera's corner is added to the crosshair: 300 + 600 = 900 and 200 + 200 = 400 on the map.
  game().getMapSystem().setClientX(600).setClientY(200);
  send(AimAction, false, (300 << 16) | 200);
  dispatch();
  EXPECT_EQ(crosshair().getX(), 300);
  EXPECT_EQ(crosshair().getY(), 200);
  EXPECT_EQ(p->getAimX(), 900);
  EXPECT_EQ(p->getAimY(), 400);
}

TEST_F(InputTest, AFirePressAfterAnAimFiresAtTheNewCrosshair) {
  Player* p = mainFighter();
  game().getMapSystem().setClientX(100);
  send(AimAction, false, (250 << 16) | 120);
  send(FireAction, true);
  dispatch();
  EXPECT_TRUE(p->isFiring());
  // 250 on the screen plus the camera's 100.
  EXPECT_EQ(p->getFireX(), 350);
  EXPECT_EQ(p->getFireY(), 120);
  // While the button is held, the shot follows the aim.
  send(AimAction, false, (260 << 16) | 130);
  dispatch();
  EXPECT_EQ(p->getFireX(), 360);
  send(FireAction, false);
  dispatch();
  EXPECT_FALSE(p->isFiring());
}

TEST_F(InputTest, KeysDriveTheMainFighter) {
  Player* p = mainFighter();
  p->setWeapon(EquipPistol, new Weapon(p, "pistol"));
  send(GoRightAction, true);
  send(JumpAction, true);
  send(UsePistolAction, true);
  dispatch();
  EXPECT_EQ(p->getState(), WalkingState);
  EXPECT_TRUE(p->isJumping());
  EXPECT_EQ(p->getEquipment(), EquipPistol);
  send(UseKnifeAction, true);
  send(GoRightAction, false);
  dispatch();
  // The knife has no slot of its own: choosing it empties the hand.
  EXPECT_EQ(p->getEquipment(), EquipNone);
  EXPECT_EQ(p->getState(), NormalState);
  // These are sent as releases, which choose the slot just as a press does.
  for (auto [action, slot] : {std::pair{UseGunAction, EquipGun}, {UseGrenadeAction, EquipGrenade}}) {
    send(action, false);
    dispatch();
    EXPECT_EQ(p->getEquipment(), slot);
  }
}

TEST_F(InputTest, ReloadStartsOnThePressAndAgainOnTheRelease) {
  Player* p = mainFighter();
  auto* pistol = new Weapon(p, "pistol");
  pistol->addBullets(5);
  p->setWeapon(EquipPistol, pistol);
  p->setEquipment(EquipPistol);
  send(ReloadAction, true);
  dispatch();
  EXPECT_TRUE(pistol->isReloading());
  send(ReloadAction, false);
  // The pistol is put away before the release is dispatched, so the reload request meets an empty
  // hand and has to get through without a weapon.
  p->setEquipment(EquipNone);
  dispatch();
}

TEST_F(InputTest, UnknownActionsAreReported) {
  mainFighter();
  send(BuyAction, true);
  send(TeamSwitchAction, false);
  send(static_cast<EventAction>(21), true);
  send(AidAction, true);
  // The first two numbers belong to the buying and team actions, which dispatch does not handle.
  // The aid action is left out of the output, as it is known.
  EXPECT_EQ(dispatchAndSay(), "Unknown action 13\nUnknown action 14\nUnknown action 21\n");
}

TEST_F(InputTest, WhileTheSpeechBoxIsUpAClickClosesItAndAllElseIsDropped) {
  Player* p = mainFighter();
  Dialog& dialog = game().getDialog();
  dialog.setPosition(300, 300).setText("Listen").show();
  for (int t = 0; t < 30; ++t) dialog.move();
  send(GoRightAction, true);
  send(JumpAction, true);
  send(FireAction, true);
  // All three events are handled in one dispatch: the two before the click are dropped because the
  // box is up, and the click itself is used up by closing it.
  dispatch();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(p->getState(), NormalState);
  EXPECT_FALSE(p->isFiring());
  EXPECT_FALSE(p->isJumping());
  // The press was swallowed, so the fighter is made to fire directly; otherwise the release would
  // have nothing to stop.
  p->fire(0, 0);
  send(FireAction, false);
  dispatch();
  EXPECT_FALSE(p->isFiring()) << "the release after the click reaches the fighter";
}

TEST_F(InputTest, AFireReleaseClosesTheBoxToo) {
  mainFighter();
  Dialog& dialog = game().getDialog();
  dialog.setPosition(300, 300).setText("Listen").show();
  for (int t = 0; t < 30; ++t) dialog.move();
  send(FireAction, false);
  dispatch();
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(InputTest, WithControlTakenInputIsDroppedAndNotKept) {
  Player* p = mainFighter();
  game().lockControl();
  send(GoLeftAction, true);
  send(FireAction, true);
  dispatch();
  // The events are taken out and thrown away, not held back, so that unlocking does not replay
  // stale input.
  EXPECT_EQ(game().getEventSystem().getEventCount(), 0);
  game().unlockControl();
  dispatch();
  EXPECT_EQ(p->getState(), NormalState);
  EXPECT_FALSE(p->isFiring());
}

TEST_F(InputTest, AnEventForAPlayerThatIsGoneEndsTheFramesDispatch) {
  Player* p = mainFighter();
  // No object has this id. Dispatch stops at the event after taking it out, which leaves the jump
  // queued for the next frame.
  game().getEventSystem().addEvent(new Event{-12345, GoRightAction, true, 0});
  send(JumpAction, true);
  dispatch();
  EXPECT_FALSE(p->isJumping());
  EXPECT_EQ(game().getEventSystem().getEventCount(), 1);
  dispatch();
  EXPECT_TRUE(p->isJumping());
}

TEST_F(InputTest, LoadingAMapDropsTheQueuedEvents) {
  mainFighter();
  send(JumpAction, true);
  send(GoLeftAction, true);
  // Queued events were meant for the world being replaced, so loading has to empty the queue.
  loadEmptyMap(mapWidth, mapHeight);
  EXPECT_EQ(game().getEventSystem().getEventCount(), 0);
}
