/*
 * Walks fighters into a pickup box and checks who makes it raise an OnPresent script event and
 * vanish. The fixture puts a box on the floor, steps frames while a fighter walks right, and
 * returns only the events raised meanwhile. Each test chooses the walker and the main player, and
 * one calls the collision handler directly instead of walking.
 */
#include <gtest/gtest.h>

#include "aiplayer.h"
#include "fighterfixture.h"
#include "presentbox.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {

class PresentBoxTest : public FighterTest {
 protected:
  // A medical kit lying on the floor.
  PresentBox* addBox(int x) {
    auto* box = new PresentBox(world());
    EXPECT_TRUE(box->loadImage("image/object/medkit.bmp"));
    // The height comes from the picture, so it must be loaded first; the box's bottom row then
    // lies exactly on floorTop.
    box->setX(x).setY(floorTop - box->getHeight() + 1);
    objects().addObject(box);
    return box;
  }
  std::deque<ScriptEvent*> presentEvents() {
    std::deque<ScriptEvent*> found;
    for (ScriptEvent* e : game().getScriptSystem().getScriptEvents())
      if (e->event == "OnPresent") found.push_back(e);
    return found;
  }
  // Presents raised by walking `walker` right into a box for a second.
  std::deque<ScriptEvent*> walkIntoBox(Player* walker, PresentBox* box) {
    size_t before = presentEvents().size();
    int id = box->getId();  // a box picked up is deleted at the end of its frame
    walker->moveRight(true);
    // Looks the box up by id on each pass, since its pointer may dangle after a frame. The walk
    // ends early once the box is gone, or after 60 frames.
    for (int frame = 0; frame < 60 && objects().getObjectById(id) != nullptr; ++frame) runFrames(1);
    std::deque<ScriptEvent*> raised = presentEvents();
    // Drops the events that were queued before the walk; this relies on the queue only growing at
    // its end meanwhile.
    raised.erase(raised.begin(), raised.begin() + static_cast<long>(before));
    return raised;
  }
};

TEST_F(PresentBoxTest, TheMainPlayerPicksItUpOnceAndStops) {
  PresentBox* box = addBox(400);
  runFrames(5);
  int id = box->getId();
  int x = box->getX();
  int y = box->getY();
  Player* taker = addStandingFighter(340);
  game().setMainPlayer(taker);
  auto raised = walkIntoBox(taker, box);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0]->id, id);
  EXPECT_EQ(raised[0]->x, x);
  EXPECT_EQ(raised[0]->y, y);
  EXPECT_EQ(taker->getState(), NormalState);
  EXPECT_EQ(taker->getVelocity().x, 0);
  EXPECT_EQ(objects().getObjectById(id), nullptr) << "removed at the end of the frame";
}

TEST_F(PresentBoxTest, AnInvisibleTriggerAreaIsTouchedLikeABox) {
  auto* area = new PresentBox(world());
  // No picture is loaded, so the size is set by hand: 80 rows starting at floorTop - 79 end on
  // floorTop.
  area->setX(400).setY(floorTop - 80 + 1).setWidth(40).setHeight(80);
  objects().addObject(area);
  Player* taker = addStandingFighter(340);
  game().setMainPlayer(taker);
  EXPECT_EQ(walkIntoBox(taker, area).size(), 1u);
}

TEST_F(PresentBoxTest, OthersPickNothingUp) {
  struct Case {
    const char* what;
    bool computer;
    bool isMain;
    bool alive;
  };
  const Case cases[] = {
      {"a computer fighter", true, false, true},
      {"a fighter while there is no main player", false, false, true},
      {"a dead main player", false, true, false},
  };
  for (const Case& c : cases) {
    SetUp();
    PresentBox* box = addBox(400);
    int id = box->getId();
    Player* walker = nullptr;
    if (c.computer) {
      auto* ai = new AIPlayer(world(), "Computer", "raider");
      ai->setControlMode(true);
      ai->setX(340).setY(floorTop - fighterHeight + 1).show();
      game().addPlayer(ai);
      runFrames(5);
      walker = ai;
      // A main player exists but stands far from the box, so this case differs from the next one,
      // which has none.
      game().setMainPlayer(addStandingFighter(1500));
    } else {
      walker = addStandingFighter(340);
      if (c.isMain) game().setMainPlayer(walker);
    }
    walker->moveRight(true);  // a dead one only slides into the box
    if (!c.alive) {
      walker->setVelocity(Vector(3, 0));
      walker->die();
    }
    EXPECT_TRUE(walkIntoBox(walker, box).empty()) << c.what;
    EXPECT_EQ(objects().getObjectById(id), box) << c.what;
  }
}

TEST_F(PresentBoxTest, ATouchInTheFrameItWasTakenRaisesNothingMore) {
  PresentBox* box = addBox(400);
  Player* taker = addStandingFighter(340);
  game().setMainPlayer(taker);
  size_t before = presentEvents().size();
  // No frame runs between the two calls, so the box still exists for the second touch, which must
  // add no event.
  box->handleCollision(OtherOnLeft, taker);
  box->handleCollision(OtherOnLeft, taker);
  EXPECT_EQ(presentEvents().size(), before + 1);
}

}  // namespace
