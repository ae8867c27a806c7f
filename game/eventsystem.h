#ifndef ZENDRIK_EVENTSYSTEM_H
#define ZENDRIK_EVENTSYSTEM_H

#include <deque>
#include <mutex>
#include <optional>

// What an input event asks of a player. The input bindings are listed in the
// order they are polled, not this one; the input system keeps each action's
// state under its number. The fixed underlying type keeps any number an event
// may carry a valid value, so dispatch can report the ones it does not know.
enum EventAction : int {
  FireAction = 0,
  AidAction = 1,
  JumpAction = 2,
  GoLeftAction = 3,
  GoRightAction = 4,
  ReloadAction = 5,
  SquatAction = 6,
  RunAction = 7,
  UseGunAction = 8,
  UsePistolAction = 9,
  UseKnifeAction = 10,
  UseGrenadeAction = 11,
  QuickSwitchAction = 12,
  BuyAction = 13,
  TeamSwitchAction = 14,
  AimAction = 15
};

// One change of a control, for the player whose id it carries.
struct Event {
  int player = 0;
  EventAction action = FireAction;
  bool press = false;
  int x = 0;  // aim events: where the crosshair goes, in screen pixels
  int y = 0;
};

namespace Zendrik {

class Dialog;
class Player;
class World;

// Queue of input events, filled by polling outside the game lock and drained
// once per frame inside it, each dispatched to its fighter of the world it is
// given. Events are values, copied in and out. The map loader clears it from the script thread,
// so the queue keeps its own guard.
class EventSystem {
 public:
  // Dispatches to the fighters of `world`; input only closes `dialog` while it is up.
  EventSystem(World& world, Dialog& dialog) : world(world), dialog(dialog) {}
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  void addEvent(const Event& e);
  void clear();
  void handleEvents();
  int getEventCount();
  // Takes the oldest queued event off the queue; nothing when none is queued.
  std::optional<Event> takeEvent();

 private:
  void dispatch(const Event& e, Player& p);
  void aimAt(const Event& e, Player& p);

  World& world;
  Dialog& dialog;
  std::deque<Event> events;
  std::mutex guard;
};

}  // namespace Zendrik

#endif
