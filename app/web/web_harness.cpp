#include "app/web/web_harness.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/script.h"
#include "app/script_runner.h"
#include "app/web/web_frame_driver.h"
#include "engine/backends/web/web_app.h"
#include "engine/backends/web/web_storage.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_find.h"
#include "engine/ui/ui_layout.h"
#include "engine/world.h"
#include "frame/enum_names.h"
#include "ui/btn_level.h"
#include "ui/logo_panel.h"
#include "ui/ui_mgr.h"

extern "C" {
void qt_ready();
void qt_screen_up();
}

namespace {

engine::World* s_World = nullptr;
engine::WebApp* s_App = nullptr;
bool s_Ready = false;
bool s_ScreenUp = false;
// The text handed back to the page stays alive until the next call.
std::string s_Result;

// The first screen is open and no wipe covers it: the level selection, the editor's panel, or the
// in-game panel of a shared level opened from the address. The logo may still be held over it.
bool FirstScreenIsUp() {
    UIMgr* ui = UIMgr::Instance();
    if (!ui) return false;
    bool screen = false;
    for (UIId id : ui->openedPanelIds()) {
        if (id == UIId::UIClipPanel) return false;
        if (id == UIId::LevelSelectPanel || id == UIId::DesignGamePanel || id == UIId::MainGamePanel) screen = true;
    }
    return screen;
}

// "0" and the output, or "1" and the reason the script failed.
std::string RunLines(const std::string& text) {
    ScriptParseResult parsed = ParseScript(text);
    if (!parsed.ok()) {
        std::string all;
        for (const std::string& e : parsed.errors) all += (all.empty() ? "" : "; ") + e;
        return "1" + all;
    }
    std::ostringstream out;
    WebFrameDriver driver(*s_World, *s_App);
    bool ok;
    std::string error;
    {
        ScriptRunner runner(*s_World, driver, out);
        ok = runner.Run(parsed.commands);
        error = runner.error();
    }
    // What the script changed is on screen and in lasting storage before the page hears back.
    s_App->Render(*s_World);
    engine::WebStorage::FlushIfWritten();
    return ok ? "0" + out.str() : "1" + error;
}

// The button a test names: "level N" on the level selection, or "PANEL.FIELD" of an open panel.
engine::Button* NamedButton(const std::string& name) {
    UIMgr* ui = UIMgr::Instance();
    if (!ui) return nullptr;
    if (name.rfind("level ", 0) == 0) {
        engine::GameObject* root = ui->GetPanel(UIId::LevelSelectPanel);
        int level = std::atoi(name.c_str() + 6);
        return root ? engine::UIFind::FindButton(*root, BtnLevel::ObjectName(level)) : nullptr;
    }
    size_t dot = name.find('.');
    if (dot == std::string::npos) return nullptr;
    for (UIId id : ui->openedPanelIds())
        if (GameFrame::EnumToString(id) == name.substr(0, dot))
            if (engine::GameObject* root = ui->GetPanel(id)) return engine::UIFind::FindButton(*root, name.substr(dot + 1));
    return nullptr;
}

}  // namespace

void WebHarness::Attach(engine::World& world, engine::WebApp& app) {
    s_World = &world;
    s_App = &app;
}

// ...and the logo has left it, so a touch reaches it.
bool FirstScreenTakesInput() { return FirstScreenIsUp() && !s_World->FindObjectOfType<LogoPanel>(); }

void WebHarness::AfterFrame() {
    if (!s_World) return;
    if (!s_ScreenUp && FirstScreenIsUp()) {
        s_ScreenUp = true;
        qt_screen_up();
    }
    if (s_Ready || !FirstScreenTakesInput()) return;
    s_Ready = true;
    qt_ready();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* qt_harness_run(const char* text) {
    s_Result = s_World && s_App ? RunLines(text ? text : "") : "1the game has not started";
    return s_Result.c_str();
}

// "X Y": the screen pixel at the centre of the named button, so that a test can touch it there;
// empty when there is no such button.
EMSCRIPTEN_KEEPALIVE const char* qt_harness_locate(const char* name) {
    s_Result.clear();
    engine::Button* button = s_World ? NamedButton(name ? name : "") : nullptr;
    auto* rt = button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (rt) {
        s_World->System<engine::UILayoutSystem>().Refresh(*s_World);
        engine::Vec2 c = rt->screenCenter();
        s_Result = std::to_string(c.x) + " " + std::to_string(c.y);
    }
    return s_Result.c_str();
}

// One frame as the browser runs it (fixed step; drawn and shown when the picture changed), for
// measuring a frame's cost. 1 when it drew.
EMSCRIPTEN_KEEPALIVE int qt_harness_frame() {
    if (!s_World || !s_App) return 0;
    s_World->Tick(s_App->step());
    return s_App->RenderIfChanged(*s_World) ? 1 : 0;
}
}
