#include "player.h"

namespace Zendrik {

Player& Player::setColor(int c) {
  color = c;
  return *this;
}

}  // namespace Zendrik
