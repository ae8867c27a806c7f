#include "pistol.h"

namespace Zendrik {

namespace {
// Picture, clip, pace, reload ticks, kick and sounds, in the units of `Kind`.
constexpr Firearm::Kind pistol{"pistol", 20, 15, 60, 20, "pistol", "pistol_reload"};
}  // namespace

Pistol::Pistol(Player* owner) : Firearm(owner, pistol) {}

}  // namespace Zendrik
