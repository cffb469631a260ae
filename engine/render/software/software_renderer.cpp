/*
 * Paints a world's frame into an SDL surface from a list of what is to be drawn. Render and
 * RenderIfChanged fit the surface to the screen, collect the world into m_Next, hand it to Paint
 * and swap it into m_Shown, which the next frame is compared with. Paint draws the sprites first
 * and the UI over them, taking pictures from caches keyed by strings. The pointers those caches
 * give out last only until a cache is cleared, so clearing is placed before the lookups that need
 * them. Font paths and the missing-glyph listener are shared by all renderers, and a generation
 * counter tells each one to reopen its fonts.
 */
#include "engine/render/software/software_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/log.h"
#include "engine/render/software/png_writer.h"
#include "engine/render/sprite_pictures.h"
#include "engine/screen.h"

namespace engine {

namespace {

// Read only when Font opens a size for the first time; fonts already open learn of a change
// through s_FontGeneration.
std::string s_RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string s_BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Caches are dropped whole when they grow past this many pictures (scaling tweens paint many sizes),
// or past this many bytes of pixels (a window dragged to a new size every frame repaints the board).
constexpr size_t CACHE_LIMIT = 600;
// Room for about 32 pictures of 1024 x 1024. It is tested before a picture is added, so the total
// can pass it by one picture. Texts are limited by count alone.
constexpr size_t CACHE_BYTES = size_t{128} << 20;

size_t BytesOf(const Pixmap& pm) { return pm.px.size() * sizeof(uint32_t); }

// A plain rectangle on whole pixels of the target.
void FillRectOn(const pixel::Target& t, Rect r, Color c) {
    // The edges are rounded, not the size, so boxes that share an edge meet without gap or
    // overlap: x 0.4 with width 10.2 ends at 11, where a neighbour starting at 10.6 begins.
    pixel::Fill(t, static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                static_cast<int>(std::lround(r.x + r.w)), static_cast<int>(std::lround(r.y + r.h)),
                pixel::Premultiplied(c));
}

// Packs a colour as 0xRRGGBBAA for cache keys: {1, 0.5, 0, 1} gives 0xff8000ff. Colours that round
// to the same bytes share one picture, and opaque white is 0xffffffff.
uint32_t ColorKey(Color c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

}  // namespace

namespace {
// Bumped when the font files change, so that every renderer opens them anew and drops its texts.
unsigned s_FontGeneration = 0;
std::function<void()> s_OnMissingGlyph;
bool s_MissingGlyphTold = false;

// Whether the font has a glyph for every character of the UTF-8 line (malformed bytes count as had:
// the font's replacement glyph draws them either way).
bool HasEveryGlyph(TTF_Font* font, const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 0x80 && c < 0xc0) {  // a stray continuation byte
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow, and the mask below keeps its
        // payload bits. For C3 A9, extra is 1, C3 & 1f is 3, and 3 << 6 | 29 (hex) gives U+00E9.
        const int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (i + extra >= line.size()) return true;  // cut short
        uint32_t cp = extra ? c & (0x3fu >> extra) : c;
        for (int k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3fu);
        i += 1 + extra;
        // Control characters such as tabs are passed over, so they do not count as missing glyphs.
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}
// A text's picture as SDL_ttf draws it (four bytes a pixel, straight alpha), read through its format's
// masks: SDL's own conversion would bring every one of its blitters into the browser's program for this
// one use. Nothing for a surface of another depth.
std::optional<Pixmap> StraightPixmap(const SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4) return std::nullopt;
    std::vector<uint8_t> rgba(static_cast<size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may be wider than the pixels; the copy is packed tight,
        // hence the pitch of w * 4 given to FromStraight.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * s->w * 4;
        if (s->format->format == SDL_PIXELFORMAT_ARGB8888) {  // what SDL_ttf draws
            for (int x = 0; x < s->w; ++x, out += 4) {
                out[0] = static_cast<uint8_t>(row[x] >> 16);
                out[1] = static_cast<uint8_t>(row[x] >> 8);
                out[2] = static_cast<uint8_t>(row[x]);
                out[3] = static_cast<uint8_t>(row[x] >> 24);
            }
        } else {
            for (int x = 0; x < s->w; ++x, out += 4) SDL_GetRGBA(row[x], s->format, &out[0], &out[1], &out[2], &out[3]);
        }
    }
    return Pixmap::FromStraight(rgba.data(), s->w, s->h, s->w * 4);
}
}  // namespace

// Closes nothing itself, so it may be called from the missing-glyph listener while TextPixmap
// still holds an open font; each renderer drops its fonts at its next PlaceText.
void SoftwareRenderer::SetFontPaths(std::string regular, std::string bold) {
    s_RegularFont = std::move(regular);
    s_BoldFont = std::move(bold);
    ++s_FontGeneration;
}

unsigned SoftwareRenderer::FontGeneration() { return s_FontGeneration; }

// Clearing the flag lets a newly set listener be told even if an earlier one already was.
void SoftwareRenderer::SetMissingGlyphListener(std::function<void()> listener) {
    s_OnMissingGlyph = std::move(listener);
    s_MissingGlyphTold = false;
}

// m_Fonts also holds null for fonts that failed to open. Clearing it gives the new paths a try,
// and resetting m_FontWarned lets a new failure be logged.
void SoftwareRenderer::DropFontsIfChanged() {
    if (m_FontGeneration == s_FontGeneration) return;
    m_FontGeneration = s_FontGeneration;
    for (auto& [k, f] : m_Fonts)
        if (f) TTF_CloseFont(f);
    m_Fonts.clear();
    m_Texts.clear();
    m_FontWarned = false;
}

// A failed TTF_Init is not fatal: Font then yields null and texts are left out, while everything
// else is drawn.
SoftwareRenderer::SoftwareRenderer(int width, int height) {
    if (!TTF_WasInit() && TTF_Init() != 0) Logger::Error(std::string("Text disabled: ") + TTF_GetError());
    Resize(width, height);
}

SoftwareRenderer::~SoftwareRenderer() {
    DestroyTarget();
    for (auto& [k, f] : m_Fonts)
        if (f) TTF_CloseFont(f);
}

void SoftwareRenderer::DestroyTarget() {
    if (m_Surface) SDL_FreeSurface(m_Surface);
    m_Surface = nullptr;
}

void SoftwareRenderer::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The surface is tested too, so that after a failed creation the next call with the same size
    // tries again.
    if (m_Surface && width == m_Width && height == m_Height) return;
    DestroyTarget();  // the pictures do not depend on the frame and are kept
    m_Stale = true;
    m_Width = width;
    m_Height = height;
    // RGBA32 means the bytes lie as R, G, B, A in memory on any machine; PixelAt and
    // SaveScreenshot rely on that order.
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_Surface) Logger::Error(std::string("Cannot make the frame surface: ") + SDL_GetError());
}

