/*
 * Plays sounds and music through one audio source found in the current world, gated by two
 * switches kept in the player prefs. Init loads the switches and starts the clip preload.
 */
#include "assets/audio_mgr.h"

#include "engine/audio.h"
#include "engine/haptics.h"
#include "engine/prefs.h"
#include "engine/world.h"

// Searches again whenever the handle is empty; the result is null without a world or a source.
engine::AudioSource* AudioMgr::Source() {
    if (!m_AudioSource)
        if (engine::World* w = engine::World::CurrentOrNull())
            m_AudioSource = w->FindObjectOfType<engine::AudioSource>();
    return m_AudioSource.get();
}

void AudioMgr::Init() {
    // Drops the source held so far, so that the next call searches afresh.
    m_AudioSource.Reset();
    Source();
    m_AudioPreloader.StartPreload();
    // A missing key counts as on; off is stored as -1, which fails the > 0 test.
    m_IsSoundEnabled = engine::PlayerPrefs::GetInt(SOUND_ENABLE_KEY, 1) > 0;
    m_IsMusicEnabled = engine::PlayerPrefs::GetInt(MUSIC_ENABLE_KEY, 1) > 0;
}

void AudioMgr::PlaySound(const std::string& soundName) {
    if (!m_IsSoundEnabled) return;
    auto clip = m_AudioPreloader.GetAudioClip(soundName);
    engine::AudioSource* source = Source();
    if (!clip || !source) return;
    source->PlayOneShot(clip);
}

void AudioMgr::Vibrate(int milliseconds) {
    if (m_IsSoundEnabled) engine::Haptics::Vibrate(milliseconds);
}

void AudioMgr::PlayMusic() {
    if (!m_IsMusicEnabled) return;
    if (engine::AudioSource* source = Source()) source->Play();
}

void AudioMgr::PlayMusic(const std::string& /*musicName*/, bool /*loop*/) {}

void AudioMgr::EnableSound(bool enable) {
    m_IsSoundEnabled = enable;
    engine::PlayerPrefs::SetInt(SOUND_ENABLE_KEY, enable ? 1 : -1);
}

void AudioMgr::EnableMusic(bool enable) {
    m_IsMusicEnabled = enable;
    // Saved before the source is looked up, so the choice lasts even without one.
    engine::PlayerPrefs::SetInt(MUSIC_ENABLE_KEY, enable ? 1 : -1);
    engine::AudioSource* source = Source();
    if (!source) return;
    if (enable)
        source->Play();
    else
        source->Stop();
}
