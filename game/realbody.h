#ifndef ZENDRIK_REALBODY_H
#define ZENDRIK_REALBODY_H

#include <vector>

#include "object.h"

namespace Zendrik {

constexpr float gravityAccel = 0.12f;  // pixels per frame per frame, downward

// An object that falls, lands on and stands on other objects, slides to a
// halt on them and carries the bodies standing on it.
//
// Board and load are references, not ownership. They are kept safe against
// deletion: whoever deletes an object first sets free the bodies standing on
// it (freeStandersOf), and a deleted body leaves every load list it is in.
class RealBody : public Object {
 public:
  static constexpr ObjectKind kind = BodyKind;

  RealBody();
  ~RealBody() override;

  void move() override;
  bool collide(Object* o) override;
  void handleCollision(int side, Object* other) override;

  int getMass() const { return mass; }
  RealBody& setMass(int m);
  bool isFree() const { return free; }
  RealBody& setFree(bool f);
  Object* getBoard() const { return on; }
  void setBoard(Object* o);
  void addForce(const Vector& f);
  void addMomentum(const Vector& p);
  // Sets free every body that landed on this one since the last release.
  void releaseRoad();
  // Sets free, without touching `board`, every body whose board it is: for the
  // owner that is about to delete it.
  static void freeStandersOf(const Object* board);

 protected:
  int mass = 1;
  bool free = true;
  Object* on = nullptr;  // written by setBoard only, which keeps the standers' index
  // May list a body more than once, and bodies that have since moved on.
  std::vector<RealBody*> load;
  float frictionAccel = 0;
  bool stickToGround = false;

 private:
  void land(Object* other);
  void applyFriction();
  void carry(RealBody* body);

  // Bodies whose load lists this body, once per entry.
  std::vector<RealBody*> carriers;
};

}  // namespace Zendrik

#endif
