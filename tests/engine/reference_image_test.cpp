// The showcase frame (every piece kind, the board a third of the way through a turn, texts, buttons
// and a circle-wipe cover) compared with a small reference picture, so that a change to the renderer
// that moves, recolours or drops something players see does not pass unnoticed. Text and filtering may
// differ by a shade from one library version to the next; a picture with a few dozen changed pixels
// does not pass.
//
// After a deliberate change of the look, write a new reference with QT_WRITE_REFERENCE=1 and look at it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/backends/sdl/png_writer.h"
#include "engine/backends/sdl/software_renderer.h"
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
    for (int y = 0; y < H; ++y) frame.insert(frame.end(), px + y * r.surface()->pitch, px + y * r.surface()->pitch + W * 4);

    if (std::getenv("QT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WritePng(REFERENCE, W, H, frame.data(), W * 4));
        GTEST_SKIP() << "wrote " << REFERENCE;
    }
    std::ifstream in(REFERENCE, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << REFERENCE;
    std::string png((std::istreambuf_iterator<char>(in)), {});
    std::vector<uint8_t> reference = png_read::DecodeOurPng(png, W, H);
    ASSERT_EQ(reference.size(), frame.size());

    Difference d = Compare(frame, reference, TOLERANCE);
    if (d.changed > ALLOWED) {
        std::string actual = std::string(QT_BINARY_DIR) + "/showcase_turned_actual.png";
        WritePng(actual, W, H, frame.data(), W * 4);
        ADD_FAILURE() << d.changed << " pixels differ from the reference (worst by " << d.worst << "); this frame is in " << actual;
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
