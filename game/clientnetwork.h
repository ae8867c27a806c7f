#ifndef ZENDRIK_CLIENTNETWORK_H
#define ZENDRIK_CLIENTNETWORK_H

struct Event;

namespace Zendrik {

class EventSystem;
class World;

// The sender of input events. It stamps them with the id of the world's main
// player and puts them on the local queue it is given: there is no server to
// send them to.
class ClientNetwork {
 public:
  ClientNetwork(const World& world, EventSystem& events) : world(world), events(events) {}
  ClientNetwork(const ClientNetwork&) = delete;
  ClientNetwork& operator=(const ClientNetwork&) = delete;

  // Queues `e` for the main player; false when it could not be delivered. Called by
  // input polling, outside the game lock: it takes the lock itself to read the
  // main player, which the script thread may replace or delete meanwhile.
  bool sendEvent(Event e);
  int getPlayerId() const { return playerId; }
  void setPlayerId(int id) { playerId = id; }

 private:
  const World& world;
  EventSystem& events;
  int playerId = 0;
};

}  // namespace Zendrik

#endif
