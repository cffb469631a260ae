// Compositing into a frame: premultiplied copies that stay inside the frame, turned copies whose edges
// fade instead of stepping, tints that are told apart, and the circle cover's rim.
#include "engine/render/software/pixmap.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/math.h"
#include "engine/render/software/software_renderer.h"

using namespace engine;

namespace {

// A frame of w x h pixels with a guard row of sentinels above and below, to catch writes outside it.
struct Frame {
    static constexpr uint8_t GUARD = 0x5a;
    int w, h;
    std::vector<uint8_t> bytes;
    Frame(int w_, int h_, std::array<uint8_t, 3> rgb)
        : w(w_), h(h_), bytes(static_cast<size_t>(w_) * (h_ + 2) * 4, GUARD) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, {rgb[0], rgb[1], rgb[2], 255});
    }
    pixel::Target target() { return {bytes.data() + w * 4, w, h, w * 4}; }
    uint8_t* At(int x, int y) { return bytes.data() + (static_cast<size_t>(y + 1) * w + x) * 4; }
    void Set(int x, int y, std::array<uint8_t, 4> p) { std::copy(p.begin(), p.end(), At(x, y)); }
    std::array<int, 4> Get(int x, int y) {
        uint8_t* p = At(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    bool GuardsIntact() const {
        for (int i = 0; i < w * 4; ++i)
            if (bytes[i] != GUARD || bytes[bytes.size() - 1 - i] != GUARD) return false;
        return true;
    }
};

// A solid square of straight-alpha colour, side n.
Pixmap Square(int n, std::array<uint8_t, 4> rgba) {
    std::vector<uint8_t> px;
    for (int i = 0; i < n * n; ++i) px.insert(px.end(), rgba.begin(), rgba.end());
    return Pixmap::FromStraight(px.data(), n, n, n * 4);
}

}  // namespace

TEST(Pixmap, HalfTransparentCopyBlendsLikeStraightAlphaOver) {
    Frame f(4, 4, {0, 0, 200});
    pixel::Blit(f.target(), Square(2, {255, 0, 0, 128}), 1, 1);
    // 255 * 128/255 over 200 * 127/255.
    EXPECT_EQ(f.Get(1, 1), (std::array<int, 4>{128, 0, 100, 255}));
    EXPECT_EQ(f.Get(0, 0), (std::array<int, 4>{0, 0, 200, 255}));
    EXPECT_EQ(f.Get(3, 3), (std::array<int, 4>{0, 0, 200, 255}));
}

// Pictures hanging over every edge, or wholly off the frame, write only the pixels they cover.
TEST(Pixmap, CopiesAndTurnedCopiesStayInsideTheFrame) {
    struct Case {
        int x, y;
        int covered;  // frame pixels the 6 x 6 square covers there
    } cases[] = {{-3, -3, 9}, {5, 5, 9}, {-3, 2, 18}, {2, 5, 18}, {-10, 0, 0}, {0, 9, 0}, {-1, -1, 25}, {1, 1, 36}};
    for (const Case& c : cases) {
        Frame f(8, 8, {0, 0, 0});
        pixel::Blit(f.target(), Square(6, {255, 255, 255, 255}), c.x, c.y);
        int white = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) white += f.Get(x, y)[0] == 255;
        EXPECT_EQ(white, c.covered) << c.x << "," << c.y;
        EXPECT_TRUE(f.GuardsIntact()) << c.x << "," << c.y;
        // Turned, the square may reach further; it must still never leave the frame.
        Frame g(8, 8, {0, 0, 0});
        pixel::BlitTurned(g.target(), Square(6, {255, 255, 255, 255}), c.x + 3.f, c.y + 3.f, 6, 6, 37, c.x < 0);
        EXPECT_TRUE(g.GuardsIntact()) << c.x << "," << c.y;
    }
}

// Unturned, the sampled copy lands texel on pixel; a quarter turn at whole pixels is the turned picture.
TEST(Pixmap, TurnedCopyMatchesThePictureAtWholeAngles) {
    // Left half red, right half green, top row blue: tells every quarter turn and the mirror apart.
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::array<uint8_t, 4> c = y == 0  ? std::array<uint8_t, 4>{0, 0, 255, 255}
                                       : x < 2 ? std::array<uint8_t, 4>{255, 0, 0, 255}
                                               : std::array<uint8_t, 4>{0, 255, 0, 255};
            px.insert(px.end(), c.begin(), c.end());
        }
    Pixmap pm = Pixmap::FromStraight(px.data(), 4, 4, 16);
    struct Case {
        float angle;
        bool flip;
        Pixmap expected;
    } cases[] = {{0, false, pm},
                 {90, false, pm.QuarterTurned(1)},
                 {180, false, pm.QuarterTurned(2)},
                 {-90, false, pm.QuarterTurned(3)},
                 {0, true, pm.Mirrored()}};
    for (const Case& c : cases) {
        Frame turned(6, 6, {0, 0, 0}), copied(6, 6, {0, 0, 0});
        pixel::BlitTurned(turned.target(), pm, 3, 3, 4, 4, c.angle, c.flip);
        pixel::Blit(copied.target(), c.expected, 1, 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(turned.Get(x, y), copied.Get(x, y)) << c.angle << " at " << x << "," << y;
    }
    // Counter-clockwise on screen: after a quarter turn the blue top row is the left column.
    Pixmap q = pm.QuarterTurned(1);
    EXPECT_EQ(q.Line(2)[0], pm.Line(0)[1]);
    EXPECT_EQ(pixel::AlphaOf(q.Line(3)[3]), 255);
    EXPECT_NE(q.Line(3)[1], pm.Line(0)[1]);
}

