// Writes the sounds of the game into a folder: 16-bit mono WAV files, and Ogg
// Vorbis for names ending in ".ogg". Every sound is described below as data:
// effects as layers of tones and filtered noise, music as chords, melody, bass
// and drums over a loop, ambience as filtered noise with scattered calls.
// Usage: hw_audio_gen OUTDIR NAME...
// Every file is written to a temporary name and renamed, so two builds that
// generate at the same time never leave a half-written sound behind.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace
{
// Turns each requested name into a sound file: the name is looked up in four recipe tables,
// rendered to a mono buffer of doubles at kRate, scaled to its peak by Level and encoded by
// WriteWav or WriteOgg. Effects, ambiences and songs are all built from Layer voices that
// RenderLayer synthesizes and MixIn adds to the mix, while speech has its own synthesis loop in
// RenderVoice. One Rng, seeded from the sound's name, runs through a whole render, so the order of
// the random draws is part of the result: a noise layer put in front of another changes the noise
// of the later one.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// RenderLayer makes Bell, Noise and Crackle itself; the other waves go through Osc, where Sine is
// the default case. A new wave needs a case in one of the two, or it will sound as a sine.
enum class Wave
{
    Sine,
    Tri,
    Square,
    Saw,
    Bell,    // struck metal: inharmonic partials that die faster than the fundamental
    Noise,   // white noise shaped by the layer's filters
    Crackle, // sparse random pops, f0 of them per second
};

// One voice of an effect. Pitch glides exponentially from f0 to f1; noise uses
// the low-pass cutoff glide lp0 -> lp1 instead (0 leaves it open).
struct Layer
{
    Wave wave;
    // The glide runs only when both are above 0; otherwise the pitch stays at f0. Crackle reads f0
    // as its rate, so its f1 can be 0.
    double f0, f1;
    // Both in seconds. What runs past the end of the effect is cut off, or carried round to the
    // beginning if the effect is a loop.
    double start, dur;
    double attack, decay; // seconds of rise; decay rate per second
    double gain;
    // Cutoffs in Hz, applied to tones as well as noise. When lp0 is above 0, lp1 must be too,
    // because the glide multiplies by a power of lp1 / lp0; equal values hold the cutoff still. An
    // hp of 0 skips the high-pass.
    double lp0, lp1, hp;
    double tremHz = 0.0, tremDepth = 0.0;
};

// A sound made of layers. A loop is rendered around a circle so its end joins its start.
struct Effect
{
    // Serves as the lookup key, the file name and the random seed, so renaming a sound also
    // changes its noise.
    const char* name;
    double seconds;
    // Layers at least as long as the loop are rendered as a circle; shorter ones keep their own
    // fades and merely wrap over the join.
    bool loop;
    double peak;
    std::vector<Layer> layers;
};

// Scattered short calls over an ambience loop: a bird's chirp or a cricket's trill.
struct Calls
{
    Wave wave;
    double perSecond;
    double f0, f1;
    double dur;
    int repeats;    // pulses in one call
    // Measured from the start of one pulse to the start of the next: pulses of 0.07 s spaced 0.1 s
    // apart leave 0.03 s of quiet.
    double spacing; // seconds between pulses
    double gain;
};

struct Ambience
{
    const char* name;
    double seconds;
    double peak;
    // windLp is a fixed cutoff, used for both ends of the glide. The swell is rounded to whole
    // cycles over the loop: 0.125 Hz over 16 s gives two.
    double windLp, windGain, windSwellHz;
    std::vector<Calls> calls;
};

// Music over a loop of bars. Chords: one scale degree per bar (a diatonic
// triad on it). Melody: eight steps a bar, '1'..'9' scale degrees above the
// chord octave, '-' holds, '.' rests. Bass: eight steps a bar, 'r' root,
// 'f' fifth, 'o' octave. Drums: eight steps, 'k' kick, 's' snare, 'h' hat.
struct Music
{
    const char* name;
    double bpm;
    int root; // MIDI note of the key
    // Semitones above the root for the seven degrees, in rising order.
    int scale[7];
    // The length of this string sets the number of bars, and so the length of the loop.
    const char* chords;
    // Must hold eight characters for each chord, since RenderMusic indexes it by bar * 8 + step
    // without a length check.
    const char* melody;
    // Bass and drums are one-bar patterns repeated under each chord; a shorter string starts over
    // within the bar.
    const char* bass;
    const char* drums;
    Wave lead;
    double peak;
};

constexpr double kDb1 = 0.89; // -1 dBFS

// clang-format off
const std::vector<Effect>& Effects()
{
    // Layer rows follow the field order of the struct: wave, f0, f1, start, dur, attack, decay,
    // gain, lp0, lp1, hp, then optionally tremHz and tremDepth. The first row is a steady 1760 Hz
    // sine from time 0, 0.05 s long, with a 2 ms rise, a decay of 60 per second, gain 1.0 and no
    // filters. Gains matter only relative to one another within a sound, because Level rescales
    // the finished mix to the peak.
    static const std::vector<Effect> table = {
        // Interface: short and bright.
        {"Audio_SelectUp.wav", 0.06, false, 0.6, {
            {Wave::Sine, 1760, 1760, 0, 0.05, 0.002, 60, 1.0, 0, 0, 0},
            {Wave::Square, 3520, 3520, 0, 0.02, 0.001, 150, 0.15, 6000, 6000, 0}}},
        {"Audio_SelectConfirm.wav", 0.16, false, 0.75, {
            {Wave::Square, 1047, 1047, 0, 0.06, 0.002, 25, 0.5, 5000, 5000, 0},
            {Wave::Square, 1568, 1568, 0.05, 0.1, 0.002, 22, 0.5, 5000, 5000, 0},
            {Wave::Sine, 3136, 3136, 0.05, 0.08, 0.001, 40, 0.2, 0, 0, 0}}},
        {"Audio_OpenMenu.wav", 0.22, false, 0.7, {
            {Wave::Tri, 440, 880, 0, 0.16, 0.005, 12, 0.8, 0, 0, 0},
            {Wave::Noise, 0, 0, 0, 0.12, 0.04, 20, 0.25, 1500, 5000, 300},
            {Wave::Sine, 1760, 1760, 0.14, 0.08, 0.001, 50, 0.4, 0, 0, 0}}},
        {"Audio_Notification.wav", 0.45, false, 0.7, {
            {Wave::Sine, 880, 880, 0, 0.2, 0.003, 10, 0.7, 0, 0, 0},
            {Wave::Sine, 1175, 1175, 0.14, 0.3, 0.003, 9, 0.7, 0, 0, 0},
            {Wave::Sine, 2350, 2350, 0.14, 0.2, 0.002, 20, 0.15, 0, 0, 0}}},
        {"Audio_OpenObjective.wav", 0.35, false, 0.7, {
            {Wave::Noise, 0, 0, 0, 0.15, 0.03, 18, 0.3, 2500, 5000, 800},
            {Wave::Tri, 523, 523, 0.02, 0.14, 0.003, 14, 0.7, 0, 0, 0},
            {Wave::Tri, 784, 784, 0.12, 0.22, 0.003, 11, 0.7, 0, 0, 0}}},
        {"Audio_CloseObjective.wav", 0.35, false, 0.7, {
            {Wave::Noise, 0, 0, 0, 0.15, 0.03, 18, 0.3, 5000, 2000, 800},
            {Wave::Tri, 784, 784, 0.02, 0.14, 0.003, 14, 0.7, 0, 0, 0},
            {Wave::Tri, 523, 523, 0.12, 0.22, 0.003, 11, 0.7, 0, 0, 0}}},
        {"Audio_NewObjective.wav", 0.9, false, 0.8, {
            {Wave::Bell, 523, 523, 0.00, 0.5, 0.002, 6, 0.6, 0, 0, 0},
            {Wave::Bell, 659, 659, 0.10, 0.5, 0.002, 6, 0.6, 0, 0, 0},
            {Wave::Bell, 784, 784, 0.20, 0.5, 0.002, 6, 0.6, 0, 0, 0},
            {Wave::Bell, 1047, 1047, 0.30, 0.6, 0.002, 5, 0.7, 0, 0, 0}}},
        {"Audio_AddToShop.wav", 0.3, false, 0.7, {
            {Wave::Square, 988, 988, 0, 0.08, 0.002, 20, 0.5, 4000, 4000, 0},
            {Wave::Bell, 1319, 1319, 0.07, 0.23, 0.002, 12, 0.8, 0, 0, 0}}},
        {"Audio_Purchase.wav", 0.7, false, 0.8, {
            {Wave::Noise, 0, 0, 0, 0.05, 0.001, 60, 0.6, 6000, 6000, 1500},
            {Wave::Noise, 0, 0, 0.06, 0.05, 0.001, 60, 0.5, 5000, 5000, 1500},
            {Wave::Bell, 2093, 2093, 0.12, 0.55, 0.001, 6, 0.7, 0, 0, 0},
            {Wave::Bell, 2637, 2637, 0.14, 0.55, 0.001, 6, 0.5, 0, 0, 0}}},
        {"Audio_NoMoney2.wav", 0.45, false, 0.45, {
            {Wave::Square, 150, 150, 0, 0.16, 0.005, 3, 0.7, 1200, 1200, 0},
            {Wave::Square, 140, 140, 0.22, 0.2, 0.005, 3, 0.7, 1200, 1200, 0}}},
        // Stars and the day's rhythm.
        {"Audio_NormalStar.wav", 0.5, false, 0.75, {
            {Wave::Bell, 1319, 1319, 0, 0.5, 0.001, 7, 0.8, 0, 0, 0},
            {Wave::Sine, 2637, 2637, 0, 0.2, 0.001, 20, 0.2, 0, 0, 0}}},
        {"Audio_FinalStar.wav", 1.4, false, 0.85, {
            {Wave::Bell, 1047, 1047, 0.00, 1.2, 0.002, 3, 0.5, 0, 0, 0},
            {Wave::Bell, 1319, 1319, 0.05, 1.2, 0.002, 3, 0.5, 0, 0, 0},
            {Wave::Bell, 1568, 1568, 0.10, 1.2, 0.002, 3, 0.5, 0, 0, 0},
            {Wave::Bell, 2093, 2093, 0.15, 1.2, 0.002, 3, 0.5, 0, 0, 0},
            {Wave::Noise, 0, 0, 0.15, 1.0, 0.05, 4, 0.12, 9000, 9000, 5000, 14, 0.8}}},
        {"Audio_FoodDone.wav", 0.75, false, 0.75, {
            {Wave::Bell, 1568, 1568, 0.00, 0.3, 0.001, 10, 0.8, 0, 0, 0},
            {Wave::Bell, 1568, 1568, 0.30, 0.45, 0.001, 8, 0.8, 0, 0, 0}}},
        {"Audio_EndofDay.wav", 1.8, false, 0.8, {
            {Wave::Bell, 784, 784, 0.00, 0.6, 0.003, 4, 0.6, 0, 0, 0},
            {Wave::Bell, 659, 659, 0.30, 0.6, 0.003, 4, 0.6, 0, 0, 0},
            {Wave::Bell, 523, 523, 0.60, 0.6, 0.003, 4, 0.6, 0, 0, 0},
            {Wave::Bell, 392, 392, 0.90, 0.9, 0.003, 3, 0.7, 0, 0, 0},
            {Wave::Sine, 196, 196, 0.90, 0.9, 0.05, 3, 0.3, 0, 0, 0}}},
        {"Audio_WakeUp.wav", 1.5, false, 0.8, {
            {Wave::Tri, 523, 523, 0.00, 0.4, 0.01, 5, 0.5, 0, 0, 0},
            {Wave::Tri, 659, 659, 0.18, 0.4, 0.01, 5, 0.5, 0, 0, 0},
            {Wave::Tri, 784, 784, 0.36, 0.4, 0.01, 5, 0.5, 0, 0, 0},
            {Wave::Tri, 1047, 1047, 0.54, 0.5, 0.01, 4, 0.5, 0, 0, 0},
            {Wave::Bell, 1319, 1319, 0.72, 0.78, 0.003, 4, 0.5, 0, 0, 0}}},
        {"Audio_Sleep.wav", 2.0, false, 0.7, {
            {Wave::Sine, 659, 659, 0.0, 0.8, 0.15, 2, 0.4, 0, 0, 0, 5, 0.2},
            {Wave::Sine, 523, 523, 0.5, 0.8, 0.15, 2, 0.4, 0, 0, 0, 5, 0.2},
            {Wave::Sine, 440, 440, 1.0, 1.0, 0.15, 2, 0.4, 0, 0, 0, 5, 0.2},
            {Wave::Sine, 220, 220, 0.0, 2.0, 0.4, 1.2, 0.3, 0, 0, 0}}},
        {"Audio_ShipHorn.wav", 1.8, false, 0.8, {
            {Wave::Saw, 110, 108, 0, 1.7, 0.15, 0.6, 0.5, 700, 900, 0},
            {Wave::Saw, 165, 162, 0, 1.7, 0.15, 0.6, 0.35, 700, 900, 0}}},
        {"Audio_ChangeCameraIn.wav", 0.4, false, 0.7, {
            {Wave::Noise, 0, 0, 0, 0.4, 0.25, 3, 0.9, 400, 4000, 150},
            {Wave::Sine, 300, 600, 0, 0.35, 0.2, 4, 0.2, 0, 0, 0}}},
        {"Audio_ChangeCameraOut.wav", 0.4, false, 0.7, {
            {Wave::Noise, 0, 0, 0, 0.4, 0.05, 6, 0.9, 4000, 400, 150},
            {Wave::Sine, 600, 300, 0, 0.35, 0.02, 7, 0.2, 0, 0, 0}}},
        // Kitchen and farm.
        {"Audio_Chop.wav", 0.14, false, 0.85, {
            {Wave::Noise, 0, 0, 0, 0.06, 0.001, 70, 0.8, 2500, 1200, 200},
            {Wave::Sine, 180, 80, 0, 0.12, 0.001, 30, 0.9, 0, 0, 0}}},
        {"Audio_Slice.wav", 0.25, false, 0.75, {
            {Wave::Noise, 0, 0, 0, 0.22, 0.08, 12, 0.9, 3000, 8000, 1800},
            {Wave::Sine, 3200, 3000, 0.12, 0.1, 0.002, 35, 0.15, 0, 0, 0}}},
        {"Audio_PutItem.wav", 0.12, false, 0.75, {
            {Wave::Sine, 230, 170, 0, 0.1, 0.001, 40, 0.9, 0, 0, 0},
            {Wave::Noise, 0, 0, 0, 0.03, 0.001, 120, 0.5, 1200, 1200, 100}}},
        {"Audio_PutIngredientsIn.wav", 0.3, false, 0.75, {
            {Wave::Sine, 700, 180, 0, 0.12, 0.002, 20, 0.9, 0, 0, 0},
            {Wave::Noise, 0, 0, 0.03, 0.25, 0.01, 15, 0.4, 1800, 600, 200}}},
        {"Audio_PutOnBBQPit.wav", 0.7, false, 0.75, {
            {Wave::Sine, 160, 90, 0, 0.1, 0.001, 35, 0.6, 0, 0, 0},
            {Wave::Noise, 0, 0, 0.02, 0.68, 0.02, 4, 0.8, 9000, 9000, 2500, 31, 0.5}}},
        {"Audio_PluckFailed.wav", 0.4, false, 0.75, {
            {Wave::Noise, 0, 0, 0, 0.08, 0.002, 40, 0.6, 800, 400, 60},
            {Wave::Tri, 300, 140, 0.05, 0.33, 0.005, 7, 0.8, 0, 0, 0}}},
        {"Audio_Injure1.wav", 0.25, false, 0.75, {
            {Wave::Saw, 330, 200, 0, 0.22, 0.01, 8, 0.7, 1600, 900, 0, 28, 0.3},
            {Wave::Noise, 0, 0, 0, 0.06, 0.001, 50, 0.3, 1500, 1500, 100}}},
        {"Audio_Injure2.wav", 0.3, false, 0.75, {
            {Wave::Saw, 280, 170, 0, 0.28, 0.01, 7, 0.7, 1400, 800, 0, 24, 0.3},
            {Wave::Noise, 0, 0, 0, 0.08, 0.001, 45, 0.35, 1200, 1200, 100}}},
        {"Audio_Injure3.wav", 0.35, false, 0.75, {
            {Wave::Square, 240, 150, 0, 0.33, 0.02, 6, 0.6, 1200, 700, 0, 20, 0.35},
            {Wave::Sine, 120, 60, 0, 0.12, 0.001, 30, 0.6, 0, 0, 0}}},
        {"Audio_Injure4.wav", 0.45, false, 0.75, {
            {Wave::Square, 360, 180, 0, 0.2, 0.01, 9, 0.6, 1800, 900, 0},
            {Wave::Square, 260, 130, 0.18, 0.25, 0.01, 8, 0.6, 1500, 700, 0}}},
        {"Audio_Fire.wav", 3.0, true, 0.8, {
            {Wave::Noise, 0, 0, 0, 3.0, 0, 0, 0.7, 500, 500, 40, 0.67, 0.4},
            {Wave::Crackle, 24, 0, 0, 3.0, 0, 0, 0.9, 4000, 4000, 300}}},
        {"Audio_Frying.wav", 3.0, true, 0.75, {
            {Wave::Noise, 0, 0, 0, 3.0, 0, 0, 0.6, 9000, 9000, 3000, 7, 0.5},
            {Wave::Crackle, 60, 0, 0, 3.0, 0, 0, 0.7, 8000, 8000, 1500}}},
        // A second format, loaded the same way.
        {"Audio_Chime.ogg", 2.0, false, 0.8, {
            {Wave::Bell, 880, 880, 0.0, 2.0, 0.002, 2.5, 0.5, 0, 0, 0},
            {Wave::Bell, 1109, 1109, 0.15, 1.85, 0.002, 2.5, 0.5, 0, 0, 0},
            {Wave::Bell, 1319, 1319, 0.3, 1.7, 0.002, 2.5, 0.5, 0, 0, 0}}},
        // A sign has no voice: its lines come with a wooden knock and a paper rustle.
        {"Voice_Sign1.wav", 0.45, false, 0.7, {
            {Wave::Sine, 320, 260, 0, 0.08, 0.001, 45, 0.8, 0, 0, 0},
            {Wave::Noise, 0, 0, 0, 0.03, 0.001, 90, 0.4, 1500, 1500, 200},
            {Wave::Sine, 300, 240, 0.12, 0.08, 0.001, 45, 0.7, 0, 0, 0},
            {Wave::Noise, 0, 0, 0.12, 0.03, 0.001, 90, 0.35, 1500, 1500, 200},
            {Wave::Noise, 0, 0, 0.2, 0.24, 0.03, 10, 0.25, 6000, 3000, 1500, 22, 0.7}}},
    };
    return table;
}

const std::vector<Ambience>& Ambiences()
{
    // After the name come length, peak, wind cutoff, wind gain and swell, then the calls. The
    // first call row, 0.9 per second over 16 s, rounds from 14.4 to 14 calls of three pulses each.
    static const std::vector<Ambience> table = {
        // Day: a light breeze with birds.
        {"Audio_DayAmbience.wav", 16.0, 0.7, 900, 0.5, 0.125, {
            {Wave::Sine, 0.9, 2800, 4200, 0.07, 3, 0.1, 0.5},
            {Wave::Sine, 0.5, 3600, 2400, 0.12, 2, 0.16, 0.4},
            {Wave::Tri, 0.25, 1900, 2300, 0.2, 1, 0.0, 0.35}}},
        // Night: a darker, stiller wind with crickets and a distant low call.
        {"Audio_NightAmbience.wav", 16.0, 0.7, 350, 0.6, 0.0625, {
            {Wave::Sine, 1.6, 4400, 4400, 0.018, 6, 0.035, 0.35},
            {Wave::Sine, 0.8, 3900, 3900, 0.02, 4, 0.04, 0.3},
            {Wave::Sine, 0.12, 400, 360, 0.35, 2, 0.45, 0.4}}},
    };
    return table;
}

const std::vector<Music>& Songs()
{
    // Semitone offsets of the two scales, which differ only in the seventh degree. The songs copy
    // them element by element because an array member cannot be initialised from another array.
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMixo[7] = {0, 2, 4, 5, 7, 9, 10};
    // Adjacent melody literals join into one string, one literal per bar, so no commas belong
    // between them. Eight chords need 64 melody characters.
    static const std::vector<Music> table = {
        // Home: warm, unhurried, in G.
        {"Audio_BGM.wav", 96, 55, {kMajor[0], kMajor[1], kMajor[2], kMajor[3], kMajor[4], kMajor[5], kMajor[6]},
            "16451645",
            "3-5-6-5-" "3-2-1---" "4-6-8-6-" "5-----.." "3-5-6-5-" "8-6-5-3-" "4-3-2-4-" "1-----..",
            "r-f-o-f-",
            "k...s...",
            Wave::Bell, 0.8},
        // Outdoors: bright and open, in D.
        {"Audio_ExteriorBGM.wav", 112, 62, {kMajor[0], kMajor[1], kMajor[2], kMajor[3], kMajor[4], kMajor[5], kMajor[6]},
            "14561425",
            "5-3-5-6-" "8---6-5-" "6-5-3-2-" "3-----.." "5-3-5-6-" "8-9-8-6-" "5-6-5-3-" "2-----..",
            "r.frr.fo",
            "k.h.s.hk",
            Wave::Tri, 0.8},
        // Shop: jaunty, in F with a flattened seventh.
        {"Audio_ShopBGM.wav", 124, 53, {kMixo[0], kMixo[1], kMixo[2], kMixo[3], kMixo[4], kMixo[5], kMixo[6]},
            "17411745",
            "1.3.5.7." "6-5-4-3-" "4.6.8.6." "5-3-1-.." "1.3.5.7." "8-7-6-5-" "4.5.6.4." "1-----..",
            "r.o.f.o.",
            "khshkhsh",
            Wave::Square, 0.8},
    };
    return table;
}
// clang-format on

// A small deterministic generator: the same name always gives the same noise.
struct Rng
{
    std::uint32_t state;
    // The xorshift steps below would stay at zero forever from a zero state, so a zero seed
    // becomes 1.
    explicit Rng(std::uint32_t seed) : state(seed ? seed : 1u) {}
    double Next() // 0..1
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a value from 0 up to but
        // not including 1.
        return (state >> 8) / 16777216.0;
    }
    double Signed() { return Next() * 2.0 - 1.0; }
};

