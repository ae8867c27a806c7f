#include "gun.h"

namespace Zendrik {

namespace {
constexpr int clip = 30;
constexpr int pace = 7;           // ticks between shots
constexpr int reloadTicks = 100;
constexpr int kick = 30;          // crosshair push, pixels
}  // namespace

Gun::Gun(Player* owner) : Weapon(owner, "gun", clip, pace, reloadTicks) {}

void Gun::reload() { reloadAudibly("gun_reload"); }

bool Gun::fire(int fireX, int fireY) { return shootBullet(fireX, fireY, kick, "gun"); }

}  // namespace Zendrik
