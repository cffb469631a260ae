#include "engine/render/software/pixmap.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/math.h"
#include "engine/render/sprite_pictures.h"

namespace engine {

namespace {

// The frame stores R, G, B, A byte by byte; read as a 32-bit word, alpha sits at one end or the other.
constexpr bool LITTLE = std::endian::native == std::endian::little;
constexpr int ALPHA_SHIFT = LITTLE ? 24 : 0;
constexpr uint32_t LOW = 0x00ff00ffu;  // two of the four channels, spread so that a multiply cannot carry

uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return LITTLE ? r | g << 8 | b << 16 | a << 24 : r << 24 | g << 16 | b << 8 | a;
}
inline uint32_t Alpha(uint32_t p) { return (p >> ALPHA_SHIFT) & 0xff; }

// Every channel times f / 255, rounded.
inline uint32_t Scale(uint32_t p, uint32_t f) {
    uint32_t rb = (p & LOW) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & LOW)) >> 8) & LOW;
    uint32_t ag = ((p >> 8) & LOW) * f + 0x00800080u;
    ag = (ag + ((ag >> 8) & LOW)) & ~LOW;
    return rb | ag;
}
// Premultiplied "over".
inline uint32_t Over(uint32_t src, uint32_t dst) { return src + Scale(dst, 255 - Alpha(src)); }
// a + (b - a) * f / 256 on every channel, f in 0..256.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) {
    uint32_t rb = (((a & LOW) * (256 - f) + (b & LOW) * f) >> 8) & LOW;
    uint32_t ag = (((a >> 8) & LOW) * (256 - f) + ((b >> 8) & LOW) * f) & ~LOW;
    return rb | ag;
}

void BlendSpan(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t s = src[i], a = Alpha(s);
        if (a == 255)
            dst[i] = s;
        else if (a != 0)
            dst[i] = s + Scale(dst[i], 255 - a);
    }
}

void FillSpan(uint32_t* dst, int n, uint32_t colour) {
    uint32_t a = Alpha(colour);
    if (a == 255) {
        std::fill(dst, dst + n, colour);
    } else if (a != 0) {
        for (int i = 0; i < n; ++i) dst[i] = colour + Scale(dst[i], 255 - a);
    }
}

}  // namespace

namespace {

// Clear gaps narrower than this are walked: splitting them would save less than it costs.
constexpr int MIN_GAP = 16;

Pixmap::Span SpanOf(const uint32_t* line, int begin, int end) {
    Pixmap::Span s{begin, begin, begin, end};
    for (int i = begin; i < end;) {
        if (Alpha(line[i]) != 255) {
            ++i;
            continue;
        }
        int j = i;
        while (j < end && Alpha(line[j]) == 255) ++j;
        if (j - i > s.solidEnd - s.solidBegin) {
            s.solidBegin = i;
            s.solidEnd = j;
        }
        i = j;
    }
    return s;
}

}  // namespace

void Pixmap::Index() {
    rows.assign(height, Row{});
    for (int y = 0; y < height; ++y) {
        const uint32_t* line = Line(y);
        Row& r = rows[y];
        int begin = 0;
        while (begin < width && Alpha(line[begin]) == 0) ++begin;
        if (begin == width) continue;  // nothing to draw on this row
        int end = width;
        while (Alpha(line[end - 1]) == 0) --end;
        // The widest clear gap between the ends.
        int gapBegin = 0, gapEnd = 0;
        for (int i = begin; i < end;) {
            if (Alpha(line[i]) != 0) {
                ++i;
                continue;
            }
            int j = i;
            while (Alpha(line[j]) == 0) ++j;  // stops at `end - 1` at the latest, which is visible
            if (j - i > gapEnd - gapBegin) gapBegin = i, gapEnd = j;
            i = j;
        }
        if (gapEnd - gapBegin >= MIN_GAP) {
            r.spans[0] = SpanOf(line, begin, gapBegin);
            r.spans[1] = SpanOf(line, gapEnd, end);
            r.count = 2;
        } else {
            r.spans[0] = SpanOf(line, begin, end);
            r.count = 1;
        }
    }
    // The hole: the rows about the middle whose gaps span the middle column, and what all their gaps share.
    holeX0 = holeY0 = holeX1 = holeY1 = 0;
    const int mid = width / 2;
    auto gapAt = [&](int y, int& g0, int& g1) {
        const Row& r = rows[y];
        if (r.count != 2 || r.spans[0].end > mid || r.spans[1].begin <= mid) return false;
        g0 = r.spans[0].end, g1 = r.spans[1].begin;
        return true;
    };
    int g0, g1;
    if (height > 0 && gapAt(height / 2, g0, g1)) {
        int y0 = height / 2, y1 = height / 2 + 1, x0 = g0, x1 = g1, a, b;
        while (y0 > 0 && gapAt(y0 - 1, a, b)) --y0, x0 = std::max(x0, a), x1 = std::min(x1, b);
        while (y1 < height && gapAt(y1, a, b)) ++y1, x0 = std::max(x0, a), x1 = std::min(x1, b);
        if (x1 - x0 >= MIN_GAP && y1 - y0 >= MIN_GAP) holeX0 = x0, holeY0 = y0, holeX1 = x1, holeY1 = y1;
    }
}

