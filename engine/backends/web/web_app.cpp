#include "engine/backends/web/web_app.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/app_lifecycle.h"
#include "engine/audio.h"
#include "engine/backends/web/web_audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/sprite_pictures.h"
#include "engine/screen.h"
#include "engine/world.h"

// The page side lives in page/qt_library.js.
extern "C" {
void qt_canvas_size(int* width, int* height);
void qt_present(const void* rgba, int width, int height, int pitch, int x, int y, int w, int h);
int qt_gpu_wanted();
void qt_renderer_chosen(int gpu);
void qt_renderer_lost();
void qt_frame_shown();
}

namespace engine {

WebApp* WebApp::s_Current = nullptr;

WebApp::WebApp() : m_Frame(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT) { s_Current = this; }

WebApp::~WebApp() {
    if (m_Audio && Audio::backendShared() == m_Audio) Audio::SetBackend(nullptr);
    if (s_Current == this) s_Current = nullptr;
}

bool WebApp::Open() {
    m_Audio = std::make_shared<WebAudio>();
    Audio::SetBackend(m_Audio);
    int w = 0, h = 0;
    qt_canvas_size(&w, &h);
    OnCanvasSize(w > 0 ? w : Screen::DEFAULT_WIDTH, h > 0 ? h : Screen::DEFAULT_HEIGHT);
    if (qt_gpu_wanted()) {
        m_Gl = std::make_unique<GlRenderer>();
        if (!m_Gl->Open("#qt-canvas", Screen::width(), Screen::height())) m_Gl.reset();
    }
    qt_renderer_chosen(m_Gl ? 1 : 0);
    if (!m_Frame.ok()) Logger::Error("Cannot draw the game: no software renderer");
    return m_Frame.ok();
}

void WebApp::OnCanvasSize(int width, int height) {
    if (width < 1 || height < 1) return;
    // Setting a canvas's size clears it, even to the size it had.
    m_Frame.Invalidate();
    m_Stale = true;
    Wake();
    if (width == Screen::width() && height == Screen::height() && width == m_Frame.width() &&
        height == m_Frame.height())
        return;
    Screen::SetSize(width, height);
    m_Frame.Resize(width, height);
}

void WebApp::OnVisibility(bool hidden) {
    if (hidden == m_Hidden) return;
    m_Hidden = hidden;
    // The time the tab spent hidden is not game time: the first frame back starts the clock afresh. A
    // hidden tab asks for no frames at all.
    m_Pacer.Restart();
    if (m_WakeTimer) emscripten_clear_timeout(m_WakeTimer);
    m_WakeTimer = 0;
    if (!hidden) RequestFrame();
    // The game writes what is not saved yet when it hears of the pause; the listener then keeps it.
    if (hidden)
        AppLifecycle::Pause();
    else
        AppLifecycle::Resume();
    if (m_OnVisibility) m_OnVisibility(hidden);
}

void WebApp::OnFontsChanged() {
    m_Frame.Invalidate();
    m_Stale = true;
    Wake();
}

void WebApp::OnPageHide() {
    AppLifecycle::Quit();
    if (m_OnVisibility) m_OnVisibility(true);
}

void WebApp::Render(World& world) {
    UseSoftwareIfGpuGone();
    if (m_Gl) {
        m_Next.Collect(world, Screen::width(), Screen::height(), SpritePictures::IsKnown);
        m_Gl->Paint(m_Next);
        m_Stale = false;
        qt_frame_shown();
        return;
    }
    m_Frame.Render(world);
    Present();
}

bool WebApp::RenderIfChanged(World& world) {
    bool drawn;
    UseSoftwareIfGpuGone();
    if (m_Gl) {
        m_Next.Collect(world, Screen::width(), Screen::height(), SpritePictures::IsKnown);
        drawn = m_Stale || m_Next != m_Gl->shown() || m_Gl->needsPaint();
        if (drawn) {
            drawn = m_Gl->Paint(m_Next);
            m_Stale = false;
            if (drawn) qt_frame_shown();
        }
    } else {
        drawn = m_Frame.RenderIfChanged(world);
        if (drawn) Present(m_Frame.paintedInPart());
    }
    WarmForTurns();
    return drawn;
}

// The GPU's context was lost and did not come back: the software renderer draws from now on, on a
// fresh canvas (one that has had WebGL takes no other drawing).
void WebApp::UseSoftwareIfGpuGone() {
    if (!m_Gl || !m_Gl->gone()) return;
    Logger::Warn("GPU drawing: the context did not come back; the game is drawn in software");
    m_Gl.reset();
    qt_renderer_lost();
    m_Frame.Invalidate();
    m_Stale = true;
    m_WarmDone = false;
}

void WebApp::WarmForTurns() {
    // Four milliseconds a frame at most; again whenever the board stands elsewhere or at another size.
    constexpr double BUDGET_MS = 4;
    const FrameList& shown = m_Gl ? m_Gl->shown() : m_Frame.shownList();
    if (m_WarmDone && shown.groups == m_Warmed) return;
    m_WarmDone = m_Gl ? m_Gl->WarmForTurns(shown, BUDGET_MS) : m_Frame.WarmForTurns(BUDGET_MS);
    m_Warmed = shown.groups;
}

bool WebApp::SaveScreenshot(World& world, const std::string& path) {
    m_Frame.Render(world);
    return m_Frame.SaveScreenshot(path);
}

// The whole frame, or only the box a recolouring painted (the canvas keeps the rest).
void WebApp::Present(bool inPart) {
    SDL_Surface* s = m_Frame.surface();
    if (!s) return;
    const int* b = m_Frame.partBox();
    if (inPart)
        qt_present(s->pixels, s->w, s->h, s->pitch, b[0], b[1], b[2] - b[0], b[3] - b[1]);
    else
        qt_present(s->pixels, s->w, s->h, s->pitch, 0, 0, s->w, s->h);
}

namespace {
EM_BOOL AnimationFrame(double nowMs, void* app) {
    static_cast<WebApp*>(app)->OnAnimationFrame(nowMs);
    return EM_FALSE;
}
}  // namespace

void WebApp::Run(World& world, std::function<void()> afterFrame) {
    m_World = &world;
    m_AfterFrame = std::move(afterFrame);
    RequestFrame();
}

void WebApp::Wake() {
    m_Pacer.Wake();
    RequestFrame();
}

void WebApp::RequestFrame() {
    if (!m_World || m_Hidden || m_FramePending) return;
    if (m_WakeTimer) emscripten_clear_timeout(m_WakeTimer);
    m_WakeTimer = 0;
    m_FramePending = true;
    emscripten_request_animation_frame(AnimationFrame, this);
}

void WebApp::SleepUntilDue() {
    if (m_WakeTimer) emscripten_clear_timeout(m_WakeTimer);
    const double ms = std::max(0.0, m_Pacer.wakeAt() * 1000.0 - emscripten_get_now());
    m_WakeTimer = emscripten_set_timeout(OnWakeTimer, ms, this);
}

void WebApp::OnWakeTimer(void* app) {
    auto* self = static_cast<WebApp*>(app);
    self->m_WakeTimer = 0;
    self->RequestFrame();
}

void WebApp::OnAnimationFrame(double nowMs) {
    m_FramePending = false;
    if (!m_World || m_Hidden) return;
    float dt = 0;
    // An animation frame asked for by the wake timer may carry the display's last refresh time, from
    // before the timer fired: the pacer would find the change not due yet and wait a refresh more.
    if (m_Pacer.sleeping()) nowMs = std::max(nowMs, emscripten_get_now());
    if (m_Pacer.Due(*m_World, nowMs / 1000.0, dt)) {
        m_World->Tick(dt);
        if (RenderIfChanged(*m_World)) ++m_FramesDrawn;
        // A frame whose picture is not on the canvas yet (a lost GPU context, which frames count
        // towards giving it up), or whose turn pictures are still being painted, is followed by another.
        m_Pacer.FrameDone(*m_World, m_WarmDone && !(m_Gl && (m_Stale || m_Gl->needsPaint())));
        if (m_AfterFrame) m_AfterFrame();
    }
    if (m_Pacer.sleeping())
        SleepUntilDue();
    else
        RequestFrame();
}

}  // namespace engine

