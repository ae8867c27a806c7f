#include "pistol.h"

namespace Zendrik {

namespace {
constexpr int clip = 20;
constexpr int pace = 15;         // ticks between shots
constexpr int reloadTicks = 60;
constexpr int kick = 20;         // crosshair push, pixels
}  // namespace

Pistol::Pistol(Player* owner) : Weapon(owner, "pistol", clip, pace, reloadTicks) {}

void Pistol::reload() { reloadAudibly("pistol_reload"); }

bool Pistol::fire(int fireX, int fireY) { return shootBullet(fireX, fireY, kick, "pistol"); }

}  // namespace Zendrik