// Reads m_Surface unchecked, so ok() must hold. The clip is the whole frame except while
// RenderIfChanged paints a box.
pixel::Target SoftwareRenderer::Target() const {
    return {static_cast<uint8_t*>(m_Surface->pixels),
            m_Surface->w,
            m_Surface->h,
            m_Surface->pitch,
            m_Clip[0],
            m_Clip[1],
            m_Clip[2],
            m_Clip[3]};
}

// Alpha is forced to 1, so the frame starts opaque whatever the background's own alpha.
void SoftwareRenderer::Clear(Color c) {
    if (!ok()) return;
    pixel::Fill(Target(), 0, 0, m_Width, m_Height, pixel::Premultiplied({c.r, c.g, c.b, 1}));
}

// Looks in two caches: m_Sprites holds the painting under a key such as gem|48x48, and m_Variants
// its copies, such as gem|48x48|4278190335|1m for opaque red, one quarter turn, mirrored. Use the
// result before the next call, which may clear either cache.
const Pixmap* SoftwareRenderer::SpritePixmap(const std::string& id, int w, int h, Color tint, int quarters,
                                             bool mirrored) {
    std::string key = id + '|' + std::to_string(w) + 'x' + std::to_string(h);
    auto it = m_Sprites.find(key);
    if (it == m_Sprites.end()) {
        if (m_Sprites.size() >= CACHE_LIMIT || m_SpriteBytes > CACHE_BYTES) {
            m_Sprites.clear();
            m_Variants.clear();
            m_SpriteBytes = m_VariantBytes = 0;
        }
        it = m_Sprites.emplace(key, Pixmap::FromSprite(SpritePictures::Paint(id, w, h))).first;
        m_SpriteBytes += BytesOf(it->second);
    }
    uint32_t tintKey = ColorKey(tint);
    // Untinted, upright and unmirrored, the painting itself serves and no copy is kept.
    if (tintKey == 0xffffffffu && quarters == 0 && !mirrored) return &it->second;
    key += '|' + std::to_string(tintKey) + '|' + std::to_string(quarters) + (mirrored ? "m" : "");
    auto v = m_Variants.find(key);
    if (v != m_Variants.end()) return &v->second;
    // Only the copies go here: `it` points into m_Sprites and is still needed to make the new one.
    if (m_Variants.size() >= CACHE_LIMIT || m_VariantBytes > CACHE_BYTES) {
        m_Variants.clear();
        m_VariantBytes = 0;
    }
    Pixmap pm = tintKey == 0xffffffffu ? it->second : it->second.Tinted(tint);
    // Mirroring must come before turning: for an odd number of quarter turns the other order gives
    // a picture turned by a further 180 degrees.
    if (mirrored) pm = pm.Mirrored();
    if (quarters) pm = pm.QuarterTurned(quarters);
    m_VariantBytes += BytesOf(pm);
    return &m_Variants.emplace(key, std::move(pm)).first->second;
}

