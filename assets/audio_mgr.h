// Sound effects by name and the background music, over the one sound emitter of the start scene.
// The two switches survive restarts as the stored preferences "SoundEnable" and "MusicEnable"
// (1 on, -1 off; a missing key reads as on).
#pragma once
#include <string>

#include "assets/audio_preloader.h"
#include "engine/ref.h"
#include "frame/singleton.h"

namespace engine {
class AudioSource;
}

class AudioMgr : public GameFrame::Singleton<AudioMgr> {
public:
    static constexpr const char* SOUND_ENABLE_KEY = "SoundEnable";
    static constexpr const char* MUSIC_ENABLE_KEY = "MusicEnable";

    // Finds the scene's emitter, loads the clips and reads the stored switches. Does not start music.
    void Init();
    void PlaySound(const std::string& soundName);
    // A short buzz where the device can, switched on and off with the sound effects.
    void Vibrate(int milliseconds);
    // Starts the emitter's own clip when music is on.
    void PlayMusic();
    // Named music is not used by the game; kept for callers that ask for it.
    void PlayMusic(const std::string& musicName, bool loop);
    void EnableSound(bool enable);
    // Also starts (from the beginning) or stops the emitter.
    void EnableMusic(bool enable);
    bool IsSoundEnable() const { return m_IsSoundEnabled; }
    bool IsMusicEnable() const { return m_IsMusicEnabled; }

    engine::AudioSource* audioSource() const { return m_AudioSource.get(); }
    const AudioPreloader& audioPreloader() const { return m_AudioPreloader; }

private:
    // The emitter; looked up again in the current scene when the one found before is gone.
    engine::AudioSource* Source();

    engine::Ref<engine::AudioSource> m_AudioSource;
    bool m_IsSoundEnabled = true;
    bool m_IsMusicEnabled = true;
    AudioPreloader m_AudioPreloader;
};
