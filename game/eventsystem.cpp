/*
 * Passes queued input to the fighters of the world. Each access to the queue takes the guard for
 * itself, and handleEvents works on a copy after the guard is released, so other threads can add
 * or clear while an event is carried out. Dialog and script control are checked afresh for every
 * event.
 */
#include "eventsystem.h"


#include "aimsystem.h"
#include "dialog.h"
#include "mapsystem.h"
#include "player.h"
#include "reporter.h"
#include "weapon.h"
#include "world.h"

namespace Zendrik {

void EventSystem::addEvent(const Event& e) {
  std::lock_guard<std::mutex> hold(guard);
  events.push_back(e);
}

void EventSystem::clear() {
  std::lock_guard<std::mutex> hold(guard);
  events.clear();
}

int EventSystem::getEventCount() {
  std::lock_guard<std::mutex> hold(guard);
  return static_cast<int>(events.size());
}

// The test and the removal share one hold of the guard; asking for the count first would let a
// clear from another thread empty the queue in between.
std::optional<Event> EventSystem::takeEvent() {
  std::lock_guard<std::mutex> hold(guard);
  if (events.empty()) return std::nullopt;
  Event e = events.front();
  events.pop_front();
  return e;
}

// While the speech box is up, input only closes it; while the script holds
// control, input is dropped. An event for a player that is gone ends the
// frame's dispatch, leaving the later events for the next frame.
void EventSystem::handleEvents() {
  while (std::optional<Event> e = takeEvent()) {
    Player* p = world.getPlayer(e->player);
    if (dialog.isVisible()) {
      if (e->action == FireAction) dialog.hide();
    } else if (world.canControl()) {
      // This event is already off the queue, so it is dropped and the next call starts with the
      // one after it.
      if (p == nullptr) return;
      dispatch(*e, *p);
    }
  }
}

void EventSystem::dispatch(const Event& e, Player& p) {
  switch (e.action) {
    case FireAction:
      if (e.press) {
        const MapSystem& camera = world.getMap();
        const AimSystem& crosshair = world.getCrosshair();
        // The crosshair is in screen pixels and fire takes map pixels: 100 on screen with the
        // camera at 640 aims at 740.
        p.fire(crosshair.getX() + camera.getClientX(), crosshair.getY() + camera.getClientY());
      } else {
        p.holdFire();
      }
      break;
    case JumpAction:
      p.jump(e.press);
      break;
    case GoLeftAction:
      p.moveLeft(e.press);
      break;
    case GoRightAction:
      p.moveRight(e.press);
      break;
    case ReloadAction:
      if (Weapon* w = p.getCurrentWeapon()) w->reload();
      break;
    case UseGunAction:
      p.setEquipment(EquipGun);
      break;
    case UsePistolAction:
      p.setEquipment(EquipPistol);
      break;
    case UseKnifeAction:
      p.setEquipment(EquipNone);
      break;
    case UseGrenadeAction:
      p.setEquipment(EquipGrenade);
      break;
    case AimAction:
      aimAt(e, p);
      break;
    // Known actions with no effect here; listing them keeps them out of the report below.
    case AidAction:
    case SquatAction:
    case RunAction:
    case QuickSwitchAction:
      break;
    default:
      report(OutputLine, "Unknown action %d", static_cast<int>(e.action));
      break;
  }
}

// The fire follows the aim while the button is held.
void EventSystem::aimAt(const Event& e, Player& p) {
  AimSystem& crosshair = world.getCrosshair();
  const MapSystem& camera = world.getMap();
  crosshair.setX(e.x);
  crosshair.setY(e.y);
  int x = crosshair.getX() + camera.getClientX();
  int y = crosshair.getY() + camera.getClientY();
  p.aim(x, y);
  if (p.isFiring()) p.fire(x, y);
}

}  // namespace Zendrik