Pixmap Pixmap::FromStraight(const uint8_t* rgba, int width, int height, int pitch) {
    Pixmap pm;
    pm.width = std::max(width, 0);
    pm.height = std::max(height, 0);
    pm.px.assign(static_cast<size_t>(pm.stride()) * (pm.height + 2), 0);
    for (int y = 0; y < pm.height; ++y) {
        const uint8_t* in = rgba + static_cast<size_t>(y) * pitch;
        uint32_t* out = pm.Line(y);
        for (int x = 0; x < pm.width; ++x, in += 4) {
            uint32_t a = in[3];
            out[x] = Scale(Pack(in[0], in[1], in[2], 255), a);
        }
    }
    pm.Index();
    return pm;
}

Pixmap Pixmap::FromSprite(const SpriteImage& img) {
    return FromStraight(img.rgba.data(), img.width, img.height, img.width * 4);
}

Pixmap Pixmap::Tinted(Color c) const {
    Pixmap pm = *this;
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    // Premultiplied: the colour channels carry the tint's alpha too.
    const uint32_t f[4] = {byte(c.r * c.a), byte(c.g * c.a), byte(c.b * c.a), byte(c.a)};
    for (uint32_t& p : pm.px) {
        if (p == 0) continue;
        auto* b = reinterpret_cast<uint8_t*>(&p);
        for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>((b[k] * f[k] + 127) / 255);
    }
    pm.Index();
    return pm;
}

Pixmap Pixmap::QuarterTurned(int quarters) const {
    quarters = ((quarters % 4) + 4) % 4;
    if (quarters == 0) return *this;
    Pixmap pm;
    pm.width = quarters == 2 ? width : height;
    pm.height = quarters == 2 ? height : width;
    pm.px.assign(static_cast<size_t>(pm.stride()) * (pm.height + 2), 0);
    for (int y = 0; y < pm.height; ++y) {
        uint32_t* out = pm.Line(y);
        for (int x = 0; x < pm.width; ++x) {
            // Counter-clockwise on screen (y down): the top row of the picture becomes its left column.
            int sx = quarters == 1 ? width - 1 - y : quarters == 2 ? width - 1 - x : y;
            int sy = quarters == 1 ? x : quarters == 2 ? height - 1 - y : height - 1 - x;
            out[x] = Line(sy)[sx];
        }
    }
    pm.Index();
    return pm;
}

Pixmap Pixmap::Mirrored() const {
    Pixmap pm = *this;
    for (int y = 0; y < height; ++y) std::reverse(pm.Line(y), pm.Line(y) + width);
    pm.Index();
    return pm;
}

