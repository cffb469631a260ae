#include "engine/backends/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app_lifecycle.h"
#include "engine/audio.h"
#include "engine/backends/sdl/sdl_audio.h"
#include "engine/clipboard.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/window_fit.h"
#include "engine/world.h"

namespace engine {

namespace {

Key KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        default:
            return Key::None;
    }
}

// The engine numbers mouse buttons 0 left, 1 right, 2 middle.
int ButtonOf(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

bool CopyToClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace

SdlApp::SdlApp(SdlAppOptions options) : m_Options(std::move(options)), m_Frame(m_Options.width, m_Options.height) {}

SdlApp::~SdlApp() {
    if (m_Audio && Audio::backendShared() == m_Audio) Audio::SetBackend(nullptr);
    m_Audio.reset();
    if (m_Window) Clipboard::SetWriter(nullptr);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_VideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlApp::Open() {
    if (!m_Options.windowed) {
        Screen::SetSize(m_Options.width, m_Options.height);
        m_Frame.Resize(m_Options.width, m_Options.height);
        return m_Frame.ok();
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The window's pixels are the display's own buffer (shared memory on X11), never a GPU texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Logger::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    m_VideoInit = true;
    const Uint32 hidden = m_Options.fitDisplay ? SDL_WINDOW_HIDDEN : 0;
    m_Window =
        SDL_CreateWindow(m_Options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_Options.width,
                         m_Options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | hidden);
    if (!m_Window) {
        Logger::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_Window, 270, 480);
    if (m_Options.fitDisplay) {
        FitToDisplay();
        SDL_ShowWindow(m_Window);
    }
    Clipboard::SetWriter(CopyToClipboard);
    if (!SDL_GetWindowSurface(m_Window)) {
        Logger::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    if (m_Options.sound) {
        m_Audio = std::make_shared<SdlMixerAudio>();
        if (m_Audio->ok())
            Audio::SetBackend(m_Audio);
        else
            m_Audio.reset();
    }
    UpdateScreenSize();
    return true;
}

void SdlApp::FitToDisplay() {
    int display = SDL_GetWindowDisplayIndex(m_Window);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The frame's size is known only on some systems; elsewhere leave room for a title bar.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) != 0) top = FALLBACK_TITLE_BAR;
    WindowFit fit = WindowFit::Portrait(usable.w, usable.h, left + right, top + bottom);
    SDL_SetWindowSize(m_Window, fit.width, fit.height);
    SDL_SetWindowPosition(m_Window, usable.x + left + (usable.w - left - right - fit.width) / 2,
                          usable.y + top + (usable.h - top - bottom - fit.height) / 2);
}

void SdlApp::UpdateScreenSize() {
    if (!m_Window) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    SDL_GetWindowSizeInPixels(m_Window, &dw, &dh);
    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(m_Window, &dw, &dh);
    // Mouse events come in window points; the game works in drawable pixels.
    m_MouseScaleX = ww > 0 ? static_cast<float>(dw) / ww : 1;
    m_MouseScaleY = wh > 0 ? static_cast<float>(dh) / wh : 1;
    Screen::SetSize(dw, dh);
    m_Frame.Resize(dw, dh);
}

void SdlApp::PumpEvents() {
    if (!m_VideoInit) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Whatever the window hears may change the next frame (input also wakes it through its queue).
        m_Pacer.Wake();
        switch (e.type) {
            case SDL_QUIT:
                m_Quit = true;
                AppLifecycle::Quit();
                break;
            // A phone may kill an app in the background without a word: the game hears of it on the way out.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                AppLifecycle::Pause();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                AppLifecycle::Resume();
                break;
            case SDL_APP_TERMINATING:
                AppLifecycle::Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreenSize();
                        break;
                    // Uncovered or shown again: the window's pixels may be gone, so the frame is shown anew.
                    case SDL_WINDOWEVENT_EXPOSED:
                        m_ShowAgain = true;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        AppLifecycle::Pause();
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        AppLifecycle::Resume();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat)
                    if (Key k = KeyOf(e.key.keysym.sym); k != Key::None) InputState::QueueKeyDown(k);
                break;
            case SDL_KEYUP:
                if (Key k = KeyOf(e.key.keysym.sym); k != Key::None) InputState::QueueKeyUp(k);
                break;
            // Touches arrive as fingers; their mouse copies are dropped so nothing happens twice.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    InputState::QueueMouseMove({e.motion.x * m_MouseScaleX, e.motion.y * m_MouseScaleY});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID)
                    if (int b = ButtonOf(e.button.button); b >= 0) {
                        InputState::QueueMouseMove({e.button.x * m_MouseScaleX, e.button.y * m_MouseScaleY});
                        InputState::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                    }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p{e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()};
                int id = static_cast<int>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN)
                    InputState::QueueTouchBegin(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    InputState::QueueTouchMove(id, p);
                else
                    InputState::QueueTouchEnd(id, p);
                break;
            }
            default:
                break;
        }
    }
}

void SdlApp::Render(World& world) {
    m_Frame.Render(world);
    Show();
}

void SdlApp::Show(bool inPart) {
    inPart = inPart && !m_ShowAgain;
    m_ShowAgain = false;
    if (!m_Window) return;
    SDL_Surface* frame = m_Frame.surface();
    // Fetched each time: a resize gives the window new pixels.
    SDL_Surface* window = SDL_GetWindowSurface(m_Window);
    if (!frame || !window) return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);  // a copy: the frame is opaque
    if (inPart && frame->w == window->w && frame->h == window->h) {
        // Only the box a recolouring painted; the window keeps the rest.
        const int* b = m_Frame.partBox();
        SDL_Rect box{b[0], b[1], b[2] - b[0], b[3] - b[1]};
        if (box.w <= 0 || box.h <= 0) return;
        SDL_Rect to = box;
        SDL_BlitSurface(frame, &box, window, &to);
        SDL_UpdateWindowSurfaceRects(m_Window, &box, 1);
        return;
    }
    if (frame->w == window->w && frame->h == window->h)
        SDL_BlitSurface(frame, nullptr, window, nullptr);
    else
        SDL_BlitScaled(frame, nullptr, window, nullptr);  // until the resize event has reached the frame
    SDL_UpdateWindowSurface(m_Window);
}

