/*
 * Checks when the registry lets objects in and out, and what happens to the grid and to standing
 * bodies when one is deleted. A frame is a move pass, a draw pass and then the removal of the
 * dead; additions made while moving also wait for that last step. Several tests call these steps
 * one by one to look at the state between them, others run whole frames. The test objects count
 * calls or report their own deletion through a flag outside them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "worldfixture.h"

namespace {

using Zendrik::Object;
using Zendrik::OtherBelow;
using Zendrik::RealBody;

// Counts how often the registry moves and draws it, and runs an optional
// action from inside its move.
class Tally : public Object {
 public:
  // The flag belongs to the test and must outlive the object, as the destructor writes to it.
  explicit Tally(bool* deleted = nullptr) : deleted(deleted) { show(); }
  ~Tally() override {
    if (deleted != nullptr) *deleted = true;
  }
  void move() override {
    ++moves;
    // The action runs inside the registry's walk, which is how the tests add, kill or remove
    // objects in the middle of a pass.
    if (onMove) onMove(*this);
  }
  void draw(BITMAP*, int, int) override { ++draws; }

  int moves = 0;
  int draws = 0;
  std::function<void(Tally&)> onMove;

 private:
  bool* deleted;
};

class RegistryTest : public ZendrikTest::WorldTest {
 protected:
  // The page is thrown away, since only the number of draw calls matters.
  void drawFrame() {
    BITMAP* page = create_bitmap(80, 60);
    objects().drawObjects(page, 0, 0);
    destroy_bitmap(page);
  }
};

TEST_F(RegistryTest, ObjectsAddedDuringAPassJoinAtTheEndOfTheFrame) {
  auto* spawner = new Tally;
  Tally* child = nullptr;
  spawner->onMove = [&](Tally& self) {
    if (child != nullptr) return;
    child = new Tally;
    objects().addObject(child);
    self.onMove = nullptr;
  };
  objects().addObject(spawner);
  // Counts the spawner but not the child, which does not exist until the move pass.
  int before = objects().getObjectCount();

  objects().moveObjects();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(objects().getObjectCount(), before);
  drawFrame();
  EXPECT_EQ(child->moves, 0);
  EXPECT_EQ(child->draws, 0);
  // Besides deleting the dead, this step takes in the objects that were waiting, so the child can
  // be looked up from here on and joins the next frame.
  objects().removeDeadObjects();
  EXPECT_EQ(objects().getObjectCount(), before + 1);
  EXPECT_EQ(objects().getObjectById(child->getId()), child);

  objects().moveObjects();
  drawFrame();
  EXPECT_EQ(child->moves, 1);
  EXPECT_EQ(child->draws, 1);
}

TEST_F(RegistryTest, AnObjectThatDiesInAPassIsDrawnOnceMoreThenDeleted) {
  bool deleted = false;
  auto* mortal = new Tally(&deleted);
  mortal->onMove = [](Tally& self) { self.die(); };
  objects().addObject(mortal);
  // The id is copied now because the object can no longer be asked for it after its deletion.
  int id = mortal->getId();
  int before = objects().getObjectCount();

  objects().moveObjects();
  drawFrame();
  // Dying only marks the object: it is still valid and drawn until the removal step.
  EXPECT_EQ(mortal->draws, 1);
  EXPECT_FALSE(deleted);
  objects().removeDeadObjects();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(objects().getObjectCount(), before - 1);
  EXPECT_EQ(objects().getObjectById(id), nullptr);
}

TEST_F(RegistryTest, RemovalIsRefusedDuringAWalkAndNeverDeletes) {
  bool deleted = false;
  auto* tally = new Tally(&deleted);
  // Starts as true so that the later false can only come from the refused call.
  bool removed = true;
  tally->onMove = [&](Tally& self) { removed = objects().removeObject(&self); };
  objects().addObject(tally);
  objects().moveObjects();
  EXPECT_FALSE(removed);
  EXPECT_EQ(objects().getObjectById(tally->getId()), tally);

  // Outside a walk the removal works once, and a second try finds nothing. The object leaves the
  // registry alive, so the test has to delete it.
  EXPECT_TRUE(objects().removeObject(tally));
  EXPECT_FALSE(objects().removeObject(tally));
  EXPECT_EQ(objects().getObjectById(tally->getId()), nullptr);
  EXPECT_FALSE(deleted);
  delete tally;
}

TEST_F(RegistryTest, LookupByIdFindsRegisteredObjectsOnly) {
  Object* piece = addPiece(0, 0, 10, 10);
  EXPECT_EQ(objects().getObjectById(piece->getId()), piece);
  // No registered object has the id 0, so the lookup returns null.
  EXPECT_EQ(objects().getObjectById(0), nullptr);
}

// Records contacts; used to show that objects at rest are never checked.
class Probe : public Object {
 public:
  Probe(int x, int y) {
    setX(x).setY(y).setWidth(20).setHeight(20);
    setCollidable(true);
  }
  void handleCollision(int, Object*) override { ++contacts; }
  int contacts = 0;
};

TEST_F(RegistryTest, ObjectsAtRestKeepTheirPlaceAndGetNoContacts) {
  // The boxes overlap by 10 x 15 pixels, far more than the one pixel that is tolerated, so the
  // lack of contacts is due to their being at rest.
  auto* a = new Probe(100, 100);
  auto* b = new Probe(110, 105);
  objects().addObject(a);
  objects().addObject(b);
  runFrames(5);
  EXPECT_EQ(a->contacts, 0);
  EXPECT_EQ(b->contacts, 0);
  // Each point lies in just one of the boxes, so the answer does not depend on which the grid
  // would prefer where they overlap.
  EXPECT_EQ(blocks().getObjectByPosition(101, 101), a);
  EXPECT_EQ(blocks().getObjectByPosition(129, 124), b);
}

TEST_F(RegistryTest, DeadCollidableObjectsLeaveTheGridAndTheCollisionMap) {
  Object* piece = addPiece(300, 300, 40, 40);
  EXPECT_EQ(blocks().getObjectByPosition(310, 310), piece);
  piece->die();
  objects().removeDeadObjects();
  EXPECT_EQ(blocks().getObjectByPosition(310, 310), nullptr);
  // The area has to turn black again as well, because the grid and the collision map are separate
  // records of the same piece.
  EXPECT_EQ(ZendrikTest::pixelAt(blocks().getBlockMap(), 300, 300), (ZendrikTest::Rgb{0, 0, 0}));
}

// Bodies are set on their boards by hand: a landed body at rest is never
// checked again, so it keeps its board wherever that board has gone.
TEST_F(RegistryTest, DeletingAnObjectSetsFreeEveryBodyStandingOnIt) {
  Object* piece = addPiece(100, 300, 300, 20);
  RealBody* onPiece = addBody(120, 292, 8, 8);
  // Stands far from the piece it is given as a board, so a release that searched only the
  // neighbourhood would miss it.
  RealBody* farAway = addBody(800, 100, 8, 8);
  RealBody* carrier = addBody(300, 292, 20, 8);
  RealBody* rider = addBody(305, 284, 8, 8);
  for (RealBody* body : {onPiece, farAway, carrier}) body->handleCollision(OtherBelow, piece);
  rider->handleCollision(OtherBelow, carrier);

  // Deletes the middle of a stack first: its rider comes free, while the other body on the piece
  // keeps its board.
  carrier->die();
  objects().removeDeadObjects();
  EXPECT_TRUE(rider->isFree());
  EXPECT_EQ(rider->getBoard(), nullptr);
  EXPECT_EQ(onPiece->getBoard(), piece);

  piece->die();
  runFrames(1);
  // The carrier is left out here, since it was deleted above.
  for (RealBody* body : {onPiece, farAway}) {
    EXPECT_TRUE(body->isFree());
    EXPECT_EQ(body->getBoard(), nullptr);
  }
}

TEST_F(RegistryTest, CleanupSetsFreeTheBodiesItLeavesStanding) {
  Object* piece = addPiece(100, 300, 300, 20);
  // Lives on the stack and was never added, so the cleanup does not delete it, but must still
  // clear its pointer to the deleted piece.
  RealBody unregistered;
  unregistered.handleCollision(OtherBelow, piece);
  objects().cleanupObjects();
  EXPECT_TRUE(unregistered.isFree());
  EXPECT_EQ(unregistered.getBoard(), nullptr);
  loadEmptyMap(1000, 600);  // the grid still lists the deleted piece
}

}  // namespace
