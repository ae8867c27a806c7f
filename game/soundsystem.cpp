#include "soundsystem.h"

#include <allegro.h>

namespace Zendrik {

bool SoundSystem::initialize() { return install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "") == 0; }

}  // namespace Zendrik