// FNV-1a with the salt mixed into its starting value. The renderers pass different salts, 0 for
// effects, 1 for ambience, 2 for music and 3 for voices, so equal names in two tables would still
// draw different noise.
std::uint32_t Hash(const std::string& s, std::uint32_t salt)
{
    std::uint32_t h = 2166136261u ^ salt;
    // Taken as unsigned char so that a byte above 127 hashes the same whether or not plain char is
    // signed; the multiplication wraps at 32 bits by design of the hash.
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// Takes an ever-growing phase and keeps its fractional part, so callers need not wrap it. The
// triangle starts at its top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The square swings
// between 0.8 and -0.8 instead of full scale.
double Osc(Wave w, double phase) // phase in cycles
{
    const double p = phase - std::floor(phase);
    switch (w)
    {
    case Wave::Tri:
        return 4.0 * std::abs(p - 0.5) - 1.0;
    case Wave::Square:
        return p < 0.5 ? 0.8 : -0.8;
    case Wave::Saw:
        return 2.0 * p - 1.0;
    default:
        return std::sin(2.0 * kPi * p);
    }
}

// One-pole coefficient of a cutoff in Hz.
double Pole(double hz)
{
    // The result is the share of the distance to the input that a filter covers per sample: about
    // 0.13 at 500 Hz. Cutoffs are held to 0.45 of the rate, 9922.5 Hz, so the 10000 Hz used for
    // the hi-hat acts as that.
    return 1.0 - std::exp(-2.0 * kPi * std::min(hz, kRate * 0.45) / kRate);
}

// Adds a buffer into the mix at a start sample; a loop wraps around its end.
void MixIn(std::vector<double>& mix, const std::vector<double>& part, long at, bool wrap)
{
    // Signed, so that the wrapped index below can be brought back from a negative value. A
    // wrapping mix must not be empty, since the index is taken modulo its length. With 100
    // samples, a part of 20 placed at 90 fills 90 to 99 and then 0 to 9.
    const long n = static_cast<long>(mix.size());
    for (std::size_t i = 0; i < part.size(); ++i)
    {
        long j = at + static_cast<long>(i);
        if (wrap)
            j = ((j % n) + n) % n;
        else if (j >= n)
            break;
        mix[static_cast<std::size_t>(j)] += part[i];
    }
}

// Renders one layer. A layer as long as a loop is filtered twice around it,
// so the filters' state at the join is the state they would have carried on with.
std::vector<double> RenderLayer(const Layer& l, Rng& rng, bool circular, double loopSeconds)
{
    // Fractions of a sample are dropped: 0.05 s is 1102.5 samples and gives 1102.
    const std::size_t n = static_cast<std::size_t>(l.dur * kRate);
    std::vector<double> raw(n);
    double phase = 0.0;
    // Raised to the power x, this gives equal musical steps in equal times: a glide from 440 to
    // 880 Hz passes 622 Hz halfway, not 660.
    const double ratio = (l.f0 > 0 && l.f1 > 0) ? l.f1 / l.f0 : 1.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double x = static_cast<double>(i) / n;
        double s = 0.0;
        switch (l.wave)
        {
        case Wave::Noise:
            s = rng.Signed();
            break;
        case Wave::Crackle:
            // Each sample has a chance of f0 / kRate to be a pop, about 1 in 919 for 24 per
            // second. Pop sizes reach 1.5, and the further random numbers are drawn only when a
            // pop happens.
            s = rng.Next() < l.f0 / kRate ? rng.Signed() * (0.5 + rng.Next()) : 0.0;
            break;
        case Wave::Bell:
        {
            const double f = l.f0 * std::pow(ratio, x);
            // Phase is summed sample by sample rather than computed as frequency times time, so
            // the waveform stays continuous while the pitch glides.
            phase += f / kRate;
            const double t = static_cast<double>(i) / kRate;
            // The partials at 2.76 and 5.4 times the pitch have decays of their own, on top of the
            // layer's envelope applied later. After 0.25 s their strengths have dropped from 0.5
            // and 0.25 to about 0.11 and 0.01, leaving mostly the fundamental.
            s = std::sin(2 * kPi * phase) + 0.5 * std::exp(-6 * t) * std::sin(2 * kPi * phase * 2.76) +
                0.25 * std::exp(-12 * t) * std::sin(2 * kPi * phase * 5.4);
            break;
        }
        default:
            phase += l.f0 * std::pow(ratio, x) / kRate;
            s = Osc(l.wave, phase);
        }
        raw[i] = s;
    }
    std::vector<double> out(n);
    const int passes = circular ? 2 : 1;
    // Filter memory is declared outside the pass loop so that the second pass starts with what the
    // first one ended on. That second pass overwrites the samples of the first; resetting these
    // between passes would bring back a click at the join.
    double lo = 0.0, hiLo = 0.0;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < n; ++i)
        {
            const double x = static_cast<double>(i) / n;
            double s = raw[i];
            if (l.lp0 > 0)
            {
                // The cutoff glides by ratio, as pitch does: from 400 to 4000 Hz it stands near
                // 1265 Hz halfway. A circular layer needs lp0 equal to lp1, or the tone would jump
                // at the join.
                const double cut = l.lp0 * std::pow(l.lp1 / l.lp0, x);
                // Two poles for a steeper roll-off on noise.
                lo += Pole(cut) * (s - lo);
                s = lo;
            }
            if (l.hp > 0)
            {
                // High-pass by subtraction: hiLo follows the slow part of the signal, and taking
                // it away leaves what lies above the cutoff.
                hiLo += Pole(l.hp) * (s - hiLo);
                s -= hiLo;
            }
            out[i] = s;
        }
    for (std::size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        double env = 1.0;
        if (l.attack > 0)
            env *= std::min(1.0, t / l.attack);
        // Decay counts from the start of the layer, so it already works during the attack.
        // Circular layers use an attack and decay of 0, since either would leave a step in level
        // where the loop closes.
        env *= std::exp(-l.decay * t);
        if (!circular) // short fades so a voice neither starts nor stops with a click
            env *= std::min(1.0, (n - 1 - i) / (0.004 * kRate));
        // Depth is how far the gain dips: 0.6 swings it between 1 and 0.4, starting at 1. In a 3 s
        // loop a rate of 0.67 Hz comes to 2.01 cycles, is rounded to 2 and so meets itself at the
        // join; a loop gets at least one cycle.
        if (l.tremDepth > 0)
        {
            // A loop's tremolo makes whole cycles over the loop.
            const double hz = circular ? std::max(1.0, std::round(l.tremHz * loopSeconds)) / loopSeconds : l.tremHz;
            env *= 1.0 - l.tremDepth * 0.5 * (1.0 - std::cos(2 * kPi * hz * t));
        }
        out[i] *= env * l.gain;
    }
    return out;
}

