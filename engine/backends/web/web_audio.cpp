/*
 * Passes the engine's sound calls on to the page, which knows clips and sources by number. Both
 * ways of playing go through Upload first, so a clip's samples reach the page before the first
 * play that names it.
 */
#include "engine/backends/web/web_audio.h"

// The page side lives in page/qt_library.js.
extern "C" {
void qt_audio_clip(int clip, const float* samples, int count, int rate);
void qt_audio_play(int clip, double source, float volume, int loop);
void qt_audio_stop(double source);
void qt_audio_volume(double source, float volume);
}

namespace engine {

int WebAudio::Upload(const AudioClip& clip) {
    // The size is read before the insertion, so the first clip gets 1 and the second 2. Entries
    // are never erased, so no number is given twice.
    auto [it, added] = m_Ids.emplace(&clip, static_cast<int>(m_Ids.size()) + 1);
    if (added)
        qt_audio_clip(it->second, clip.samples().data(), static_cast<int>(clip.samples().size()), clip.sampleRate());
    return it->second;
}

void WebAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (volume <= 0) return;
    qt_audio_play(Upload(clip), 0, volume, 0);
}

// Source ids stay far below 2^53, so a double carries them to the page exactly.
void WebAudio::Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop) {
    qt_audio_play(Upload(clip), static_cast<double>(source), volume, loop ? 1 : 0);
}

void WebAudio::Stop(std::uint64_t source) { qt_audio_stop(static_cast<double>(source)); }

void WebAudio::SetVolume(std::uint64_t source, float volume) { qt_audio_volume(static_cast<double>(source), volume); }

}  // namespace engine