// Events from the page. Positions are canvas pixels, the engine's screen pixels.
extern "C" {

EMSCRIPTEN_KEEPALIVE void qt_web_canvas_size(int width, int height) {
    if (auto* app = engine::WebApp::current()) app->OnCanvasSize(width, height);
}

// Something the page saw may change the picture (the GPU's context lost or back).
EMSCRIPTEN_KEEPALIVE void qt_web_wake() {
    if (auto* app = engine::WebApp::current()) app->Wake();
}

EMSCRIPTEN_KEEPALIVE void qt_web_visibility(int hidden) {
    if (auto* app = engine::WebApp::current()) app->OnVisibility(hidden != 0);
}

// The whole fonts are in /fonts/full (fetched by the page when a text needed a glyph they alone have).
EMSCRIPTEN_KEEPALIVE void qt_web_full_fonts() {
    engine::SoftwareRenderer::SetFontPaths("/fonts/full/DejaVuSans.ttf", "/fonts/full/DejaVuSans-Bold.ttf");
    if (auto* app = engine::WebApp::current()) app->OnFontsChanged();
}

// The tab is closing or reloading (pagehide).
EMSCRIPTEN_KEEPALIVE void qt_web_page_hide() {
    if (auto* app = engine::WebApp::current()) app->OnPageHide();
}

// phase: 0 down, 1 move, 2 up, 3 cancelled (pointercancel, or a second finger making a pinch): it
// ends where it was and makes no turn.
EMSCRIPTEN_KEEPALIVE void qt_web_touch(int phase, int finger, float x, float y) {
    engine::Vec2 p{x, y};
    if (phase == 0)
        engine::InputState::QueueTouchBegin(finger, p);
    else if (phase == 1)
        engine::InputState::QueueTouchMove(finger, p);
    else if (phase == 3)
        engine::InputState::QueueTouchCancel(finger);
    else
        engine::InputState::QueueTouchEnd(finger, p);
    if (auto* app = engine::WebApp::current()) app->Wake();
}

// button: -1 for a move only, else 0 left, 1 right, 2 middle going down or up.
EMSCRIPTEN_KEEPALIVE void qt_web_mouse(float x, float y, int button, int down) {
    engine::InputState::QueueMouseMove({x, y});
    if (button >= 0) engine::InputState::QueueMouseButton(button, down != 0);
    if (auto* app = engine::WebApp::current()) app->Wake();
}

// name: the engine's key name ("A", "7", "Left", "Space", "Escape", "Return", "F1", ...).
EMSCRIPTEN_KEEPALIVE void qt_web_key(const char* name, int down) {
    auto key = engine::KeyFromName(name ? name : "");
    if (!key) return;
    if (down)
        engine::InputState::QueueKeyDown(*key);
    else
        engine::InputState::QueueKeyUp(*key);
    if (auto* app = engine::WebApp::current()) app->Wake();
}
}