std::vector<double> RenderEffect(const Effect& e)
{
    std::vector<double> mix(static_cast<std::size_t>(e.seconds * kRate), 0.0);
    Rng rng(Hash(e.name, 0));
    for (const Layer& l : e.layers)
    {
        // Layers of full length get the seamless treatment and no end fade. Such a layer should
        // start at 0 in its recipe, as it fills the whole circle.
        const bool circular = e.loop && l.dur >= e.seconds;
        MixIn(mix, RenderLayer(l, rng, circular, e.seconds), std::lround(l.start * kRate), e.loop);
    }
    return mix;
}

std::vector<double> RenderAmbience(const Ambience& a)
{
    std::vector<double> mix(static_cast<std::size_t>(a.seconds * kRate), 0.0);
    Rng rng(Hash(a.name, 1));
    // Wind has no attack or decay because it is rendered as a circle. The 30 Hz high-pass takes
    // out slow drift, and the swell dips the gain by up to 0.6.
    const Layer wind{Wave::Noise, 0, 0, 0, a.seconds, 0, 0, a.windGain, a.windLp, a.windLp, 30, a.windSwellHz, 0.6};
    MixIn(mix, RenderLayer(wind, rng, true, a.seconds), 0, true);
    for (const Calls& c : a.calls)
    {
        // At least one call is made, however rare the recipe: 0.12 per second over 16 s gives 2.
        const int count = std::max(1, static_cast<int>(std::lround(c.perSecond * a.seconds)));
        for (int k = 0; k < count; ++k)
        {
            // The loop is cut into equal slots, and a call starts somewhere in the first 80% of
            // its slot. This scatters the calls without letting two of the same kind start
            // together.
            const double at = (k + rng.Next() * 0.8) * a.seconds / count;
            // Drawn once per call rather than per pulse, so the pulses of one chirp share their
            // pitch, within 10% of the recipe, and their loudness.
            const double pitch = 0.9 + 0.2 * rng.Next();
            const double level = c.gain * (0.5 + 0.5 * rng.Next());
            for (int p = 0; p < c.repeats; ++p)
            {
                // The envelope scales with the pulse: it rises over the first 30%, and the decay
                // of 3 / dur brings it to about 5% by the end, whatever the length.
                const Layer call{c.wave, c.f0 * pitch, c.f1 * pitch, 0, c.dur, c.dur * 0.3, 3.0 / c.dur, level, 0, 0,
                                 0};
                MixIn(mix, RenderLayer(call, rng, false, a.seconds), std::lround((at + p * c.spacing) * kRate), true);
            }
        }
    }
    return mix;
}

