/*
 * Connects sources to the one installed backend, which knows a source only by its id. A source
 * keeps its own idea of whether it plays, worked out from the world's clock, since the backend
 * never reports that a clip has ended. The null backend keeps two records: a history of what was
 * asked, and the voices now held.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

namespace {
// Starts at 1, since 0 marks one-shots in the null backend's history.
std::uint64_t s_NextSource = 1;

std::shared_ptr<IAudioBackend>& BackendSlot() {
    static std::shared_ptr<IAudioBackend> s = std::make_shared<NullAudioBackend>();
    return s;
}
}  // namespace

const std::vector<float>& AudioClip::samples() const {
    if (m_Make) {
        m_Samples = m_Make();
        // Cut or padded with zeros to the promised count, which duration() has already relied on.
        m_Samples.resize(m_SampleCount);
        m_Make = nullptr;
    }
    return m_Samples;
}

void NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    m_Played.push_back({clip.name(), volume, true, false, 0});
}

void NullAudioBackend::Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop) {
    m_Played.push_back({clip.name(), volume, false, loop, source});
    // Drops the source's old voice first, so each source has at most one.
    Stop(source);
    m_Voices.push_back({source, clip.name(), volume});
}

void NullAudioBackend::Stop(std::uint64_t source) {
    m_Voices.erase(std::remove_if(m_Voices.begin(), m_Voices.end(), [&](const Voice& v) { return v.source == source; }),
                   m_Voices.end());
}

void NullAudioBackend::SetVolume(std::uint64_t source, float volume) {
    for (Voice& v : m_Voices)
        if (v.source == source) v.volume = volume;
}

int NullAudioBackend::oneShotCount(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(m_Played.begin(), m_Played.end(), [&](const Played& p) { return p.oneShot && p.clip == clip; }));
}

std::string NullAudioBackend::voiceClip(std::uint64_t source) const {
    for (const Voice& v : m_Voices)
        if (v.source == source) return v.clip;
    return "";
}

float NullAudioBackend::voiceVolume(std::uint64_t source) const {
    for (const Voice& v : m_Voices)
        if (v.source == source) return v.volume;
    return 0;
}

void NullAudioBackend::Clear() {
    m_Played.clear();
    m_Voices.clear();
}

void Audio::SetBackend(std::shared_ptr<IAudioBackend> backend) {
    BackendSlot() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

IAudioBackend& Audio::backend() { return *BackendSlot(); }
std::shared_ptr<IAudioBackend> Audio::backendShared() { return BackendSlot(); }

AudioSource::AudioSource() : m_SourceId(s_NextSource++) {}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    // A muted voice goes on at volume 0, so unmuting brings it back without a restart.
    if (m_Playing) Audio::backend().SetVolume(m_SourceId, EffectiveVolume());
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.f, 1.f);
    if (m_Playing) Audio::backend().SetVolume(m_SourceId, EffectiveVolume());
}

void AudioSource::Play() {
    if (!m_Clip || !isActiveAndEnabled()) return;
    Audio::backend().Play(m_SourceId, *m_Clip, EffectiveVolume(), m_Loop);
    m_Playing = true;
    // Kept as it was at the start: a later SetLoop does not change the voice already playing.
    m_PlayingLoop = m_Loop;
    // Unscaled time, so the game's time scale does not shift the end: 22050 samples at 44100 a
    // second, started at 10 s, end at 10.5 s.
    m_PlayEnd = world().unscaledTime() + m_Clip->duration();
}

void AudioSource::Stop() {
    if (!m_Playing) return;
    m_Playing = false;
    Audio::backend().Stop(m_SourceId);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || m_Mute || !isActiveAndEnabled()) return;
    // The product is clamped too: volume 0.5 with scale 3 plays at 1, not 1.5.
    Audio::backend().PlayOneShot(*clip, std::clamp(m_Volume * volumeScale, 0.f, 1.f));
}

bool AudioSource::isPlaying() const {
    if (!m_Playing) return false;
    // m_Playing stays true after a single clip runs out, so the clock decides here.
    return m_PlayingLoop || world().unscaledTime() < m_PlayEnd;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
