/*
 * Loads a sound through Allegro as a digital sample or a MIDI piece. Loading frees the old one
 * first, so at most one pointer is set; with neither, playing and stopping do nothing.
 */
#include "sound.h"

#include "librarytext.h"
#include "reporter.h"

namespace Zendrik {

Sound::~Sound() { release(); }

void Sound::release() {
  if (sample != nullptr) destroy_sample(sample);
  if (midi != nullptr) destroy_midi(midi);
  sample = nullptr;
  midi = nullptr;
}

Sound& Sound::setName(const std::string& n) {
  name = n;
  return *this;
}

bool Sound::load(const std::string& file) {
  release();
  // A name that is not whole UTF-8 names no file the library could open.
  if (isWholeUtf8(file)) {
    // Matches lower-case "wav" anywhere in the path: "a.wav" loads as a sample, "a.WAV" goes to
    // the MIDI loader.
    if (file.find("wav") != std::string::npos)
      sample = load_sample(file.c_str());
    else
      midi = load_midi(file.c_str());
  }
  if (sample == nullptr && midi == nullptr) {
    report(MessageBox, "failed to load sample file %s.", printable(file).c_str());
    return false;
  }
  return true;
}

void Sound::play() { play(volume); }

void Sound::play(int vol) {
  if (sample != nullptr) play_sample(sample, vol, pan, pitch, 0);
  // Volume, pan and pitch reach samples only; the final 0 means no looping.
  if (midi != nullptr) play_midi(midi, 0);
}

void Sound::stop() {
  if (sample != nullptr) stop_sample(sample);
  if (midi != nullptr) stop_midi();
}

Sound& Sound::setPan(int p) {
  pan = p;
  return *this;
}

Sound& Sound::setPitch(int p) {
  pitch = p;
  return *this;
}

Sound& Sound::setVolume(int v) {
  volume = v;
  return *this;
}

}  // namespace Zendrik
