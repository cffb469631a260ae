// The headless platform: no window and no sound device, the same game code. Time runs on the world's
// virtual clock at a fixed step, as fast as the machine allows; nothing sleeps.
#pragma once
#include <functional>
#include <memory>

#include "engine/audio.h"
#include "engine/world.h"

namespace engine {

class HeadlessBackend {
public:
    // Sets the screen size and installs a NullAudioBackend (kept here so runs can read what was played).
    explicit HeadlessBackend(int width = 540, int height = 960);

    NullAudioBackend& audio() { return *m_Audio; }

private:
    std::shared_ptr<NullAudioBackend> m_Audio;
};

// Runs frames of `step` seconds until `seconds` of game time have passed, or until `stop` says so
// (checked after every frame). Returns the number of frames run.
long RunHeadless(World& world, float step, float seconds, const std::function<bool()>& stop = {});

}  // namespace engine
