#include "gun.h"

namespace Zendrik {

namespace {
// Picture, clip, pace, reload ticks, kick and sounds, in the units of `Kind`.
constexpr Firearm::Kind rifle{"gun", 30, 7, 100, 30, "gun", "gun_reload"};
}  // namespace

Gun::Gun(Player* owner) : Firearm(owner, rifle) {}

}  // namespace Zendrik
