#include "aimsystem.h"

namespace Zendrik {

void AimSystem::move() {}
void AimSystem::draw(BITMAP*) {}

}  // namespace Zendrik
