// Sound: clips of mono samples, sources that play them, and the backend that makes them heard. The
// default backend is a NullAudioBackend, which plays nothing and records what was asked of it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate)
        : m_Name(std::move(name)),
          m_Samples(std::move(samples)),
          m_SampleCount(m_Samples.size()),
          m_SampleRate(sampleRate > 0 ? sampleRate : 1) {}
    // A clip whose samples are made on first use: a run with no sound device never pays for them, and
    // its length is known without making them.
    AudioClip(std::string name, size_t sampleCount, int sampleRate, std::function<std::vector<float>()> make)
        : m_Name(std::move(name)),
          m_Make(std::move(make)),
          m_SampleCount(sampleCount),
          m_SampleRate(sampleRate > 0 ? sampleRate : 1) {}
    const std::string& name() const { return m_Name; }
    // Makes the samples of a lazy clip (always exactly sampleCount of them).
    const std::vector<float>& samples() const;
    bool samplesMade() const { return !m_Make; }
    int sampleRate() const { return m_SampleRate; }
    float duration() const { return static_cast<float>(m_SampleCount) / static_cast<float>(m_SampleRate); }

private:
    std::string m_Name;
    mutable std::vector<float> m_Samples;
    mutable std::function<std::vector<float>()> m_Make;
    size_t m_SampleCount;
    int m_SampleRate;
};

// Voices are keyed by the id of the source that owns them; one-shots belong to no voice.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Starts the source's voice (replacing what it played).
    virtual void Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(std::uint64_t source) = 0;
    virtual void SetVolume(std::uint64_t source, float volume) = 0;
};

class NullAudioBackend : public IAudioBackend {
public:
    struct Played {
        std::string clip;
        float volume;
        bool oneShot;
        bool loop;
        std::uint64_t source;  // 0 for one-shots
    };
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop) override;
    void Stop(std::uint64_t source) override;
    void SetVolume(std::uint64_t source, float volume) override;

    const std::vector<Played>& played() const { return m_Played; }
    int oneShotCount(const std::string& clip) const;
    // The clip the source's voice plays now, or empty.
    std::string voiceClip(std::uint64_t source) const;
    float voiceVolume(std::uint64_t source) const;
    void Clear();

private:
    struct Voice {
        std::uint64_t source;
        std::string clip;
        float volume;
    };
    std::vector<Played> m_Played;
    std::vector<Voice> m_Voices;
};

class Audio {
public:
    // Null restores a fresh NullAudioBackend.
    static void SetBackend(std::shared_ptr<IAudioBackend> backend);
    static IAudioBackend& backend();
    static std::shared_ptr<IAudioBackend> backendShared();
};

class AudioSource : public Component {
public:
    AudioSource();

    const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { m_Clip = std::move(clip); }
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool mute() const { return m_Mute; }
    void SetMute(bool mute);
    float volume() const { return m_Volume; }
    void SetVolume(float volume);
    std::uint64_t sourceId() const { return m_SourceId; }

    // Plays the clip on this source's voice (nothing without a clip).
    void Play();
    void Stop();
    // Plays a clip once over whatever the source plays; a muted source stays silent.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
    // A looping voice plays until stopped; a single one until its clip's length has passed.
    bool isPlaying() const;

    void OnDisable() override;

private:
    float EffectiveVolume() const { return m_Mute ? 0.f : m_Volume; }

    std::shared_ptr<AudioClip> m_Clip;
    bool m_Loop = false;
    bool m_Mute = false;
    float m_Volume = 1;
    std::uint64_t m_SourceId;
    bool m_Playing = false;
    bool m_PlayingLoop = false;
    double m_PlayEnd = 0;
};

}  // namespace engine
