/*
 * Synthesizes the sound effects from tones, seeded noise and filters. Each clip has a builder that
 * layers a few signals with a start time and a gain, and a recipe that adds its name, peak and
 * length. One assembly routine walks the recipes with either of two makers, one rendering at once
 * and one handing out clips that render later. Both makers go through the same finishing step, and
 * the seeds are fixed, so a clip comes out the same whichever way it is made.
 */
#include "app/Sounds.h"

#include "platform/Synth.h"

namespace sounds {

namespace {

using namespace engine::synth;

// ---- Shared ingredients -------------------------------------------------

// Wood rubbing on wood: a buzzing pulse train ringing two hollow resonances.
Signal creak(double seconds, double fromHz, double toHz, uint32_t seed) {
  // The pitch lies far below the filter's 1200 Hz, so the high-pass strips the hum and leaves the
  // sharp edge of each saw cycle. Those edges strike the resonances like separate pulses.
  Signal pulses = highPass(tone({.wave = Wave::Saw,
                                 .seconds = seconds,
                                 .hz = {fromHz, toHz},
                                 .vibratoHz = 7,
                                 .vibratoDepth = 0.12}),
                           1200);
  // The noise is shaped by the same pulses, so the scrape comes in time with the buzz and does not
  // lie over it as steady hiss.
  Signal grit = modulate(highPass(whiteNoise(seconds, seed), 1500), pulses);
  Signal body =
      mix({{resonate(pulses, 700, 12)}, {resonate(pulses, 1500, 14), 0, 0.6}, {grit, 0, 0.3}});
  return adsr(body, {.attack = 0.03, .release = 0.06});
}

// A dull knock: a falling sine for the body, filtered noise for the contact.
Signal thud(double seconds, double fromHz, double toHz, double noiseHz, uint32_t seed) {
  // The decay times scale with the length. At 0.12 s the body gets 0.03 and the contact 0.012, so
  // the knock's noisy edge is gone while the tone still sounds.
  Signal body = decay(tone({.seconds = seconds, .hz = {fromHz, toHz}}), seconds / 4);
  Signal contact = decay(lowPass(whiteNoise(seconds, seed), noiseHz), seconds / 10);
  return fade(mix({{body}, {contact, 0, 0.8}}), 0.002, 0.01);
}

// The puff when a creature is gone.
Signal pop(uint32_t seed) {
  // The noise decays in half the time of the tone, so the puff is heard as the start of the pop.
  Signal puff = decay(highPass(whiteNoise(0.1, seed), 600), 0.015);
  Signal body = decay(tone({.seconds = 0.1, .hz = {520, 130}}), 0.03);
  return fade(mix({{puff, 0, 0.6}, {body}}), 0.001, 0.01);
}

// Slowly wandering gain between 1 - depth and 1, for uneven hiss.
Signal wander(double seconds, double hz, double depth, uint32_t seed) {
  // Low-passing leaves only a faint signal, so it is scaled back up to a peak of 1 before being
  // mapped to a gain. With depth 0.7, a value of 1 gives 0.3, 0 gives 0.65 and -1 gives 1.
  Signal level = normalise(lowPass(lowPass(whiteNoise(seconds, seed), hz), hz), 1.0);
  for (float& v : level) v = float(1 - depth * (0.5 + 0.5 * v));
  return level;
}

// ---- The clips -----------------------------------------------------------

Signal chestOpen() {
  return mix({{creak(0.45, 40, 110, 11)}, {thud(0.05, 1200, 800, 4000, 12), 0, 0.12}});
}

Signal chestClose() {
  // The lid's knock starts at 0.21, just before the 0.24 s creak is over, so the two join without
  // a gap. It ends at 0.21 + 0.2 = 0.41, the length in the recipe.
  return mix({{creak(0.24, 110, 45, 21)}, {thud(0.2, 150, 50, 900, 22), 0.21, 1.3}});
}

Signal blockPlace() { return thud(0.12, 190, 80, 700, 31); }

Signal blockBreak() {
  struct Grain {
    double at, gain;
  };
  static constexpr Grain kGrains[] = {{0, 1},       {0.022, 0.8}, {0.05, 0.9},
                                      {0.085, 0.6}, {0.12, 0.5},  {0.16, 0.35}};
  std::vector<Layer> layers = {{thud(0.1, 150, 70, 600, 40), 0, 0.5}};
  uint32_t seed = 41;
  for (const Grain& g : kGrains) {
    // Each grain takes the next seed, 41 to 46, because repeating one noise would sound like an
    // echo and not like crumbling. The last grain starts at 0.16 and lasts 0.06, which makes the
    // clip 0.22 s long.
    Signal crunch = decay(highPass(lowPass(whiteNoise(0.06, seed++), 4500), 700), 0.012);
    layers.push_back({crunch, g.at, g.gain});
  }
  return mix(layers);
}

Signal eat() {
  static constexpr double kMunchAt[] = {0, 0.18, 0.36};
  static constexpr double kMouthHz[] = {900, 1150, 800};
  std::vector<Layer> layers;
  for (int i = 0; i < 3; ++i) {
    // One noise feeds both the resonance and the low-pass, so the two layers move together as a
    // single bite. The bites differ by seed and by mouth frequency.
    Signal noise = whiteNoise(0.13, 51 + uint32_t(i));
    Signal chew = mix({{resonate(noise, kMouthHz[i], 1.5)}, {lowPass(noise, 600), 0, 0.5}});
    layers.push_back(
        {adsr(tremolo(chew, 32, 0.85), {.attack = 0.01, .release = 0.08}), kMunchAt[i]});
  }
  return mix(layers);
}

Signal door() {
  // Latch, hinge, then the stop: the second knock begins at 0.25, while the creak is still fading
  // out at 0.26, and ends at 0.33.
  return mix({{thud(0.1, 240, 160, 1500, 61)},
              {creak(0.2, 70, 95, 62), 0.06, 0.7},
              {thud(0.08, 200, 140, 1200, 63), 0.25, 0.6}});
}

// Two steps a quarter second apart in exactly half a second, so the pass
// repeats as an even gait; each step dies out long before the pass ends.
Signal footsteps() {
  // Each step uses its seed and the one after it, so callers must pass seeds at least two apart,
  // as 71 and 73 are.
  auto step = [](uint32_t seed) {
    Signal fall = decay(lowPass(brownNoise(0.11, seed), 500), 0.025);
    Signal scuff = decay(highPass(whiteNoise(0.11, seed + 1), 2000), 0.006);
    return fade(mix({{fall}, {scuff, 0, 0.15}}), 0.003, 0.03);
  };
  // The silent layer sets the length. Without it the mix would end with the second step at 0.255 +
  // 0.11 = 0.365, and the loop would limp.
  return mix({{silence(0.5)}, {step(71), 0.005}, {step(73), 0.255, 0.85}});
}

Signal sizzle() {
  Signal hiss = modulate(highPass(whiteNoise(0.9, 81), 2500), wander(0.9, 12, 0.7, 82));
  // A depth of 1.0 lets the gain fall to nothing, and it wanders five times as fast as the hiss
  // above, which breaks this layer into crackles.
  Signal crackle = modulate(highPass(whiteNoise(0.9, 83), 5000), wander(0.9, 60, 1.0, 84));
  Signal steam = mix({{hiss}, {crackle, 0, 0.8}});
  return decay(adsr(steam, {.attack = 0.02, .release = 0.2}), 0.35);
}

Signal hurtA() {
  Signal oof = lowPass(tone({.wave = Wave::Square, .seconds = 0.3, .hz = {520, 260}}), 2500);
  return adsr(oof, {.attack = 0.005, .decay = 0.1, .sustain = 0.6, .release = 0.12});
}

// Shorter and breathier than hurtA, with a voice-like formant.
Signal hurtB() {
  Signal ugh = tone({.wave = Wave::Saw,
                     .seconds = 0.19,
                     .hz = {300, 360, 170},
                     .vibratoHz = 28,
                     .vibratoDepth = 0.07});
  Signal breath = highPass(whiteNoise(0.19, 91), 1500);
  Signal voiced =
      mix({{resonate(ugh, 800, 2)}, {resonate(ugh, 2400, 4), 0, 0.5}, {breath, 0, 0.15}});
  return adsr(voiced, {.attack = 0.008, .decay = 0.06, .sustain = 0.7, .release = 0.09});
}

Signal chickenCall() {
  struct Cluck {
    double at;
    std::vector<double> hz;
  };
  const Cluck clucks[] = {
      {0, {950, 1250, 850}}, {0.11, {1000, 1350, 900}}, {0.32, {900, 1500, 800}}};
  std::vector<Layer> layers;
  for (const Cluck& c : clucks) {
    Signal beak = tone({.wave = Wave::Square, .seconds = 0.07, .hz = c.hz});
    Signal voiced = mix({{resonate(beak, 1800, 2)}, {lowPass(beak, 4000), 0, 0.4}});
    // Each cluck lasts 0.07 s, so the last one, starting at 0.32, ends the clip at 0.39.
    layers.push_back({adsr(voiced, {.attack = 0.004, .release = 0.04}), c.at});
  }
  return mix(layers);
}

Signal chickenHurt() {
  Signal squawk = tone({.wave = Wave::Saw,
                        .seconds = 0.2,
                        .hz = {1200, 1700, 1000},
                        .vibratoHz = 45,
                        .vibratoDepth = 0.06});
  Signal rasp = highPass(whiteNoise(0.2, 111), 2000);
  Signal cry =
      adsr(mix({{lowPass(squawk, 5000)}, {rasp, 0, 0.3}}), {.attack = 0.01, .release = 0.05});
  // The pop waits until the 0.2 s cry has finished and then adds 0.1 s, giving 0.31 in all.
  return mix({{cry}, {pop(112), 0.21}});
}

Signal pickup() {
  // The quieter tone runs at twice the frequency throughout, so it stays an octave above and
  // brightens the blip without sounding like a second note.
  Signal blip = mix({{tone({.wave = Wave::Triangle, .seconds = 0.1, .hz = {700, 1900}})},
                     {tone({.seconds = 0.1, .hz = {1400, 3800}}), 0, 0.3}});
  return adsr(blip, {.attack = 0.003, .release = 0.05});
}

Signal groan() {
  Signal throat = tone({.wave = Wave::Saw,
                        .seconds = 0.95,
                        .hz = {90, 115, 75},
                        .vibratoHz = 5,
                        .vibratoDepth = 0.06});
  // Varying the loudness 23 times a second is too quick to hear as beats and comes across as a
  // rattle in the throat.
  Signal rough = tremolo(throat, 23, 0.7);
  Signal breath = lowPass(brownNoise(0.95, 131), 350);
  Signal voiced =
      mix({{lowPass(rough, 500)}, {resonate(rough, 350, 1.5), 0, 0.8}, {breath, 0, 0.35}});
  return adsr(voiced, {.attack = 0.12, .decay = 0.2, .sustain = 0.8, .release = 0.35});
}

Signal hit() {
  Signal snap = decay(highPass(lowPass(whiteNoise(0.13, 141), 5000), 900), 0.012);
  Signal punch = decay(tone({.seconds = 0.13, .hz = {220, 60}}), 0.035);
  return fade(mix({{snap}, {punch, 0, 0.9}}), 0.001, 0.01);
}

Signal pigHurt() {
  Signal squeal = tone({.wave = Wave::Square,
                        .seconds = 0.38,
                        .hz = {650, 1050, 900, 560},
                        .vibratoHz = 11,
                        .vibratoDepth = 0.05});
  Signal nasal = mix({{resonate(squeal, 1300, 3)}, {lowPass(squeal, 3500), 0, 0.5}});
  // The squeal is 0.38 s long, so the pop at 0.4 follows a short gap and ends at 0.5.
  return mix({{adsr(nasal, {.attack = 0.02, .release = 0.08})}, {pop(152), 0.4}});
}

Signal pigGrunt() {
  static const std::vector<double> kOinkHz[] = {{160, 190, 130}, {145, 170, 115}};
  std::vector<Layer> layers;
  for (int i = 0; i < 2; ++i) {
    Signal snort = tremolo(tone({.wave = Wave::Saw, .seconds = 0.2, .hz = kOinkHz[i]}), 38, 0.7);
    // Two formants make it nasal rather than throaty like the groan.
    Signal nasal = mix({{resonate(snort, 750, 4)},
                        {resonate(snort, 1500, 5), 0, 0.6},
                        {lowPass(snort, 600), 0, 0.3}});
    // The second grunt starts at 0.27, after the first has ended at 0.2, and runs to 0.47.
    layers.push_back({adsr(nasal, {.attack = 0.015, .release = 0.08}), 0.27 * i});
  }
  return mix(layers);
}

Signal explosion() {
  // The filter closes from 4000 to 250 Hz, so the blast starts bright and turns dull. It also
  // decays fastest of the three layers, leaving the rumble as the tail.
  Signal blast = decay(lowPass(whiteNoise(1.5, 171), 4000, 250), 0.28);
  Signal rumble = decay(lowPass(brownNoise(1.5, 172), 200), 0.55);
  Signal boom = decay(tone({.seconds = 1.5, .hz = {70, 28}}), 0.35);
  return mix({{blast}, {rumble}, {boom, 0, 0.8}});
}

// ---- Assembly -------------------------------------------------------------

struct Recipe {
  const char* name;
  Signal (*build)();
  double peak;     // loudness relative to full scale
  double seconds;  // how long it is (known before it is made)
};

// The rows must stand in the order of ClipId, because each row's position becomes its clip's
// index. The seconds must equal what the builder really produces, since a lazy clip gives out this
// length before any sample exists; a change to a builder's timing has to be carried over here.
const Recipe kRecipes[kClipCount] = {
    {"chestOpen", chestOpen, 0.85, 0.45},
    {"chestClose", chestClose, 0.75, 0.41},
    {"blockPlace", blockPlace, 0.6, 0.12},
    {"blockBreak", blockBreak, 0.7, 0.22},
    {"eat", eat, 0.6, 0.49},
    {"door", door, 0.7, 0.33},
    {"footsteps", footsteps, 0.55, 0.5},
    {"sizzle", sizzle, 0.55, 0.9},
    {"hurtA", hurtA, 0.45, 0.3},
    {"hurtB", hurtB, 0.7, 0.19},
    {"chickenCall", chickenCall, 0.6, 0.39},
    {"chickenHurt", chickenHurt, 0.7, 0.31},
    {"pickup", pickup, 0.45, 0.1},
    {"groan", groan, 0.75, 0.95},
    {"hit", hit, 0.8, 0.13},
    {"pigHurt", pigHurt, 0.55, 0.5},
    {"pigGrunt", pigGrunt, 0.7, 0.47},
};
const Recipe kExplosion = {"explosion", explosion, 0.9, 1.5};

// Every clip starts and ends at rest, so nothing clicks when it starts,
// stops or loops.
Signal finished(const Recipe& r) { return normalise(fade(r.build(), 0.002, 0.01), r.peak); }

engine::ClipPtr makeNow(const Recipe& r) { return toClip(r.name, finished(r)); }
engine::ClipPtr makeLater(const Recipe& r) {
  // The recipe is captured by reference and read when the clip is first rendered, so it must
  // outlive the clip. The recipes passed here are constants that last as long as the program; a
  // local one would dangle.
  return lazyClip(r.name, r.seconds, [&r] { return finished(r); });
}

Sounds assemble(engine::ClipPtr (*make)(const Recipe&)) {
  Sounds s;
  for (int i = 0; i < kClipCount; ++i) s.clips[i] = make(kRecipes[i]);
  s.explosion = make(kExplosion);
  return s;
}

}  // namespace

Sounds build() { return assemble(makeNow); }

const Sounds& all() {
  // The language initializes a local static once even if several threads arrive together, so every
  // caller shares one set.
  static const Sounds sounds = assemble(makeLater);
  return sounds;
}

void makeAheadOfPlay() {
  const Sounds& s = all();
  // The result is dropped on purpose: asking for the samples is what makes a lazy clip render
  // them.
  for (const auto& clip : s.clips) clip->samples();
  s.explosion->samples();
}

}  // namespace sounds
