// The game's sounds, synthesized at start instead of shipped as files: the six effects as "Sound/..."
// clips and a gentle looping tune as "Sound/Music".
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
// One clip by sound name ("Button", "Hit", "Jump", "Pickup_Coin", "Gear", "Win", "Music"); null otherwise.
std::shared_ptr<engine::AudioClip> SynthesizeClip(const std::string& name);
