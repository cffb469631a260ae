#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/frame_driver.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/app_lifecycle.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl_backend.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/quoted.h"
#include "game/start_scene.h"
#include "save/daily_data_mgr.h"
#include "save/game_data_mgr.h"
#include "sdk/ads_service.h"

namespace {

// Without a script a headless run shows the way to the level selection and ends.
constexpr float HEADLESS_DEFAULT_SECONDS = 3.f;
// A script is a few hundred lines of commands; a longer file is not read.
constexpr uint64_t MAX_SCRIPT_BYTES = 64ull << 20;
constexpr size_t MAX_SCRIPT_ERRORS_SHOWN = 20;

// Adds the console log for the run and takes it away again, so that runs in one process do not pile up.
class ConsoleLog {
public:
    explicit ConsoleLog(bool tags) : m_Sink(std::make_shared<engine::ConsoleLogSink>(tags)) {
        engine::Logger::AddSink(m_Sink);
    }
    ~ConsoleLog() { engine::Logger::RemoveSink(m_Sink); }

private:
    std::shared_ptr<engine::ConsoleLogSink> m_Sink;
};

int Fail(std::ostream& err, int code, const std::string& message) {
    err << "quarterturn: " << message << std::endl;
    return code;
}

int Play(std::chrono::steady_clock::time_point started, const CommandLine& o, const std::vector<ScriptCommand>& script,
         engine::World& world, FrameDriver& driver, std::ostream& out, std::ostream& err) {
    ScriptRunner runner(world, driver, out);
    std::optional<LevelLayout> shared;
    if (o.play) shared = o.play->level;
    StartSceneOptions scene;
    scene.designMode = o.design;
    scene.devKeys = o.dev;
    scene.designLevel = o.level;
    scene.sharedLevel = shared;
    scene.seed = o.seed;
    scene.dailyDay = o.day;
    scene.today = o.today;
    // In a window the logo stays a moment however quickly the game starts, so the start does not flash.
    if (!o.headless) scene.logoUntil = started + LOGO_MIN_WALL_TIME;
    StartGame(world, scene);

    if (!runner.Run(script)) return Fail(err, 1, "script " + o.script + ": " + runner.error());
    if (!runner.quit()) {
        if (!o.headless) {
            while (!driver.quitRequested()) driver.Frame();
        } else if (o.script.empty()) {
            runner.RunSeconds(HEADLESS_DEFAULT_SECONDS);
        }
    }
    if (!o.screenshot.empty() && !driver.Screenshot(o.screenshot))
        return Fail(err, 1, "cannot write the screenshot " + o.screenshot);
    return 0;
}

// The run is over, however it ended: the game hears that it quits (the auto-save writes what is still
// unsaved), and progress that could not be written turns a clean end into exit status 3.
int EndRun(int code, std::ostream& err) {
    engine::AppLifecycle::Quit();
    GameDataMgr* progress = GameDataMgr::Instance();
    if (code == 0 && progress->isSaveFailing())
        return Fail(err, 3, "progress could not be saved to " + progress->filePath());
    DailyDataMgr* days = DailyDataMgr::Instance();
    if (code == 0 && days->isSaveFailing())
        return Fail(err, 3, "the record of the days could not be saved to " + days->filePath());
    return code;
}

}  // namespace

int RunGame(const CommandLine& o, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    std::string assets = o.assets.empty() ? engine::Storage::assetFolder() : o.assets;
    if (!std::filesystem::is_directory(assets, ec)) return Fail(err, 2, "asset folder not found: " + assets);

    std::vector<ScriptCommand> script;
    if (!o.script.empty()) {
        engine::FileRead read = engine::Storage::ReadFileLimited(o.script, MAX_SCRIPT_BYTES);
        if (!read.bytes) return Fail(err, 2, "cannot read the script " + GameFrame::Quoted(o.script) + ": " + read.why);
        ScriptParseResult parsed = ParseScript(*read.bytes);
        if (!parsed.ok()) {
            // The first bad lines name the fault; a file of nothing but bad lines is not echoed whole.
            std::string all;
            const size_t shown = std::min(parsed.errors.size(), MAX_SCRIPT_ERRORS_SHOWN);
            for (size_t i = 0; i < shown; ++i) all += (all.empty() ? "" : "; ") + parsed.errors[i];
            if (parsed.errors.size() > shown)
                all += "; and " + std::to_string(parsed.errors.size() - shown) + " more bad lines";
            return Fail(err, 2, "bad script " + GameFrame::Quoted(o.script) + ": " + all);
        }
        script = std::move(parsed.commands);
    }
    if (!o.ads.empty()) {
        std::string error;
        if (!GameSDK::AdsService::Instance().ApplySettings(o.ads, error)) return Fail(err, 2, "--ads: " + error);
    }

    engine::Storage::SetAssetFolder(assets);
    if (!o.data.empty()) engine::Storage::SetDataFolder(o.data);
    ConsoleLog console(o.logTags);
    engine::AppLifecycle::ResetState();
    // One game per data folder: a second one plays on but writes nothing there.
    if (!engine::Storage::LockDataFolder()) {
        if (engine::Storage::isDataFolderInUse())
            err << "quarterturn: the data folder " << engine::Storage::dataFolder()
                << " is in use by another Quarter Turn; this one will not save progress" << std::endl;
        else if (std::filesystem::is_directory(engine::Storage::dataFolder(), ec))
            // (A folder that cannot be made at all says so once, when the progress is not saved.)
            err << "quarterturn: " << engine::Storage::lockFailure() << std::endl;
    }
    struct Unlock {
        ~Unlock() { engine::Storage::UnlockDataFolder(); }
    } unlock;

    if (o.headless) {
        engine::HeadlessBackend platform;
        engine::World world;
        HeadlessDriver driver(world, o.fps);
        return EndRun(Play(started, o, script, world, driver, out, err), err);
    }
    std::string why;
    const engine::SdlBackend* sdl = engine::LoadSdlBackend(&why);
    if (!sdl || !sdl->makeWindowApp)
        return Fail(err, 1, "cannot open a window: " + (sdl ? std::string("no window here") : why));
    std::unique_ptr<engine::IWindowApp> app = sdl->makeWindowApp({.windowed = true, .fitDisplay = true, .fps = o.fps});
    if (!app->Open()) return Fail(err, 1, "cannot open a window (is there a display?); --headless runs without one");
    engine::World world;
    WindowDriver driver(world, *app);
    return EndRun(Play(started, o, script, world, driver, out, err), err);
}
