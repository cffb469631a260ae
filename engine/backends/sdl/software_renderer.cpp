/*
 * Paints a frame into a memory surface through SDL's software renderer, with pictures and text
 * lines cached as textures. Render fits the target to the screen, clears it, draws the world's
 * sprites through the camera and then walks the UI draw list, handing each item to one of the
 * drawing primitives. SDL may queue draw calls, so code that touches the surface's pixels directly
 * must flush first. Textures live and die with the current renderer, while opened fonts last as
 * long as the object. When no target could be made, ok() is false and drawing does nothing.
 */
#include "engine/backends/sdl/software_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/backends/sdl/png_writer.h"
#include "engine/animator.h"
#include "engine/backends/sdl/sprite_art.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "engine/world.h"

namespace engine {

namespace {

// Shared by all renderers in the process, and read when a font size is first opened.
std::string s_RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string s_BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Caches are dropped whole when they grow past this (scaling tweens paint many sizes).
constexpr size_t CACHE_LIMIT = 600;

// Clamping comes before the cast, so out-of-range colours saturate instead of wrapping; 0.5 rounds
// to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// Large sprites that change size every frame (pops, bursts) share textures in 4-pixel steps.
int Quantize(float px) {
    int n = std::max(1, static_cast<int>(std::lround(px)));
    // Up to 48 the size is exact; above that it goes to the nearest multiple of 4, so 49 gives 48,
    // 50 gives 52 and 53 gives 52. DrawSprite still draws at the true size, stretching the texture
    // slightly.
    return n <= 48 ? n : (n + 2) / 4 * 4;
}

template <class M>
void DropTextures(M& cache) {
    for (auto& [k, t] : cache) SDL_DestroyTexture(t);
    cache.clear();
}

}  // namespace

// Affects only sizes not yet opened: a renderer keeps the fonts and text textures it already has.
void SoftwareRenderer::SetFontPaths(std::string regular, std::string bold) {
    s_RegularFont = std::move(regular);
    s_BoldFont = std::move(bold);
}

SoftwareRenderer::SoftwareRenderer(int width, int height) {
    // A failure here costs only the text: Font then returns null and the rest of the frame is
    // still drawn.
    if (!TTF_WasInit() && TTF_Init() != 0) Logger::Error(std::string("Text disabled: ") + TTF_GetError());
    Resize(width, height);
}

SoftwareRenderer::~SoftwareRenderer() {
    DestroyTarget();
    for (auto& [k, f] : m_Fonts) TTF_CloseFont(f);
}

void SoftwareRenderer::DestroyTarget() {
    // The order matters: textures belong to the renderer, and the renderer draws into the surface,
    // so each goes before what it depends on. The pointers are nulled afterwards so that ok()
    // turns false and a second call is harmless.
    DropTextures(m_Sprites);
    DropTextures(m_Texts);
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    m_Renderer = nullptr;
    m_Surface = nullptr;
}

void SoftwareRenderer::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Render calls this every frame, so the early return is what keeps the texture caches alive
    // between frames. A surface that could not be made is tried again on the next call.
    if (m_Surface && width == m_Width && height == m_Height) return;
    // Textures belong to the renderer, so a new target repaints them on demand.
    DestroyTarget();
    m_Width = width;
    m_Height = height;
    // RGBA32 puts the bytes in memory as R, G, B, A on any byte order, which DrawCircleCover,
    // PixelAt and the PNG writer's input rely on.
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_Surface) {
        Logger::Error(std::string("Cannot make the frame surface: ") + SDL_GetError());
        return;
    }
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    if (!m_Renderer) {
        Logger::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
}

void SoftwareRenderer::Clear(Color c) {
    if (!ok()) return;
    SDL_SetRenderDrawColor(m_Renderer, Byte(c.r), Byte(c.g), Byte(c.b), 255);
    SDL_RenderClear(m_Renderer);
}

