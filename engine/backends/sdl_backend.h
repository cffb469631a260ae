// What the SDL backend gives the program: a window with sound, and a frame painted in software (for
// screenshots with no window). The game program loads the backend from a module beside it only when it
// first needs one of them, so a headless run starts without SDL, its sound and font libraries and the
// eighty-odd shared libraries they bring; tests, tools and the browser build link it in.
//
//   std::string why;
//   const engine::SdlBackend* sdl = engine::LoadSdlBackend(&why);
//   if (!sdl) ... why ...;
//   auto painter = sdl->makePainter(540, 960);
#pragma once
#include <memory>
#include <string>

namespace engine {

class World;

struct SdlAppOptions {
    bool windowed = true;
    int width = 540, height = 960;  // logical window size, phone proportions
    // The window opens instead at the largest phone-proportioned size the display's usable area holds.
    bool fitDisplay = false;
    int fps = 60;
    bool sound = true;  // windowed only; offscreen runs are silent
    std::string title = "Quarter Turn";
};

// A window (or an offscreen frame) that runs the world's frames and shows them.
class IWindowApp {
public:
    virtual ~IWindowApp() = default;
    // False, with an error in the log, when the window cannot be made.
    virtual bool Open() = 0;
    virtual bool quitRequested() const = 0;
    virtual float step() const = 0;
    // Draws the world into the frame and, in a window, shows it.
    virtual void Render(World& world) = 0;
    // Pump, one frame of the world, render; a window waits for the next frame's time.
    virtual void RunFrame(World& world) = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

// The world drawn into pixels of its own, with no display.
class IFramePainter {
public:
    virtual ~IFramePainter() = default;
    virtual bool ok() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void Render(World& world) = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

struct SdlBackend {
    // Null where the platform has no SDL window (the browser's page is its window).
    std::unique_ptr<IWindowApp> (*makeWindowApp)(const SdlAppOptions& options) = nullptr;
    std::unique_ptr<IFramePainter> (*makePainter)(int width, int height) = nullptr;
};

// The backend, linked in or loaded once from its module; null, with the reason in `error`, when the
// module cannot be loaded.
const SdlBackend* LoadSdlBackend(std::string* error = nullptr);

}  // namespace engine

// The module's one entry point, looked up by name.
extern "C" const engine::SdlBackend* quarterturn_sdl_backend();
