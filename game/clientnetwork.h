#ifndef ZENDRIK_CLIENTNETWORK_H
#define ZENDRIK_CLIENTNETWORK_H

namespace Zendrik {

// The local sender of input events.
class ClientNetwork {
 public:
  int getPlayerId() const { return playerId; }
  void setPlayerId(int id) { playerId = id; }

 private:
  int playerId = 0;
  int serverId = 0;  // 0: events go to the local queue
};

}  // namespace Zendrik

#endif
