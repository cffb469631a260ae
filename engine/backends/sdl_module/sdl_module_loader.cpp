// The game program's way to the SDL backend: the module "quarterturn-sdl.so" beside the program,
// opened the first time a window, sound or a painted frame is wanted. Its code calls back into the
// engine linked into the program, which exports its symbols for it.
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/backends/sdl_backend.h"

namespace engine {

namespace {

std::string ModulePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "quarterturn-sdl.so";
    return (self.parent_path() / "quarterturn-sdl.so").string();
}

struct Loaded {
    const SdlBackend* backend = nullptr;
    std::string error;
};

Loaded Load() {
    const std::string path = ModulePath();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {nullptr, std::string("cannot load the window and sound module: ") + dlerror()};
    using Entry = const SdlBackend* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "quarterturn_sdl_backend"));
    if (!entry) return {nullptr, path + " is not the window and sound module of this program"};
    // Kept open for the rest of the run: the window, fonts and sound device live in it.
    return {entry(), {}};
}

}  // namespace

const SdlBackend* LoadSdlBackend(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.backend && error) *error = loaded.error;
    return loaded.backend;
}

}  // namespace engine
