// Pictures ready to composite into an RGBA frame: premultiplied 8-bit pixels in the frame's own byte
// order, with a transparent one-pixel border (so a filtered lookup never leaves the buffer) and, per
// row, where the visible pixels and the solid run among them lie. Drawing a sprite then touches only
// what it covers and copies its solid middle straight across.
//
// Plain C++ on 32-bit words, two channels per multiply: the same code serves every target the game
// builds for, the browser's included.
#pragma once
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Color;
struct SpriteImage;

struct Pixmap {
    // A run of visible pixels on one row, with the longest solid run inside it (columns, ends exclusive).
    struct Span {
        int begin = 0, solidBegin = 0, solidEnd = 0, end = 0;
    };
    // A row's visible pixels in one span, or two when a wide clear gap parts them (a ring, a shadow
    // whose middle lies under what casts it): the gap is then skipped, not walked.
    struct Row {
        Span spans[2];
        int count = 0;
    };
    int width = 0, height = 0;  // the picture, without the border
    std::vector<uint32_t> px;   // (width + 2) x (height + 2), border included
    std::vector<Row> rows;      // height entries
    // A clear rectangle in the middle of a ring-shaped picture (columns and rows, ends exclusive;
    // empty for most), which a turned copy skips instead of sampling.
    int holeX0 = 0, holeY0 = 0, holeX1 = 0, holeY1 = 0;

    int stride() const { return width + 2; }
    const uint32_t* Line(int y) const { return px.data() + static_cast<size_t>(y + 1) * stride() + 1; }
    uint32_t* Line(int y) { return px.data() + static_cast<size_t>(y + 1) * stride() + 1; }
    // Works out `rows` from the pixels; called once a picture is complete.
    void Index();

    // A straight-alpha RGBA picture (rows top to bottom), premultiplied.
    static Pixmap FromStraight(const uint8_t* rgba, int width, int height, int pitch);
    static Pixmap FromSprite(const SpriteImage& img);
    // Every pixel multiplied by the colour (alpha included).
    Pixmap Tinted(Color c) const;
    // Turned by a multiple of a quarter turn counter-clockwise as seen on screen, or mirrored left to right.
    Pixmap QuarterTurned(int quarters) const;
    Pixmap Mirrored() const;
};

namespace pixel {

// One frame's pixels: rows of `pitch` bytes, four bytes per pixel, alpha the fourth byte. Drawing
// touches only the clip box [clipX0, clipX1) x [clipY0, clipY1) (the whole target unless narrowed), and
// each pixel inside it comes out as it would without the clip; a turned picture (BlitTurned) ignores
// the clip.
struct Target {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = INT_MAX, clipY1 = INT_MAX;
    uint32_t* Line(int y) const { return reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch); }
    int left() const { return std::max(clipX0, 0); }
    int top() const { return std::max(clipY0, 0); }
    int right() const { return std::min(clipX1, width); }
    int bottom() const { return std::min(clipY1, height); }
};

// A colour as a premultiplied pixel.
uint32_t Premultiplied(Color c);
uint8_t AlphaOf(uint32_t p);

// Fills [x0, x1) x [y0, y1) (clipped) with the premultiplied colour, over what is there.
void Fill(const Target& t, int x0, int y0, int x1, int y1, uint32_t colour);
// The picture with its top-left corner at (x, y), unscaled, over what is there.
void Blit(const Target& t, const Pixmap& pm, int x, int y);
// The picture centred at (cx, cy), drawn w x h pixels and turned counter-clockwise by angleDeg, sampled
// between texels so that its edges fade over one pixel instead of stepping.
void BlitTurned(const Target& t, const Pixmap& pm, float cx, float cy, float w, float h, float angleDeg, bool flipX);
// Everything in [x0, x1) x [y0, y1) but a round hole of `radius` about (cx, cy), with a soft rim.
void CircleCover(const Target& t, int x0, int y0, int x1, int y1, float cx, float cy, float radius, Color c);

}  // namespace pixel
}  // namespace engine
