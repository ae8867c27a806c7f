#ifndef ZENDRIK_PLAYER_H
#define ZENDRIK_PLAYER_H

#include <string>

#include "animation.h"
#include "realbody.h"

namespace Zendrik {

class Weapon;
class World;

// The fixed underlying type keeps any state number a valid value: act treats
// unknown ones as standing.
enum PlayerState : int {
  NormalState = 0,
  WalkingState = 1,
  RunningState = 2,
  JumpingState = 3,
  ShootingState = 4,
  SquatingState = 5,
  DyingState = 6,
  DeadState = 7
};

enum ActionType : int { ActionMove = 1, ActionFire = 2, ActionJump = 3 };

// A scripted order; `y` is carried but not used.
struct PlayerAction {
  ActionType type = ActionMove;
  int x = 0;
  int y = 0;
};

// A fighter: a body with a role's look, health, a tally of kills, up to three
// weapons, and held controls that act on it every tick.
class Player : public RealBody {
 public:
  static constexpr ObjectKind kind = FighterKind;
  static constexpr int slotCount = 4;  // one per EquipmentType; slot 0 holds nothing

  // Acts on `world`, which outlives it.
  explicit Player(World& world);
  Player(World& world, const std::string& name, const std::string& role);
  ~Player() override;

  void draw(BITMAP* dest, int x, int y) override;
  void move() override;
  void die() override;
  // Blood drops, fallen fighters and the grenades of its own colour are walked through.
  bool collide(Object* o) override;
  virtual void doFire();
  virtual void doMoveLeft();
  virtual void doMoveRight();

  Player& setName(const std::string& name);
  const std::string& getName() const { return playerName; }
  int getPlayerId() const { return playerId; }
  void setRole(const std::string& r);
  const std::string& getRole() const { return role; }
  int getColor() const { return color; }
  Player& setColor(int c);
  int getHealth() const { return health; }
  void setHealth(int h) { health = h; }
  int getDefend() const { return defend; }
  void setDefend(int d) { defend = d; }
  int getKills() const { return kills; }
  void addKills() { ++kills; }
  int getHeadshots() const { return headshots; }
  void addHeadshots() { ++headshots; }
  bool isAlive() const { return health != 0; }

  void moveLeft(bool t);
  void moveRight(bool t);
  void jump(bool t) { jumping = t; }
  void stopMoving();
  void fire(int x, int y);
  void holdFire() { firing = false; }
  bool isFiring() const { return firing; }
  void aim(int x, int y);
  void act(PlayerState st);

  // Slots outside 0…3 do not exist: a weapon given for one is discarded.
  void setWeapon(int e, Weapon* w);
  Weapon* getWeapon(int e) const;
  Weapon* getCurrentWeapon() const { return getWeapon(equipment); }
  // Any value is kept; one that names no slot leaves the fighter bare-handed.
  void setEquipment(int v) { equipment = v; }
  int getEquipment() const { return equipment; }

  // Returns whether the hit was a headshot.
  bool hit(int x, int y, const Vector& dir);
  // A hit by another's shot or blast: the kill it makes, and the headshot if it
  // was one, are credited to the attacker. Hitting a corpse credits nothing.
  void hitBy(Player* attacker, int x, int y, const Vector& dir);
  // Fallen below the map, from where nothing brings a fighter back: lost, as if
  // killed, with no one to credit.
  void loseBelowTheMap();

  void setAction(const PlayerAction& a);
  void stopAction() { playerActionOn = false; }
  bool isPlayerActionOn() const { return playerActionOn; }

  PlayerState getState() const { return state; }
  bool isActing() const { return acting; }
  void setActing(bool a) { acting = a; }
  bool isJumping() const { return jumping; }
  bool isMovingLeft() const { return movingLeft; }
  bool isMovingRight() const { return movingRight; }
  int getFireX() const { return fireX; }
  int getFireY() const { return fireY; }
  int getAimX() const { return aimX; }
  int getAimY() const { return aimY; }
  const Animation& getAnimation() const { return animation; }
  World& getWorld() const { return world; }

 protected:
  void doJump();
  void doPlayerAction();

 private:
  // Raises "OnKill" for the living fighter, then lets it die.
  void fall(int x, int y);
  void initialize();
  void takeFrameSize();
  void holdDirection(int facing, bool t);
  void stepSideways(int sign);
  void walkTowards(float speed, int facing);
  int damageAt(int y) const;
  int footingShift() const;
  bool carriedAt(int x) const;

  World& world;
  std::string playerName;
  int playerId = 0;
  int health = 100;
  int defend = 0;
  int headshots = 0;
  int kills = 0;
  bool acting = false;
  int color = 0;
  int equipment = 0;
  std::string role;
  Animation animation;
  PlayerState state = NormalState;
  bool movingLeft = false;
  bool movingRight = false;
  bool firing = false;
  bool jumping = false;
  int fireX = 0;
  int fireY = 0;
  int aimX = 0;
  int aimY = 0;
  PlayerAction playerAction;
  bool playerActionOn = false;
  Weapon* weapons[slotCount] = {};
};

}  // namespace Zendrik

#endif