SDL_Texture* SoftwareRenderer::SpriteTexture(const std::string& id, int w, int h) {
    std::string key = id + '|' + std::to_string(w) + 'x' + std::to_string(h);
    auto it = m_Sprites.find(key);
    if (it != m_Sprites.end()) return it->second;
    // This destroys textures handed out earlier, so callers must use a returned pointer at once
    // and not hold it across another lookup.
    if (m_Sprites.size() >= CACHE_LIMIT) DropTextures(m_Sprites);
    SpriteImage img = SpriteArt::Paint(id, w, h);
    // The surface only borrows the painted pixels, so img must outlive it; the texture made from
    // it has its own copy.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(m_Renderer, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A null texture is stored as well, so a picture that failed is not painted again every frame.
    m_Sprites[key] = t;
    return t;
}

void SoftwareRenderer::DrawSprite(const std::string& id, Vec2 center, Vec2 size, float angleDeg, Color tint, bool flipX) {
    if (!ok() || tint.a <= 0) return;
    // Negative sizes draw as positive ones; mirroring comes from flipX alone.
    float w = std::abs(size.x), h = std::abs(size.y);
    if (w < 0.5f || h < 0.5f) return;
    if (id.empty()) return FillRect({center.x - w / 2, center.y - h / 2, w, h}, tint);
    SDL_Texture* t = SpriteTexture(id, Quantize(w), Quantize(h));
    if (!t) return;
    // The tint is state on a cached texture that other draws share, so it is set before each copy.
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, Byte(tint.a));
    SDL_FRect dst{center.x - w / 2, center.y - h / 2, w, h};
    // SDL turns clockwise; our angles turn counter-clockwise.
    SDL_RenderCopyExF(m_Renderer, t, nullptr, &dst, -angleDeg, nullptr, flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SoftwareRenderer::DrawSpriteRect(const std::string& id, Rect r, Color tint) {
    if (SpriteArt::IsSquare(id)) {
        // Square art takes the shorter side: in a 100 by 60 rectangle it is drawn 60 by 60 in the
        // middle.
        float s = std::min(r.w, r.h);
        return DrawSprite(id, {r.x + r.w / 2, r.y + r.h / 2}, {s, s}, 0, tint);
    }
    DrawSprite(id, {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}, 0, tint);
}

void SoftwareRenderer::FillRect(Rect r, Color c) {
    if (!ok() || c.a <= 0) return;
    SDL_SetRenderDrawColor(m_Renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(m_Renderer, &f);
}

TTF_Font* SoftwareRenderer::Font(int px, bool bold) {
    // Regular and bold of one size get neighbouring keys that cannot clash: 20 px gives 40 and 41.
    int key = px * 2 + (bold ? 1 : 0);
    auto it = m_Fonts.find(key);
    if (it != m_Fonts.end()) return it->second;
    TTF_Font* f = TTF_WasInit() ? TTF_OpenFont((bold ? s_BoldFont : s_RegularFont).c_str(), px) : nullptr;
    if (!f && !m_FontWarned) {
        m_FontWarned = true;
        Logger::Warn("Font not found: " + (bold ? s_BoldFont : s_RegularFont));
    }
    // A null font is remembered too, so a missing file is not opened again for that size; the
    // warning comes once for the whole renderer.
    m_Fonts[key] = f;
    return f;
}

SDL_Texture* SoftwareRenderer::TextTexture(const std::string& line, int px, bool bold, int* w, int* h) {
    std::string key = line + '|' + std::to_string(px) + (bold ? "b" : "r");
    auto it = m_Texts.find(key);
    SDL_Texture* t = nullptr;
    if (it != m_Texts.end()) {
        t = it->second;
    } else {
        if (m_Texts.size() >= CACHE_LIMIT) DropTextures(m_Texts);
        TTF_Font* font = Font(px, bold);
        if (!font) return nullptr;
        // Text is rendered in white so that one cached texture serves every colour through the
        // colour mod in DrawText.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        t = s ? SDL_CreateTextureFromSurface(m_Renderer, s) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        m_Texts[key] = t;
    }
    // The size is written only when there is a texture, so callers set w and h beforehand.
    if (t) SDL_QueryTexture(t, nullptr, nullptr, w, h);
    return t;
}

void SoftwareRenderer::DrawText(const std::string& text, Rect r, float pixelSize, bool bold, TextAnchor align, Color c) {
    if (!ok() || text.empty() || c.a <= 0) return;
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 400);
    std::vector<std::string> lines;
    std::stringstream in(text);
    // An empty line in the middle is kept and takes up height, but a newline at the very end adds
    // no line.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    TTF_Font* font = Font(px, bold);
    if (!font) return;
    int skip = TTF_FontLineSkip(font);
    float total = static_cast<float>(skip * static_cast<int>(lines.size()));
    // The anchor is read as a cell of a 3 by 3 grid, row by row from the top left: 5 gives column
    // 2 and row 1, which is right-aligned and vertically centred.
    int a = static_cast<int>(align);
    int col = a % 3, row = a / 3;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - total) / 2 : r.y + r.h - total;
    for (const std::string& l : lines) {
        int w = 0, h = 0;
        SDL_Texture* t = l.empty() ? nullptr : TextTexture(l, px, bold, &w, &h);
        if (t) {
            float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
            SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
            SDL_SetTextureAlphaMod(t, Byte(c.a));
            // Whole-pixel positions keep the glyphs sharp, since the texture is copied at its own
            // size.
            SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
            SDL_RenderCopyF(m_Renderer, t, nullptr, &dst);
        }
        y += skip;
    }
}

