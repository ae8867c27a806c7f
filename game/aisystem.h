#ifndef ZENDRIK_AISYSTEM_H
#define ZENDRIK_AISYSTEM_H

#include <vector>

namespace Zendrik {

class Player;

// Room for planning shared by the computer fighters; each one still decides alone.
class AISystem {
 private:
  std::vector<Player*> aiPlayers;
};

}  // namespace Zendrik

#endif
