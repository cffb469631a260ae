// Start-up to the first interactive frame of the level selection (headless, and drawing every frame
// with the software renderer), frame times while a turn runs on the biggest board, and peak memory.
// The windowed start and the whole headless process are measured in child processes, each beside its
// peer from the same iteration: the window beside the same start without it, the game's process beside
// the bare process start (loading the program and its libraries) and beside the sound synthesis that a
// start without a sound device no longer does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/level_mgr.h"
#include "content/sound_synth.h"
#include "engine/audio.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/sdl_app.h"
#include "engine/log.h"
#include "engine/render/software/software_renderer.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "game/start_scene.h"
#include "ui/ui_mgr.h"

namespace {

void UseFolders() {
    static bool done = false;
    if (done) return;
    done = true;
    auto data = std::filesystem::temp_directory_path() / "qt_bench_startup";
    std::filesystem::remove_all(data);
    engine::Storage::SetAssetFolder(std::string(QT_SOURCE_DIR) + "/res");
    engine::Storage::SetDataFolder(data.string());
    RegisterGameContent();
}

double PeakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Frames until the level selection is open and takes presses; false when it never opens.
bool RunToLevelSelection(engine::World& world, engine::SoftwareRenderer* renderer) {
    for (int frame = 0; frame < 600; ++frame) {
        world.Tick(1.f / 60.f);
        if (renderer) renderer->Render(world);
        if (UIMgr::Instance()->IsPanelOpened(UIId::LevelSelectPanel)) return true;
    }
    return false;
}

void StartUp(benchmark::State& state, bool rendered) {
    UseFolders();
    engine::HeadlessBackend platform;
    std::unique_ptr<engine::SoftwareRenderer> renderer;
    if (rendered) renderer = std::make_unique<engine::SoftwareRenderer>(540, 960);
    for (auto _ : state) {
        engine::World world;
        BuildStartScene(world, {});
        if (!RunToLevelSelection(world, renderer.get())) state.SkipWithError("the level selection never opened");
    }
    state.counters["peak_MB"] = PeakMemoryMb();
}

void BM_StartupHeadless(benchmark::State& state) { StartUp(state, false); }
void BM_StartupRendered(benchmark::State& state) { StartUp(state, true); }

// Game logic only (no drawing): every frame of quarter turns on the biggest board of the level table.
void BM_TurnFrameBiggestLevel(benchmark::State& state) {
    UseFolders();
    engine::HeadlessBackend platform;
    engine::World world;
    BuildStartScene(world, {});
    if (!RunToLevelSelection(world, nullptr)) {
        state.SkipWithError("the level selection never opened");
        return;
    }
    LevelMgr* level = LevelMgr::Instance();
    int biggest = 1, biggestSize = 0;
    for (int n = 1; n <= 45; ++n) {
        if (!level->StartLevel(n) || !level->grid()) continue;
        int cells = level->grid()->gridWidth * level->grid()->gridHeight +
                    static_cast<int>(level->grid()->filledObjList().size());
        if (cells > biggestSize) biggestSize = cells, biggest = n;
    }
    level->StartLevel(biggest);
    world.RunFor(0.5f);

    std::vector<double> micros;
    bool clockwise = true;
    for (auto _ : state) {
        if (!level->IsRotating()) {
            level->StartLevel(biggest);
            level->RotateGrid(clockwise = !clockwise);
        }
        auto t0 = std::chrono::steady_clock::now();
        world.Tick(1.f / 60.f);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    state.counters["level"] = biggest;
    state.counters["peak_MB"] = PeakMemoryMb();
}

}  // namespace

// What the start used to spend before the first frame: making the samples of all seven sounds.
void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const char* name : {"Button", "Hit", "Jump", "Pickup_Coin", "Gear", "Win", "Music"})
            benchmark::DoNotOptimize(SynthesizeClip(name)->samples().data());
}

