// The software renderer: frames drawn with no display, screenshots, the circle cover, and the
// showcase board with every piece kind.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include "content/sprite_art.h"
#include "engine/log.h"
#include "engine/render/software/png_writer.h"
#include "engine/render/software/software_renderer.h"
#include "engine/render/sprite_pictures.h"
#include "engine/rigid_sprite_group.h"
#include "engine/screen.h"
#include "engine/ui/material.h"
#include "tests/engine/png_read.h"
#include "tests/engine/render_scene.h"

using namespace engine;
using png_read::DecodeOurPng;
using png_read::Get32;

namespace {

struct Rgb {
    int r, g, b;
};
Rgb At(SoftwareRenderer& r, int x, int y) {
    uint32_t p = r.PixelAt(x, y);
    return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff)};
}
bool Near(Rgb a, Rgb b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace

TEST(SoftwareRender, SpritesLandWhereTheCameraPutsThemInLayerOrder) {
    World world;
    Camera* cam = world.CreateObject("Cam")->AddComponent<Camera>();
    cam->SetOrthographicSize(4.8f);  // 100 px per unit on 540 x 960
    cam->SetBackgroundColor(Color::Hex(0x102030));
    // A plain white block under a red-tinted one, both centred at world (1, 1) = pixel (370, 380).
    render_scene::Sprite(world, "", 1, 1, 5, 1)->SetColor(Color::Hex(0xff0000));
    render_scene::Sprite(world, "", 1, 1, 0, 2);
    render_scene::Sprite(world, "piece/coin", -1, -1, 0, 1);
    SoftwareRenderer r(Screen::width(), Screen::height());
    ASSERT_TRUE(r.ok());
    r.Render(world);
    EXPECT_TRUE(Near(At(r, 5, 5), {0x10, 0x20, 0x30}));
    EXPECT_TRUE(Near(At(r, 370, 380), {255, 0, 0}));           // the higher order on top
    EXPECT_TRUE(Near(At(r, 370 + 70, 380), {255, 255, 255}));  // the bigger one shows around it
    Rgb coin = At(r, 170, 580);
    EXPECT_GT(coin.r, 200);  // golden
    EXPECT_LT(coin.b, 120);
}

TEST(SoftwareRender, CircleCoverLeavesAHoleAtItsCentre) {
    World world;
    GameObject* root = world.CreateObject("UIRoot");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    GameObject* cover = world.CreateObject("Cover", &root->transform());
    cover->AddComponent<RectTransform>()->Stretch();
    auto* img = cover->AddComponent<Image>();
    img->SetColor(Color::Hex(0x000000));
    auto mat = std::make_shared<Material>(Shader::Find("UI/UIClipImage"));
    // Centre 200 canvas units right of the middle (100 px at scale 0.5), 100 px radius.
    mat->SetVector("_Center", {200, 0, 0, 0});
    mat->SetFloat("_Silder", 100);
    img->SetMaterial(mat);
    world.Tick(1 / 60.f);
    SoftwareRenderer r(Screen::width(), Screen::height());
    r.Render(world);
    Rgb bg = At(r, 370, 480);  // inside: the background shows
    EXPECT_FALSE(Near(bg, {0, 0, 0}));
    EXPECT_TRUE(Near(At(r, 370 + 95, 480), bg, 40));
    EXPECT_TRUE(Near(At(r, 370 + 110, 480), {0, 0, 0}));
    EXPECT_TRUE(Near(At(r, 20, 20), {0, 0, 0}));
    // Closed all the way: nothing shows through.
    mat->SetFloat("_Silder", 0);
    r.Render(world);
    EXPECT_TRUE(Near(At(r, 370, 480), {0, 0, 0}, 2));
}

// The engine has no pictures of its own: without a painter, or with one that lacks a function, every
// sprite is a white rectangle of the size asked, warned about once per id, and nothing keeps its shape.
TEST(SoftwareRender, WithoutAPainterEverySpriteIsAWhiteRectangle) {
    struct Case {
        const char* name;
        SpritePainter painter;
    };
    const Case cases[] = {
        {"none", {}},
        {"no paint function",
         {[](const std::string&) { return true; }, [](const std::string&) { return true; }, nullptr}},
    };
    for (const Case& c : cases) {
        SpritePictures::Register(c.painter);
        ScopedLogCapture log;
        EXPECT_FALSE(SpritePictures::IsKnown("piece/player")) << c.name;
        EXPECT_FALSE(SpritePictures::IsSquare("piece/player")) << c.name;
        SpriteImage img = SpritePictures::Paint(std::string("piece/player_") + c.name, 0, 3);
        ASSERT_EQ(img.width, 1) << c.name;
        ASSERT_EQ(img.height, 3) << c.name;
        EXPECT_EQ(img.rgba, std::vector<uint8_t>(1 * 3 * 4, 255)) << c.name;
        SpritePictures::Paint(std::string("piece/player_") + c.name, 5, 5);
        EXPECT_EQ(log->Count(std::string("Unknown sprite: piece/player_") + c.name), 1u) << c.name;
    }
    SpriteArt::Register();
    EXPECT_TRUE(SpritePictures::IsKnown("piece/player"));
}

TEST(SoftwareRender, PngHasTheRightFrameAndChecksums) {
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    for (PngBlocks blocks : {PngBlocks::Stored, PngBlocks::Deflated}) {
        std::string png = EncodePng(2, 2, px, 8, blocks);
        ASSERT_GT(png.size(), 8u + 25 + 12);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
        // The CRC of an empty IEND chunk is a fixed value.
        EXPECT_EQ(png.substr(png.size() - 4), std::string("\xae\x42\x60\x82", 4));
        // And of the header chunk, over its type and body.
        EXPECT_EQ(Get32(png, 29), crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
        EXPECT_EQ(DecodeOurPng(png, 2, 2), std::vector<uint8_t>(std::begin(px), std::end(px)));
    }
    ScopedLogCapture log;
    EXPECT_FALSE(WritePng("/proc/no/such/dir/x.png", 2, 2, px, 8));
    EXPECT_TRUE(log->Contains("Cannot write screenshot"));
}

// Rows padded beyond their pixels, bytes that wrap when filtered, and a picture over one stored block.
TEST(SoftwareRender, PngRoundTripsThroughBothBlockKinds) {
    const int w = 150, h = 120, pitch = w * 4 + 12;
    std::vector<uint8_t> px(static_cast<size_t>(pitch) * h, 0xee);
    std::vector<uint8_t> packed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) {
            uint8_t v = static_cast<uint8_t>((x * 7 + y * 13) ^ (y % 3 == 0 ? 0xff : 0));
            px[static_cast<size_t>(y) * pitch + x] = v;
            packed.push_back(v);
        }
    for (PngBlocks blocks : {PngBlocks::Stored, PngBlocks::Deflated})
        EXPECT_EQ(DecodeOurPng(EncodePng(w, h, px.data(), pitch, blocks), w, h), packed);
}

TEST(SoftwareRender, ShowcaseBoardScreenshot) {
    World world;
    render_scene::Build(world);
    world.Tick(1 / 60.f);
    SoftwareRenderer r(Screen::width(), Screen::height());
    ScopedLogCapture log;
    r.Render(world);
    EXPECT_EQ(log->CountLevel(LogLevel::Warning) + log->CountLevel(LogLevel::Error), 0u);
    std::string path = std::string(QT_BINARY_DIR) + "/pieces.png";
    ASSERT_TRUE(r.SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    // Deflated, the flat colours of the game come to a small fraction of the raw frame.
    EXPECT_GT(static_cast<long>(in.tellg()), 1000L);
    EXPECT_LT(static_cast<long>(in.tellg()), 540L * 960 * 4 / 8);
}

// A board that turns as one is drawn as one picture only where that keeps the order of drawing: a
// sprite from outside sorted between its sprites stays between them, and one turned against the
// board (as the hero counter-turns) is drawn by itself. Either way the frame is the one drawn sprite
// by sprite.
TEST(SoftwareRender, TurnedGroupKeepsTheOrderOfDrawing) {
    World world;
    Camera* cam = world.CreateObject("Cam")->AddComponent<Camera>();
    cam->SetOrthographicSize(4.8f);  // 100 px per unit on 540 x 960, the centre at pixel (270, 480)
    cam->SetBackgroundColor(Color::Hex(0x102030));
    GameObject* board = world.CreateObject("Board");
    board->AddComponent<RigidSpriteGroup>();
    board->transform().SetLocalRotation(30);
    render_scene::Sprite(world, "board/frame", 0, 0, 0, 3, 0, board);
    render_scene::Sprite(world, "board/cell", 1, 0, 0, 0.8f, 0, board);
    render_scene::Sprite(world, "", 0, 0, 1, 1)
        ->SetColor(Color::Hex(0xff0000));  // not the board's, between its sprites
    render_scene::Sprite(world, "board/cell", 0, 0, 2, 0.6f, 0, board);
    render_scene::Sprite(world, "board/cell", -1, 0, 2, 0.6f, 0, board);
    render_scene::Sprite(world, "piece/static", 0, -1, 3, 0.8f, -30, board);  // upright on screen
    world.Tick(1 / 60.f);
    SoftwareRenderer asOne(Screen::width(), Screen::height()), each(Screen::width(), Screen::height());
    ASSERT_TRUE(asOne.ok());
    each.SetGroupsDrawnAsOne(false);
    asOne.Render(world);
    each.Render(world);

    Rgb centre = At(asOne, 270, 480), red = At(asOne, 315, 525);
    EXPECT_GT(centre.g, 200) << "the small cell lies over the red block";
    EXPECT_GT(red.r, 200) << "the red block lies over the frame";
    EXPECT_LT(red.g, 60);
    // The board's cell at (1, 0) turned 30 degrees, the frame beside it, the other small cell, the
    // block turned back upright (at (0, -1) of the board: (50, 87) px right of and below the centre).
    const std::vector<std::pair<int, int>> points = {{270, 480}, {315, 525}, {357, 430}, {210, 376},
                                                     {183, 530}, {320, 567}, {345, 567}};
    for (auto [x, y] : points) {
        Rgb a = At(asOne, x, y), b = At(each, x, y);
        EXPECT_TRUE(Near(a, b, 12)) << "at (" << x << ", " << y << "): " << a.r << " " << a.g << " " << a.b
                                    << " against " << b.r << " " << b.g << " " << b.b;
    }
}

// A frame is painted again only when what it shows changed: the showcase scene left alone paints
// once; each change below (a sprite moved, recoloured or turned, a text, a UI box, the wipe's hole,
// the frame's size) paints exactly once more, and the picture then is the one a full render draws.
TEST(SoftwareRender, PaintsOnlyWhenTheFrameChanged) {
    World world;
    render_scene::Build(world);
    GameObject* wipeRoot = world.CreateObject("WipeRoot");
    wipeRoot->AddComponent<RectTransform>();
    wipeRoot->AddComponent<Canvas>()->SetSortingOrder(10);
    wipeRoot->AddComponent<CanvasScaler>();
    GameObject* cover = world.CreateObject("Cover", &wipeRoot->transform());
    cover->AddComponent<RectTransform>()->Stretch();
    auto* img = cover->AddComponent<Image>();
    auto mat = std::make_shared<Material>(Shader::Find("UI/UIClipImage"));
    mat->SetFloat("_Silder", 2000);
    img->SetMaterial(mat);
    world.Tick(1 / 60.f);
    SoftwareRenderer r(Screen::width(), Screen::height());
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.RenderIfChanged(world)) << "the first frame is always painted";
    world.Tick(1 / 60.f);
    EXPECT_FALSE(r.RenderIfChanged(world)) << "nothing moved";

    auto* coin = world.Find("piece/coin")->GetComponent<SpriteRenderer>();
    auto* label = world.FindObjectOfType<Text>();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a sprite moved half a pixel",
         [&] {
             coin->transform().SetLocalPosition(coin->transform().localPosition() + Vec3{0.01f, 0, 0});
         }},
        {"a sprite recoloured",
         [&] {
             coin->SetColor({1, 1, 1, 0.5f});
         }},
        {"the board turned", [&] { render_scene::TurnBoard(world, 30); }},
        {"the board turned a little more", [&] { render_scene::TurnBoard(world, 30.5f); }},
        {"a text changed", [&] { label->SetText("Level 13"); }},
        {"a UI box hidden", [&] { world.Find("ui/lock")->SetActive(false); }},
        {"the wipe's hole shrank", [&] { mat->SetFloat("_Silder", 300); }},
        {"the frame resized", [&] { Screen::SetSize(600, 960); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        world.Tick(1 / 60.f);
        EXPECT_TRUE(r.RenderIfChanged(world)) << what;
        world.Tick(1 / 60.f);
        EXPECT_FALSE(r.RenderIfChanged(world)) << what << ", then nothing";
    }
    SoftwareRenderer full(Screen::width(), Screen::height());
    full.Render(world);
    ASSERT_EQ(r.width(), full.width());
    int differing = 0;
    for (int y = 0; y < r.height(); y += 3)
        for (int x = 0; x < r.width(); x += 3) differing += r.PixelAt(x, y) != full.PixelAt(x, y);
    EXPECT_EQ(differing, 0) << "the frame kept on screen is the one a full render paints";
    r.Invalidate();
    EXPECT_TRUE(r.RenderIfChanged(world)) << "a lost picture is painted again";
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

// A frame that differs only in colours (the door lamp's glow) is painted again only in the box round
// them, and every pixel of it comes out as a whole frame's does; other changes paint the whole frame.
TEST(SoftwareRender, ARecolouringPaintsOnlyItsBoxAndLooksAsAWholeFrame) {
    World world;
    render_scene::Build(world);
    world.Tick(1 / 60.f);
    SoftwareRenderer r(Screen::width(), Screen::height());
    ASSERT_TRUE(r.RenderIfChanged(world));
    EXPECT_FALSE(r.paintedInPart()) << "the first frame is painted whole";
    auto* coin = world.Find("piece/coin")->GetComponent<SpriteRenderer>();
    auto* lock = world.Find("ui/lock")->GetComponent<Image>();
    auto* label = world.FindObjectOfType<Text>();
    const struct {
        const char* what;
        std::function<void()> change;
        bool inPart;
    } cases[] = {
        {"a board piece tinted",
         [&] {
             coin->SetColor({0.2f, 1, 0.4f, 1});
         },
         true},
        {"a UI picture recoloured",
         [&] {
             lock->SetColor({1, 0.3f, 0.3f, 0.6f});
         },
         true},
        {"both back",
         [&] {
             coin->SetColor({1, 1, 1, 1}), lock->SetColor({1, 1, 1, 1});
         },
         true},
        {"a text recoloured",
         [&] {
             label->SetColor({0, 0, 0, 1});
         },
         false},
        {"a piece moved",
         [&] {
             coin->transform().SetLocalPosition(coin->transform().localPosition() + Vec3{0.1f, 0, 0});
         },
         false},
        {"a tint on the turned board",
         [&] {
             render_scene::TurnBoard(world, 30), coin->SetColor({1, 0, 0, 1});
         },
         false},
        {"the board square again", [&] { render_scene::TurnBoard(world, 0); }, false},
        {"a tint on the square board",
         [&] {
             coin->SetColor({0, 0, 1, 1});
         },
         true},
    };
    for (const auto& c : cases) {
        c.change();
        world.Tick(1 / 60.f);
        ASSERT_TRUE(r.RenderIfChanged(world)) << c.what;
        EXPECT_EQ(r.paintedInPart(), c.inPart) << c.what;
        SoftwareRenderer full(Screen::width(), Screen::height());
        full.Render(world);
        int differing = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) differing += r.PixelAt(x, y) != full.PixelAt(x, y);
        EXPECT_EQ(differing, 0) << c.what << ": the frame on screen is not the one a whole frame paints";
    }
}

// Pictures for a turn are painted while the board still stands square, so the first turned frame
// paints none of its own: after warming, a frame of the board at 30 degrees leaves the picture
// count as it was, and looks as it does when drawn by a renderer that did not warm.
TEST(SoftwareRender, WarmingPaintsWhatTheFirstTurnDraws) {
    World world;
    render_scene::Build(world);
    world.Tick(1 / 60.f);
    SoftwareRenderer warmed(Screen::width(), Screen::height()), cold(Screen::width(), Screen::height());
    ASSERT_TRUE(warmed.RenderIfChanged(world));
    const size_t upright = warmed.cachedSprites();
    EXPECT_FALSE(warmed.WarmForTurns(0)) << "with no time to spare, one picture and no more";
    EXPECT_EQ(warmed.cachedSprites(), upright + 1);
    EXPECT_TRUE(warmed.WarmForTurns(1e6));
    const size_t ready = warmed.cachedSprites();
    EXPECT_GT(ready, upright) << "the board's layer draws its pictures at a size of its own";
    render_scene::TurnBoard(world, 30);
    world.Tick(1 / 60.f);
    ASSERT_TRUE(warmed.RenderIfChanged(world));
    EXPECT_EQ(warmed.cachedSprites(), ready) << "the turned frame painted pictures of its own";
    cold.Render(world);
    int differing = 0;
    for (int y = 0; y < warmed.height(); y += 2)
        for (int x = 0; x < warmed.width(); x += 2) differing += warmed.PixelAt(x, y) != cold.PixelAt(x, y);
    EXPECT_EQ(differing, 0);
}

// The browser's fonts are cut down to what the game writes; the first text with a character they
// have no glyph for tells the page once, and new font paths make the renderer open them anew.
TEST(SoftwareRender, AMissingGlyphIsToldOnceAndNewFontsAreTakenUp) {
    int told = 0;
    SoftwareRenderer::SetMissingGlyphListener([&] { ++told; });
    SoftwareRenderer r(400, 100);
    const Rect box{0, 0, 400, 100};
    struct Case {
        const char* text;
        int toldAfter;
    };
    // DejaVu Sans has Latin, the game's arrows and notes, but no kana.
    const std::vector<Case> cases = {
        {"Level 12", 0},          {"\xE2\x86\xBA \xE2\x99\xAB 180\xC2\xB0", 0},
        {"cut \xE2\x86", 0},      {"\xE3\x81\x82 kana", 1},
        {"\xE3\x81\x84 more", 1},
    };
    for (const Case& c : cases) {
        r.DrawText(c.text, box, 30, false, TextAnchor::MiddleCenter, {1, 1, 1, 1});
        EXPECT_EQ(told, c.toldAfter) << c.text;
    }
    const unsigned generation = SoftwareRenderer::FontGeneration();
    SoftwareRenderer::SetFontPaths("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(SoftwareRenderer::FontGeneration(), generation + 1);
    r.Clear({0, 0, 0, 1});
    r.DrawText("Level 12", box, 30, true, TextAnchor::MiddleCenter, {1, 1, 1, 1});
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) lit += (r.PixelAt(x, y) >> 24) > 128;
    EXPECT_GT(lit, 100) << "the text is drawn from the fonts opened anew";
    SoftwareRenderer::SetMissingGlyphListener(nullptr);
}
