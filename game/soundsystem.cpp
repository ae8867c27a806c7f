/*
 * Sets up Allegro's sound, then fills a list of owned sounds from a fixed table on a second
 * thread. Public calls that use the list first join that thread, so they never see it half filled.
 * Callers get plain pointers into the list, which end with removal or cleanup.
 */
#include "soundsystem.h"

#include <allegro.h>

#include <algorithm>

#include "lock.h"
#include "reporter.h"
#include "sound.h"

namespace Zendrik {

namespace {
constexpr int libraryVolume = 64;  // global digital and MIDI volume, 0 … 255

struct SoundFile {
  const char* name;
  const char* file;
};

// Two names share the reload file; each gets its own loaded copy.
const SoundFile soundTable[] = {
    {"gun", "sound/weapons/m4a1_unsil-1.wav"},
    {"pistol", "sound/weapons/p228-1.wav"},
    {"grenade_hitground", "sound/weapons/he_bounce-1.wav"},
    {"grenade_explode", "sound/weapons/explode3.wav"},
    {"pistol_reload", "sound/weapons/generic_reload.wav"},
    {"gun_reload", "sound/weapons/generic_reload.wav"},
};
}  // namespace

SoundSystem::~SoundSystem() { cleanup(); }

std::vector<std::string> SoundSystem::soundFiles() {
  std::vector<std::string> files;
  for (const SoundFile& s : soundTable) {
    // The linear search drops repeats: the six table entries give five files, as both reload names
    // share one.
    if (std::find(files.begin(), files.end(), s.file) == files.end()) files.push_back(s.file);
  }
  return files;
}

bool SoundSystem::initialize() { return initialize(DIGI_AUTODETECT, MIDI_AUTODETECT); }

bool SoundSystem::initializeSilent() { return initialize(DIGI_NONE, MIDI_NONE); }

bool SoundSystem::initialize(int digitalDriver, int midiDriver) {
  // Assigning to a std::thread that is still joinable terminates the program, so an earlier load
  // is joined first.
  awaitLoading();
  if (install_sound(digitalDriver, midiDriver, "") != 0) return false;
  pan = 128;
  pitch = 1000;
  volume = 255;
  set_volume(libraryVolume, libraryVolume);
  // The thread calls add, not addSound, which would make it join itself. The defaults above are
  // set before it starts, because add reads them.
  loading = runBeside([this] {
    for (const SoundFile& s : soundTable) add(s.name, s.file);
  });
  return true;
}

void SoundSystem::awaitLoading() const {
  // Held through the join, so that two callers cannot join the same thread; later callers find it
  // no longer joinable and pass straight on.
  std::lock_guard<std::mutex> hold(loadingMutex);
  if (loading.joinable()) loading.join();
}

Sound* SoundSystem::addSound(const std::string& name, const std::string& file) {
  awaitLoading();
  return add(name, file);
}

// A sound whose file failed to load is still registered and plays silently.
Sound* SoundSystem::add(const std::string& name, const std::string& file) {
  Sound* s = new Sound;
  s->setName(name);
  s->load(file);
  s->setPan(pan).setPitch(pitch).setVolume(volume);
  sounds.push_back(s);
  return s;
}

Sound* SoundSystem::getSound(const std::string& name) const {
  awaitLoading();
  // With duplicate names the first one added wins, here and in removeSound.
  for (Sound* s : sounds)
    if (s->getName() == name) return s;
  return nullptr;
}

void SoundSystem::playSound(const std::string& name) {
  Sound* s = getSound(name);
  if (s != nullptr) {
    // Passes the system's volume, overriding whatever setVolume stored in the sound itself.
    s->play(volume);
    return;
  }
  report(OutputLine, "sound not found: %s", name.c_str());
}

void SoundSystem::removeSound(const std::string& name) {
  awaitLoading();
  auto found = std::find_if(sounds.begin(), sounds.end(), [&](Sound* s) { return s->getName() == name; });
  if (found == sounds.end()) return;
  delete *found;
  sounds.erase(found);
}

void SoundSystem::stopAll() {
  awaitLoading();
  for (Sound* s : sounds) s->stop();
}

void SoundSystem::cleanup() {
  awaitLoading();
  for (Sound* s : sounds) delete s;
  sounds.clear();
}

}  // namespace Zendrik
