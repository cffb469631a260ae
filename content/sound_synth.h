// The game's sounds, synthesized instead of shipped as files: the six effects as "Sound/..." clips and a
// gentle looping tune as "Sound/Music". A clip's samples are made when a sound device first needs them,
// so a run without one (headless, or no device) never synthesizes anything.
#pragma once
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

inline constexpr const char* MUSIC_CLIP_PATH = "Sound/Music";
inline constexpr int SYNTH_SAMPLE_RATE = 22050;

// Registers every clip with engine::Resources (again, harmlessly, when called twice).
void RegisterGameSounds();
// One clip by sound name ("Button", "Hit", "Jump", "Pickup_Coin", "Gear", "Win", "Music"), its samples not
// made yet; null for any other name.
std::shared_ptr<engine::AudioClip> SynthesizeClip(const std::string& name);
