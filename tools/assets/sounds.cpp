// The weapons' sounds, synthesised from noise, filters and decaying tones and
// written as 16-bit mono WAV files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "assets.h"

namespace {

constexpr int sampleRate = 22050;  // samples per second
constexpr float pi = 3.14159265f;
constexpr float peakLevel = 0.9f;  // of full scale, after normalising

using Samples = std::vector<float>;

int sampleCount(float seconds) { return static_cast<int>(seconds * sampleRate); }
float timeOf(int i) { return static_cast<float>(i) / sampleRate; }

// Every sound draws from its own seeded generator, so each build writes the same files.
class Noise {
 public:
  explicit Noise(unsigned seed) : engine(seed) {}
  float white() { return spread(engine); }
  bool chance(float p) { return std::uniform_real_distribution<float>(0, 1)(engine) < p; }

 private:
  std::mt19937 engine;
  std::uniform_real_distribution<float> spread{-1.f, 1.f};
};

// One-pole low-pass filter.
class LowPass {
 public:
  explicit LowPass(float cutoff) { setCutoff(cutoff); }
  void setCutoff(float cutoff) { a = 1 - std::exp(-2 * pi * cutoff / sampleRate); }
  float operator()(float x) { return y += a * (x - y); }

 private:
  float a = 0;
  float y = 0;
};

// Resonant band-pass (a biquad with constant peak gain).
class BandPass {
 public:
  BandPass(float centre, float q) {
    float w = 2 * pi * centre / sampleRate;
    float alpha = std::sin(w) / (2 * q);
    float a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  float operator()(float x) {
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

 private:
  float b0, b2, a1, a2;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

float decay(float t, float timeConstant) { return std::exp(-t / timeConstant); }
// A rise over `attack` seconds, so that no sound starts with a click of its own.
float onset(float t, float attack) { return std::min(1.f, t / attack); }

void normalise(Samples& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (peak > 0)
    for (float& v : s) v *= peakLevel / peak;
}

void softClip(Samples& s, float drive) {
  for (float& v : s) v = std::tanh(v * drive);
}

// Adds `part`, scaled to a peak of `level`, into `mix`.
void mixIn(Samples& mix, Samples part, float level) {
  normalise(part);
  for (size_t i = 0; i < mix.size() && i < part.size(); ++i) mix[i] += part[i] * level / peakLevel;
}

// Noise through a filter, scaled to full range before its envelope is applied,
// so that the mix levels below are the parts' real peak levels.
template <typename Filter, typename Envelope>
Samples shapedNoise(int length, Noise& noise, Filter filter, Envelope envelope) {
  Samples raw(length);
  for (float& v : raw) v = filter(noise.white());
  normalise(raw);
  for (int i = 0; i < length; ++i) raw[i] *= envelope(timeOf(i));
  return raw;
}

Samples fallingTone(int length, float from, float to, float glide, float timeConstant) {
  Samples tone(length);
  float phase = 0;
  for (int i = 0; i < length; ++i) {
    float t = timeOf(i);
    phase += 2 * pi * (to + (from - to) * decay(t, glide)) / sampleRate;
    tone[i] = std::sin(phase) * decay(t, timeConstant) * onset(t, 0.002f);
  }
  return tone;
}

// The last few milliseconds fade to silence, so that no sound ends in a click.
void fadeOut(Samples& s, float seconds) {
  int n = std::min(static_cast<int>(s.size()), sampleCount(seconds));
  for (int i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / n;
}

// A gunshot: a bright crack, the body of the blast, a falling thump of the
// charge and a faint low tail like the surroundings answering.
struct ShotShape {
  float length, crackDecay, bodyCutoff, bodyDecay, thumpFrom, thumpTo, thumpDecay, tailDecay, tailLevel;
  unsigned seed;
};

Samples gunshot(const ShotShape& shape) {
  Noise noise(shape.seed);
  int n = sampleCount(shape.length);
  Samples s(n);
  auto white = [](float x) { return x; };
  mixIn(s, shapedNoise(n, noise, white, [&](float t) { return decay(t, shape.crackDecay) * onset(t, 0.0004f); }),
        0.7f);
  mixIn(s, shapedNoise(n, noise, LowPass(shape.bodyCutoff), [&](float t) { return decay(t, shape.bodyDecay); }), 1.0f);
  mixIn(s, fallingTone(n, shape.thumpFrom, shape.thumpTo, 0.03f, shape.thumpDecay), 0.8f);
  LowPass room(600);
  mixIn(s, shapedNoise(n, noise, [&](float x) { return room(room(x)); },
                       [&](float t) { return decay(t, shape.tailDecay) * onset(t, 0.015f); }),
        shape.tailLevel);
  softClip(s, 1.6f);
  fadeOut(s, 0.03f);
  normalise(s);
  return s;
}

// A struck metal shell: inharmonic partials ringing out, over a dull knock.
void addClink(Samples& s, float start, float level, Noise& noise) {
  const float partials[][2] = {{1870, 0.07f}, {3140, 0.05f}, {4460, 0.03f}, {6230, 0.018f}};
  LowPass knock(900);
  for (int i = sampleCount(start); i < static_cast<int>(s.size()); ++i) {
    float t = timeOf(i) - start;
    float v = knock(noise.white()) * 3 * decay(t, 0.008f);
    for (const auto& p : partials) v += 0.3f * std::sin(2 * pi * p[0] * t + p[0]) * decay(t, p[1]);
    s[i] += v * level * onset(t, 0.0003f);
  }
}

Samples grenadeBounce() {
  Noise noise(31);
  Samples s(sampleCount(0.4f));
  addClink(s, 0, 1, noise);
  addClink(s, 0.11f, 0.35f, noise);  // the small second hop
  normalise(s);
  return s;
}

// A rumble of low noise whose brightness falls as it dies away, a sinking
// sub-bass boom, and debris crackling in the first second.
Samples explosion() {
  Noise noise(47);
  int n = sampleCount(2.2f);
  Samples s(n);
  LowPass first(3000), second(3000);
  int i = 0;
  auto darkening = [&](float x) {
    float cutoff = 180 + 2800 * decay(timeOf(i++), 0.12f);
    first.setCutoff(cutoff);
    second.setCutoff(cutoff);
    return second(first(x));
  };
  mixIn(s, shapedNoise(n, noise, darkening, [](float t) { return decay(t, 0.45f) * onset(t, 0.004f); }), 1.0f);
  mixIn(s, shapedNoise(n, noise, [](float x) { return x; }, [](float t) { return decay(t, 0.02f); }), 0.5f);
  mixIn(s, fallingTone(n, 72, 32, 0.15f, 0.4f), 0.9f);
  LowPass crackleTone(2500);
  int j = 0;
  // Debris falls thickly at first and ever more sparsely.
  auto crackle = [&](float x) { return crackleTone(noise.chance(0.006f * decay(timeOf(j++), 0.3f)) ? x * 2 : 0); };
  mixIn(s, shapedNoise(n, noise, crackle, [](float t) { return decay(t, 0.3f); }), 0.5f);
  softClip(s, 1.5f);
  fadeOut(s, 0.2f);
  normalise(s);
  return s;
}

// A short metallic click: a tick of noise exciting a ringing band.
void addClick(Samples& s, float start, float level, float ring, Noise& noise) {
  BandPass band(ring, 8);
  for (int i = sampleCount(start); i < static_cast<int>(s.size()) && timeOf(i) < start + 0.06f; ++i) {
    float t = timeOf(i) - start;
    float excite = t < 0.002f ? noise.white() : 0;
    s[i] += (band(excite) * 6 + excite * 0.4f) * level;
  }
}

// The slide of a bolt or a magazine against its guide: filtered noise.
void addSlide(Samples& s, float start, float length, float level, Noise& noise) {
  BandPass band(2200, 1.5f);
  for (int i = sampleCount(start); i < sampleCount(start + length); ++i) {
    float t = timeOf(i) - start;
    float envelope = std::sin(pi * t / length);
    s[i] += band(noise.white()) * envelope * level;
  }
}

void addThunk(Samples& s, float start, float level, Noise& noise) {
  LowPass dull(450);
  for (int i = sampleCount(start); i < sampleCount(start + 0.08f); ++i) {
    float t = timeOf(i) - start;
    s[i] += dull(noise.white()) * 5 * decay(t, 0.015f) * level;
  }
}

// Magazine out, magazine in, bolt pulled back and let go.
Samples reload() {
  Noise noise(59);
  Samples s(sampleCount(0.85f));
  addClick(s, 0.03f, 0.6f, 3200, noise);
  addSlide(s, 0.05f, 0.07f, 0.25f, noise);
  addThunk(s, 0.32f, 0.9f, noise);
  addClick(s, 0.33f, 0.8f, 2600, noise);
  addSlide(s, 0.55f, 0.08f, 0.45f, noise);
  addClick(s, 0.55f, 0.5f, 3600, noise);
  addClick(s, 0.67f, 1.0f, 2900, noise);
  addThunk(s, 0.67f, 0.5f, noise);
  normalise(s);
  return s;
}

void putWord(std::ofstream& out, uint32_t v, int bytes) {
  for (int b = 0; b < bytes; ++b) out.put(static_cast<char>((v >> (8 * b)) & 0xFF));
}

bool writeWav(const std::string& path, const Samples& s) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::ofstream out(path, std::ios::binary);
  uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  putWord(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putWord(out, 16, 4);  // format chunk size
  putWord(out, 1, 2);   // PCM
  putWord(out, 1, 2);   // mono
  putWord(out, sampleRate, 4);
  putWord(out, sampleRate * 2, 4);  // bytes per second
  putWord(out, 2, 2);               // bytes per sample frame
  putWord(out, 16, 2);              // bits per sample
  out.write("data", 4);
  putWord(out, dataBytes, 4);
  for (float v : s) putWord(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
  if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

bool writeSounds(const std::string& root) {
  const ShotShape rifle{0.55f, 0.010f, 1600, 0.045f, 130, 48, 0.06f, 0.16f, 0.18f, 11};
  const ShotShape pistol{0.35f, 0.006f, 2600, 0.028f, 210, 90, 0.035f, 0.09f, 0.12f, 23};
  std::string dir = root + "/sound/weapons/";
  bool written = writeWav(dir + "m4a1_unsil-1.wav", gunshot(rifle));
  written = writeWav(dir + "p228-1.wav", gunshot(pistol)) && written;
  written = writeWav(dir + "he_bounce-1.wav", grenadeBounce()) && written;
  written = writeWav(dir + "explode3.wav", explosion()) && written;
  written = writeWav(dir + "generic_reload.wav", reload()) && written;
  return written;
}
