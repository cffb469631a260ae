// The program's platform: a resizable portrait window (or an offscreen frame with no display), the
// event pump that feeds the engine's input, drawing the current world, frame pacing and screenshots.
//
//   SdlApp app({.windowed = true});
//   if (!app.Open()) ...;
//   while (!app.quitRequested()) app.RunFrame(world);
//
// Windowed play runs in real time at the chosen frame rate, and a still world is not run at all: the
// window waits for an event or for the world's next change to be due (engine/frame_pacer.h), so a still
// screen costs next to nothing. Offscreen runs use the fixed step and never sleep. The engine's screen size is the
// window's drawable size in pixels (high-DPI aware). The frame is drawn in software, so it is copied straight into the
// window's own pixels: no GPU renderer (which would load a whole GL driver to show one picture) is ever made.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl_backend.h"
#include "engine/frame_pacer.h"
#include "engine/render/software/software_renderer.h"

struct SDL_Window;

namespace engine {

class World;
class SdlMixerAudio;

class SdlApp : public IWindowApp {
public:
    explicit SdlApp(SdlAppOptions options = {});
    ~SdlApp() override;
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window (or just the offscreen frame). False, with an error in the log, when the window
    // cannot be made.
    bool Open() override;
    bool isWindowed() const { return m_Window != nullptr; }
    SDL_Window* window() const { return m_Window; }
    bool quitRequested() const override { return m_Quit; }
    void RequestQuit() { m_Quit = true; }
    float step() const override { return 1.f / static_cast<float>(m_Options.fps > 0 ? m_Options.fps : 60); }

    // Window events into the engine: keys, mouse, touches (as touches, not doubled as mouse), resizes, quit.
    void PumpEvents();
    // Draws the world into the frame and, in a window, shows it.
    void Render(World& world) override;
    // Pump, one frame of the world, render; a window first waits for the frame's time, and while the
    // world is still, for an event or the world's next change.
    void RunFrame(World& world) override;
    bool SaveScreenshot(const std::string& path) override { return m_Frame.SaveScreenshot(path); }
    SoftwareRenderer& frame() { return m_Frame; }

private:
    // A title bar's height where the system does not tell the window's frame.
    static constexpr int FALLBACK_TITLE_BAR = 40;
    void UpdateScreenSize();
    // The frame as painted last, into the window.
    // inPart: only the box the frame repainted (SoftwareRenderer::partBox) changed.
    void Show(bool inPart = false);
    // Sizes and centres the window in the display's usable area.
    void FitToDisplay();

    SdlAppOptions m_Options;
    SoftwareRenderer m_Frame;
    SDL_Window* m_Window = nullptr;
    float m_MouseScaleX = 1, m_MouseScaleY = 1;
    std::shared_ptr<SdlMixerAudio> m_Audio;
    bool m_Quit = false, m_VideoInit = false;
    bool m_ShowAgain = false;  // the window lost its pixels (uncovered, shown again)
    // The board's place and size when its turn's pictures were last all painted.
    std::vector<FrameGroup> m_Warmed;
    bool m_WarmDone = false;
    unsigned long long m_NextFrame = 0;
    FramePacer m_Pacer;
};

}  // namespace engine