namespace pixel {

uint32_t Premultiplied(Color c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return Scale(Pack(byte(c.r), byte(c.g), byte(c.b), 255), byte(c.a));
}

uint8_t AlphaOf(uint32_t p) { return static_cast<uint8_t>(Alpha(p)); }

void Fill(const Target& t, int x0, int y0, int x1, int y1, uint32_t colour) {
    x0 = std::max(x0, t.left()), y0 = std::max(y0, t.top()), x1 = std::min(x1, t.right()),
    y1 = std::min(y1, t.bottom());
    if (x0 >= x1 || Alpha(colour) == 0) return;
    for (int y = y0; y < y1; ++y) FillSpan(t.Line(y) + x0, x1 - x0, colour);
}

void Blit(const Target& t, const Pixmap& pm, int x, int y) {
    const int top = std::max(0, t.top() - y), bottom = std::min(pm.height, t.bottom() - y);
    const int left = std::max(0, t.left() - x), right = std::min(pm.width, t.right() - x);
    for (int r = top; r < bottom; ++r) {
        const Pixmap::Row& row = pm.rows[r];
        if (row.count == 0) continue;
        const uint32_t* src = pm.Line(r);
        uint32_t* dst = t.Line(y + r) + x;
        auto span = [&](int a, int b, bool solid) {
            a = std::max(a, left), b = std::min(b, right);
            if (a >= b) return;
            if (solid)
                std::copy(src + a, src + b, dst + a);
            else
                BlendSpan(dst + a, src + a, b - a);
        };
        for (int k = 0; k < row.count; ++k) {
            const Pixmap::Span& sp = row.spans[k];
            span(sp.begin, sp.solidBegin, false);
            span(sp.solidBegin, sp.solidEnd, true);
            span(sp.solidEnd, sp.end, false);
        }
    }
}

void BlitTurned(const Target& t, const Pixmap& pm, float cx, float cy, float w, float h, float angleDeg, bool flipX) {
    if (pm.width == 0 || pm.height == 0 || w <= 0 || h <= 0) return;
    const float a = angleDeg * DEG2RAD, c = std::cos(a), s = std::sin(a);
    const float tw = static_cast<float>(pm.width), th = static_cast<float>(pm.height);
    const float kx = tw / w * (flipX ? -1.f : 1.f), ky = th / h;
    // Texel coordinates, plus one for the border, of a screen point; both linear in the screen position.
    auto texel = [&](float px, float py, float& u, float& v) {
        float ox = px - cx, oy = py - cy;
        u = (ox * c - oy * s) * kx + tw / 2 + 0.5f;
        v = (ox * s + oy * c) * ky + th / 2 + 0.5f;
    };
    const float du = c * kx, dv = s * ky;
    const float ex = (std::abs(w * c) + std::abs(h * s)) / 2 + 1, ey = (std::abs(w * s) + std::abs(h * c)) / 2 + 1;
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ey))),
              y1 = std::min(t.height, static_cast<int>(std::ceil(cy + ey)));
    const int bx0 = std::max(0, static_cast<int>(std::floor(cx - ex))),
              bx1 = std::min(t.width, static_cast<int>(std::ceil(cx + ex)));
    const int stride = pm.stride();
    const uint32_t* px = pm.px.data();
    // A sample is inside while 0 < u < tw + 1 and 0 < v < th + 1: its four texels are then in the buffer.
    auto clipAxis = [](float start, float step, float limit, float& lo, float& hi) {
        if (std::abs(step) < 1e-6f) {
            if (start <= 0 || start >= limit) lo = 1, hi = 0;
            return;
        }
        float a0 = (0 - start) / step, a1 = (limit - start) / step;
        lo = std::max(lo, std::min(a0, a1));
        hi = std::min(hi, std::max(a0, a1));
    };
    const int32_t dU = static_cast<int32_t>(std::lround(du * 65536)),
                  dV = static_cast<int32_t>(std::lround(dv * 65536));
    const uint32_t limU = static_cast<uint32_t>(pm.width + 1) << 16, limV = static_cast<uint32_t>(pm.height + 1) << 16;
    // One row's stretch of samples, walked in 16.16 fixed point; every sample in it is inside (the
    // stretch is trimmed to that below).
    // The walk works on copies: a store into the frame could otherwise, for all the compiler knows,
    // change the steps and limits, which would then be read again for every pixel.
    auto walk = [px, stride, dU, dV](uint32_t* dst, int from, int to, int32_t U, int32_t V) {
        for (int x = from; x < to; ++x, U += dU, V += dV) {
            const uint32_t* p = px + static_cast<size_t>(V >> 16) * stride + (U >> 16);
            uint32_t p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
            uint32_t src;
            if (((p00 ^ p10) | (p00 ^ p01) | (p00 ^ p11)) == 0) {
                // Inside a flat patch of the picture, which is most of it.
                if (p00 == 0) continue;
                src = p00;
            } else {
                uint32_t fx = (static_cast<uint32_t>(U) >> 8) & 0xff, fy = (static_cast<uint32_t>(V) >> 8) & 0xff;
                src = Mix(Mix(p00, p10, fx), Mix(p01, p11, fx), fy);
            }
            uint32_t a = Alpha(src);
            dst[x] = a == 255 ? src : src + Scale(dst[x], 255 - a);
        }
    };
    const bool hasHole = pm.holeX1 - pm.holeX0 > 3 && pm.holeY1 - pm.holeY0 > 3;
    for (int y = y0; y < y1; ++y) {
        float u0, v0;
        texel(bx0 + 0.5f, y + 0.5f, u0, v0);
        float lo = 0, hi = static_cast<float>(bx1 - bx0);
        clipAxis(u0, du, tw + 1, lo, hi);
        clipAxis(v0, dv, th + 1, lo, hi);
        if (lo > hi) continue;
        int xs = bx0 + std::max(0, static_cast<int>(std::floor(lo))),
            xe = std::min(bx1, bx0 + static_cast<int>(std::ceil(hi)) + 1);
        auto fixed = [&](float start, float step, int x) {
            return static_cast<int32_t>(std::lround((start + (x - bx0) * step) * 65536));
        };
        int skipFrom = xe, skipTo = xe;
        if (hasHole) {
            // Samples whose four texels all lie in the hole, kept a texel clear of its edges.
            float hlo = 0, hhi = static_cast<float>(bx1 - bx0);
            clipAxis(u0 - (pm.holeX0 + 2), du, static_cast<float>(pm.holeX1 - pm.holeX0 - 3), hlo, hhi);
            clipAxis(v0 - (pm.holeY0 + 2), dv, static_cast<float>(pm.holeY1 - pm.holeY0 - 3), hlo, hhi);
            if (hlo < hhi) {
                skipFrom = std::clamp(bx0 + static_cast<int>(std::floor(hlo)) + 1, xs, xe);
                skipTo = std::clamp(bx0 + static_cast<int>(std::ceil(hhi)), skipFrom, xe);
            }
        }
        uint32_t* dst = t.Line(y);
        // The float clip may be off by a hair at either end: the samples inside are the ones whose walk
        // position is in bounds, and as the position is linear in x they form one stretch.
        const int32_t U = fixed(u0, du, xs), V = fixed(v0, dv, xs);
        auto inside = [&](int x) {
            return static_cast<uint32_t>(U + (x - xs) * dU) < limU && static_cast<uint32_t>(V + (x - xs) * dV) < limV;
        };
        int from = xs, to = xe;
        while (from < to && !inside(from)) ++from;
        while (to > from && !inside(to - 1)) --to;
        skipFrom = std::clamp(skipFrom, from, to), skipTo = std::clamp(skipTo, skipFrom, to);
        // Past the hole, the walk goes on from where it would have got to, step by step.
        walk(dst, from, skipFrom, U + (from - xs) * dU, V + (from - xs) * dV);
        if (skipTo < to) walk(dst, skipTo, to, U + (skipTo - xs) * dU, V + (skipTo - xs) * dV);
    }
}