// At 30 degrees the square's edge pixels are partly covered, so the edge fades over a pixel instead
// of stepping between covered and bare.
TEST(Pixmap, TurnedEdgesAreSmooth) {
    Frame f(40, 40, {0, 0, 0});
    pixel::BlitTurned(f.target(), Square(24, {255, 255, 255, 255}), 20, 20, 24, 24, 30, false);
    int partial = 0, full = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            int v = f.Get(x, y)[0];
            partial += v > 20 && v < 235;
            full += v >= 235;
        }
    // The rim is about the perimeter long (4 x 24 pixels); the inside is about the area.
    EXPECT_GT(partial, 60);
    EXPECT_NEAR(full, 24 * 24 - 2 * 24, 60);
    EXPECT_TRUE(f.GuardsIntact());
}

TEST(Pixmap, CircleCoverRimIsSoftAndAlphaBlends) {
    Frame f(41, 41, {0, 0, 0});
    pixel::CircleCover(f.target(), 0, 0, 41, 41, 20.5f, 20.5f, 10, Color{1, 1, 1, 1});
    // Along the middle row: the hole, one soft pixel at the radius, then the cover.
    EXPECT_EQ(f.Get(20, 20)[0], 0);
    EXPECT_EQ(f.Get(28, 20)[0], 0);
    int rim = f.Get(30, 20)[0];  // its centre lies exactly on the radius
    EXPECT_GT(rim, 100);
    EXPECT_LT(rim, 155);
    EXPECT_EQ(f.Get(32, 20)[0], 255);
    EXPECT_EQ(f.Get(0, 0)[0], 255);
    // The same hole in a half-clear cover lets half of the frame show through around it.
    Frame g(41, 41, {0, 0, 200});
    pixel::CircleCover(g.target(), 0, 0, 41, 41, 20.5f, 20.5f, 10, Color{1, 1, 1, 0.5f});
    EXPECT_EQ(g.Get(0, 0), (std::array<int, 4>{128, 128, 228, 255}));
    EXPECT_EQ(g.Get(20, 20), (std::array<int, 4>{0, 0, 200, 255}));
    // Only the given rectangle is covered.
    Frame h(41, 41, {0, 0, 0});
    pixel::CircleCover(h.target(), 0, 0, 10, 41, 20.5f, 20.5f, 0, Color{1, 1, 1, 1});
    EXPECT_EQ(h.Get(9, 40)[0], 255);
    EXPECT_EQ(h.Get(10, 0)[0], 0);
}

// The same sprite in two tints in one frame shows both: the tint is part of what is kept.
TEST(Pixmap, OneSpriteInTwoTintsKeepsBoth) {
    SoftwareRenderer r(100, 50);
    ASSERT_TRUE(r.ok());
    r.Clear(Color::Hex(0x000000));
    r.DrawSprite("ui/dot", {25, 25}, {40, 40}, 0, Color::Hex(0xff0000));
    r.DrawSprite("ui/dot", {75, 25}, {40, 40}, 0, Color::Hex(0x0000ff));
    r.DrawSprite("ui/dot", {75, 25}, {20, 20}, 30, Color::Hex(0x00ff00, 0.5f));
    EXPECT_EQ(r.PixelAt(25, 25), 0xff0000ffu);
    EXPECT_EQ(r.PixelAt(75, 12), 0x0000ffffu);
    uint32_t mixed = r.PixelAt(75, 25);  // half green over the blue
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xff), 128, 2);
    EXPECT_NEAR(static_cast<int>(mixed >> 8 & 0xff), 127, 2);
}

// A ring: its rows come in two spans and its clear middle is skipped when turned; neither may change
// what is drawn.
TEST(Pixmap, RingsClearMiddleIsSkippedWithoutChangingThePicture) {
    const int n = 64;
    std::vector<uint8_t> px;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool band = x < 10 || y < 10 || x >= n - 10 || y >= n - 10;
            uint8_t a = band ? static_cast<uint8_t>(x == 0 || y == 0 ? 100 : 255) : 0;
            px.insert(px.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, a});
        }
    Pixmap ring = Pixmap::FromStraight(px.data(), n, n, n * 4);
    ASSERT_EQ(ring.rows[n / 2].count, 2);
    ASSERT_GT(ring.holeX1 - ring.holeX0, 30);
    Pixmap plain = ring;
    plain.holeX0 = plain.holeX1 = plain.holeY0 = plain.holeY1 = 0;
    auto background = [] {
        Frame f(100, 100, {0, 0, 0});
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                f.Set(x, y, {static_cast<uint8_t>(x * 2), 40, static_cast<uint8_t>(y * 2), 255});
        return f;
    };
    for (float angle : {0.f, 17.f, 45.f, 90.f, 200.f, -33.f}) {
        Frame skipped = background(), walked = background();
        pixel::BlitTurned(skipped.target(), ring, 50.3f, 49.6f, n, n, angle, false);
        pixel::BlitTurned(walked.target(), plain, 50.3f, 49.6f, n, n, angle, false);
        EXPECT_TRUE(skipped.bytes == walked.bytes) << angle;
    }
    // Copied upright, the two spans of a row give what a pixel-by-pixel "over" gives.
    Frame copied = background(), turned = background();
    pixel::Blit(copied.target(), ring, 18, 18);
    pixel::BlitTurned(turned.target(), plain, 50, 50, n, n, 0, false);
    EXPECT_TRUE(copied.bytes == turned.bytes);
}