void SoftwareRenderer::Flush() {
    if (ok()) SDL_RenderFlush(m_Renderer);
}

void SoftwareRenderer::DrawCircleCover(Rect r, Vec2 center, float radius, Color c) {
    if (!ok() || c.a <= 0) return;
    Flush();  // the cover is written straight into the pixels, over what is already drawn
    // The rectangle is widened to whole pixels and cut to the frame, so the raw writes below stay
    // inside the surface; one wholly outside leaves the loops empty.
    int x0 = std::max(0, static_cast<int>(std::floor(r.x))), x1 = std::min(m_Width, static_cast<int>(std::ceil(r.x + r.w)));
    int y0 = std::max(0, static_cast<int>(std::floor(r.y))), y1 = std::min(m_Height, static_cast<int>(std::ceil(r.y + r.h)));
    if (SDL_MUSTLOCK(m_Surface)) SDL_LockSurface(m_Surface);
    auto* base = static_cast<Uint8*>(m_Surface->pixels);
    float cr = c.r * 255, cg = c.g * 255, cb = c.b * 255;
    for (int y = y0; y < y1; ++y) {
        Uint8* row = base + static_cast<size_t>(y) * m_Surface->pitch;
        // Distances are measured from pixel centres, hence the half.
        float dy = y + 0.5f - center.y;
        for (int x = x0; x < x1; ++x) {
            float dx = x + 0.5f - center.x;
            // A soft one-and-a-half pixel rim.
            float cov = std::clamp((std::sqrt(dx * dx + dy * dy) - radius) / 1.5f + 0.5f, 0.f, 1.f) * c.a;
            if (cov <= 0) continue;
            Uint8* p = row + x * 4;
            // Blended by hand, as SDL is bypassed here: at coverage 0.5 a black cover turns a
            // channel of 200 into 100. With radius 100 and an opaque colour, coverage is 0 at
            // distance 99.25, 0.5 at 100 and 1 at 100.75.
            p[0] = static_cast<Uint8>(cr * cov + p[0] * (1 - cov));
            p[1] = static_cast<Uint8>(cg * cov + p[1] * (1 - cov));
            p[2] = static_cast<Uint8>(cb * cov + p[2] * (1 - cov));
            p[3] = 255;
        }
    }
    if (SDL_MUSTLOCK(m_Surface)) SDL_UnlockSurface(m_Surface);
}

