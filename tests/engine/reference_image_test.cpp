// The showcase frame (every piece kind, the board a third of the way through a turn, texts, buttons
// and a circle-wipe cover) compared with a small reference picture, so that a change to the renderer
// that moves, recolours or drops something players see does not pass unnoticed. Text and filtering may
// differ by a shade from one library version to the next; a picture with a few dozen changed pixels
// does not pass. The board stands turned in these frames, where an edge may land a fraction of a pixel
// from where it was (CompareNear); upright frames are held to the plain comparison.
//
// After a deliberate change of the look, write a new reference with QT_WRITE_REFERENCE=1 and look at it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/render/software/png_writer.h"
#include "engine/render/software/software_renderer.h"
#include "engine/screen.h"
#include "engine/ui/material.h"
#include "tests/engine/png_read.h"
#include "tests/engine/render_scene.h"

using namespace engine;

namespace {

constexpr int W = 180, H = 320;
// A pixel counts as changed when a channel is off by more than TOLERANCE; the frame passes with at most
// ALLOWED of them (a sprite one pixel to the side changes about 70).
constexpr int TOLERANCE = 24, ALLOWED = W * H / 2000;
const std::string REFERENCE = std::string(QT_FIXTURES_DIR) + "/render/showcase_turned_180x320.png";

struct ScreenSize {
    ScreenSize(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }
};

void AddCover(World& world, float radius) {
    GameObject* cover = world.CreateObject("Cover", &world.Find("UIRoot")->transform());
    cover->AddComponent<RectTransform>()->Stretch();
    auto* img = cover->AddComponent<Image>();
    img->SetColor(Color::Hex(0x1e1733));
    auto mat = std::make_shared<Material>(Shader::Find("UI/UIClipImage"));
    mat->SetFloat("_Silder", radius);
    img->SetMaterial(mat);
}

struct Difference {
    int changed = 0;  // pixels with a channel off by more than the tolerance
    int worst = 0;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    Difference d;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        int off = 0;
        for (int k = 0; k < 4; ++k) off = std::max(off, std::abs(a[i + k] - b[i + k]));
        d.worst = std::max(d.worst, off);
        d.changed += off > tolerance;
    }
    return d;
}

// As Compare, but a pixel of `a` counts as changed only when a channel lies more than `tolerance`
// outside what that channel spans over the 3 x 3 pixels about it in `b`: an edge moved by a fraction
// of a pixel stays inside that span, a shadow, a cell or a piece gone does not.
Difference CompareNear(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h, int tolerance) {
    Difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int off = 0;
            for (int k = 0; k < 4; ++k) {
                int lo = 255, hi = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                        int v = b[(static_cast<size_t>(ny) * w + nx) * 4 + k];
                        lo = std::min(lo, v), hi = std::max(hi, v);
                    }
                int v = a[(static_cast<size_t>(y) * w + x) * 4 + k];
                off = std::max(off, std::max(lo - v, v - hi));
            }
            d.worst = std::max(d.worst, off);
            d.changed += off > tolerance;
        }
    return d;
}

}  // namespace

