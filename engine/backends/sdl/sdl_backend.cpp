// The SDL backend as the program sees it: linked in here, or reached through the module's entry point.
#include "engine/backends/sdl_backend.h"

#include "engine/render/software/software_renderer.h"
#ifndef __EMSCRIPTEN__
#include "engine/backends/sdl/sdl_app.h"
#endif

namespace {

const engine::SdlBackend BACKEND{
#ifndef __EMSCRIPTEN__
    .makeWindowApp = [](const engine::SdlAppOptions& options) -> std::unique_ptr<engine::IWindowApp> {
        return std::make_unique<engine::SdlApp>(options);
    },
#endif
    .makePainter = [](int width, int height) -> std::unique_ptr<engine::IFramePainter> {
        return std::make_unique<engine::SoftwareRenderer>(width, height);
    },
};

}  // namespace

extern "C" const engine::SdlBackend* quarterturn_sdl_backend() { return &BACKEND; }

namespace engine {

const SdlBackend* LoadSdlBackend(std::string*) { return quarterturn_sdl_backend(); }

}  // namespace engine