void SoftwareRenderer::DrawSprite(const std::string& id, Vec2 center, Vec2 size, float angleDeg, Color tint,
                                  bool flipX) {
    if (!ok()) return;
    DrawSpriteOn(Target(), id, center, size, angleDeg, tint, flipX);
}

void SoftwareRenderer::DrawSpriteOn(const pixel::Target& t, const std::string& id, Vec2 center, Vec2 size,
                                    float angleDeg, Color tint, bool flipX) {
    if (tint.a <= 0) return;
    // The sign of a size is dropped; only flipX mirrors. Anything under half a pixel either way is
    // not drawn.
    float w = std::abs(size.x), h = std::abs(size.y);
    if (w < 0.5f || h < 0.5f) return;
    if (id.empty()) return FillRectOn(t, {center.x - w / 2, center.y - h / 2, w, h}, tint);
    int tw = PictureSize(w), th = PictureSize(h);
    int quarters = QuarterTurns(angleDeg);
    if (quarters >= 0) {
        // Upright or a whole number of quarter turns: the picture at its own size, on whole pixels.
        const Pixmap* pm = SpritePixmap(id, tw, th, tint, quarters, flipX);
        // The corner comes from the picture's own sides, since an odd quarter turn swaps them: a
        // 30 x 50 picture becomes 50 x 30, and centred at x 100 it starts at 75.
        pixel::Blit(t, *pm, static_cast<int>(std::lround(center.x - pm->width / 2.f)),
                    static_cast<int>(std::lround(center.y - pm->height / 2.f)));
        return;
    }
    // A free angle samples the plain upright picture and leaves turning and mirroring to
    // BlitTurned, so a spinning sprite needs one cached picture and not one for each angle.
    const Pixmap* pm = SpritePixmap(id, tw, th, tint, 0, false);
    pixel::BlitTurned(t, *pm, center.x, center.y, w, h, angleDeg, flipX);
}

