// The game's sound effects, its background music loop and the appreciation badges, made from
// nothing but arithmetic so that the content can be rebuilt on any machine (scripts/make_sounds
// builds and runs this, then has espeak-ng speak the voice lines).
//
//   sound_synth SOUNDS_DIR BADGES_DIR BADGE_COUNT
//
// Sounds are 16-bit mono WAV at 22050 Hz: every effect under a second, the music an exact
// 8-second loop (notes that ring past the end wrap round to the start, so the loop has no
// seam). Badges are 128 x 128 PNGs: a coloured disc with a ring and a star, one colour each.
// The noise generator has a fixed seed: a rebuild writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/media/image_file.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

using Wave = std::vector<double>;

Wave silence(double seconds) { return Wave(static_cast<size_t>(seconds * kRate), 0.0); }

/// A fixed-seed white noise source in -1..1.
struct Noise {
  std::uint32_t state = 0x2545F491u;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

/// Attack in seconds, then an exponential fall with time constant `decay`.
double envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

/// Adds a tone whose frequency may glide (f(t) in Hz), into `w` from `at` seconds on, wrapping
/// round the end when `wrap` is set.
void addTone(Wave& w, double at, double seconds, const std::function<double(double)>& freq,
             double gain, double attack, double decay, bool wrap = false) {
  double phase = 0;
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t n = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTau * freq(t) / kRate;
    size_t at_i = start + i;
    if (at_i >= w.size()) {
      if (!wrap) break;
      at_i %= w.size();
    }
    w[at_i] += gain * envelope(t, attack, decay) * std::sin(phase);
  }
}

void addNote(Wave& w, double at, double seconds, double hz, double gain, double attack,
             double decay, bool wrap = false) {
  addTone(
      w, at, seconds, [hz](double) { return hz; }, gain, attack, decay, wrap);
}

/// Noise through a one-pole low-pass whose cutoff (Hz) may move over time.
void addNoise(Wave& w, double at, double seconds, const std::function<double(double)>& cutoff,
              double gain, double attack, double decay, Noise& noise) {
  double low = 0;
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t n = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < n && start + i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = 1 - std::exp(-kTau * cutoff(t) / kRate);
    low += k * (noise.next() - low);
    w[start + i] += gain * envelope(t, attack, decay) * low;
  }
}

/// Noise with its low end taken out, for crackles and hiss.
void addBrightNoise(Wave& w, double at, double seconds, double cutoff, double gain, double attack,
                    double decay, Noise& noise) {
  double low = 0;
  const double k = 1 - std::exp(-kTau * cutoff / kRate);
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t n = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < n && start + i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = noise.next();
    low += k * (x - low);
    w[start + i] += gain * envelope(t, attack, decay) * (x - low);
  }
}

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

/// Scales the loudest sample to `peak` and fades the last few milliseconds out, so no effect
/// ends on a click.
void finish(Wave& w, double peak = 0.85, bool fadeOut = true) {
  double loudest = 0;
  for (double s : w) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0)
    for (double& s : w) s *= peak / loudest;
  if (!fadeOut) return;
  const size_t fade = std::min(w.size(), static_cast<size_t>(0.008 * kRate));
  for (size_t i = 0; i < fade; ++i) w[w.size() - 1 - i] *= static_cast<double>(i) / fade;
}