// Equal temperament around note 69, which is 440 Hz; note 55, for instance, gives 196 Hz.
double Hz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<double> RenderMusic(const Music& m)
{
    // At 96 beats a minute a step lasts 0.3125 s, a bar 2.5 s and eight bars 20 s.
    const double step = 60.0 / m.bpm / 2.0; // eighth notes
    const int bars = static_cast<int>(std::string(m.chords).size());
    const double seconds = bars * 8 * step;
    std::vector<double> mix(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
    Rng rng(Hash(m.name, 2));
    // Takes a degree counted from 0, not negative, and returns a MIDI note; each seven degrees add
    // an octave. With root 55 and the major scale, degree 9 is 55 + 12 + 4 = 71.
    auto degree = [&](int d) { return m.root + 12 * (d / 7) + m.scale[d % 7]; };
    auto at = [&](double t) { return std::lround(t * kRate); };
    const std::string melody = m.melody, bass = m.bass, drums = m.drums;
    for (int bar = 0; bar < bars; ++bar)
    {
        const int chord = m.chords[bar] - '1';
        const double t0 = bar * 8 * step;
        // Pad: the triad, held for the bar with a soft swell.
        for (int tone = 0; tone < 3; ++tone)
        {
            // Skipping every other degree stacks thirds within the scale, so the chord's quality
            // follows from the key. Chord '6' on root 55 takes degrees 5, 7 and 9, which are notes
            // 64, 67 and 71, a minor triad.
            const double f = Hz(degree(chord + 2 * tone));
            // The pad outlasts its bar by 0.3 s so that neighbouring chords overlap. The tail of
            // the last bar wraps into the first, which keeps the loop from dipping at its join.
            const Layer pad{Wave::Tri, f, f, 0, 8 * step + 0.3, 0.25, 0.35, 0.12, 1200, 1200, 0};
            MixIn(mix, RenderLayer(pad, rng, false, seconds), at(t0), true);
        }
        for (int s = 0; s < 8; ++s)
        {
            const double t = t0 + s * step;
            const char b = bass[static_cast<std::size_t>(s) % bass.size()];
            if (b == 'r' || b == 'f' || b == 'o')
            {
                // Four degrees up is the chord's fifth and seven its octave, both taken from the
                // scale. The note then sounds two octaves below the pad's register.
                const int d = chord + (b == 'f' ? 4 : b == 'o' ? 7 : 0);
                const double f = Hz(degree(d) - 24);
                int len = 1;
                // A held bass note ends at the bar line, because the next bar may have another
                // chord. In "r-f-o-f-" each note lasts two steps, shortened by 5% to set it off
                // from the next.
                while (s + len < 8 && bass[static_cast<std::size_t>(s + len) % bass.size()] == '-')
                    ++len;
                const Layer note{Wave::Tri, f, f, 0, len * step * 0.95, 0.005, 2.0, 0.45, 900, 900, 0};
                MixIn(mix, RenderLayer(note, rng, false, seconds), at(t), true);
            }
            const char d = drums[static_cast<std::size_t>(s) % drums.size()];
            // The kick is a sine falling from 120 to 45 Hz; snare and hat are bursts of filtered
            // noise, the hat shorter and brighter. The noise takes numbers from the shared
            // generator, so changing a pattern alters the later hits too.
            if (d == 'k')
                MixIn(mix, RenderLayer({Wave::Sine, 120, 45, 0, 0.18, 0.001, 14, 0.6, 0, 0, 0}, rng, false, seconds),
                      at(t), true);
            else if (d == 's')
                MixIn(mix,
                      RenderLayer({Wave::Noise, 0, 0, 0, 0.12, 0.001, 30, 0.22, 4000, 2500, 700}, rng, false, seconds),
                      at(t), true);
            else if (d == 'h')
                MixIn(
                    mix,
                    RenderLayer({Wave::Noise, 0, 0, 0, 0.04, 0.001, 80, 0.12, 10000, 10000, 5000}, rng, false, seconds),
                    at(t), true);
            // Rests and holds start nothing here; a hold has already been counted into the length
            // of the note before it.
            const char n = melody[static_cast<std::size_t>(bar * 8 + s)];
            if (n >= '1' && n <= '9')
            {
                int len = 1;
                // Unlike the bass, a melody note may be held across a bar line, but not round the
                // end of the loop.
                while (bar * 8 + s + len < static_cast<int>(melody.size()) &&
                       melody[static_cast<std::size_t>(bar * 8 + s + len)] == '-')
                    ++len;
                const double f = Hz(degree(n - '1') + 12);
                // A bell lead keeps its overtones and fades faster; the other waves are low-passed
                // at 3000 Hz to soften them. The last two values are a slight tremolo, 5.5 Hz with
                // a dip of 8%.
                const Layer lead{m.lead,
                                 f,
                                 f,
                                 0,
                                 len * step,
                                 0.008,
                                 m.lead == Wave::Bell ? 2.5 : 1.2,
                                 0.3,
                                 m.lead == Wave::Bell ? 0.0 : 3000,
                                 m.lead == Wave::Bell ? 0.0 : 3000,
                                 0,
                                 5.5,
                                 0.08};
                MixIn(mix, RenderLayer(lead, rng, false, seconds), at(t), true);
            }
        }
    }
    return mix;
}

// A speaker's babble under a dialogue line: syllables of a pitched voice shaped
// by vowel formants, with noisy consonants. Words: syllables split by '-', each
// an optional consonant (s, t, k: noise; m, n, l: hummed; b, d, p: a hard
// onset) and a vowel (a, e, i, o, u).
struct Voice
{
    const char* name;
    double f0;      // speaking pitch
    double formant; // vowel-formant scale: above 1 for a smaller voice
    // Syllables must not be empty, as the last letter of each is read as its vowel. A single
    // letter is a vowel without a consonant.
    const char* words;
    double syllable; // seconds
    // Spread evenly over the syllables as a power, on top of the small tune: above 1 the phrase
    // climbs, below 1 it falls.
    double rise;     // pitch at the end over pitch at the start
    double breath;   // noise in the voice
    double peak;
};

const std::vector<Voice>& Voices()
{
    static const std::vector<Voice> table = {
        {"Voice_Velmira1.wav", 245, 1.18, "he-lo-mi-ta-ne", 0.095, 1.15, 0.04, 0.7},
        {"Voice_Velmira2.wav", 255, 1.18, "a-ma-li-so", 0.105, 0.85, 0.04, 0.7},
        {"Voice_Velmira3.wav", 240, 1.18, "te-ni-ka-lo-mi-e", 0.09, 1.3, 0.04, 0.7},
        {"Voice_Dolbin1.wav", 105, 0.9, "bo-ka-do-ma", 0.12, 0.9, 0.06, 0.75},
        {"Voice_Dolbin2.wav", 112, 0.9, "ho-tu-ba-ko-de", 0.11, 1.1, 0.06, 0.75},
        {"Voice_Harbourmaster1.wav", 135, 0.95, "a-so-ku-to-la", 0.13, 0.8, 0.18, 0.7},
    };
    return table;
}

std::vector<double> RenderVoice(const Voice& v)
{
    struct Vowel
    {
        char c;
        double f[3];
    };
    // Three resonance frequencies in Hz per vowel, before scaling by the voice's formant. The
    // first row also stands in for a letter that is not in the table.
    static const Vowel kVowels[] = {{'a', {800, 1200, 2500}},
                                    {'e', {480, 1850, 2550}},
                                    {'i', {300, 2250, 3000}},
                                    {'o', {500, 880, 2400}},
                                    {'u', {350, 780, 2300}}};
    std::vector<std::string> syllables;
    // Cuts the first syllable off the remaining text each time round and stops when nothing is
    // left; without a dash the rest is the last syllable.
    for (std::string w = v.words, part; !w.empty();)
    {
        const std::size_t dash = w.find('-');
        part = w.substr(0, dash);
        syllables.push_back(part);
        w = dash == std::string::npos ? "" : w.substr(dash + 1);
    }
    Rng rng(Hash(v.name, 3));
    // Grown sample by sample, because random syllable lengths leave the total unknown beforehand.
    std::vector<double> mix;
    const double gap = 0.025;
    // Carried from syllable to syllable, so the voice and the noise filter go on from where they
    // were instead of restarting.
    double phase = 0.0, noiseLo = 0.0;
    const int count = static_cast<int>(syllables.size());
    // A small tune over the syllables, bent by the phrase's rise.
    static const double kTune[] = {1.0, 1.1, 0.96, 1.05, 0.92, 1.08};
    for (int si = 0; si < count; ++si)
    {
        const std::string& syl = syllables[static_cast<std::size_t>(si)];
        const char vowel = syl.back();
        const char consonant = syl.size() > 1 ? syl.front() : '\0';
        const Vowel* vw = &kVowels[0];
        for (const Vowel& c : kVowels)
            if (c.c == vowel)
                vw = &c;
        const double dur = v.syllable * (0.85 + 0.3 * rng.Next());
        // The exponent runs from 0 at the first syllable to 1 at the last, and a lone syllable
        // uses 0 to avoid dividing by zero. With f0 245, rise 1.15 and five syllables, the last is
        // spoken at 245 * 0.92 * 1.15, about 259 Hz.
        const double pitch =
            v.f0 * kTune[si % 6] * std::pow(v.rise, count > 1 ? static_cast<double>(si) / (count - 1) : 0.0);
        const std::size_t n = static_cast<std::size_t>(dur * kRate);
        const bool hummed = consonant == 'm' || consonant == 'n' || consonant == 'l';
        // An 'h' counts as a noisy consonant too, with a burst nearly as long as that of 's'; 't'
        // and 'k' share the short 18 ms one.
        const bool noisy = consonant == 's' || consonant == 't' || consonant == 'k' || consonant == 'h';
        const double burst = consonant == 's' ? 0.05 : consonant == 'h' ? 0.04 : 0.018;
        const double hum = hummed ? 0.035 : 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            // Pitch drifts a little within the syllable and wobbles slightly.
            const double f = pitch * (1.0 + 0.04 * (t / dur - 0.5)) * (1.0 + 0.012 * std::sin(2 * kPi * 5.5 * t));
            phase += f / kRate;
            const bool inHum = t < hum;
            double voiced = 0.0;
            // The voice is a sum of harmonics up to 4800 Hz, well under half the sample rate, so
            // none fold back as false tones. A pitch of 245 Hz gets about 19 of them; lower voices
            // get more and take longer to render.
            for (int k = 1; k * f < 4800; ++k)
            {
                const double hk = k * f;
                double amp = 0.0;
                for (int j = 0; j < 3; ++j)
                {
                    // While humming, the lowest resonance moves to 260 Hz and the upper two lie
                    // 10% above the vowel's, before they settle on the vowel itself.
                    const double fj = (inHum ? (j == 0 ? 260.0 : vw->f[j] * 1.1) : vw->f[j]) * v.formant;
                    const double bw = (70.0 + 40.0 * j) * v.formant;
                    const double d = (hk - fj) / bw;
                    // Each resonance passes its centre frequency in full and half as much one
                    // bandwidth away. Adding the three shapes how loud this harmonic is, which is
                    // what makes one vowel differ from another.
                    amp += (j == 0 ? 1.0 : j == 1 ? 0.6 : 0.25) / (1.0 + d * d);
                }
                voiced += amp / std::sqrt(static_cast<double>(k)) * std::sin(2 * kPi * k * phase);
            }
            if (inHum)
                voiced *= 0.45;
            const double white = rng.Signed();
            noiseLo += Pole(consonant == 's' ? 9000 : 3500) * (white - noiseLo);
            // For 's' the low-passed part is subtracted, leaving the sharp top of the noise;
            // otherwise the duller low-passed part is used.
            const double hiss = consonant == 's' ? white - noiseLo : noiseLo;
            // During a burst the voice drops to a fifth so the noise stands out. The breath noise
            // runs through the whole syllable.
            double s = voiced * (noisy && t < burst ? 0.2 : 1.0) + v.breath * hiss * 3.0;
            if (noisy && t < burst)
                s += hiss * (consonant == 's' ? 2.5 : 4.0) * (1.0 - t / burst);
            // Hard onsets rise fast; every syllable fades out to the gap.
            const double attack = (consonant == 'b' || consonant == 'd' || consonant == 'p') ? 0.004 : 0.012;
            const double env = std::min(1.0, t / attack) * std::min(1.0, (dur - t) / 0.04);
            mix.push_back(s * env);
        }
        // About 551 samples of silence follow each syllable, the last one included.
        mix.insert(mix.end(), static_cast<std::size_t>(gap * kRate), 0.0);
    }
    return mix;
}