// Draws the run in the group's own frame, where its sprites can lie upright, then turns the
// finished layer onto the surface in a single sampling.
void SoftwareRenderer::DrawGroup(const FrameSprite* first, const FrameSprite* last, const FrameGroup& group) {
    GroupLayer& at = m_GroupLayer;
    if (!at.Build(first, last, group, m_Width, m_Height)) {
        // Empty, or spread far beyond the screen: the sprites are drawn by themselves.
        for (const FrameSprite* d = first; d != last; ++d)
            DrawSprite(d->id, d->center, d->size, d->angle, d->tint, d->flipX);
        return;
    }
    const int w = at.width, h = at.height;
    Pixmap& layer = m_Layer;
    layer.width = w, layer.height = h;
    // The layer is reused, so it must be zeroed to transparent or the last group would show
    // through. The two extra rows are a border above and below the picture.
    layer.px.assign(static_cast<size_t>(layer.stride()) * (h + 2), 0);
    // Only the turned copy reads the layer, and it needs no row index; the picture has no hole.
    layer.rows.clear();
    layer.holeX0 = layer.holeY0 = layer.holeX1 = layer.holeY1 = 0;
    const pixel::Target target{reinterpret_cast<uint8_t*>(layer.Line(0)), w, h,
                               layer.stride() * static_cast<int>(sizeof(uint32_t))};
    for (const FrameSprite* d = first; d != last; ++d) {
        // The places run parallel to [first, last). Taking off the group's angle leaves each
        // sprite's own: a sprite at 120 degrees in a group at 30 is copied with one quarter turn.
        const GroupLayer::Place& p = at.places[d - first];
        DrawSpriteOn(target, d->id, {p.x + p.w / 2.f, p.y + p.h / 2.f}, p.size, d->angle - group.angle, d->tint,
                     d->flipX);
    }
    // Dividing by the scale brings the layer back to screen size: 300 pixels at scale 1.5 cover
    // 200.
    pixel::BlitTurned(Target(), layer, at.centre.x, at.centre.y, w / at.scale, h / at.scale, group.angle, false);
}

void SoftwareRenderer::DrawSpriteRect(const std::string& id, Rect r, Color tint) {
    if (SpritePictures::IsSquare(id)) {
        // In a 200 x 80 rectangle square art is drawn 80 x 80 about the same centre.
        float s = std::min(r.w, r.h);
        return DrawSprite(id, {r.x + r.w / 2, r.y + r.h / 2}, {s, s}, 0, tint);
    }
    DrawSprite(id, {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}, 0, tint);
}

void SoftwareRenderer::FillRect(Rect r, Color c) {
    if (!ok() || c.a <= 0) return;
    FillRectOn(Target(), r, c);
}

// The key keeps both faces of a size apart: 16 gives 32 for regular and 33 for bold. A failed open
// is kept as null, so a missing file is not tried again for every line; the warning comes once for
// both faces.
TTF_Font* SoftwareRenderer::Font(int px, bool bold) {
    int key = px * 2 + (bold ? 1 : 0);
    auto it = m_Fonts.find(key);
    if (it != m_Fonts.end()) return it->second;
    TTF_Font* f = TTF_WasInit() ? TTF_OpenFont((bold ? s_BoldFont : s_RegularFont).c_str(), px) : nullptr;
    if (!f && !m_FontWarned) {
        m_FontWarned = true;
        Logger::Warn("Font not found: " + (bold ? s_BoldFont : s_RegularFont));
    }
    m_Fonts[key] = f;
    return f;
}

