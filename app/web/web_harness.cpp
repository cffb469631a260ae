#include "app/web/web_harness.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/script.h"
#include "app/script_runner.h"
#include "app/web/web_frame_driver.h"
#include "engine/backends/web/web_app.h"
#include "engine/backends/web/web_storage.h"
#include "engine/render/frame_list.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sprite_pictures.h"
#include "engine/rigid_sprite_group.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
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
    // What the script changed is on screen and in lasting storage before the page hears back; the
    // page's own loop looks at the world afresh (a click changes it without a frame).
    s_App->Render(*s_World);
    s_App->Wake();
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
            if (engine::GameObject* root = ui->GetPanel(id))
                return engine::UIFind::FindButton(*root, name.substr(dot + 1));
    return nullptr;
}

// A fault planted in the software renderer's copy of a frame, to show that the comparison of the two
// renderers would see one: a piece or a cell of the board left out, or the whole board a pixel aside.
void PlantFault(engine::FrameList& list, const std::string& fault) {
    auto& sprites = list.sprites;
    auto first = [&](const char* prefix) {
        return std::find_if(sprites.begin(), sprites.end(),
                            [&](const engine::FrameSprite& d) { return d.group >= 0 && d.id.rfind(prefix, 0) == 0; });
    };
    if (fault == "piece" || fault == "cell") {
        auto at = first(fault == "piece" ? "piece/" : "board/cell");
        if (at != sprites.end()) sprites.erase(at);
    } else if (fault == "shift") {
        for (engine::FrameSprite& d : sprites)
            if (d.group >= 0) d.center.x += 1;
        for (engine::FrameGroup& g : list.groups) g.origin.x += 1;
    }
}

// The frame drawn by the GPU and by the software renderer, compared pixel by pixel: over the whole
// frame and over the board's box, how many pixels differ by more than 8 levels in a channel, the share
// of such pixels in the worst tile of 32 x 32, and the largest difference. `options`: "turn=D" draws the board turned D
// degrees more than it stands, "fault=piece|cell|shift" plants a fault in the software renderer's copy,
// "recolour" draws the frame in other colours first (the compared frame then only recolours it).
std::string CompareRenderers(const std::string& options) {
    engine::GlRenderer* gl = s_App->gpu();
    if (!gl) return "{\"error\":\"the frames are drawn in software\"}";
    float turn = 0;
    std::string fault;
    bool recolour = false;
    std::istringstream in(options);
    for (std::string word; in >> word;) {
        if (word.rfind("turn=", 0) == 0)
            turn = std::strtof(word.c_str() + 5, nullptr);
        else if (word.rfind("fault=", 0) == 0)
            fault = word.substr(6);
        else if (word == "recolour")
            recolour = true;
    }
    auto* board = s_World->FindObjectOfType<engine::RigidSpriteGroup>();
    float was = board ? board->transform().localRotation() : 0;
    if (board && turn != 0) board->transform().SetLocalRotation(was + turn);
    engine::FrameList list;
    list.Collect(*s_World, engine::Screen::width(), engine::Screen::height(), engine::SpritePictures::IsKnown);
    if (board && turn != 0) board->transform().SetLocalRotation(was);
    if (recolour) {
        // The same frame in other colours first, written out whole (after a blank one), so that the
        // compared one only recolours it.
        engine::FrameList blank;
        blank.width = list.width, blank.height = list.height;
        gl->Paint(blank);
        engine::FrameList other = list;
        auto invert = [](engine::Color c) { return engine::Color{1 - c.r, 1 - c.g, 1 - c.b, c.a}; };
        for (engine::FrameSprite& d : other.sprites) d.tint = invert(d.tint);
        for (engine::FrameUIItem& u : other.ui) u.color = invert(u.color);
        gl->Paint(other);
    }
    engine::FrameList drawn = list;
    gl->Paint(drawn);
    const bool recoloured = gl->recoloured();
    std::vector<uint8_t> gpu = gl->ReadPixels();
    engine::FrameList soft = list;
    PlantFault(soft, fault);
    engine::SoftwareRenderer& sw = s_App->frame();
    sw.Resize(list.width, list.height);
    sw.Paint(soft);
    sw.Invalidate();
    SDL_Surface* surface = sw.surface();
    // The board's box: every sprite that turns with it, with room for a turned corner.
    float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
    for (const engine::FrameSprite& d : list.sprites)
        if (d.group >= 0) {
            float r = std::max(std::abs(d.size.x), std::abs(d.size.y)) * 0.75f;
            bx0 = std::min(bx0, d.center.x - r), by0 = std::min(by0, d.center.y - r);
            bx1 = std::max(bx1, d.center.x + r), by1 = std::max(by1, d.center.y + r);
        }
    long pixels = 0, differing = 0, boardPixels = 0, boardDiffering = 0;
    int largest = 0;
    // Differing pixels per tile of 32 x 32: a thin edge crosses a tile, a missing piece fills it.
    constexpr int TILE = 32;
    const int tilesX = (list.width + TILE - 1) / TILE;
    std::vector<int> tiles(static_cast<size_t>(tilesX) * ((list.height + TILE - 1) / TILE), 0);
    for (int y = 0; y < list.height; ++y) {
        const uint8_t* a = gpu.data() + static_cast<size_t>(y) * list.width * 4;
        const uint8_t* b = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < list.width; ++x) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[x * 4 + k]) - int(b[x * 4 + k])));
            largest = std::max(largest, d);
            bool off = d > 8;
            ++pixels, differing += off;
            tiles[static_cast<size_t>(y / TILE) * tilesX + x / TILE] += off;
            if (x >= bx0 && x < bx1 && y >= by0 && y < by1) ++boardPixels, boardDiffering += off;
        }
    }
    const int worstTile = tiles.empty() ? 0 : *std::max_element(tiles.begin(), tiles.end());
    // The canvas shows the frame the game is at, not the one compared.
    s_App->Render(*s_World);
    std::ostringstream out;
    out << "{\"pixels\":" << pixels << ",\"differing\":" << differing << ",\"boardPixels\":" << boardPixels
        << ",\"boardDiffering\":" << boardDiffering << ",\"largest\":" << largest
        << ",\"worstTile\":" << worstTile / double(TILE * TILE) << ",\"recoloured\":" << (recoloured ? "true" : "false")
        << "}";
    return out.str();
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

