/*
 * Builds sound effects and music as float samples from decaying sine tones and low-passed noise.
 * Each recipe pairs a name with a length and a function that mixes its voices into a Synth's
 * buffer, where overlapping sounds add up. Registration wraps each recipe in a clip whose callback
 * does the rendering, and Done limits the peak as the last step.
 */
#include "content/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace {

constexpr float TAU = 2 * engine::PI;

struct Synth {
    std::vector<float> samples;

    // Rounds down, and sizes both the buffer and the clip's declared length, so the two agree:
    // 0.07 s is 1543 samples.
    static size_t SampleCount(float seconds) { return static_cast<size_t>(seconds * SYNTH_SAMPLE_RATE); }
    explicit Synth(float seconds) : samples(SampleCount(seconds), 0.f) {}

    // A tone gliding from f0 to f1 Hz with a short attack and an exponential tail. `shape` 0 is a sine,
    // 1 adds odd harmonics for a brighter, chip-like voice.
    void Tone(float start, float length, float f0, float f1, float gain, float decay, float shape = 0) {
        size_t first = static_cast<size_t>(start * SYNTH_SAMPLE_RATE);
        size_t count = static_cast<size_t>(length * SYNTH_SAMPLE_RATE);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            float t = static_cast<float>(i) / SYNTH_SAMPLE_RATE;
            float f = f0 + (f1 - f0) * (t / length);
            // Summing the phase keeps a glide true. Taking the sine of f times t instead would end
            // Jump's 320 to 880 Hz sweep at 1440 Hz.
            phase += TAU * f / SYNTH_SAMPLE_RATE;
            float s = std::sin(static_cast<float>(phase));
            if (shape > 0)
                s +=
                    shape * (std::sin(3 * static_cast<float>(phase)) / 3 + std::sin(5 * static_cast<float>(phase)) / 5);
            // Ramps of 4 ms in and 10 ms out start and end the tone at silence, which prevents
            // clicks.
            float attack = std::min(1.f, t / 0.004f);
            float release = std::min(1.f, (length - t) / 0.01f);
            samples[first + i] += gain * s * attack * release * std::exp(-decay * t);
        }
    }

    // A burst of filtered noise, for knocks and clicks.
    void Noise(float start, float length, float gain, float decay, uint32_t seed) {
        size_t first = static_cast<size_t>(start * SYNTH_SAMPLE_RATE);
        size_t count = static_cast<size_t>(length * SYNTH_SAMPLE_RATE);
        float low = 0;
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly and map to -1 up to just below 1. The same seed
            // repeats the same noise.
            float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
            low += 0.35f * (white - low);
            float t = static_cast<float>(i) / SYNTH_SAMPLE_RATE;
            samples[first + i] += gain * low * std::exp(-decay * t);
        }
    }

    std::vector<float> Done() {
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        // Only scales down: a peak of 1.8 halves every sample, while a quieter clip keeps its
        // level.
        if (peak > 0.9f)
            for (float& s : samples) s *= 0.9f / peak;
        // Moves the buffer out, so call this once, after the last voice.
        return std::move(samples);
    }
};

// Equal-tempered pitch of a MIDI note number.
float Note(int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); }

void Button(Synth& s) { s.Tone(0, 0.07f, 1400, 1100, 0.5f, 60); }

void Hit(Synth& s) {
    s.Tone(0, 0.18f, 150, 55, 0.8f, 22);
    s.Noise(0, 0.05f, 0.35f, 80, 7);
}

void Jump(Synth& s) { s.Tone(0, 0.22f, 320, 880, 0.45f, 9, 0.6f); }

void PickupCoin(Synth& s) {
    s.Tone(0, 0.08f, Note(83), Note(83), 0.4f, 10, 0.8f);
    s.Tone(0.07f, 0.25f, Note(88), Note(88), 0.4f, 12, 0.8f);
}

void Gear(Synth& s) {
    for (int i = 0; i < 4; ++i) s.Noise(i * 0.075f, 0.03f, 0.6f, 140, 11u + i);
}

void Win(Synth& s) {
    const int notes[] = {72, 76, 79, 84};
    // The last note starts at 0.33 s and lasts 0.42 s, filling the recipe's 0.75 s.
    for (int i = 0; i < 4; ++i)
        s.Tone(i * 0.11f, i == 3 ? 0.42f : 0.16f, Note(notes[i]), Note(notes[i]), 0.35f, 5, 0.5f);
}

constexpr float MUSIC_BAR = 2.f;

// Eight bars of a soft arpeggio over C, A minor, F and G, two seconds a bar; loops seamlessly.
void Music(Synth& s) {
    const float bar = MUSIC_BAR;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int b = 0; b < 8; ++b) {
        const int* chord = chords[b % 4];
        float start = b * bar;
        s.Tone(start, bar, Note(chord[0] - 12), Note(chord[0] - 12), 0.18f, 1.2f);
        for (int step = 0; step < 8; ++step) {
            // Steps 3 to 5 repeat the chord an octave up; the first bar plays 60 64 67 72 76 79 60
            // 64.
            int n = chord[step % 3] + (step >= 3 && step < 6 ? 12 : 0);
            s.Tone(start + step * bar / 8, bar / 8, Note(n), Note(n), 0.12f, 6, 0.3f);
        }
    }
}

struct Recipe {
    const char* name;
    // Must reach the end of the last voice, since samples past the buffer are dropped.
    float seconds;
    void (*play)(Synth&);
};

constexpr Recipe RECIPES[] = {{"Button", 0.07f, Button},          {"Hit", 0.18f, Hit},   {"Jump", 0.22f, Jump},
                              {"Pickup_Coin", 0.32f, PickupCoin}, {"Gear", 0.32f, Gear}, {"Win", 0.75f, Win},
                              {"Music", MUSIC_BAR * 8, Music}};

}  // namespace

std::shared_ptr<engine::AudioClip> SynthesizeClip(const std::string& name) {
    for (const Recipe& r : RECIPES)
        if (name == r.name) {
            size_t count = Synth::SampleCount(r.seconds);
            // The callback keeps its own copy of the recipe and renders into a new Synth on each
            // call.
            return std::make_shared<engine::AudioClip>(name, count, SYNTH_SAMPLE_RATE, [r] {
                Synth s(r.seconds);
                r.play(s);
                return s.Done();
            });
        }
    return nullptr;
}

void RegisterGameSounds() {
    for (const Recipe& r : RECIPES)
        if (!engine::Resources::LoadAsset<engine::AudioClip>(std::string("Sound/") + r.name))
            engine::Resources::RegisterAsset<engine::AudioClip>(std::string("Sound/") + r.name, SynthesizeClip(r.name));
}
