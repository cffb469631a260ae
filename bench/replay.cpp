// Headless replay speed: a ten-minute soak session (the soak_script tool's random play, seed 5) run by
// the game's own process on the virtual clock, in game seconds per wall second and per CPU second, held
// against the figure before per-frame work was cut down (same session, same machine).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int SOAK_MINUTES = 10;
// Game seconds per CPU second of this session before: every component stepped each frame, every
// look-up a dynamic_cast and the UI laid out every frame.
constexpr double GAME_SECONDS_PER_CPU_SECOND_BEFORE = 330;

// Runs a program to its end with its output to `out` (or nowhere); the child's CPU seconds into cpu.
bool Run(const std::vector<std::string>& args, const std::string& out, double& cpu) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_SoakReplay(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "qt_bench_replay";
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "soak.qts").string();
    double cpu = 0;
    if (!Run({std::string(QT_BINARY_DIR) + "/tools/soak_script", "--seed", "5", "--minutes",
              std::to_string(SOAK_MINUTES)},
             script, cpu)) {
        state.SkipWithError("soak_script did not run");
        return;
    }
    double wall = 0, cpuTotal = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "data");
        auto t0 = std::chrono::steady_clock::now();
        bool ok = Run({std::string(QT_BINARY_DIR) + "/quarterturn", "--headless", "--seed", "5", "--data",
                       (dir / "data").string(), "--script", script},
                      "", cpu);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuTotal += cpu;
        if (!ok) {
            state.SkipWithError("the soak session failed");
            return;
        }
    }
    const double game = SOAK_MINUTES * 60.0 * static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["game_s_per_cpu_s"] = game / cpuTotal;
    state.counters["x_before"] = game / cpuTotal / GAME_SECONDS_PER_CPU_SECOND_BEFORE;
}
BENCHMARK(BM_SoakReplay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
