// Sound through SDL2_mixer: clips (mono float samples) are converted once to the device's format and
// kept; one-shots take any free channel, looping sources keep theirs until stopped.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudio : public IAudioBackend {
public:
    // Opens the sound device; ok() is false (and the game stays silent) when there is none.
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    bool ok() const { return m_Open; }

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop) override;
    void Stop(std::uint64_t source) override;
    void SetVolume(std::uint64_t source, float volume) override;

private:
    Mix_Chunk* Chunk(const AudioClip& clip);

    bool m_Open = false;
    int m_Freq = 0, m_Channels = 0;
    std::uint16_t m_Format = 0;
    struct Converted {
        std::unique_ptr<std::uint8_t[]> data;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Converted> m_Chunks;
    std::map<std::uint64_t, int> m_SourceChannels;
};

}  // namespace engine