// Returns null when there is no font or the line cannot be drawn, and keeps no entry then, so the
// next call tries again. The glyph check runs only for lines not yet kept.
const Pixmap* SoftwareRenderer::TextPixmap(const std::string& line, int px, bool bold, Color c) {
    std::string key = line + '|' + std::to_string(px) + (bold ? "b" : "r") + std::to_string(ColorKey(c));
    auto it = m_Texts.find(key);
    if (it != m_Texts.end()) return &it->second;
    TTF_Font* font = Font(px, bold);
    if (!font) return nullptr;
    if (s_OnMissingGlyph && !s_MissingGlyphTold && !HasEveryGlyph(font, line)) {
        // Told once: the listener fetches fonts that have the glyph and sets them with SetFontPaths.
        s_MissingGlyphTold = true;
        // The flag is already set, so text drawn from within the listener cannot call it again.
        s_OnMissingGlyph();
    }
    // Drawn in white, so that the tint below gives the asked colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    std::optional<Pixmap> pm = StraightPixmap(s);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    if (!pm) return nullptr;
    return &m_Texts.emplace(key, pm->Tinted(c)).first->second;
}

// Needs no surface, only fonts. The pictures in `out` belong to m_Texts and may be gone after the
// next call, so they must be used before it.
void SoftwareRenderer::PlaceText(const std::string& text, Rect r, float pixelSize, bool bold, TextAnchor align, Color c,
                                 std::vector<TextPlacement>& out) {
    out.clear();
    if (text.empty() || c.a <= 0) return;
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 400);
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Must precede the lookups: it clears m_Texts, which would leave the pictures already placed
    // in `out` dangling.
    DropFontsIfChanged();
    // Dropped before, not while, the lines are looked up: their pictures must outlive this call.
    if (m_Texts.size() + lines.size() > CACHE_LIMIT) m_Texts.clear();
    TTF_Font* font = Font(px, bold);
    if (!font) return;
    int skip = TTF_FontLineSkip(font);
    float total = static_cast<float>(skip * static_cast<int>(lines.size()));
    int a = static_cast<int>(align);
    // The anchors count along rows of three: 5 gives column 2, row 1, which is right and middle.
    // With three lines of 20 in a box 100 high, the middle row starts 20 below the top.
    int col = a % 3, row = a / 3;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - total) / 2 : r.y + r.h - total;
    for (const std::string& l : lines) {
        // An empty line has no picture but still moves y down, so blank lines keep their height.
        const Pixmap* pm = l.empty() ? nullptr : TextPixmap(l, px, bold, c);
        if (pm) {
            float w = static_cast<float>(pm->width);
            float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
            out.push_back({pm, l, px, static_cast<int>(std::round(x)), static_cast<int>(std::round(y))});
        }
        y += skip;
    }
}

void SoftwareRenderer::DrawText(const std::string& text, Rect r, float pixelSize, bool bold, TextAnchor align,
                                Color c) {
    if (!ok()) return;
    PlaceText(text, r, pixelSize, bold, align, c, m_TextLines);
    for (const TextPlacement& t : m_TextLines) pixel::Blit(Target(), *t.picture, t.x, t.y);
}

void SoftwareRenderer::DrawCircleCover(Rect r, Vec2 center, float radius, Color c) {
    if (!ok() || c.a <= 0) return;
    // The box is widened to whole pixels, 0.3 to 9.2 becoming 0 to 10, so no strip at its edge
    // stays uncovered; the circle keeps its fractions.
    pixel::CircleCover(Target(), static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                       static_cast<int>(std::ceil(r.x + r.w)), static_cast<int>(std::ceil(r.y + r.h)), center.x,
                       center.y, radius, c);
}

void SoftwareRenderer::Render(World& world) {
    Resize(Screen::width(), Screen::height());
    if (!ok()) return;
    m_Next.Collect(world, m_Width, m_Height, SpritePictures::IsKnown, m_GroupsAsOne);
    Paint(m_Next);
    // Swapped only after painting, so m_Shown is the list on the surface; the old list's storage
    // serves the next Collect.
    m_Shown.swap(m_Next);
    m_Stale = false;
}