// A display for the windowed start: the one in DISPLAY, else a private Xvfb started once for the run.
class Display {
public:
    static bool Ensure() {
        static Display s_Display;
        return s_Display.m_Ok;
    }

private:
    Display() {
        if (std::getenv("DISPLAY")) {
            m_Ok = true;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x2000x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawnp(&m_Pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char number[16] = {};
        ssize_t n = rc == 0 ? read(fds[0], number, sizeof number - 1) : -1;
        close(fds[0]);
        if (n <= 0) return;
        setenv("DISPLAY", (":" + std::to_string(std::atoi(number))).c_str(), 1);
        m_Ok = true;
    }
    ~Display() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    pid_t m_Pid = -1;
    bool m_Ok = false;
};

struct ChildStart {
    double firstFrameMs = 0, interactiveMs = 0, peakMiB = 0;
    bool ok = false;
};

// One start in a fresh child process, so that its peak memory is its own: from opening the window (or
// nothing, headless) to the first frame on screen and to the first frame in which the level selection
// takes presses. Frames are driven back to back; in play the window paces them to the display.
ChildStart StartInChild(bool windowed) {
    ChildStart result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        ChildStart out;
        auto t0 = Clock::now();
        engine::SdlApp app({.windowed = windowed, .sound = windowed});
        engine::HeadlessBackend headless;
        if (app.Open()) {
            engine::World world;
            BuildStartScene(world, {});
            for (int frame = 0; frame < 600 && !out.ok; ++frame) {
                app.PumpEvents();
                world.Tick(1.f / 60.f);
                if (windowed) app.Render(world);
                if (frame == 0) out.firstFrameMs = Ms(Clock::now() - t0);
                if (UIMgr::Instance()->IsPanelOpened(UIId::LevelSelectPanel)) {
                    out.interactiveMs = Ms(Clock::now() - t0);
                    out.ok = true;
                }
            }
        }
        ssize_t written = write(fds[1], &out, sizeof out);
        _exit(written == sizeof out ? 0 : 1);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return result;
    }
    ChildStart got;
    bool read_ok = read(fds[0], &got, sizeof got) == sizeof got;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (read_ok && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result = got;
        result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_StartupWindowed(benchmark::State& state) {
    UseFolders();
    if (!Display::Ensure()) {
        state.SkipWithError("no display and no Xvfb");
        return;
    }
    std::vector<double> first, interactive, peak, headlessInteractive, headlessPeak;
    for (auto _ : state) {
        ChildStart w = StartInChild(true), h = StartInChild(false);
        if (!w.ok || !h.ok) {
            state.SkipWithError("a start never reached the level selection");
            return;
        }
        first.push_back(w.firstFrameMs);
        interactive.push_back(w.interactiveMs);
        peak.push_back(w.peakMiB);
        headlessInteractive.push_back(h.interactiveMs);
        headlessPeak.push_back(h.peakMiB);
    }
    state.counters["first_frame_ms"] = Median(first);
    state.counters["interactive_ms"] = Median(interactive);
    state.counters["peak_MiB"] = Median(peak);
    state.counters["headless_ms"] = Median(headlessInteractive);
    state.counters["headless_MiB"] = Median(headlessPeak);
    state.counters["window_x_ms"] = Median(interactive) / Median(headlessInteractive);
    state.counters["window_x_MiB"] = Median(peak) / Median(headlessPeak);
}

// The game's own process, from exec to the end of the frame in which the level selection opens (the
// script stops there), beside the same program asked only for its version (the loader's share) and
// the same start with the window and sound module loaded at exec, as when the program linked SDL.
double RunGameMs(const std::vector<std::string>& args, bool& ok, bool withSdl = false) {
    std::string game = std::string(QT_BINARY_DIR) + "/quarterturn";
    std::vector<char*> argv{game.data()};
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto t0 = Clock::now();
    pid_t pid = -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (withSdl) env.push_back("LD_PRELOAD=" + std::string(QT_BINARY_DIR) + "/quarterturn-sdl.so");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    double ms = Ms(Clock::now() - t0);
    ok = rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ms;
}

void BM_ProcessStartHeadless(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "qt_bench_process";
    std::filesystem::create_directories(dir);
    std::string script = (dir / "to_level_selection.qts").string();
    // The level selection opens in the fifth frame of a start.
    std::ofstream(script) << "frames 5\nexpect Btn level count: 9\nquit\n";
    std::vector<std::string> start = {"--headless", "--data", (dir / "data").string(), "--seed", "1",
                                      "--script",   script};
    std::vector<double> game, bare, withSdl;
    for (auto _ : state) {
        bool ok = false, bareOk = false, sdlOk = false;
        game.push_back(RunGameMs(start, ok));
        bare.push_back(RunGameMs({"--version"}, bareOk));
        withSdl.push_back(RunGameMs(start, sdlOk, true));
        if (!ok || !bareOk || !sdlOk) {
            state.SkipWithError("the game did not reach the level selection");
            return;
        }
    }
    state.counters["start_ms"] = Median(game);
    state.counters["bare_process_ms"] = Median(bare);
    state.counters["start_x_bare"] = Median(game) / Median(bare);
    state.counters["with_sdl_ms"] = Median(withSdl);
    state.counters["x_faster_than_with_sdl"] = Median(withSdl) / Median(game);
}

BENCHMARK(BM_StartupHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupRendered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnFrameBiggestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupWindowed)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_ProcessStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(30);
