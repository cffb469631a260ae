/*
 * Turns clips into chunks in the device's format on first use and plays them on SDL_mixer
 * channels. The constructor records the format the device reports, and later conversions follow
 * it. Both ways of playing go through Chunk, while a map from source id to channel lets a later
 * stop or volume change find its sound. With no device open, play calls return at once.
 */
#include "engine/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/log.h"

namespace engine {

SdlMixerAudio::SdlMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Logger::Warn(std::string("No sound device: ") + SDL_GetError());
        return;
    }
    m_Open = Mix_QuerySpec(&m_Freq, &m_Format, &m_Channels) != 0;
    Mix_AllocateChannels(24);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!m_Open) return;
    // Channels stop before their chunks are freed; the sample buffers go last, when m_Chunks
    // itself is destroyed.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : m_Chunks)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
}

Mix_Chunk* SdlMixerAudio::Chunk(const AudioClip& clip) {
    // Keyed by the clip object: sound clips are made once at start-up and live for the run.
    auto it = m_Chunks.find(&clip);
    if (it != m_Chunks.end()) return it->second.chunk;
    Converted out;
    const auto& samples = clip.samples();
    SDL_AudioCVT cvt;
    if (!samples.empty() &&
        SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate(), m_Format, m_Channels, m_Freq) >= 0) {
        size_t bytes = samples.size() * sizeof(float);
        // SDL converts in place, so the buffer needs room for the largest stage: 1000 samples take
        // 4000 bytes times len_mult.
        out.data.reset(new std::uint8_t[bytes * std::max(cvt.len_mult, 1)]);
        std::memcpy(out.data.get(), samples.data(), bytes);
        cvt.buf = out.data.get();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
            Uint32 len = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
            // The chunk points into this buffer without copying it, so both are kept in one entry;
            // moving the entry leaves the buffer's address unchanged.
            out.chunk = Mix_QuickLoad_RAW(out.data.get(), len);
        }
    }
    if (!out.chunk) Logger::Warn("Cannot play sound: " + clip.name());
    Mix_Chunk* chunk = out.chunk;
    // A failed clip is stored too, with a null chunk, so it is warned about once and then skipped.
    m_Chunks[&clip] = std::move(out);
    return chunk;
}

void SdlMixerAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (!m_Open) return;
    if (Mix_Chunk* c = Chunk(clip)) {
        int ch = Mix_PlayChannel(-1, c, 0);
        // Volume is clamped to 0..1 and scaled to the mixer's 128 steps, so 0.5 gives 64.
        if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    }
}

void SdlMixerAudio::Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop) {
    if (!m_Open) return;
    Stop(source);
    if (Mix_Chunk* c = Chunk(clip)) {
        int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (ch < 0) return;
        Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
        m_SourceChannels[source] = ch;
    }
}

void SdlMixerAudio::Stop(std::uint64_t source) {
    auto it = m_SourceChannels.find(source);
    if (it == m_SourceChannels.end()) return;
    if (m_Open) Mix_HaltChannel(it->second);
    m_SourceChannels.erase(it);
}

void SdlMixerAudio::SetVolume(std::uint64_t source, float volume) {
    auto it = m_SourceChannels.find(source);
    if (it != m_SourceChannels.end() && m_Open)
        Mix_Volume(it->second, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace engine