void CircleCover(const Target& t, int x0, int y0, int x1, int y1, float cx, float cy, float radius, Color c) {
    x0 = std::max(x0, t.left()), y0 = std::max(y0, t.top()), x1 = std::min(x1, t.right()),
    y1 = std::min(y1, t.bottom());
    const uint32_t full = Premultiplied(c);
    if (x0 >= x1 || Alpha(full) == 0) return;
    // The rim is one and a half pixels wide, centred on the radius: inside r - 0.75 nothing is drawn,
    // beyond r + 0.75 everything, and only the pixels between work out their coverage.
    constexpr float RIM = 0.75f;
    const float outer = radius + RIM, inner = radius - RIM;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = t.Line(y);
        const float dy = y + 0.5f - cy;
        if (radius <= 0 || std::abs(dy) >= outer) {
            FillSpan(row + x0, x1 - x0, full);
            continue;
        }
        const float xo = std::sqrt(outer * outer - dy * dy);
        const float xi = std::abs(dy) < inner ? std::sqrt(inner * inner - dy * dy) : 0.f;
        auto clampX = [&](float v) { return std::clamp(static_cast<int>(v), x0, x1); };
        const int a = clampX(std::floor(cx - xo) - 1), b = clampX(std::ceil(cx + xo) + 1);
        int ha = clampX(std::ceil(cx - xi) + 1), hb = clampX(std::floor(cx + xi) - 1);
        if (xi <= 0 || ha >= hb) ha = hb = b;  // no pixel is surely in the hole: work out the whole chord
        FillSpan(row + x0, a - x0, full);
        FillSpan(row + b, x1 - b, full);
        auto rim = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                float dx = x + 0.5f - cx;
                float cov = std::clamp((std::sqrt(dx * dx + dy * dy) - radius) / (2 * RIM) + 0.5f, 0.f, 1.f);
                uint32_t k = static_cast<uint32_t>(std::lround(cov * 255));
                if (k == 0) continue;
                row[x] = Over(k == 255 ? full : Scale(full, k), row[x]);
            }
        };
        rim(a, ha);
        rim(hb, b);
    }
}

}  // namespace pixel
}  // namespace engine