// Scales a sound so its loudest sample sits at the recipe's peak, never above -1 dBFS.
std::vector<float> Level(const std::vector<double>& mix, double peak)
{
    // Starts just above zero so that a silent mix stays silent instead of being divided by zero.
    double top = 1e-9;
    for (double s : mix)
        top = std::max(top, std::abs(s));
    // The cap holds even if a recipe asks for more, so samples stay within 0.89 either way and fit
    // 16 bits when WriteWav scales them by 32767.
    const double g = std::min(peak, kDb1) / top;
    std::vector<float> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<float>(mix[i] * g);
    return out;
}

// The samples of a named sound; false for a name no recipe describes.
bool Synthesize(const std::string& name, std::vector<float>& pcm)
{
    // Tables are searched in turn and the first match wins. The comma in each return fills pcm
    // before yielding true; pcm is left as it was for an unknown name.
    for (const Effect& e : Effects())
        if (name == e.name)
            return pcm = Level(RenderEffect(e), e.peak), true;
    for (const Ambience& a : Ambiences())
        if (name == a.name)
            return pcm = Level(RenderAmbience(a), a.peak), true;
    for (const Music& m : Songs())
        if (name == m.name)
            return pcm = Level(RenderMusic(m), m.peak), true;
    for (const Voice& v : Voices())
        if (name == v.name)
            return pcm = Level(RenderVoice(v), v.peak), true;
    return false;
}