TEST(ReferenceImage, ShowcaseFrameLooksAsBefore) {
    ScreenSize screen(W, H);
    World world;
    render_scene::Build(world);
    render_scene::TurnBoard(world, -30);
    AddCover(world, H * 0.42f);
    world.Tick(1 / 60.f);
    SoftwareRenderer r(W, H);
    ASSERT_TRUE(r.ok());
    r.Render(world);
    const uint8_t* px = static_cast<const uint8_t*>(r.surface()->pixels);
    std::vector<uint8_t> frame;
    for (int y = 0; y < H; ++y)
        frame.insert(frame.end(), px + y * r.surface()->pitch, px + y * r.surface()->pitch + W * 4);

    if (std::getenv("QT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WritePng(REFERENCE, W, H, frame.data(), W * 4));
        GTEST_SKIP() << "wrote " << REFERENCE;
    }
    std::ifstream in(REFERENCE, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << REFERENCE;
    std::string png((std::istreambuf_iterator<char>(in)), {});
    std::vector<uint8_t> reference = png_read::DecodeOurPng(png, W, H);
    ASSERT_EQ(reference.size(), frame.size());

    Difference d = CompareNear(frame, reference, W, H, TOLERANCE);
    if (d.changed > ALLOWED) {
        std::string actual = std::string(QT_BINARY_DIR) + "/showcase_turned_actual.png";
        WritePng(actual, W, H, frame.data(), W * 4);
        ADD_FAILURE() << d.changed << " pixels differ from the reference (worst by " << d.worst
                      << "); this frame is in " << actual;
    }
}

namespace {

// The board alone, larger, turned part of the way: each cell is about 43 pixels wide, so its rims, the
// gaps between cells and the shadow under the frame all show. A turned picture may place an edge a
// fraction of a pixel from where it was, which CompareNear lets pass; the shadow is faint (it darkens
// the background by about 25), so the tolerance sits well below that.
constexpr int BW = 360, BH = 640;
constexpr int BOARD_TOLERANCE = 12, BOARD_ALLOWED = BW * BH / 1000;
const std::string BOARD_REFERENCE = std::string(QT_FIXTURES_DIR) + "/render/board_turned_360x640.png";

std::vector<uint8_t> RenderTurnedBoard(const std::function<void(World&)>& change = {}) {
    ScreenSize screen(BW, BH);
    World world;
    render_scene::Build(world);
    render_scene::TurnBoard(world, -30);
    if (change) change(world);
    world.Tick(1 / 60.f);
    SoftwareRenderer r(BW, BH);
    if (!r.ok()) return {};
    r.Render(world);
    const auto* px = static_cast<const uint8_t*>(r.surface()->pixels);
    std::vector<uint8_t> frame;
    for (int y = 0; y < BH; ++y)
        frame.insert(frame.end(), px + y * r.surface()->pitch, px + y * r.surface()->pitch + BW * 4);
    return frame;
}

std::vector<uint8_t> BoardReference() {
    std::ifstream in(BOARD_REFERENCE, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    return in || !png.empty() ? png_read::DecodeOurPng(png, BW, BH) : std::vector<uint8_t>{};
}

}  // namespace

TEST(ReferenceImage, TurnedBoardLooksAsBefore) {
    std::vector<uint8_t> frame = RenderTurnedBoard();
    ASSERT_FALSE(frame.empty()) << "no software renderer";
    if (std::getenv("QT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WritePng(BOARD_REFERENCE, BW, BH, frame.data(), BW * 4));
        GTEST_SKIP() << "wrote " << BOARD_REFERENCE;
    }
    std::vector<uint8_t> reference = BoardReference();
    ASSERT_EQ(reference.size(), frame.size()) << "missing or unreadable " << BOARD_REFERENCE;
    Difference d = CompareNear(frame, reference, BW, BH, BOARD_TOLERANCE);
    if (d.changed > BOARD_ALLOWED) {
        std::string actual = std::string(QT_BINARY_DIR) + "/board_turned_actual.png";
        WritePng(actual, BW, BH, frame.data(), BW * 4);
        ADD_FAILURE() << d.changed << " pixels differ from the reference (worst by " << d.worst
                      << "); this frame is in " << actual;
    }
}

// What the turned board's comparison is there to catch: the shadow, the frame (the background then
// shows between the cells), one cell or one piece gone, or the board a few pixels to the side.
TEST(ReferenceImage, TurnedBoardComparisonCatchesWhatPlayersWouldSee) {
    std::vector<uint8_t> reference = BoardReference();
    ASSERT_FALSE(reference.empty()) << "missing " << BOARD_REFERENCE;
    auto hide = [](const char* name) { return [=](World& world) { world.Find(name)->SetActive(false); }; };
    const std::vector<std::pair<const char*, std::function<void(World&)>>> changes = {
        {"shadow gone", hide("board/shadow")},
        {"frame gone", hide("board/frame")},
        {"a cell gone",
         [](World& world) {
             // The empty cell in row 3, column 1 (the first cell of all lies under the hero).
             for (Transform* child : world.Find("Board")->transform().children())
                 if (child->gameObject().name() == "board/cell" && child->localPosition().x == -2 &&
                     child->localPosition().y == 0)
                     child->gameObject().SetActive(false);
         }},
        {"a coin gone", hide("piece/coin")},
        {"board 3 pixels aside",
         [](World& world) {
             world.Find("Board")->transform().SetLocalPosition({3 / 44.f, 0, 0});
         }},
    };
    for (const auto& [what, change] : changes) {
        std::vector<uint8_t> frame = RenderTurnedBoard(change);
        ASSERT_FALSE(frame.empty()) << "no software renderer";
        Difference d = CompareNear(frame, reference, BW, BH, BOARD_TOLERANCE);
        EXPECT_GT(d.changed, BOARD_ALLOWED) << what << " changes " << d.changed << " pixels";
    }
}

// The comparison itself: a sprite one pixel to the side, or a piece missing, is caught; the frame as
// it is, is not.
TEST(ReferenceImage, ComparisonCatchesASmallShift) {
    ScreenSize screen(W, H);
    auto render = [](float dx, bool dropCoin) {
        World world;
        render_scene::Build(world);
        if (dx != 0) world.Find("piece/movable")->transform().SetLocalPosition({1 + dx, -3, 0});
        if (dropCoin) world.Find("piece/coin")->SetActive(false);
        world.Tick(1 / 60.f);
        SoftwareRenderer r(W, H);
        r.Render(world);
        const auto* px = static_cast<const uint8_t*>(r.surface()->pixels);
        return std::vector<uint8_t>(px, px + static_cast<size_t>(r.surface()->pitch) * H);
    };
    std::vector<uint8_t> base = render(0, false);
    EXPECT_EQ(Compare(render(0, false), base, TOLERANCE).changed, 0);
    // One pixel is 1/22 of a world unit at this size.
    EXPECT_GT(Compare(render(1 / 22.f, false), base, TOLERANCE).changed, ALLOWED);
    EXPECT_GT(Compare(render(0, true), base, TOLERANCE).changed, ALLOWED);
}
