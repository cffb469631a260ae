/*
 * Loads six sound clips into shared pointers and hands them out by name. Until StartPreload has
 * run, GetAudioClip returns empty pointers.
 */
#include "assets/audio_preloader.h"

#include "engine/audio.h"
#include "engine/resources.h"

void AudioPreloader::StartPreload() {
    auto load = [](const char* path) { return engine::Resources::LoadAsset<engine::AudioClip>(path); };
    m_SoundButton = load(PATH_BUTTON);
    m_SoundHit = load(PATH_HIT);
    m_SoundJump = load(PATH_JUMP);
    m_SoundPickUpCoin = load(PATH_PICKUP_COIN);
    m_SoundGear = load(PATH_GEAR);
    m_SoundWin = load(PATH_WIN);
}

// The comparison is exact and case-sensitive, so "hit" does not match "Hit" and falls through to
// the coin clip.
std::shared_ptr<engine::AudioClip> AudioPreloader::GetAudioClip(const std::string& name) const {
    if (name == "Button") return m_SoundButton;
    if (name == "Hit") return m_SoundHit;
    if (name == "Jump") return m_SoundJump;
    if (name == "Gear") return m_SoundGear;
    if (name == "Win") return m_SoundWin;
    return m_SoundPickUpCoin;
}
