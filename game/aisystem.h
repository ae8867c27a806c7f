#ifndef ZENDRIK_AISYSTEM_H
#define ZENDRIK_AISYSTEM_H

#include <vector>

namespace Zendrik {

class Player;

// Room for shared computer-player planning; there are no computer fighters yet.
class AISystem {
 private:
  std::vector<Player*> aiPlayers;
};

}  // namespace Zendrik

#endif
