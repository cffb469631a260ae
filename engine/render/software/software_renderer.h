// Draws the current world into an RGBA surface in software, so that frames (and screenshots) exist with
// no display at all. World sprites are drawn through the main camera, sorted by layer and order; then
// the UI canvases by sorting order. Sprites are painted procedurally at the pixel size they are shown at
// and kept, tinted, as premultiplied pictures: an upright sprite is then one unscaled copy, and a
// turning one is sampled between texels so that its edges stay smooth. The sprites of a group that turns
// as one (RigidSpriteGroup) are copied upright into one picture, which is then turned once. Texts use
// DejaVu Sans through SDL2_ttf and are kept the same way.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math.h"
#include "engine/platform.h"
#include "engine/render/frame_list.h"
#include "engine/render/software/pixmap.h"
#include "engine/ui/text.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class World;
class Transform;

class SoftwareRenderer : public IFramePainter {
public:
    SoftwareRenderer(int width, int height);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    bool ok() const override { return m_Surface != nullptr; }
    int width() const override { return m_Width; }
    int height() const override { return m_Height; }
    // A new target surface (sprites already painted are kept).
    void Resize(int width, int height) override;

    // One whole frame: background, world sprites, UI. Follows the engine's screen size.
    void Render(World& world) override;
    // The same, but only when the frame would differ from the one painted last; true when it painted.
    // A frame that differs only in the colours of upright sprites and plain UI boxes (the door lamp's
    // glow) is painted again only within the box round them.
    bool RenderIfChanged(World& world);
    // Whether the last RenderIfChanged that painted painted only such a box, and the box (x0, y0, x1,
    // y1 inside the frame).
    bool paintedInPart() const { return m_InPart; }
    const int* partBox() const { return m_PartBox; }
    // The frame as listed.
    void Paint(const FrameList& list);
    // Paints the pictures that a turn of a board now standing square on screen will draw, until
    // budgetMs have passed; true when all of them are ready. Called on frames with time to spare, so
    // that the first turn after a start or a resize does not wait for them.
    bool WarmForTurns(double budgetMs);
    // The list of the frame painted last.
    const FrameList& shownList() const { return m_Shown; }
    // The next RenderIfChanged paints whatever it finds (the picture shown was lost).
    void Invalidate() { m_Stale = true; }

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

    // Everything drawn so far lands in the surface (drawing is immediate; kept for callers that ask).
    void Flush() {}
    bool SaveScreenshot(const std::string& path) override;
    // 0xRRGGBBAA of one pixel of the finished frame.
    uint32_t PixelAt(int x, int y);
    SDL_Surface* surface() const { return m_Surface; }
    size_t cachedSprites() const { return m_Sprites.size() + m_Variants.size(); }
    // On by default; off, every sprite of a turned group is turned by itself, as it was before groups
    // were drawn as one (kept for comparison).
    void SetGroupsDrawnAsOne(bool on) { m_GroupsAsOne = on; }

    // One line of a text as DrawText places it: its picture (tinted, kept by the renderer until the
    // next call), the line itself and the font's pixel size, and the picture's top-left corner.
    struct TextPlacement {
        const Pixmap* picture;
        std::string line;
        int px;
        int x, y;
    };
    void PlaceText(const std::string& text, Rect rect, float pixelSize, bool bold, TextAnchor align, Color c,
                   std::vector<TextPlacement>& out);

    // Font files; DejaVu Sans and DejaVu Sans Bold from the system by default.
    // Setting them again (the browser's whole fonts arriving) makes every renderer open them anew and
    // paint its texts again.
    static void SetFontPaths(std::string regular, std::string bold);
    // Counts the calls of SetFontPaths.
    static unsigned FontGeneration();
    // Called once, the first time a line of text holds a character the font has no glyph for (the
    // browser's fonts are cut down to what the game itself writes).
    static void SetMissingGlyphListener(std::function<void()> listener);

private:
    void DrawSpriteOn(const pixel::Target& t, const std::string& id, Vec2 center, Vec2 size, float angleDeg, Color tint,
                      bool flipX);
    // Sprites [first, last) of one group, upright into m_Layer, which is then turned onto the frame.
    void DrawGroup(const FrameSprite* first, const FrameSprite* last, const FrameGroup& group);
    // The sprite painted at w x h; `quarters` quarter turns, mirrored, tinted, as asked.
    const Pixmap* SpritePixmap(const std::string& id, int w, int h, Color tint, int quarters, bool mirrored);
    TTF_Font* Font(int px, bool bold);
    void DropFontsIfChanged();
    const Pixmap* TextPixmap(const std::string& line, int px, bool bold, Color c);
    pixel::Target Target() const;
    void DestroyTarget();
    // The box of the frame that differs from the one shown only in colours, or false when the
    // difference is more than that (or turned pictures, which are not painted clipped, are in it).
    bool RecolouredBox(const FrameList& next, int box[4]) const;

    int m_Width = 0, m_Height = 0;
    SDL_Surface* m_Surface = nullptr;
    // Painted sprites, and the tinted or turned copies made from them; the copies are dropped on
    // their own when they pile up (a colour tween makes one per frame), so the painting is kept.
    std::unordered_map<std::string, Pixmap> m_Sprites;
    std::unordered_map<std::string, Pixmap> m_Variants;
    size_t m_SpriteBytes = 0, m_VariantBytes = 0;
    std::unordered_map<std::string, Pixmap> m_Texts;
    std::unordered_map<int, TTF_Font*> m_Fonts;
    bool m_FontWarned = false;
    unsigned m_FontGeneration = FontGeneration();
    Pixmap m_Layer;  // a turned group's sprites, upright; reused from frame to frame
    GroupLayer m_GroupLayer;
    std::vector<TextPlacement> m_TextLines;
    // The list of the frame on screen, and the one being read from the world (both reused).
    FrameList m_Shown, m_Next;
    bool m_Stale = true;  // nothing painted yet, or the frame resized since
    // Where the frame is being painted: all of it, or the box of a recolouring.
    int m_Clip[4] = {0, 0, INT_MAX, INT_MAX};
    bool m_InPart = false;
    int m_PartBox[4] = {};
    bool m_GroupsAsOne = true;
};

}  // namespace engine
