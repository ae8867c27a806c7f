#ifndef ZENDRIK_OBJECT_H
#define ZENDRIK_OBJECT_H

#include <allegro.h>

#include <atomic>

#include "bitmapcache.h"

// A two-dimensional vector of positions, speeds and forces. Addition snaps
// components below 0.1 to zero, which is what brings moving bodies to rest.
struct Vector {
  float x;
  float y;

  Vector() { zero(); }
  Vector(float x, float y) : x(x), y(y) {}

  void zero();
  float getMagnitude() const;
  void normalize();
  Vector& operator*=(float m);
  Vector operator+(const Vector& v) const;
  Vector& operator+=(const Vector& v);
};

// A bounding box: x1, y1 is the top-left corner, x2, y2 lie one past the
// last column and row.
struct Rect {
  int x1;
  int x2;
  int y1;
  int y2;

  bool operator==(const Rect& b) const { return x1 == b.x1 && x2 == b.x2 && y1 == b.y1 && y2 == b.y2; }
  bool operator!=(const Rect& b) const { return !(*this == b); }
  // Inclusive on every edge: boxes that share a row or column touch.
  bool touches(const Rect& b) const { return b.x1 <= x2 && b.y1 <= y2 && b.x2 >= x1 && b.y2 >= y1; }
  // A box without width and height, such as a blood drop's or a thrown grenade's.
  bool isPoint() const { return x1 == x2 && y1 == y2; }
};

// The fixed underlying type keeps any layer number read from a map file a
// valid value.
enum MapLayer : int { BackgroundLayer = 0, ObjectLayer = 1, EffectLayer = 2 };

namespace Zendrik {

// Ids are never reused, so scripts can name objects safely. Atomic, because
// objects are created on the main thread and on the script thread.
extern std::atomic<int> objectIdGenerator;

// Contact codes for handleCollision, from the receiver's point of view.
enum CollisionSide { OtherOnRight = 0, OtherOnLeft = 1, OtherAbove = 2, OtherBelow = 3 };

// What an object is, as flags its constructors add, one per class the world
// asks about. The collision pass asks for every pair of touching bodies (is
// the other a fighter, a drop, a grenade?): a flag test, where a dynamic_cast
// walked the class tree and compared type names. A class that gets a flag of
// its own declares it as `kind`, for `kindCast`.
enum ObjectKind : unsigned {
  AnyKind = 0,
  BodyKind = 1u << 0,
  FighterKind = 1u << 1,
  ComputerFighterKind = 1u << 2,
  BloodKind = 1u << 3,
  ThrownGrenadeKind = 1u << 4,
  PresentKind = 1u << 5,
};

// Everything that lives in the world derives from Object: it moves by
// per-frame integration and pushes itself out of overlaps with others.
class Object {
 public:
  static constexpr ObjectKind kind = AnyKind;

  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // `x`, `y` are the camera's top-left corner in map pixels.
  virtual void draw(BITMAP* dest, int x, int y);
  virtual void move();
  virtual void stop();
  virtual void die();
  // Resolves an overlap of this object (the mover) with `o`; true on contact.
  virtual bool collide(Object* o);
  virtual void handleCollision(int side, Object* other);

  int getX() const { return static_cast<int>(position.x + 0.5f); }
  int getY() const { return static_cast<int>(position.y + 0.5f); }
  Object& setX(int x);
  Object& setY(int y);
  Vector getPosition() const { return position; }
  Vector getVelocity() const { return velocity; }
  Vector getAcceleration() const { return acceleration; }
  Object& setPosition(const Vector& v);
  Object& setVelocity(const Vector& v);
  int getWidth() const { return width; }
  Object& setWidth(int w);
  int getHeight() const { return height; }
  Object& setHeight(int h);
  Object& show();
  Object& hide();
  bool isVisible() const { return visible; }
  bool isDead() const { return dead; }
  int getLifetime() const { return lifetime; }
  Object& setLifetime(int l);
  bool isCollidable() const { return collidable; }
  Object& setCollidable(bool c);
  float getFrictionConstant() const { return frictionConstant; }
  MapLayer getLayer() const { return layer; }
  Object& setLayer(MapLayer l);
  int getId() const { return id; }
  bool isKind(ObjectKind k) const { return (kinds & k) == k; }
  int getCentralX() const { return getX() + width / 2; }
  int getCentralY() const { return getY() + height / 2; }
  // Inline: the registry and the grid read it several times for every mover.
  const Rect& getRectangle() {
    rect.x1 = getX();
    rect.x2 = rect.x1 + width;
    rect.y1 = getY();
    rect.y2 = rect.y1 + height;
    return rect;
  }
  bool loadImage(const char* file);
  // The same, for one of a batch of loads that name the same files.
  bool loadImage(const char* file, BitmapCache& cache);

 protected:
  // For the constructor of a class that declares a `kind`.
  void addKind(ObjectKind k) { kinds |= k; }

  SharedPicture bitmap;
  int width = 0;
  int height = 0;
  bool visible = false;
  bool dead = false;
  int lifetime = -1;
  Vector position;
  Vector velocity;
  Vector acceleration;
  bool collidable = false;
  Rect rect{};
  float maxSpeed = 8.0f;
  float frictionConstant = 1.0f;
  MapLayer layer = BackgroundLayer;
  int id;
  unsigned kinds = AnyKind;

 private:
  // Owns `picture` (nullptr when `file` did not load) in place of the old one.
  bool takeImage(SharedPicture picture, const char* file);
  void resolveVertically(Object* other, const Rect& a, const Rect& b, int dy1, int dy2);
  void resolveHorizontally(Object* other, const Rect& a, const Rect& b, int dx1, int dx2);
};

// `o` as a `Kind` when it is one (null when it is not, or null): what a
// dynamic_cast gives, for the classes that declare a `kind`.
template <typename Kind>
Kind* kindCast(Object* o) {
  return o != nullptr && o->isKind(Kind::kind) ? static_cast<Kind*>(o) : nullptr;
}

template <typename Kind>
const Kind* kindCast(const Object* o) {
  return o != nullptr && o->isKind(Kind::kind) ? static_cast<const Kind*>(o) : nullptr;
}

}  // namespace Zendrik

#endif