void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::filesystem::path& file, const Wave& w) {
  std::ofstream out(file, std::ios::binary);
  const std::uint32_t bytes = static_cast<std::uint32_t>(w.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (double s : w) {
    const double clamped = std::clamp(s, -1.0, 1.0);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
  }
  if (!out) std::fprintf(stderr, "sound_synth: %s could not be written\n", file.c_str());
  return static_cast<bool>(out);
}

// ---- the effects --------------------------------------------------------------------------

Wave click() {
  Wave w = silence(0.06);
  addNote(w, 0, 0.06, 1400, 1, 0.001, 0.012);
  addNote(w, 0, 0.06, 2800, 0.3, 0.001, 0.006);
  return w;
}

Wave coins() {
  Wave w = silence(0.45);
  addNote(w, 0, 0.12, midi(83), 1, 0.002, 0.05);
  addNote(w, 0.08, 0.37, midi(88), 1, 0.002, 0.12);
  addNote(w, 0.08, 0.37, midi(100), 0.25, 0.002, 0.06);
  return w;
}

Wave star() {
  Wave w = silence(0.6);
  const int notes[] = {76, 79, 84, 88};
  for (int i = 0; i < 4; ++i)
    addNote(w, i * 0.07, 0.6 - i * 0.07, midi(notes[i]), 0.7, 0.003, 0.12);
  return w;
}

Wave doorsOpen(Noise& noise) {
  Wave w = silence(0.8);
  addTone(
      w, 0, 0.8, [](double t) { return 180 + 90 * std::sin(kTau * 3 * t) + 60 * t; }, 0.5, 0.05,
      0.5);
  addNoise(
      w, 0, 0.8, [](double t) { return 600 + 800 * t; }, 0.6, 0.1, 0.4, noise);
  return w;
}

Wave doorsClose(Noise& noise) {
  Wave w = silence(0.45);
  addTone(
      w, 0, 0.45, [](double t) { return 95 - 40 * t; }, 1, 0.002, 0.09);
  addNoise(
      w, 0, 0.2, [](double) { return 1800; }, 0.7, 0.001, 0.03, noise);
  return w;
}

Wave closetClick() {
  Wave w = silence(0.14);
  addNote(w, 0, 0.14, 320, 1, 0.001, 0.03);
  addNote(w, 0, 0.14, 870, 0.4, 0.001, 0.015);
  return w;
}

Wave boxSlideOut(Noise& noise) {
  Wave w = silence(0.5);
  addNoise(
      w, 0, 0.5, [](double t) { return 300 + 2400 * t; }, 1, 0.08, 0.25, noise);
  addTone(
      w, 0, 0.5, [](double t) { return 70 + 30 * t; }, 0.25, 0.05, 0.2);
  return w;
}

Wave hanger() {
  Wave w = silence(0.7);
  const double partials[] = {1, 2.76, 5.4, 8.93};
  for (int i = 0; i < 4; ++i)
    addNote(w, 0, 0.7, 880 * partials[i], 1.0 / (i + 1), 0.001, 0.25 / (i + 1));
  return w;
}

Wave itemPlacing() {
  Wave w = silence(0.15);
  addTone(
      w, 0, 0.15, [](double t) { return 620 * std::exp(-t * 14) + 160; }, 1, 0.002, 0.05);
  return w;
}

Wave basketSelection() {
  Wave w = silence(0.25);
  addTone(
      w, 0, 0.25, [](double t) { return 400 + 1600 * t; }, 1, 0.01, 0.08);
  addNote(w, 0.05, 0.2, midi(84), 0.3, 0.005, 0.06);
  return w;
}

Wave levelComplete() {
  Wave w = silence(0.95);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const double at = i * 0.12;
    const double len = i == 3 ? 0.95 - at : 0.2;
    addNote(w, at, len, midi(notes[i]), 0.8, 0.004, i == 3 ? 0.3 : 0.08);
    addNote(w, at, len, midi(notes[i]) * 2, 0.2, 0.004, i == 3 ? 0.2 : 0.05);
  }
  return w;
}

Wave smokeEffect(Noise& noise) {
  Wave w = silence(0.8);
  addBrightNoise(w, 0, 0.8, 2500, 1, 0.12, 0.3, noise);
  return w;
}

Wave breakIce(Noise& noise) {
  Wave w = silence(0.5);
  const double cracks[] = {0, 0.05, 0.11, 0.2, 0.31};
  for (int i = 0; i < 5; ++i) {
    addBrightNoise(w, cracks[i], 0.5 - cracks[i], 3000, 1.0 / (1 + i * 0.3), 0.001, 0.025, noise);
    addNote(w, cracks[i], 0.1, 2100 + 300 * i, 0.25, 0.001, 0.02);
  }
  return w;
}

/// A refused move: a short, soft, low thud that falls in pitch, with no bright edge to startle.
Wave refusal() {
  Wave w = silence(0.12);
  addTone(
      w, 0, 0.12, [](double t) { return 150 * std::exp(-t * 6) + 70; }, 1, 0.004, 0.035);
  addTone(
      w, 0, 0.12, [](double t) { return 2 * (150 * std::exp(-t * 6) + 70); }, 0.2, 0.004, 0.02);
  return w;
}

// ---- the music: C, A minor, F, G, two seconds each, bass and a plucked arpeggio -----------

Wave music() {
  Wave w = silence(8.0);
  const int roots[] = {48, 45, 41, 43};
  const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 2.0;
    addNote(w, at, 2.2, midi(roots[bar]), 0.5, 0.02, 0.9, true);
    addNote(w, at + 1.0, 1.2, midi(roots[bar] + 7), 0.3, 0.02, 0.5, true);
    for (int step = 0; step < 8; ++step) {
      const double t = at + step * 0.25;
      const double hz = midi(chords[bar][pattern[step]] + (step >= 4 ? 12 : 0));
      addNote(w, t, 0.6, hz, 0.22, 0.005, 0.18, true);
      addNote(w, t, 0.6, hz * 2, 0.05, 0.005, 0.09, true);
    }
  }
  finish(w, 0.6, false);
  return w;
}