bool SoftwareRenderer::RenderIfChanged(World& world) {
    Resize(Screen::width(), Screen::height());
    if (!ok()) return false;
    m_Next.Collect(world, m_Width, m_Height, SpritePictures::IsKnown, m_GroupsAsOne);
    // A stale surface is painted even when the lists are equal, since after a resize it no longer
    // holds the picture m_Shown describes.
    if (!m_Stale && m_Next == m_Shown) return false;
    int box[4];
    m_InPart = !m_Stale && RecolouredBox(m_Next, box);
    if (m_InPart) {
        std::copy(box, box + 4, m_Clip);
        // m_Clip keeps the raw box, while m_PartBox is cut to the frame for callers. The upper
        // ends are clamped from the lower ones, so a box from -20 to -5 becomes the empty 0 to 0
        // and never an inverted one.
        m_PartBox[0] = std::clamp(box[0], 0, m_Width), m_PartBox[1] = std::clamp(box[1], 0, m_Height);
        m_PartBox[2] = std::clamp(box[2], m_PartBox[0], m_Width),
        m_PartBox[3] = std::clamp(box[3], m_PartBox[1], m_Height);
    }
    // Everything is painted again in the box, in order, so each of its pixels is what a whole frame's is.
    Paint(m_Next);
    // The clip must be opened again, or later drawing would stay confined to this box.
    m_Clip[0] = m_Clip[1] = 0, m_Clip[2] = m_Clip[3] = INT_MAX;
    m_Shown.swap(m_Next);
    m_Stale = false;
    return true;
}

// One turned group or sprite anywhere refuses the box, even if it did not change, because Paint
// goes through the whole list again.
bool SoftwareRenderer::RecolouredBox(const FrameList& next, int box[4]) const {
    for (const FrameGroup& g : next.groups)
        if (g.turned) return false;
    for (const FrameSprite& d : next.sprites)
        if (QuarterTurns(d.angle) < 0) return false;
    // Starts inside out, so that if nothing is taken x0 stays above x1 and the result is false.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // What is painted, centred, within hw x hh of (cx, cy) and the pixel round it.
    auto take = [&](float cx, float cy, float hw, float hh) {
        x0 = std::min(x0, cx - hw - 1), y0 = std::min(y0, cy - hh - 1);
        x1 = std::max(x1, cx + hw + 1), y1 = std::max(y1, cy + hh + 1);
    };
    // Half a painted picture's side: a sprite is painted at PictureSize, centred.
    auto halfPicture = [](float w, float h) {
        // The longer side serves for both axes, because a quarter turn swaps them: a picture of 30
        // x 50 reserves 25 each way from its centre.
        return std::max(PictureSize(std::abs(w)), PictureSize(std::abs(h))) / 2.f;
    };
    const bool recoloured = next.OnlyColoursDifferFrom(
        m_Shown,
        [&](size_t i) {
            const FrameSprite& d = next.sprites[i];
            const float half = halfPicture(d.size.x, d.size.y);
            take(d.center.x, d.center.y, half, half);
            return true;
        },
        [&](size_t i) {
            const FrameUIItem& u = next.ui[i];
            // A text's lines and the wipe's cover may reach past their boxes.
            if (u.kind == FrameUIItem::Kind::Text || u.kind == FrameUIItem::Kind::CircleCover) return false;
            const float cx = u.rect.x + u.rect.w / 2, cy = u.rect.y + u.rect.h / 2;
            const float half = halfPicture(u.rect.w, u.rect.h);
            // A UI sprite is painted at a rounded picture size and may pass its rectangle
            // slightly; a fill keeps to it.
            if (u.kind == FrameUIItem::Kind::Sprite)
                take(cx, cy, half, half);
            else
                take(cx, cy, u.rect.w / 2, u.rect.h / 2);
            return true;
        });
    if (!recoloured || x0 > x1) return false;
    // Rounded outwards, 10.2 to 50.1 becoming 10 to 51, so pixels touched in part are painted too.
    box[0] = static_cast<int>(std::floor(x0)), box[1] = static_cast<int>(std::floor(y0));
    box[2] = static_cast<int>(std::ceil(x1)), box[3] = static_cast<int>(std::ceil(y1));
    return true;
}

