// quarterturn in a browser tab: the same start (StartGame), game and script harness as the desktop
// program, on the page's canvas. The page passes the address's options (?design, &level=N,
// #play=CODE) as the command line; the data folder was filled from the browser's storage before this runs.
#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/web/web_harness.h"
#include "editor/level_design_mgr.h"
#include "engine/backends/web/web_app.h"
#include "engine/backends/web/web_storage.h"
#include "engine/haptics.h"
#include "engine/log.h"
#include "engine/render/software/software_renderer.h"
#include "engine/share.h"
#include "engine/storage.h"
#include "engine/system_settings.h"
#include "engine/world.h"
#include "game/start_scene.h"
#include "ui/level_passed_panel.h"
#include "ui/ui_mgr.h"

extern "C" {
void qt_show_layout(const char* line);
void qt_show_notice(const char* text);
void qt_level_select_shown(int open);
int qt_share(const char* title, const char* text, const char* link);
void qt_vibrate(int milliseconds);
int qt_prefers_reduced_motion();
char* qt_page_address();
void qt_fetch_full_fonts();
}

namespace {
// Tells the page each time the level selection comes up or goes: a new version of the game that has
// arrived meanwhile is taken there, between levels, never in the middle of one.
void NoteLevelSelection() {
    static bool s_Open = false;
    UIMgr* ui = UIMgr::Instance();
    const bool open = ui && ui->IsPanelOpened(UIId::LevelSelectPanel);
    if (open != s_Open) qt_level_select_shown(open ? 1 : 0);
    s_Open = open;
}

// The page's share sheet (or its clipboard, which the page falls back to by itself), its buzz, its
// address for the links it shares, and the device's reduced-motion setting for a first start.
void AttachPageServices() {
    engine::Share::SetSharer([](const std::string& title, const std::string& text, const std::string& link) {
        return qt_share(title.c_str(), text.c_str(), link.c_str()) != 0;
    });
    engine::Haptics::SetVibrator([](int milliseconds) { qt_vibrate(milliseconds); });
    engine::SystemSettings::SetPrefersReducedMotion(qt_prefers_reduced_motion() != 0);
    if (char* address = qt_page_address()) {
        LevelPassedPanel::SetPageAddress(address);
        std::free(address);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // The page puts a shared level's code last: a code that is no level leaves the rest as it was read,
    // and the player is told on the page and gets the level selection.
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << std::endl;
        // A code that reads but makes no level to play (no hero, an Escape level without a door) says why.
        constexpr std::string_view UNPLAYABLE = "cannot be played: ";
        const size_t why = parsed.error.find(UNPLAYABLE);
        const std::string notice =
            why == std::string::npos
                ? std::string("This shared level cannot be opened: its code is damaged or incomplete.")
                : "This shared level cannot be played: " + parsed.error.substr(why + UNPLAYABLE.size()) + ".";
        qt_show_notice(notice.c_str());
    }
    const CommandLine& o = parsed.options;

    engine::Storage::SetAssetFolder("/res");
    engine::Storage::SetDataFolder(engine::WebStorage::DATA_FOLDER);
    // The program's fonts hold Latin and the game's symbols; a text with other characters (a translated
    // teaching card) has the page fetch the whole fonts, and the texts are drawn again from those.
    engine::SoftwareRenderer::SetFontPaths("/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf");
    engine::SoftwareRenderer::SetMissingGlyphListener([] { qt_fetch_full_fonts(); });
    engine::Logger::AddSink(std::make_shared<engine::ConsoleLogSink>(o.logTags));
    // What the editor copies (on every switch to play-testing) is shown on the page and goes to the
    // browser's clipboard.
    LevelDesignMgr::SetClipboardWriter([](const std::string& text) { qt_show_layout(text.c_str()); });
    engine::WebStorage::Begin();
    AttachPageServices();

    // They live as long as the page: the browser calls back into them after main returns.
    static engine::WebApp app;
    static engine::World world;
    if (!app.Open()) return 1;
    app.SetVisibilityListener([](bool hidden) {
        if (hidden) engine::WebStorage::Flush();
    });
    std::optional<LevelLayout> shared;
    if (o.play && parsed.error.empty()) shared = o.play->level;
    StartSceneOptions scene;
    scene.designMode = o.design;
    scene.designLevel = o.level;
    scene.sharedLevel = shared;
    // As in a window the logo stays a moment, counted from the start of the page's navigation (what the
    // player sees as the start): a page that took longer to arrive shows it no longer.
    const auto sinceNavigation = std::chrono::duration<double, std::milli>(emscripten_get_now());
    scene.logoUntil = std::chrono::steady_clock::now() + LOGO_MIN_WALL_TIME -
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(sinceNavigation);
    StartGame(world, scene);
    WebHarness::Attach(world, app);
    app.Run(world, [] {
        engine::WebStorage::FlushIfWritten();
        NoteLevelSelection();
        WebHarness::AfterFrame();
    });
    return 0;
}