// ---- the badges -------------------------------------------------------------------------

struct Rgb {
  double r, g, b;
};

/// Inside a five-pointed star of outer radius `outer` around the origin, one point up.
bool inStar(double x, double y, double outer) {
  const double inner = outer * 0.42;
  double vx[10], vy[10];
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? inner : outer;
    const double a = kTau * i / 10;  // from the top, clockwise
    vx[i] = r * std::sin(a);
    vy[i] = r * std::cos(a);
  }
  bool inside = false;  // even-odd crossing test
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((vy[i] > y) != (vy[j] > y) && x < (vx[j] - vx[i]) * (y - vy[i]) / (vy[j] - vy[i]) + vx[i])
      inside = !inside;
  return inside;
}

bool writeBadge(const std::filesystem::path& file, Rgb colour) {
  constexpr int kSize = 128;
  constexpr int kSamples = 4;  // per axis, for smooth edges
  std::vector<std::uint8_t> rgba(kSize * kSize * 4);
  for (int py = 0; py < kSize; ++py) {
    for (int px = 0; px < kSize; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = (px + (sx + 0.5) / kSamples) - kSize / 2.0;
          const double y = kSize / 2.0 - (py + (sy + 0.5) / kSamples);
          const double d = std::hypot(x, y);
          if (d > 62) continue;
          Rgb c = colour;
          if (d > 54) {
            c = {1, 1, 1};  // the ring
          } else if (inStar(x, y, 44)) {
            c = {1, 0.92, 0.35};
          } else {
            const double shade = 0.75 + 0.25 * (y / 54);  // lighter at the top
            c = {colour.r * shade, colour.g * shade, colour.b * shade};
          }
          r += c.r, g += c.g, b += c.b, a += 1;
        }
      }
      const double n = kSamples * kSamples;
      std::uint8_t* p = &rgba[(py * kSize + px) * 4];
      // Straight (not premultiplied) colour: the average of the covered samples.
      p[0] = static_cast<std::uint8_t>(a ? std::lround(255 * r / a) : 0);
      p[1] = static_cast<std::uint8_t>(a ? std::lround(255 * g / a) : 0);
      p[2] = static_cast<std::uint8_t>(a ? std::lround(255 * b / a) : 0);
      p[3] = static_cast<std::uint8_t>(std::lround(255 * a / n));
    }
  }
  std::string error;
  if (!eng::writePng(file, kSize, kSize, rgba.data(), &error)) {
    std::fprintf(stderr, "sound_synth: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sound_synth SOUNDS_DIR BADGES_DIR BADGE_COUNT\n");
    return 2;
  }
  const std::filesystem::path sounds = argv[1];
  const std::filesystem::path badges = argv[2];
  const int badgeCount = std::atoi(argv[3]);
  std::filesystem::create_directories(sounds);
  std::filesystem::create_directories(badges);

  Noise noise;
  struct Effect {
    const char* name;
    Wave wave;
  };
  std::vector<Effect> effects;
  effects.push_back({"click", click()});
  effects.push_back({"coins", coins()});
  effects.push_back({"star", star()});
  effects.push_back({"doorsOpen", doorsOpen(noise)});
  effects.push_back({"doorsClose", doorsClose(noise)});
  effects.push_back({"closetClick", closetClick()});
  effects.push_back({"boxSlideOut", boxSlideOut(noise)});
  effects.push_back({"hanger", hanger()});
  effects.push_back({"itemPlacing", itemPlacing()});
  effects.push_back({"basketSelection", basketSelection()});
  effects.push_back({"levelComplete", levelComplete()});
  effects.push_back({"smokeEffect", smokeEffect(noise)});
  effects.push_back({"breakIce", breakIce(noise)});
  effects.push_back({"refusal", refusal()});

  bool ok = true;
  for (Effect& e : effects) {
    finish(e.wave);
    ok &= writeWav(sounds / (std::string(e.name) + ".wav"), e.wave);
  }
  ok &= writeWav(sounds / "music.wav", music());

  const Rgb colours[] = {{0.20, 0.55, 0.95}, {0.95, 0.35, 0.45}, {0.30, 0.78, 0.45},
                         {0.65, 0.40, 0.90}, {0.98, 0.60, 0.20}, {0.15, 0.75, 0.80}};
  for (int i = 0; i < badgeCount; ++i)
    ok &= writeBadge(badges / (std::to_string(i) + ".png"), colours[i % std::size(colours)]);
  return ok ? 0 : 1;
}