// Asks SpritePixmap for the pictures DrawGroup would want, at the layer's scale and with the
// group's angle taken off, so that the cache keys match when the turn begins.
bool SoftwareRenderer::WarmForTurns(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    for (const FrameSprite& d : m_Shown.sprites) {
        if (d.group < 0 || m_Shown.groups[d.group].turned || d.tint.a <= 0) continue;
        const FrameGroup& g = m_Shown.groups[d.group];
        const Vec2 size = d.size * g.LayerScale();
        if (std::abs(size.x) < 0.5f || std::abs(size.y) < 0.5f) continue;
        const int quarters = QuarterTurns(d.angle - g.angle);
        if (quarters < 0) continue;
        const size_t before = cachedSprites();
        SpritePixmap(d.id, PictureSize(std::abs(size.x)), PictureSize(std::abs(size.y)), d.tint, quarters, d.flipX);
        // The clock is read only when the cache count changed, so pictures already kept cost
        // little. As the test follows the painting, even a budget of 0 readies one picture a call
        // and repeated calls move on.
        if (cachedSprites() != before &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs)
            return false;
    }
    return true;
}

void SoftwareRenderer::Paint(const FrameList& list) {
    Clear(list.background);
    // A run of sprites of one turned group is drawn as one layer (FrameList::RunEnd).
    const std::vector<FrameSprite>& draws = list.sprites;
    for (size_t i = 0; i < draws.size();) {
        const size_t j = list.RunEnd(i);
        // A run of one sprite gains nothing from a layer and is drawn directly.
        if (j - i > 1) {
            DrawGroup(&draws[i], &draws[j], list.groups[draws[i].group]);
        } else {
            const FrameSprite& d = draws[i];
            DrawSprite(d.id, d.center, d.size, d.angle, d.tint, d.flipX);
        }
        i = j;
    }
    // The UI comes after all sprites and so lies over them. `content` is a sprite id for Sprite
    // and the words themselves for Text.
    for (const FrameUIItem& u : list.ui) {
        switch (u.kind) {
            case FrameUIItem::Kind::CircleCover:
                DrawCircleCover(u.rect, u.center, u.radius, u.color);
                break;
            case FrameUIItem::Kind::Fill:
                FillRect(u.rect, u.color);
                break;
            case FrameUIItem::Kind::Sprite:
                DrawSpriteRect(u.content, u.rect, u.color);
                break;
            case FrameUIItem::Kind::Text:
                DrawText(u.content, u.rect, u.pixelSize, u.bold, u.align, u.color);
                break;
        }
    }
}

// Saves what the surface holds now and paints nothing first. The background is opaque, so the
// premultiplied pixels over it can be stored as straight alpha unchanged.
bool SoftwareRenderer::SaveScreenshot(const std::string& path) {
    if (!ok()) {
        Logger::Error("Cannot write screenshot: " + path);
        return false;
    }
    // Where SDL asks for a lock, the pixels may be read only while it is held, so the file is
    // written before unlocking.
    if (SDL_MUSTLOCK(m_Surface)) SDL_LockSurface(m_Surface);
    bool done = WritePng(path, m_Width, m_Height, static_cast<const uint8_t*>(m_Surface->pixels), m_Surface->pitch);
    if (SDL_MUSTLOCK(m_Surface)) SDL_UnlockSurface(m_Surface);
    return done;
}

// Outside the frame, or without a surface, the answer is 0. Built byte by byte, it does not depend
// on the machine's byte order: 10 20 30 ff reads as 0x102030ff.
uint32_t SoftwareRenderer::PixelAt(int x, int y) {
    if (!ok() || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
    const Uint8* p = static_cast<const Uint8*>(m_Surface->pixels) + static_cast<size_t>(y) * m_Surface->pitch + x * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace engine
