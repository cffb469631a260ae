/*
 * Paints the game's sprites at the requested size from signed distance functions instead of image
 * files. An id selects a sequence of fills in PaintInto; the shape helpers return closures that
 * can be joined, cut and shifted, and Painter blends each one over what is already in its float
 * buffer. Later fills cover earlier ones, so shadows and rims come first and highlights last.
 * Result then turns the buffer into 8-bit pixels. A new picture needs both a branch in PaintInto
 * and an entry in KnownIds, because Paint checks that list before it draws.
 */
#include "content/sprite_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math.h"

using engine::Color;
using engine::DEG2RAD;
using engine::SpriteImage;

namespace {

struct P {
    float x, y;
};
using Sdf = std::function<float(P)>;

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Palette: warm cream board, plum frame, candy pieces, one ink colour for faces and marks.
constexpr Color INK = Color::Hex(0x3d2c5e);
// Translucent, so two overlapping shadow fills darken each other; shapes made of several parts
// have to allow for that.
constexpr Color SHADOW = Color::Hex(0x2a1f45, 0.22f);

// Paints shapes given as signed distances in pixels (negative inside), with a one-pixel soft edge.
class Painter {
public:
    Painter(int w, int h) : m_W(w), m_H(h), m_Px(static_cast<size_t>(w) * h * 4, 0.f) {
        // The unit is the shorter side, and the offsets centre that square. In a 200x100 picture
        // the unit is 100 and the x offset 50, so U(0.5, 0.5) is pixel (100, 50).
        m_U = static_cast<float>(std::min(w, h));
        m_Ox = (w - m_U) / 2;
        m_Oy = (h - m_U) / 2;
    }
    // Unit-square coordinates (0..1, y down) of the centred square, to pixels.
    P U(float x, float y) const { return {m_Ox + x * m_U, m_Oy + y * m_U}; }
    // For lengths such as radii and thicknesses: scales without the centring offset that U adds to
    // positions.
    float S(float units) const { return units * m_U; }
    float w() const { return static_cast<float>(m_W); }
    float h() const { return static_cast<float>(m_H); }

    // Evaluates the shape at every pixel of the picture, so each fill costs width times height
    // calls however small the shape is.
    void Fill(const Sdf& sdf, Color c) {
        for (int y = 0; y < m_H; ++y)
            for (int x = 0; x < m_W; ++x) {
                // Samples at the pixel's centre, hence the half.
                float d = sdf({x + 0.5f, y + 0.5f});
                // Coverage is one half on the outline, full from half a pixel inside and zero from
                // half a pixel outside. This relies on distances in pixels; dividing a distance by
                // n widens the soft edge to n pixels.
                float cov = std::clamp(0.5f - d, 0.f, 1.f) * c.a;
                if (cov <= 0) continue;
                float* p = &m_Px[(static_cast<size_t>(y) * m_W + x) * 4];
                // Premultiplied "over".
                p[0] = c.r * cov + p[0] * (1 - cov);
                p[1] = c.g * cov + p[1] * (1 - cov);
                p[2] = c.b * cov + p[2] * (1 - cov);
                p[3] = cov + p[3] * (1 - cov);
            }
    }
    // The shape, then its soft drop shadow beneath it first.
    void FillWithShadow(const std::function<Sdf(float dy)>& shape, Color c) {
        // The shape is built twice, once moved down by 0.045 of the unit and once in place, so the
        // callback must apply dy itself.
        Fill(shape(S(0.045f)), SHADOW);
        Fill(shape(0), c);
    }

    SpriteImage Result() const {
        SpriteImage img{m_W, m_H, std::vector<uint8_t>(m_Px.size())};
        for (size_t i = 0; i < m_Px.size(); i += 4) {
            // Divides the colour by alpha again, since the buffer is premultiplied and the image
            // is not. White at half coverage is stored as 0.5 in all four channels and comes out
            // as 255, 255, 255, 128. Untouched pixels have alpha 0 and skip the division.
            float a = m_Px[i + 3];
            for (int k = 0; k < 3; ++k)
                img.rgba[i + k] =
                    static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? m_Px[i + k] / a : 0.f, 0.f, 1.f) * 255));
            img.rgba[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
        }
        return img;
    }

private:
    int m_W, m_H;
    float m_U, m_Ox, m_Oy;
    // Four floats per pixel, row by row from the top, with colour premultiplied by alpha; starts
    // fully transparent.
    std::vector<float> m_Px;
};

