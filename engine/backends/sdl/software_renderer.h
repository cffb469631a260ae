// Draws the current world into an SDL surface with SDL's software renderer, so that frames (and
// screenshots) exist with no display at all. World sprites are drawn through the main camera, sorted by
// layer and order; then the UI canvases by sorting order. Sprites are painted procedurally at the size
// they are shown at and kept in a cache; texts use DejaVu Sans through SDL2_ttf.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/ui/text.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class World;

class SoftwareRenderer {
public:
    SoftwareRenderer(int width, int height);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    bool ok() const { return m_Renderer != nullptr; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // A new target surface (sprites already painted are kept).
    void Resize(int width, int height);

    // One whole frame: background, world sprites, UI. Follows the engine's screen size.
    void Render(World& world);

    // --- drawing primitives (screen pixels, top-left origin) ---
    void Clear(Color c);
    // Centred at `center`, rotated counter-clockwise by angleDeg.
    void DrawSprite(const std::string& id, Vec2 center, Vec2 size, float angleDeg, Color tint, bool flipX = false);
    // Stretched over the rectangle; square art keeps its proportions, centred.
    void DrawSpriteRect(const std::string& id, Rect rect, Color tint);
    void FillRect(Rect rect, Color c);
    void DrawText(const std::string& text, Rect rect, float pixelSize, bool bold, TextAnchor align, Color c);
    // The circle-wipe cover: `c` over the rectangle except inside the circle.
    void DrawCircleCover(Rect rect, Vec2 center, float radius, Color c);

    // Everything drawn so far lands in the surface.
    void Flush();
    bool SaveScreenshot(const std::string& path);
    // 0xRRGGBBAA of one pixel of the finished frame.
    uint32_t PixelAt(int x, int y);
    SDL_Surface* surface() const { return m_Surface; }
    size_t cachedSprites() const { return m_Sprites.size(); }

    // Font files; DejaVu Sans and DejaVu Sans Bold from the system by default.
    static void SetFontPaths(std::string regular, std::string bold);

private:
    SDL_Texture* SpriteTexture(const std::string& id, int w, int h);
    TTF_Font* Font(int px, bool bold);
    SDL_Texture* TextTexture(const std::string& line, int px, bool bold, int* w, int* h);
    void DestroyTarget();

    int m_Width = 0, m_Height = 0;
    SDL_Surface* m_Surface = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::map<std::string, SDL_Texture*> m_Sprites;
    std::map<std::string, SDL_Texture*> m_Texts;
    std::map<int, TTF_Font*> m_Fonts;
    bool m_FontWarned = false;
};

}  // namespace engine