namespace {

// Clips carry no pictures of their own: a state is shown by the picture named after it, where there is one.
std::string SpriteOfState(const SpriteRenderer& s) {
    const Animator* anim = s.gameObject()->GetComponent<Animator>();
    if (!anim || anim->currentState().empty()) return s.sprite();
    std::string state = anim->currentState();
    // The unsigned char parameter matters because tolower is undefined for negative values.
    std::transform(state.begin(), state.end(), state.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Sprite "piece/door" in state "Open" asks for "piece/door_open"; if there is no such picture
    // the plain sprite is used.
    std::string variant = s.sprite() + "_" + state;
    return SpriteArt::IsKnown(variant) ? variant : s.sprite();
}

}  // namespace

void SoftwareRenderer::Render(World& world) {
    // The resize comes first because it may replace the renderer and set m_Height, which the scale
    // below uses.
    Resize(Screen::width(), Screen::height());
    if (!ok()) return;
    Camera* cam = Camera::main();
    Clear(cam ? cam->backgroundColor() : Color::Hex(0x2b2340));
    if (cam) {
        // Pixels per world unit: orthographicSize is half the visible height, so a 960-pixel frame
        // with size 5 gives 96. The lower bound avoids dividing by zero.
        float ppu = m_Height / (2 * std::max(cam->orthographicSize(), 1e-4f));
        float camRot = cam->transform().rotation();
        for (SpriteRenderer* s : SortedSprites(world)) {
            if (!s->isActiveAndEnabled()) continue;
            Transform& t = s->transform();
            Vec2 scale = t.lossyScale();
            Vec2 size{s->size().x * scale.x * ppu, s->size().y * scale.y * ppu};
            DrawSprite(SpriteOfState(*s), cam->WorldToScreenPoint(t.position()), size, t.rotation() - camRot, s->color(), s->flipX());
        }
    }
    auto& layout = world.System<UILayoutSystem>();
    // The list must be refreshed before it is read, so that it matches this frame's layout.
    layout.Refresh(world);
    for (const UIDrawItem& item : layout.drawList()) {
        Graphic* g = item.graphic.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        Color c = g->color();
        // A button changes only the graphic on its own object: half the opacity when not
        // interactable, otherwise 15% darker while pressed.
        if (auto* b = g->gameObject()->GetComponent<Button>()) {
            if (!b->interactable()) c.a *= 0.5f;
            else if (b->pressed()) c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
        }
        if (auto* img = dynamic_cast<Image*>(g)) {
            const auto& mat = img->material();
            if (mat && mat->shaderName() == "UI/UIClipImage") {
                Canvas* root = item.rootCanvas.get();
                Vec4 ctr = mat->GetVector("_Center");
                // The centre is given in the root canvas's local space; without a root canvas the
                // middle of the frame is used.
                Vec2 centre = root ? root->CanvasLocalToScreen({ctr.x, ctr.y}) : Vec2{m_Width / 2.f, m_Height / 2.f};
                DrawCircleCover(g->screenRect(), centre, mat->GetFloat("_Silder"), c);
            } else if (img->sprite().empty()) {
                FillRect(g->screenRect(), c);
            } else {
                DrawSpriteRect(img->sprite(), g->screenRect(), c);
            }
        } else if (auto* txt = dynamic_cast<Text*>(g)) {
            DrawText(txt->text(), g->screenRect(), txt->fontSize() * g->pixelScale(), txt->bold(), txt->alignment(), c);
        }
    }
    // Leaves the finished frame in the surface, ready for code that reads it directly.
    Flush();
}

bool SoftwareRenderer::SaveScreenshot(const std::string& path) {
    if (!ok()) {
        Logger::Error("Cannot write screenshot: " + path);
        return false;
    }
    Flush();
    if (SDL_MUSTLOCK(m_Surface)) SDL_LockSurface(m_Surface);
    bool done = WritePng(path, m_Width, m_Height, static_cast<const uint8_t*>(m_Surface->pixels), m_Surface->pitch);
    if (SDL_MUSTLOCK(m_Surface)) SDL_UnlockSurface(m_Surface);
    return done;
}

uint32_t SoftwareRenderer::PixelAt(int x, int y) {
    // Outside the frame, or with no target, the result is 0, the same as a fully transparent black
    // pixel.
    if (!ok() || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
    Flush();
    const Uint8* p = static_cast<const Uint8*>(m_Surface->pixels) + static_cast<size_t>(y) * m_Surface->pitch + x * 4;
    // Red ends up in the top byte, so opaque red reads as 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace engine
