/*
 * Moves, draws and collides the world's bodies, and holds the vector arithmetic they rest on. A
 * collision moves the object it is called on, out along the axis of the smaller overlap, and then
 * tells both objects through handleCollision, which does nothing in this class. Loading a picture
 * also sets the object's width and height, replacing whatever was set before.
 */
#include "object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "bmpfile.h"
#include "librarytext.h"
#include "reporter.h"

namespace {
// Components smaller than this (pixels per frame, or pixels) are snapped to
// zero by vector addition.
constexpr double snapLimit = 0.1;

// 0.05 and -0.05 become 0. The float 0.1 stays, being slightly above the limit once widened to
// double.
float snapped(float c) { return std::fabs(static_cast<double>(c)) < snapLimit ? 0.0f : c; }
}  // namespace

void Vector::zero() {
  y = 0;
  x = 0;
}

float Vector::getMagnitude() const { return std::sqrt(x * x + y * y); }

// The zero vector has no direction and stays zero instead of becoming NaN.
void Vector::normalize() {
  float magnitude = getMagnitude();
  if (magnitude == 0) return;
  x /= magnitude;
  y /= magnitude;
}

Vector& Vector::operator*=(float m) {
  x *= m;
  y *= m;
  return *this;
}

// Snapping each sum means small steps do not add up from zero: a resting body given an
// acceleration of 0.05 stays at rest, frame after frame.
Vector Vector::operator+(const Vector& v) const { return Vector(snapped(x + v.x), snapped(y + v.y)); }

Vector& Vector::operator+=(const Vector& v) {
  *this = *this + v;
  return *this;
}

namespace Zendrik {

// Atomic, so that objects made on different threads get different ids.
std::atomic<int> objectIdGenerator{1};

Object::Object() : id(objectIdGenerator++) { Object::stop(); }

Object::~Object() = default;

void Object::draw(BITMAP* dest, int x, int y) {
  // (x, y) is the offset taken away from the object's position: an object at 500 drawn with an x
  // of 180 lands at 320.
  if (bitmap != nullptr) draw_sprite(dest, bitmap.get(), getX() - x, getY() - y);
}

void Object::move() {
  position += velocity;
  velocity += acceleration;
  float speed = velocity.getMagnitude();
  // The cap scales both components, which keeps the direction: (6, 8) has speed 10 and under a
  // limit of 5 becomes (3, 4). It comes after the position step, so it takes effect in the next
  // one.
  if (speed > maxSpeed) velocity *= maxSpeed / speed;
}

void Object::stop() {
  velocity.zero();
  acceleration.zero();
}

void Object::die() { dead = true; }

// False does not mean the two are apart: a contact of one pixel also returns false, with nothing
// moved and no handler called. When both overlaps are equal the push is sideways.
bool Object::collide(Object* o) {
  Rect a = getRectangle();
  Rect b = o->getRectangle();
  if (!a.touches(b)) return false;
  int dy1 = std::abs(a.y1 - b.y2);
  int dy2 = std::abs(a.y2 - b.y1);
  int dx1 = std::abs(a.x1 - b.x2);
  int dx2 = std::abs(a.x2 - b.x1);
  int dh = std::min(dy1, dy2);
  int dw = std::min(dx1, dx2);
  // A touch of one pixel is a contact worth keeping, not an overlap to undo.
  if (dh <= 1 || dw <= 1) return false;
  if (dh < dw)
    resolveVertically(o, a, b, dy1, dy2);
  else
    resolveHorizontally(o, a, b, dx1, dx2);
  return true;
}

// A mover pushed up keeps its bottom row one pixel inside the other's top, so
// that a resting body stays in contact with what it stands on.
void Object::resolveVertically(Object* other, const Rect& a, const Rect& b, int dy1, int dy2) {
  // The nearer edge decides the side. With rows 0 to 31 over a top at 28, dy2 is 3 and y becomes
  // 28 - 31 + 1 = -2, so the bottom row lies at 29. The move comes first, so the handlers see the
  // corrected position.
  if (dy1 < dy2) {
    setY(b.y2 + 1);
    handleCollision(OtherAbove, other);
    other->handleCollision(OtherBelow, this);
  } else {
    setY(b.y1 - (a.y2 - a.y1) + 1);
    handleCollision(OtherBelow, other);
    other->handleCollision(OtherAbove, this);
  }
}

void Object::resolveHorizontally(Object* other, const Rect& a, const Rect& b, int dx1, int dx2) {
  if (dx1 < dx2) {
    setX(b.x2 + 1);
    handleCollision(OtherOnLeft, other);
    other->handleCollision(OtherOnRight, this);
  } else {
    // Unlike a landing, a sideways push leaves no shared column: the right edge ends one pixel
    // before the other's left.
    setX(b.x1 - (a.x2 - a.x1) - 1);
    handleCollision(OtherOnRight, other);
    other->handleCollision(OtherOnLeft, this);
  }
}

void Object::handleCollision(int, Object*) {}

Object& Object::setX(int x) {
  position.x = static_cast<float>(x);
  return *this;
}

Object& Object::setY(int y) {
  position.y = static_cast<float>(y);
  return *this;
}

Object& Object::setPosition(const Vector& v) {
  position = v;
  return *this;
}

Object& Object::setVelocity(const Vector& v) {
  velocity = v;
  return *this;
}

Object& Object::setWidth(int w) {
  width = w;
  return *this;
}

Object& Object::setHeight(int h) {
  height = h;
  return *this;
}

Object& Object::show() {
  visible = true;
  return *this;
}

Object& Object::hide() {
  visible = false;
  return *this;
}

Object& Object::setLifetime(int l) {
  lifetime = l;
  return *this;
}

Object& Object::setCollidable(bool c) {
  collidable = c;
  return *this;
}

Object& Object::setLayer(MapLayer l) {
  layer = l;
  return *this;
}

bool Object::loadImage(const char* file) {
  // A malformed name is not handed to the loader; the null picture takes the ordinary failure path
  // instead.
  return takeImage(sharePicture(isWholeUtf8(file) ? loadPicture(file) : nullptr), file);
}

bool Object::loadImage(const char* file, BitmapCache& cache) { return takeImage(cache.load(file), file); }

bool Object::takeImage(SharedPicture picture, const char* file) {
  // The old picture is let go even when the new one failed. The object then draws nothing but
  // keeps its former width and height.
  bitmap = std::move(picture);
  if (bitmap == nullptr) {
    report(MessageBox, "Failed to load bitmap %s", printable(file).c_str());
    return false;
  }
  width = bitmap->w;
  height = bitmap->h;
  return true;
}

}  // namespace Zendrik