void Put16(std::FILE* f, std::uint16_t v)
{
    // Low byte first, as WAV requires, whatever the byte order of the machine.
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void Put32(std::FILE* f, std::uint32_t v)
{
    Put16(f, static_cast<std::uint16_t>(v));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& pcm)
{
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f)
        return false;
    const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, kRate);
    // Bytes per second, then bytes per sample frame and bits per sample. These must agree with
    // each other and with the mono 16-bit samples written below.
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (float s : pcm)
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    // Closing flushes what is still buffered, so a full disk can first show up here.
    return std::fclose(f) == 0;
}

bool WriteOgg(const std::filesystem::path& path, const std::vector<float>& pcm)
{
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Variable bit rate at quality 0.1 on one channel. A refusal must still release the info
    // structure and the open file.
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f) != 0)
    {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1); // fixed serial: identical output on every run
    ogg_packet header, comm, code;
    // Vorbis needs its identification, comment and codebook packets in this order before any
    // audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // Flushing forces the headers out even though their page is not full, so that the audio begins
    // on a fresh page.
    while (ogg_stream_flush(&os, &og) != 0)
    {
        std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
    }

    std::size_t done = 0;
    bool eos = false;
    while (!eos)
    {
        // Feeds the encoder up to 1024 samples at a time. Once they are used up the chunk is 0,
        // and writing 0 samples tells the encoder the stream has ended; without it no page would
        // carry the end mark and this loop would not finish.
        const std::size_t chunk = std::min<std::size_t>(1024, pcm.size() - done);
        if (chunk == 0)
            vorbis_analysis_wrote(&vd, 0);
        else
        {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (std::size_t i = 0; i < chunk; ++i)
                buf[0][i] = pcm[done + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            done += chunk;
        }
        // One chunk may complete no block or several, so blocks, packets and pages are each
        // drained until nothing more comes out.
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op))
            {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0)
                {
                    std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
                    std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
                    // The page with the end mark is written before the flag is set, so the last
                    // audio still reaches the file.
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
    }
    // Torn down from the stream inwards, with the info structure last because the encoder state
    // refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 if at least one sound failed, 0 if each was written.
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s OUTDIR NAME...\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    std::error_code ec;
    // An existing folder is no error. If it could not be made, the writers fail to open their
    // files and that is reported per sound.
    fs::create_directories(dir, ec);
    // Unique per process, so parallel builds never share a temporary file.
    const std::string tag = std::to_string(static_cast<long>(::getpid()));
    int failures = 0;
    // A failed name is counted and the rest are still generated.
    for (int i = 2; i < argc; ++i)
    {
        const std::string name = argv[i];
        const fs::path target = dir / name;
        std::vector<float> pcm;
        if (!Synthesize(name, pcm))
        {
            std::fprintf(stderr, "no recipe for %s\n", name.c_str());
            ++failures;
            continue;
        }
        // Kept in the output folder itself so that the rename stays on one file system and
        // replaces the target in a single step.
        const fs::path tmp = dir / (".tmp." + tag + "." + name);
        // The writer is chosen by the name alone, in lower case; names without this ending are
        // written as WAV.
        const bool isOgg = name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
        const bool ok = isOgg ? WriteOgg(tmp, pcm) : WriteWav(tmp, pcm);
        if (ok)
            fs::rename(tmp, target, ec);
        // The error code is looked at only after a rename, which clears it on success, so an
        // earlier value from creating the folder does not count here.
        if (!ok || ec)
        {
            std::fprintf(stderr, "cannot write %s\n", target.string().c_str());
            // Clears away a partly written or unrenamed file; it does no harm when none was
            // created.
            fs::remove(tmp, ec);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