namespace {
double Seconds() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }
}  // namespace

void SdlApp::RunFrame(World& world) {
    PumpEvents();
    if (!m_Window) {
        world.Tick(step());
        return;
    }
    // Real time, but a stall (a dragged window) never hands the game one huge step. A still world
    // waits here, in the system's event wait, until its next change is due or an event comes.
    float dt = 0;
    while (!m_Pacer.Due(world, Seconds(), dt)) {
        if (m_ShowAgain) Show();
        const double wait = std::clamp(m_Pacer.wakeAt() - Seconds(), 0.001, FramePacer::MAX_SLEEP);
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
        PumpEvents();
        if (m_Quit) return;
    }
    unsigned long long now = SDL_GetTicks64();
    world.Tick(dt);
    // A still screen is not painted again: only a frame that differs from the one shown is.
    if (m_Frame.RenderIfChanged(world))
        Show(m_Frame.paintedInPart());
    else if (m_ShowAgain)
        Show();
    // Then, a few milliseconds a frame, the pictures a turn of the board will need at this size.
    if (!m_WarmDone || m_Frame.shownList().groups != m_Warmed) {
        m_WarmDone = m_Frame.WarmForTurns(4);
        m_Warmed = m_Frame.shownList().groups;
    }
    m_Pacer.FrameDone(world, m_WarmDone);
    unsigned long long frameMs = static_cast<unsigned long long>(1000.0 / std::max(m_Options.fps, 1));
    if (m_NextFrame == 0) m_NextFrame = now + frameMs;
    unsigned long long after = SDL_GetTicks64();
    if (after < m_NextFrame) SDL_Delay(static_cast<Uint32>(m_NextFrame - after));
    m_NextFrame = std::max(m_NextFrame + frameMs, after);
}

}  // namespace engine