Sdf Circle(P c, float r) {
    return [=](P p) { return Len(p.x - c.x, p.y - c.y) - r; };
}
Sdf Box(P c, float hw, float hh, float r) {
    return [=](P p) {
        // The half sizes hw and hh include the rounding: the box is shrunk by r, measured, then
        // grown by r again. With hw 10 and r 2, a point 11 to the right of the centre gives qx 3,
        // less r is 1, one pixel outside.
        float qx = std::abs(p.x - c.x) - (hw - r), qy = std::abs(p.y - c.y) - (hh - r);
        return Len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
    };
}
// A line with round ends, where th is half the thickness. The point is projected onto the line and
// clamped to its ends; if both ends coincide, t stays 0 and the result is a circle.
Sdf Segment(P a, P b, float th) {
    return [=](P p) {
        float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
        float l2 = bx * bx + by * by;
        float t = l2 > 0 ? std::clamp((px * bx + py * by) / l2, 0.f, 1.f) : 0.f;
        return Len(px - bx * t, py - by * t) - th;
    };
}
// Takes the distance to the nearest edge and finds the sign separately. Neighbouring points,
// including the last and the first, must differ, because the squared edge length is a divisor. A
// positive round grows the outline outwards and rounds its corners.
Sdf Polygon(std::vector<P> v, float round = 0) {
    return [v = std::move(v), round](P p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            P a = v[j], b = v[i];
            float ex = b.x - a.x, ey = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
            float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
            d = std::min(d, Len(wx - ex * t, wy - ey * t));
            // Even-odd test: each edge crossed by a ray to the right flips the state. Comparing
            // with a strict > at both ends counts a shared corner once and skips level edges,
            // whose height would be a zero divisor.
            if (((a.y > p.y) != (b.y > p.y)) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
        }
        return (inside ? -d : d) - round;
    };
}
Sdf Union(Sdf a, Sdf b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
// Keeps what lies in a and outside hole. The result has the right sign everywhere, though near
// corners it may be less than the true distance.
Sdf Cut(Sdf a, Sdf hole) {
    return [=](P p) { return std::max(a(p), -hole(p)); };
}
// Moves the shape down for a positive dy by sampling the original that much higher.
Sdf Shift(Sdf a, float dy) {
    return [=](P p) { return a({p.x, p.y - dy}); };
}
// A polyline along a circular arc (angles in degrees, 0 = right, 90 = down), with round ends.
Sdf Arc(P c, float r, float from, float to, float th) {
    std::vector<Sdf> parts;
    // Ten straight pieces stand in for the curve; their round ends overlap and hide the joints.
    // Taking one minimum over them, rather than filling each, keeps the joints from being blended
    // twice.
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        float a0 = (from + (to - from) * i / n) * DEG2RAD, a1 = (from + (to - from) * (i + 1) / n) * DEG2RAD;
        parts.push_back(Segment({c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                                {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}, th));
    }
    return [parts](P p) {
        float d = 1e9f;
        for (auto& s : parts) d = std::min(d, s(p));
        return d;
    };
}
std::vector<P> StarPoints(const Painter& pt, float cx, float cy, int points, float outer, float inner) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and alternates outer and inner corners. Five points give ten corners
        // 36 degrees apart. The radii are in units, not pixels.
        float a = (-90 + 180.f / points * i) * DEG2RAD;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back(pt.U(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return v;
}

// A block: a rounded square with a darker lip at its foot, so it reads as standing on the board.
void Block(Painter& pt, float r, Color face, Color lip, float margin = 0.08f) {
    // With the default margin the half size is 0.42, so the block covers 0.08 to 0.92 of the cell.
    float half = (1 - 2 * margin) / 2;
    auto body = [&](float dy) { return Shift(Box(pt.U(0.5f, 0.5f), pt.S(half), pt.S(half), pt.S(r)), dy); };
    pt.Fill(body(pt.S(0.04f)), SHADOW);
    pt.Fill(body(0), lip);
    // Moved up and shortened by the same 0.035, the face keeps the block's top edge but ends at
    // 0.85, leaving the lip visible from there to 0.92. Its centre is at 0.465, which is why marks
    // on blocks are placed around that height.
    pt.Fill(Box(pt.U(0.5f, 0.5f - 0.035f), pt.S(half), pt.S(half - 0.035f), pt.S(r)), face);
}

void Face(Painter& pt, bool smile) {
    pt.FillWithShadow([&](float dy) { return Shift(Circle(pt.U(0.5f, 0.5f), pt.S(0.40f)), dy); }, Color::Hex(0xffc93c));
    pt.Fill(Circle(pt.U(0.5f, 0.47f), pt.S(0.34f)), Color::Hex(0xffd866));
    pt.Fill(Circle(pt.U(0.29f, 0.60f), pt.S(0.065f)), Color::Hex(0xff8f70, 0.55f));
    pt.Fill(Circle(pt.U(0.71f, 0.60f), pt.S(0.065f)), Color::Hex(0xff8f70, 0.55f));
    if (smile) {
        // Angles 200 to 340 pass through 270, which is up, so these eyes are arched like closed,
        // happy ones. The mouth of the other face runs from 25 to 155 through 90, so it sags into
        // a mild smile.
        pt.Fill(Arc(pt.U(0.37f, 0.47f), pt.S(0.06f), 200, 340, pt.S(0.028f)), INK);
        pt.Fill(Arc(pt.U(0.63f, 0.47f), pt.S(0.06f), 200, 340, pt.S(0.028f)), INK);
        // The box removes everything from 0.36 to 0.56, the upper half of the circle, and leaves
        // an open, half-moon mouth.
        auto mouth = Cut(Circle(pt.U(0.5f, 0.56f), pt.S(0.17f)), Box(pt.U(0.5f, 0.46f), pt.S(0.3f), pt.S(0.1f), 0));
        pt.Fill(mouth, INK);
        // Cutting away everything outside a circle is an intersection: the huge box with a round
        // hole is the part removed. The tongue is thus clipped to radius 0.155, a little inside
        // the mouth's 0.17, and keeps a dark edge below it.
        pt.Fill(Cut(Circle(pt.U(0.5f, 0.70f), pt.S(0.08f)),
                    Cut(Box(pt.U(0.5f, 0.5f), 1e4f, 1e4f, 0), Circle(pt.U(0.5f, 0.56f), pt.S(0.155f)))),
                Color::Hex(0xff6f91));
    } else {
        for (float x : {0.37f, 0.63f}) {
            pt.Fill(Circle(pt.U(x, 0.45f), pt.S(0.058f)), INK);
            pt.Fill(Circle(pt.U(x + 0.02f, 0.43f), pt.S(0.02f)), Color::Hex(0xffffff));
        }
        pt.Fill(Arc(pt.U(0.5f, 0.52f), pt.S(0.15f), 25, 155, pt.S(0.032f)), INK);
    }
}

Sdf ArchShape(const Painter& pt, float inset) {
    // A positive inset shrinks the arch and a negative one grows it; Door passes -0.06 for the
    // frame, which then shows 0.06 wide at the sides and 0.03 at the foot. The circle's radius is
    // half the width, so the round top meets the straight sides without a step.
    float left = 0.2f + inset, right = 0.8f - inset, top = 0.42f, bottom = 0.93f - inset * 0.5f;
    float r = (right - left) / 2;
    return Union(Box(pt.U(0.5f, (top + bottom) / 2), pt.S(r), pt.S((bottom - top) / 2), 0),
                 Circle(pt.U(0.5f, top), pt.S(r)));
}

void Door(Painter& pt, bool open) {
    pt.FillWithShadow([&](float dy) { return Shift(ArchShape(pt, -0.06f), dy); }, Color::Hex(0x7a4a2f));
    if (!open) {
        pt.Fill(ArchShape(pt, 0), Color::Hex(0xc97b43));
        pt.Fill(Segment(pt.U(0.5f, 0.2f), pt.U(0.5f, 0.9f), pt.S(0.018f)), Color::Hex(0xa45f31));
        pt.Fill(Box(pt.U(0.35f, 0.62f), pt.S(0.07f), pt.S(0.17f), pt.S(0.03f)), Color::Hex(0xb86d3a));
        pt.Fill(Box(pt.U(0.65f, 0.62f), pt.S(0.07f), pt.S(0.17f), pt.S(0.03f)), Color::Hex(0xb86d3a));
        pt.Fill(Circle(pt.U(0.58f, 0.62f), pt.S(0.045f)), Color::Hex(0xffd166));
    } else {
        pt.Fill(ArchShape(pt, 0), Color::Hex(0x2d2244));
        // Light spilling from the doorway and the leaf swung open against the frame.
        pt.Fill(Polygon({pt.U(0.32f, 0.93f), pt.U(0.68f, 0.93f), pt.U(0.6f, 0.5f), pt.U(0.4f, 0.5f)}),
                Color::Hex(0xfff1b8, 0.35f));
        pt.Fill(Polygon({pt.U(0.2f, 0.35f), pt.U(0.32f, 0.42f), pt.U(0.32f, 0.93f), pt.U(0.2f, 0.93f)}, pt.S(0.01f)),
                Color::Hex(0xc97b43));
        pt.Fill(Circle(pt.U(0.5f, 0.3f), pt.S(0.05f)), Color::Hex(0xffd166));
    }
}

void Star(Painter& pt, Color face, Color rim, bool shadow) {
    auto star = [&](float dy) {
        return Shift(Polygon(StarPoints(pt, 0.5f, 0.54f, 5, 0.40f, 0.19f), pt.S(0.035f)), dy);
    };
    if (shadow) pt.Fill(star(pt.S(0.04f)), SHADOW);
    pt.Fill(star(0), rim);
    // Smaller and slightly higher than the star below it, so the rim shows all round and is
    // thickest at the bottom.
    pt.Fill(Polygon(StarPoints(pt, 0.5f, 0.53f, 5, 0.31f, 0.15f), pt.S(0.025f)), face);
    pt.Fill(Circle(pt.U(0.43f, 0.42f), pt.S(0.04f)), Color::Hex(0xffffff, 0.55f));
}

// The first matching branch paints and returns. An id that matches none leaves the buffer
// transparent.
void PaintInto(Painter& pt, const std::string& id) {
    if (id == "piece/player" || id == "piece/player_smile") return Face(pt, id == "piece/player_smile");
    if (id == "piece/door") return Door(pt, false);
    if (id == "piece/door_open") return Door(pt, true);
    if (id == "piece/static") {
        Block(pt, 0.07f, Color::Hex(0x8391ad), Color::Hex(0x5f6b85));
        pt.Fill(Box(pt.U(0.5f, 0.465f), pt.S(0.27f), pt.S(0.27f), pt.S(0.04f)), Color::Hex(0x76839f));
        for (float x : {0.2f, 0.8f})
            for (float y : {0.18f, 0.74f}) pt.Fill(Circle(pt.U(x, y), pt.S(0.05f)), Color::Hex(0xc3cadb));
        return;
    }
    if (id == "piece/movable") {
        Block(pt, 0.15f, Color::Hex(0xffa24c), Color::Hex(0xd9772a));
        // A box of 0.31 less one of 0.24 leaves a band 0.07 wide, through which the block's face
        // still shows in the middle.
        auto frame = Cut(Box(pt.U(0.5f, 0.465f), pt.S(0.31f), pt.S(0.31f), pt.S(0.08f)),
                         Box(pt.U(0.5f, 0.465f), pt.S(0.24f), pt.S(0.24f), pt.S(0.04f)));
        pt.Fill(frame, Color::Hex(0xe8852f));
        pt.Fill(Segment(pt.U(0.3f, 0.665f), pt.U(0.7f, 0.265f), pt.S(0.045f)), Color::Hex(0xe8852f));
        return;
    }
    if (id == "piece/limited") {
        Block(pt, 0.22f, Color::Hex(0x2ec4b6), Color::Hex(0x1c9588));
        pt.Fill(Circle(pt.U(0.5f, 0.465f), pt.S(0.2f)), Color::Hex(0xffffff));
        pt.Fill(Circle(pt.U(0.5f, 0.465f), pt.S(0.1f)), Color::Hex(0x1c9588));
        return;
    }
    if (id == "piece/police") {
        auto body = [&](float dy) { return Shift(Box(pt.U(0.5f, 0.63f), pt.S(0.38f), pt.S(0.27f), pt.S(0.12f)), dy); };
        // Both shadows go down before either solid part; otherwise the body's shadow would darken
        // the foot of the lamp.
        pt.Fill(Shift(Circle(pt.U(0.5f, 0.33f), pt.S(0.15f)), pt.S(0.04f)), SHADOW);
        pt.Fill(body(pt.S(0.04f)), SHADOW);
        pt.Fill(Circle(pt.U(0.5f, 0.33f), pt.S(0.15f)), Color::Hex(0xff4d6d));
        pt.Fill(Circle(pt.U(0.45f, 0.28f), pt.S(0.045f)), Color::Hex(0xffffff, 0.7f));
        pt.Fill(body(0), Color::Hex(0x2f5fd0));
        pt.Fill(Box(pt.U(0.5f, 0.605f), pt.S(0.38f), pt.S(0.245f), pt.S(0.12f)), Color::Hex(0x4d7cfe));
        pt.Fill(Box(pt.U(0.5f, 0.6f), pt.S(0.38f), pt.S(0.06f), 0), Color::Hex(0xffffff));
        pt.Fill(Polygon(StarPoints(pt, 0.5f, 0.6f, 5, 0.1f, 0.045f)), Color::Hex(0x2f5fd0));
        return;
    }
    if (id == "piece/oneside") {
        Block(pt, 0.18f, Color::Hex(0x8ac926), Color::Hex(0x5f9a12));
        pt.Fill(Box(pt.U(0.5f, 0.72f), pt.S(0.3f), pt.S(0.05f), pt.S(0.05f)), Color::Hex(0xffffff));
        // The smaller triangle starts below the larger one's base, so the cut opens the bottom and
        // leaves a chevron pointing up.
        pt.Fill(Cut(Polygon({pt.U(0.26f, 0.56f), pt.U(0.5f, 0.26f), pt.U(0.74f, 0.56f)}, pt.S(0.02f)),
                    Polygon({pt.U(0.36f, 0.6f), pt.U(0.5f, 0.42f), pt.U(0.64f, 0.6f)})),
                Color::Hex(0xffffff));
        return;
    }
    if (id == "ui/arrow_down" || id == "ui/arrow_left") {
        // The teaching cards' pointer: a thick arrow with a dark rim, down at a button or left along a
        // swipe.
        const bool down = id == "ui/arrow_down";
        // Lets one description serve both directions: along runs from tail to tip, downwards or
        // from right to left. The point 0.92 along is (0.5, 0.92) for down and (0.08, 0.5) for
        // left.
        auto at = [&](float along, float across) {
            return down ? pt.U(0.5f + across, along) : pt.U(1 - along, 0.5f + across);
        };
        // Here grow thickens the shaft and enlarges the head, so the same shape drawn first at
        // 0.035 becomes the rim of the arrow drawn over it at 0.
        auto arrow = [&](float dy, float grow) {
            return Shift(
                Union(Segment(at(0.1f, 0), at(0.55f, 0), pt.S(0.085f + grow)),
                      Polygon({at(0.46f, -0.3f - grow), at(0.46f, 0.3f + grow), at(0.92f + grow, 0)}, pt.S(0.02f))),
                dy);
        };
        pt.FillWithShadow([&](float dy) { return arrow(dy, 0.035f); }, Color::Hex(0x3a2a5c));
        pt.Fill(arrow(0, 0), Color::Hex(0xffd23f));
        return;
    }
    if (id == "ui/oneside_horizontal") {
        // The editor's palette button for the row-wise one-side block: the same block with a
        // left-right arrow, so the two one-side buttons can be told apart.
        Block(pt, 0.18f, Color::Hex(0x8ac926), Color::Hex(0x5f9a12));
        pt.Fill(Segment(pt.U(0.36f, 0.48f), pt.U(0.64f, 0.48f), pt.S(0.05f)), Color::Hex(0xffffff));
        pt.Fill(Polygon({pt.U(0.2f, 0.48f), pt.U(0.38f, 0.32f), pt.U(0.38f, 0.64f)}), Color::Hex(0xffffff));
        pt.Fill(Polygon({pt.U(0.8f, 0.48f), pt.U(0.62f, 0.32f), pt.U(0.62f, 0.64f)}), Color::Hex(0xffffff));
        return;
    }
    if (id == "piece/star") return Star(pt, Color::Hex(0xffd23f), Color::Hex(0xf4a300), true);
    if (id == "piece/coin") {
        pt.FillWithShadow([&](float dy) { return Shift(Circle(pt.U(0.5f, 0.5f), pt.S(0.33f)), dy); },
                          Color::Hex(0xf29e1f));
        pt.Fill(Circle(pt.U(0.5f, 0.48f), pt.S(0.26f)), Color::Hex(0xffc940));
        pt.Fill(Segment(pt.U(0.5f, 0.38f), pt.U(0.5f, 0.58f), pt.S(0.045f)), Color::Hex(0xf29e1f));
        pt.Fill(Circle(pt.U(0.4f, 0.38f), pt.S(0.04f)), Color::Hex(0xffffff, 0.6f));
        return;
    }
    if (id == "piece/track" || id == "piece/track_vertical") {
        // A rail with sleepers that stays inside its cell, so that a run of track ends at the board's edge.
        bool vertical = id == "piece/track_vertical";
        auto at = [&](float along, float across) { return vertical ? pt.U(across, along) : pt.U(along, across); };
        // Four sleepers, at 0.2, 0.4, 0.6 and 0.8. The limit lies midway between steps, so
        // rounding in the repeated addition can't add or lose one.
        for (float x = 0.2f; x < 0.9f; x += 0.2f) {
            float hw = vertical ? 0.16f : 0.04f, hh = vertical ? 0.04f : 0.16f;
            pt.Fill(Box(at(x, 0.5f), pt.S(hw), pt.S(hh), pt.S(0.03f)), Color::Hex(0xb9a6dc));
        }
        // The round ends add 0.05 beyond each end point, so the rail reaches from 0.03 to 0.97 of
        // the cell.
        pt.Fill(Segment(at(0.08f, 0.5f), at(0.92f, 0.5f), pt.S(0.05f)), Color::Hex(0x7d69ab));
        return;
    }
    if (id == "piece/door_glow") {
        // The door's lamp: white, so that the door's glow colour shows as it is.
        pt.Fill(Circle(pt.U(0.5f, 0.5f), pt.S(0.48f)), Color::Hex(0xffffff, 0.35f));
        pt.Fill(Circle(pt.U(0.5f, 0.5f), pt.S(0.34f)), Color::Hex(0xffffff));
        pt.Fill(Circle(pt.U(0.42f, 0.42f), pt.S(0.1f)), Color::Hex(0xffffff));
        return;
    }
    if (id == "ui/eraser") {
        // The eraser of the editor: an empty cell struck through.
        pt.Fill(Box(pt.U(0.5f, 0.52f), pt.S(0.4f), pt.S(0.4f), pt.S(0.1f)), Color::Hex(0xe3d3bf));
        pt.Fill(Box(pt.U(0.5f, 0.5f), pt.S(0.4f), pt.S(0.4f), pt.S(0.1f)), Color::Hex(0xf6ecdf));
        pt.Fill(Cut(Circle(pt.U(0.5f, 0.5f), pt.S(0.3f)), Circle(pt.U(0.5f, 0.5f), pt.S(0.22f))), Color::Hex(0xe63950));
        pt.Fill(Segment(pt.U(0.29f, 0.71f), pt.U(0.71f, 0.29f), pt.S(0.045f)), Color::Hex(0xe63950));
        return;
    }
    if (id == "board/cell") {
        pt.Fill(Box(pt.U(0.5f, 0.5f), pt.S(0.47f), pt.S(0.47f), pt.S(0.14f)), Color::Hex(0xe3d3bf));
        // Shares the top edge of the darker box but ends at 0.93 instead of 0.97, which leaves a
        // thin shaded strip along the foot.
        pt.Fill(Box(pt.U(0.5f, 0.48f), pt.S(0.47f), pt.S(0.45f), pt.S(0.14f)), Color::Hex(0xf6ecdf));
        return;
    }
    if (id == "board/frame" || id == "ui/panel") {
        bool frame = id == "board/frame";
        // These pictures need not be square, so they are laid out on the full width and height.
        // Corners and borders scale with the shorter side, which keeps them even when the picture
        // is stretched one way.
        float m = std::min(pt.w(), pt.h());
        float r = m * (frame ? 0.05f : 0.07f);
        P c{pt.w() / 2, pt.h() / 2};
        // The board's shadow is a picture of its own ("board/shadow"), so that it can stay below the board as it turns.
        if (!frame) pt.Fill(Shift(Box(c, pt.w() / 2 - 1, pt.h() / 2 - 1 - m * 0.01f, r), m * 0.01f), SHADOW);
        pt.Fill(Box(c, pt.w() / 2 - 1, pt.h() / 2 - 1 - m * 0.01f, r),
                frame ? Color::Hex(0x5b4a8b) : Color::Hex(0xe8dccb));
        // The lower edge of the lighter box painted next: its centre is raised by 0.012 m and its
        // half height is cut by 0.022 m, together 0.034 m. Change these numbers together.
        float rimBottom = pt.h() - 1 - m * 0.034f;
        pt.Fill(Box({c.x, c.y - m * 0.012f}, pt.w() / 2 - 1, pt.h() / 2 - 1 - m * 0.022f, r),
                frame ? Color::Hex(0x6c5b9e) : Color::Hex(0xfff8f0));
        if (frame) {
            // The well the cells sit in is centred on the sprite, as the cell block is, so the outer
            // cells keep the same plum margin on every side; the lip stays outside it, below the rim.
            float inset = m * 0.045f;
            // Takes whichever is higher, the plain inset or a small gap above the rim's edge, and
            // top mirrors it to keep the well centred. On a 1000 pixel square the inset wins,
            // giving 955 and 45; on a 100 pixel one the rim wins, with 94.8 and 5.2.
            float bottom = std::min(pt.h() - inset, rimBottom - m * 0.008f);
            float top = pt.h() - bottom;
            pt.Fill(Box(c, pt.w() / 2 - inset, (bottom - top) / 2, r * 0.6f), Color::Hex(0x54457f));
        }
        return;
    }
    if (id == "board/shadow") {
        // Soft all round: the distance is spread over `blur` pixels instead of one. Its middle always
        // lies under the board, so it is left out, and drawing the shadow touches only its band.
        float blur = pt.S(0.03f);
        Sdf box = Box(pt.U(0.5f, 0.5f), pt.S(0.47f), pt.S(0.47f), pt.S(0.06f));
        Sdf middle = Box(pt.U(0.5f, 0.5f), pt.S(0.44f), pt.S(0.44f), pt.S(0.05f));
        // Only the outer box is divided by blur, so the outside fades while the cut-out keeps a
        // one-pixel edge. At 200 pixels blur is 6, and the fade runs from 3 pixels inside the
        // outline to 3 outside.
        pt.Fill(Cut([=](P p) { return box(p) / blur; }, middle), Color::Hex(0x140e24, 0.55f));
        return;
    }
    if (id == "ui/button" || id == "ui/round") {
        P c{pt.w() / 2, pt.h() / 2};
        float lip = pt.h() * 0.07f;
        Sdf outer = id == "ui/round" ? Circle(pt.U(0.5f, 0.5f), pt.S(0.48f))
                                     : Box(c, pt.w() / 2 - 1, pt.h() / 2 - 1, pt.h() * 0.32f);
        // The face is raised and shortened by half the lip each, so it shares the top edge and
        // uncovers the darker shape below. At height 100 the lip is 7: the outer box spans 1 to 99
        // and the face 1 to 92.
        Sdf top = id == "ui/round" ? Circle(pt.U(0.5f, 0.5f - 0.035f), pt.S(0.46f))
                                   : Box({c.x, c.y - lip / 2}, pt.w() / 2 - 1, pt.h() / 2 - 1 - lip / 2, pt.h() * 0.3f);
        // A deep coral, dark enough for white captions to read (about 5:1).
        pt.Fill(outer, Color::Hex(0x96331f));
        pt.Fill(top, Color::Hex(0xc4452c));
        return;
    }
    if (id == "ui/star_on") return Star(pt, Color::Hex(0xffd23f), Color::Hex(0xf4a300), false);
    if (id == "ui/star_off") return Star(pt, Color::Hex(0xe1dcec), Color::Hex(0xc2b9d6), false);
    if (id == "ui/lock") {
        // The upper half circle ends at x 0.33 and 0.67, where the two legs carry on down. The
        // body is painted later and hides their lower ends.
        pt.Fill(Arc(pt.U(0.5f, 0.42f), pt.S(0.17f), 180, 360, pt.S(0.06f)), Color::Hex(0x9c92b5));
        pt.Fill(Segment(pt.U(0.33f, 0.42f), pt.U(0.33f, 0.5f), pt.S(0.06f)), Color::Hex(0x9c92b5));
        pt.Fill(Segment(pt.U(0.67f, 0.42f), pt.U(0.67f, 0.5f), pt.S(0.06f)), Color::Hex(0x9c92b5));
        pt.Fill(Box(pt.U(0.5f, 0.66f), pt.S(0.28f), pt.S(0.22f), pt.S(0.06f)), Color::Hex(0xb7aed0));
        pt.Fill(Circle(pt.U(0.5f, 0.63f), pt.S(0.05f)), INK);
        pt.Fill(Segment(pt.U(0.5f, 0.63f), pt.U(0.5f, 0.74f), pt.S(0.022f)), INK);
        return;
    }
    if (id == "ui/dot") return pt.Fill(Circle(pt.U(0.5f, 0.5f), pt.S(0.48f)), Color::Hex(0xffffff));
    if (id == "ui/glow") {
        // Light round a worded button: a rounded band that fades out towards the picture's edge, so a
        // glowing button reads as lit, not as set on a coloured card.
        P c{pt.w() / 2, pt.h() / 2};
        float blur = std::min(pt.w(), pt.h()) * 0.2f;
        // The fade reaches half of blur beyond the box, so the box is pulled in by that much and
        // one pixel more. For 200x100, blur is 20 and hw 89, and the light ends at 99 from the
        // centre instead of being cut off at the edge.
        float hw = pt.w() / 2 - blur / 2 - 1, hh = pt.h() / 2 - blur / 2 - 1;
        Sdf band = Box(c, hw, hh, hh * 0.6f);
        pt.Fill([=](P p) { return band(p) / blur; }, Color::Hex(0xffffff));
        return;
    }
    if (id == "effect/spark") {
        pt.Fill(Polygon(StarPoints(pt, 0.5f, 0.5f, 4, 0.48f, 0.11f), pt.S(0.01f)), Color::Hex(0xfff3b0));
        pt.Fill(Circle(pt.U(0.5f, 0.5f), pt.S(0.1f)), Color::Hex(0xffffff));
        return;
    }
    if (id == "ui/logo") {
        // A tilted board with a quarter-turn arrow around it.
        P c = pt.U(0.5f, 0.5f);
        auto tilted = [&](float half, float r) {
            return [=](P p) {
                // Turns the sampled point back by 15 degrees around the centre and measures it
                // against an upright box, which makes the box appear turned clockwise. Distances
                // survive a rotation, so the soft edge stays one pixel wide.
                float a = 15 * DEG2RAD, dx = p.x - c.x, dy = p.y - c.y;
                return Box({0, 0}, half, half,
                           r)({dx * std::cos(a) + dy * std::sin(a), -dx * std::sin(a) + dy * std::cos(a)});
            };
        };
        pt.Fill(Shift(tilted(pt.S(0.3f), pt.S(0.07f)), pt.S(0.03f)), SHADOW);
        pt.Fill(tilted(pt.S(0.3f), pt.S(0.07f)), Color::Hex(0x6c5b9e));
        pt.Fill(tilted(pt.S(0.22f), pt.S(0.04f)), Color::Hex(0xf6ecdf));
        pt.Fill(Circle(pt.U(0.5f, 0.5f), pt.S(0.12f)), Color::Hex(0xffc93c));
        pt.Fill(Arc(c, pt.S(0.43f), -80, 170, pt.S(0.035f)), Color::Hex(0xff7a59));
        // The arrowhead is placed around the arc's starting point, at -80 degrees and radius 0.43;
        // if the arc changes, these corners have to follow.
        pt.Fill(
            Polygon(
                {pt.U(0.5f + 0.43f * std::cos(-80 * DEG2RAD) - 0.09f, 0.5f + 0.43f * std::sin(-80 * DEG2RAD) - 0.06f),
                 pt.U(0.5f + 0.43f * std::cos(-80 * DEG2RAD) + 0.07f, 0.5f + 0.43f * std::sin(-80 * DEG2RAD) + 0.0f),
                 pt.U(0.5f + 0.43f * std::cos(-80 * DEG2RAD) - 0.06f, 0.5f + 0.43f * std::sin(-80 * DEG2RAD) + 0.1f)}),
            Color::Hex(0xff7a59));
        return;
    }
}

}  // namespace

// Built on the first call and shared from then on. An id left out here is passed on to the engine
// by Paint, even if PaintInto has a branch for it.
const std::vector<std::string>& SpriteArt::KnownIds() {
    static const std::vector<std::string> ids = {"piece/player",
                                                 "piece/player_smile",
                                                 "piece/door",
                                                 "piece/door_open",
                                                 "piece/static",
                                                 "piece/movable",
                                                 "piece/limited",
                                                 "piece/police",
                                                 "piece/oneside",
                                                 "piece/star",
                                                 "piece/coin",
                                                 "piece/track",
                                                 "piece/track_vertical",
                                                 "piece/door_glow",
                                                 "board/cell",
                                                 "board/frame",
                                                 "board/shadow",
                                                 "effect/spark",
                                                 "ui/button",
                                                 "ui/round",
                                                 "ui/panel",
                                                 "ui/star_on",
                                                 "ui/star_off",
                                                 "ui/lock",
                                                 "ui/dot",
                                                 "ui/glow",
                                                 "ui/logo",
                                                 "ui/eraser",
                                                 "ui/oneside_horizontal",
                                                 "ui/arrow_down",
                                                 "ui/arrow_left"};
    return ids;
}

bool SpriteArt::IsKnown(const std::string& id) {
    const auto& ids = KnownIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool SpriteArt::IsSquare(const std::string& id) {
    // The four ids excluded here are drawn across the full width and height; the other known ones
    // keep to the centred square, so a wider picture would only add empty margins. Unknown ids
    // also give false.
    return IsKnown(id) && id != "board/frame" && id != "ui/panel" && id != "ui/button" && id != "ui/glow";
}

SpriteImage SpriteArt::Paint(const std::string& id, int width, int height) {
    if (!IsKnown(id)) return engine::SpritePictures::Paint(id, width, height);
    // Sizes below one are raised to one pixel, so the buffer is never empty and a negative size
    // can't turn into a huge allocation.
    Painter pt(std::max(width, 1), std::max(height, 1));
    PaintInto(pt, id);
    return pt.Result();
}

// Passes plain pointers to static functions, so no SpriteArt object has to exist or stay alive.
void SpriteArt::Register() { engine::SpritePictures::Register({&IsKnown, &IsSquare, &Paint}); }
