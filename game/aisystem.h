#ifndef ZENDRIK_AISYSTEM_H
#define ZENDRIK_AISYSTEM_H

#include <vector>

namespace Zendrik {

class Player;

// Room for shared computer-player planning; each computer fighter decides alone.
class AISystem {
 private:
  std::vector<Player*> aiPlayers;
};

}  // namespace Zendrik

#endif
