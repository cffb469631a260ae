// The browser platform: the page's canvas is the window. The page (page/main.js) sizes the canvas to
// the viewport at the device's pixel ratio and sends pointer, touch, key, size and visibility events
// here (a hidden tab is the game's pause notice, pagehide its quit); frames run on requestAnimationFrame with the same
// capped real-time step as the desktop window, and game time stands still while the tab is hidden. A frame is drawn
// only when it differs from the one on the canvas: a still screen is not painted. A still world is not even run:
// the loop asks for no animation frames until its next change is due (engine/frame_pacer.h; a timer asks again
// then), and input or any news from the page asks for the next animation frame at once. It is drawn by the GPU (WebGL
// 2) where the browser has it and the address does not ask for ?renderer=software; else by the software renderer, whose
// frame is copied onto the canvas. Screenshots are always the software renderer's.
//
//   WebApp app;
//   app.Open();
//   app.Run(world, [] { /* after every frame */ });   // returns at once; the browser calls back
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/frame_pacer.h"
#include "engine/render/frame_list.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/software/software_renderer.h"

namespace engine {

class World;
class WebAudio;

class WebApp {
public:
    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Installs Web Audio and takes the canvas's current size. False when nothing can be drawn.
    bool Open();
    // Starts the animation-frame loop for world; afterFrame runs after each frame is shown.
    void Run(World& world, std::function<void()> afterFrame);
    // Draws the world and shows it on the canvas.
    void Render(World& world);
    // The same, only when the picture would differ from the one on the canvas; true when it drew.
    // On frames with time to spare it then paints the pictures a turn of the board will need.
    bool RenderIfChanged(World& world);
    // A PNG of the world as the software renderer draws it.
    bool SaveScreenshot(World& world, const std::string& path);
    SoftwareRenderer& frame() { return m_Frame; }
    // The GPU renderer, or null when the frames are drawn in software.
    GlRenderer* gpu() { return m_Gl.get(); }
    // The fixed step of frames run by the script harness, as in a headless run.
    float step() const { return 1.f / 60.f; }
    bool hidden() const { return m_Hidden; }
    // Told when the tab is hidden or closing (true) or shown again (false), after the game has heard
    // the pause, resume or quit notice.
    void SetVisibilityListener(std::function<void(bool hidden)> listener) { m_OnVisibility = std::move(listener); }

    // From the page.
    void OnCanvasSize(int width, int height);
    void OnVisibility(bool hidden);
    void OnPageHide();
    // Texts are drawn from other fonts now: the next frame is drawn whatever it shows.
    void OnFontsChanged();
    void OnAnimationFrame(double nowMs);
    // Input came, or something outside the world changed it or what the next frame shows (a storage
    // answer, the script harness): the next animation frame runs a frame.
    void Wake();
    // Game frames the page's own loop has run, and drawn (figures for the benchmarks).
    long framesRun() const { return m_Pacer.framesRun(); }
    long framesDrawn() const { return m_FramesDrawn; }
    static WebApp* current() { return s_Current; }

private:
    void Present(bool inPart = false);
    void WarmForTurns();
    void UseSoftwareIfGpuGone();
    // One animation frame is asked for (once, however often this is called while it is pending).
    void RequestFrame();
    // No animation frames until the pacer's wake time: a timer asks for the next one then.
    void SleepUntilDue();
    static void OnWakeTimer(void* app);

    SoftwareRenderer m_Frame;
    std::unique_ptr<GlRenderer> m_Gl;
    // The list being read from the world for the GPU renderer (it keeps the one shown).
    FrameList m_Next;
    bool m_Stale = true;
    // The board's place and size when its turn's pictures were last all painted.
    std::vector<FrameGroup> m_Warmed;
    bool m_WarmDone = false;
    std::shared_ptr<WebAudio> m_Audio;
    World* m_World = nullptr;
    std::function<void()> m_AfterFrame;
    std::function<void(bool)> m_OnVisibility;
    bool m_Hidden = false;
    FramePacer m_Pacer;
    long m_FramesDrawn = 0;
    bool m_FramePending = false;
    long m_WakeTimer = 0;
    static WebApp* s_Current;
};

}  // namespace engine
