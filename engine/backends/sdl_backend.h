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

#include "engine/platform.h"

namespace engine {

struct SdlAppOptions {
    bool windowed = true;
    int width = 540, height = 960;  // logical window size, phone proportions
    // The window opens instead at the largest phone-proportioned size the display's usable area holds.
    bool fitDisplay = false;
    int fps = 60;
    bool sound = true;  // windowed only; offscreen runs are silent
    std::string title = "Quarter Turn";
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
