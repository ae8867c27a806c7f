#ifndef ZENDRIK_LONEWORLD_H
#define ZENDRIK_LONEWORLD_H

#include "aimsystem.h"
#include "blocksystem.h"
#include "clientnetwork.h"
#include "dialog.h"
#include "eventsystem.h"
#include "inputsystem.h"
#include "mapsystem.h"
#include "objectsystem.h"
#include "scriptsystem.h"
#include "soundsystem.h"
#include "world.h"

namespace ZendrikTest {

// A world context of its own, for a test without the game: the parts it
// reaches, wired as the game wires them, with no window, devices or sounds.
// Its registry deletes nothing: the test owns what it registers.
struct LoneWorld {
  Zendrik::MapSystem map;
  Zendrik::BlockSystem blocks;
  Zendrik::ObjectSystem objects{blocks, map};
  Zendrik::SoundSystem sounds;
  Zendrik::ScriptSystem scripts{[] { return false; }};
  Zendrik::Dialog dialog{map};
  Zendrik::World world{objects, blocks, map, crosshair, sounds, scripts};
  Zendrik::EventSystem events{world, dialog};
  Zendrik::ClientNetwork sender{world, events};
  Zendrik::InputSystem input{sender};
  Zendrik::AimSystem crosshair{world, input};
};

}  // namespace ZendrikTest

#endif
