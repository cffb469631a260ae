// Sound in a browser: Web Audio buffers made once per clip from the engine's samples, one-shots and
// one voice per source. Browsers keep the audio context suspended until the player first touches the
// page; the page resumes it then (see page/qt_library.js), and sounds asked for before that are
// simply not heard.
#pragma once
#include <map>

#include "engine/audio.h"

namespace engine {

class WebAudio : public IAudioBackend {
public:
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop) override;
    void Stop(std::uint64_t source) override;
    void SetVolume(std::uint64_t source, float volume) override;

private:
    // Hands the clip's samples to the page once and returns the number later plays name it by. Keyed
    // by the clip object: sound clips are made once at start-up and live for the run.
    int Upload(const AudioClip& clip);

    std::map<const AudioClip*, int> m_Ids;
};

}  // namespace engine
