// The SDL program shell: the offscreen frame runs on the fixed step, and a window (on SDL's dummy video
// driver) turns SDL mouse, finger and key events into engine input that clicks UI buttons.
#include "engine/backends/sdl/sdl_app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app_lifecycle.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/window_fit.h"
#include "tests/engine/render_scene.h"

using namespace engine;

TEST(SdlApp, OffscreenRunsTheFixedStepAndTakesScreenshots) {
    World world;
    render_scene::Build(world);
    SdlApp app({.windowed = false, .width = 540, .height = 960, .fps = 30});
    ASSERT_TRUE(app.Open());
    EXPECT_FALSE(app.isWindowed());
    for (int i = 0; i < 3; ++i) app.RunFrame(world);
    EXPECT_NEAR(world.time(), 0.1, 1e-6);
    app.Render(world);
    EXPECT_TRUE(app.SaveScreenshot(std::string(QT_BINARY_DIR) + "/offscreen.png"));
}

TEST(SdlApp, WindowEventsFeedTheEngineInput) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    World world;
    GameObject* root = world.CreateObject("UIRoot");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    GameObject* btnGo = render_scene::UiBox(world, root, "ui/button", {0.5f, 0.5f}, {0, 0}, {200, 100});
    int clicks = 0;
    btnGo->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    SdlApp app({.windowed = true, .width = 540, .height = 960, .fps = 1000, .sound = false});
    if (!app.Open()) GTEST_SKIP() << "no SDL video driver here";
    EXPECT_EQ(Screen::width() > 0, true);
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    int cx = Screen::width() / 2, cy = Screen::height() / 2;
    push(SDL_MOUSEBUTTONDOWN, cx, cy);
    app.RunFrame(world);
    push(SDL_MOUSEBUTTONUP, cx, cy);
    app.RunFrame(world);
    EXPECT_EQ(clicks, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_t;
    SDL_PushEvent(&key);
    app.RunFrame(world);
    EXPECT_TRUE(Input::GetKeyDown(Key::T));

    // A finger is a touch for the engine, and only that (its mouse copy would click a second time).
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    push(SDL_MOUSEBUTTONDOWN, cx, cy);
    SDL_Event copy{};
    SDL_PeepEvents(&copy, 1, SDL_GETEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN);
    copy.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&copy);
    app.RunFrame(world);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    app.RunFrame(world);
    app.RunFrame(world);
    EXPECT_EQ(clicks, 2);  // the finger's tap, once
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

// Every way the platform says the game left the screen pauses it, every way back resumes it, and closing
// the window is the quit the auto-save listens for.
TEST(SdlApp, WindowAndAppEventsBecomePauseResumeAndQuit) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    World world;
    SdlApp app({.windowed = true, .width = 540, .height = 960, .fps = 1000, .sound = false});
    if (!app.Open()) GTEST_SKIP() << "no SDL video driver here";
    app.RunFrame(world);  // whatever the driver says about the new window
    AppLifecycle::ResetState();
    std::vector<AppNotice> heard;
    int id = AppLifecycle::Listen([&](AppNotice n) { heard.push_back(n); });

    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto app_event = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct {
        SDL_Event event;
        bool paused;
    } steps[] = {
        {window(SDL_WINDOWEVENT_MINIMIZED), true},      {window(SDL_WINDOWEVENT_RESTORED), false},
        {window(SDL_WINDOWEVENT_HIDDEN), true},         {window(SDL_WINDOWEVENT_SHOWN), false},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), true},     {window(SDL_WINDOWEVENT_FOCUS_GAINED), false},
        {app_event(SDL_APP_WILLENTERBACKGROUND), true}, {app_event(SDL_APP_DIDENTERFOREGROUND), false},
    };
    for (auto& step : steps) {
        SDL_PushEvent(&step.event);
        app.RunFrame(world);
        EXPECT_EQ(AppLifecycle::isPaused(), step.paused)
            << "event " << step.event.type << "/" << int(step.event.window.event);
    }
    EXPECT_EQ(heard.size(), 8u);
    EXPECT_FALSE(app.quitRequested());
    SDL_Event quit = app_event(SDL_QUIT);
    SDL_PushEvent(&quit);
    app.RunFrame(world);
    EXPECT_TRUE(app.quitRequested());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), AppNotice::Quitting);
    AppLifecycle::Unlisten(id);
    AppLifecycle::ResetState();
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

// The software frame goes straight into the window's own pixels, unchanged (no GPU renderer in between).
TEST(SdlApp, TheWindowShowsTheFrameAsDrawn) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    World world;
    render_scene::Build(world);
    SdlApp app({.windowed = true, .width = 270, .height = 480, .fps = 1000, .sound = false});
    if (!app.Open()) GTEST_SKIP() << "no SDL video driver here";
    app.RunFrame(world);
    SDL_Surface* frame = app.frame().surface();
    SDL_Surface* window = SDL_GetWindowSurface(app.window());
    ASSERT_TRUE(frame && window);
    ASSERT_EQ(window->w, frame->w);
    ASSERT_EQ(window->h, frame->h);
    int differ = 0;
    for (int y = 0; y < frame->h; y += 7)
        for (int x = 0; x < frame->w; x += 5) {
            Uint8 fr, fg, fb, fa, wr, wg, wb;
            SDL_GetRGBA(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch + x * 4),
                        frame->format, &fr, &fg, &fb, &fa);
            SDL_GetRGB(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(window->pixels) + y * window->pitch +
                                                  x * window->format->BytesPerPixel),
                       window->format, &wr, &wg, &wb);
            differ += (fr != wr || fg != wg || fb != wb) ? 1 : 0;
        }
    EXPECT_EQ(differ, 0);
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

TEST(WindowFit, TheLargestPhoneShapeThatTheUsableAreaHolds) {
    struct Case {
        int usableW, usableH, frameW, frameH, w, h;
    };
    const Case cases[] = {
        // A 1280 x 800 screen with a 32 px panel and a 40 px title bar: the height decides.
        {1280, 768, 0, 40, 409, 728},
        // A tall, narrow area: the width decides.
        {600, 1900, 10, 30, 590, 1048},
        // Exactly 9:16 with no frame.
        {1080, 1920, 0, 0, 1080, 1920},
        // A tiny display still gets the smallest window the game allows.
        {200, 300, 0, 40, 270, 480},
    };
    for (const Case& c : cases) {
        engine::WindowFit fit = engine::WindowFit::Portrait(c.usableW, c.usableH, c.frameW, c.frameH);
        EXPECT_EQ(fit.width, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(fit.height, c.h) << c.usableW << "x" << c.usableH;
        EXPECT_LE(fit.width * 16, fit.height * 9 + 16) << "phone proportions";
    }
}

TEST(SdlApp, AFittedWindowFitsTheDisplaysUsableArea) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlApp app({.windowed = true, .fitDisplay = true, .fps = 1000, .sound = false});
    if (!app.Open()) GTEST_SKIP() << "no SDL video driver here";
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    SDL_Window* window = app.window();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_LE(h, usable.h);
    EXPECT_LE(w, usable.w);
    EXPECT_GE(y, usable.y);
    EXPECT_LE(y + h, usable.y + usable.h);
    EXPECT_NEAR(w * 16.0 / 9.0, h, 2);
}