// "X Y BX BY BW BH": the screen pixel at the centre of the named button, so that a test can touch it
// there, and the box that takes its presses; empty when there is no such button.
EMSCRIPTEN_KEEPALIVE const char* qt_harness_locate(const char* name) {
    s_Result.clear();
    // "cell R C": the centre of a board cell (a box of no size), for touches on the board.
    int row = 0, col = 0;
    char extra = 0;
    if (s_World && name && std::sscanf(name, "cell %d %d%c", &row, &col, &extra) == 2) {
        std::string why;
        if (auto px = ScriptRunner::CellOnScreen(*s_World, row, col, why)) {
            const std::string x = std::to_string(px->x), y = std::to_string(px->y);
            s_Result = x + " " + y + " " + x + " " + y + " 0 0";
        }
        return s_Result.c_str();
    }
    engine::Button* button = s_World ? NamedButton(name ? name : "") : nullptr;
    auto* rt = button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (rt) {
        s_World->System<engine::UILayoutSystem>().Refresh(*s_World);
        engine::Vec2 c = rt->screenCenter();
        // The box a press lands in: the face and any clear pad round it that takes presses for it.
        engine::Rect box = rt->screenRect();
        for (engine::Graphic* g : button->gameObject()->GetComponentsInChildren<engine::Graphic>()) {
            if (!g->raycastTarget() || g->gameObject()->GetComponentInParent<engine::Button>() != button) continue;
            engine::Rect r = g->screenRect();
            float x0 = std::min(box.x, r.x), y0 = std::min(box.y, r.y);
            float x1 = std::max(box.x + box.w, r.x + r.w), y1 = std::max(box.y + box.h, r.y + r.h);
            box = {x0, y0, x1 - x0, y1 - y0};
        }
        s_Result = std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(box.x) + " " +
                   std::to_string(box.y) + " " + std::to_string(box.w) + " " + std::to_string(box.h);
    }
    return s_Result.c_str();
}

// The GPU renderer's frame against the software renderer's (CompareRenderers), as JSON.
EMSCRIPTEN_KEEPALIVE const char* qt_harness_compare(const char* options) {
    s_Result = s_World && s_App ? CompareRenderers(options ? options : "") : "{\"error\":\"the game has not started\"}";
    return s_Result.c_str();
}

// One frame as the browser runs it (fixed step; drawn and shown when the picture changed), for
// measuring a frame's cost. 1 when it drew, 2 when it only recoloured the frame before it (the GPU's
// quads given new colours, or the software frame painted again in the box round them).
EMSCRIPTEN_KEEPALIVE int qt_harness_frame() {
    if (!s_World || !s_App) return 0;
    s_World->Tick(s_App->step());
    if (!s_App->RenderIfChanged(*s_World)) return 0;
    engine::GlRenderer* gl = s_App->gpu();
    return (gl ? gl->recoloured() : s_App->frame().paintedInPart()) ? 2 : 1;
}

// The game frames the page's own loop has run so far (drawn: of them, those it drew), for measuring
// what a still screen costs.
EMSCRIPTEN_KEEPALIVE int qt_harness_loop_frames(int drawn) {
    if (!s_App) return 0;
    return static_cast<int>(drawn ? s_App->framesDrawn() : s_App->framesRun());
}
}
