// Draws a frame list with the GPU through WebGL 2 (OpenGL ES 3.0), on the page's canvas. The pictures
// are the software renderer's own, painted once per size and kept as textures; sprites are textured
// quads gathered into one vertex buffer and drawn in as few calls as their textures allow; a turned
// group (the board) is drawn upright into a texture of its own, kept while its contents stay the same,
// and that texture is turned by the GPU; the circle wipe is a quad whose shader cuts the hole; texts
// are the software renderer's lines of the same font, as textures.
//
//   GlRenderer gl;
//   if (gl.Open("#qt-canvas", 1179, 2556)) gl.Paint(list);   // else the software renderer draws
//
// Where it differs from the software renderer: nowhere by design. Both place upright pictures on
// whole pixels and sample turned ones between texels; what differs is the GPU's rounding.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/frame_list.h"

namespace engine {

class SoftwareRenderer;
struct Pixmap;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Makes the WebGL 2 context on the canvas named by the CSS selector. False (with the reason in
    // the log) where the browser has none; nothing else may then be called.
    bool Open(const std::string& canvasSelector, int width, int height);
    bool ok() const { return m_Context != 0; }
    void Resize(int width, int height);
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // Draws the frame onto the canvas.
    void Paint(const FrameList& list);
    // The canvas's pixels as drawn by the last Paint, RGBA rows top to bottom (read before the browser
    // shows the frame, in the same task).
    std::vector<uint8_t> ReadPixels();
    // Paints and uploads the pictures that a turn of a board now standing square in the list will
    // draw into its layer, until budgetMs have passed; true when all of them are ready.
    bool WarmForTurns(const FrameList& list, double budgetMs);
    size_t textures() const { return m_Sprites.size() + m_Texts.size(); }

private:
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;  // with the transparent border of one texel
    };
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    const Texture& SpriteTexture(const std::string& id, int w, int h);
    const Texture& TextTexture(const Pixmap& picture, const std::string& key);
    Texture Upload(const Pixmap& pm);
    void Use(unsigned texture);
    void Flush();
    // A quad whose texture corners (TL, TR, BL, BR) land on the four screen points given.
    void Quad(const Vec2 corner[4], const Vec2 tex[4], Color premultiplied);
    // An upright picture box on whole pixels (border included), turned by whole quarters and mirrored.
    void UprightSprite(const Texture& t, int x, int y, int w, int h, int quarters, bool flipX, Color tint);
    // A picture centred at c, drawn w x h (without its border) and turned by angleDeg, sampled between texels.
    void TurnedSprite(const Texture& t, Vec2 c, float w, float h, float angleDeg, bool flipX, Color tint);
    void Sprite(const FrameSprite& d, Vec2 center, float angle);
    void Group(const FrameSprite* first, const FrameSprite* last, const FrameGroup& group);
    void Target(unsigned framebuffer, int width, int height, bool flipY);
    void DropTextures();

    int m_Context = 0;
    int m_Width = 0, m_Height = 0;
    unsigned m_Program = 0, m_CoverProgram = 0, m_Buffer = 0, m_Array = 0, m_White = 0;
    int m_ViewLoc = -1, m_CoverViewLoc = -1, m_CoverCentreLoc = -1, m_CoverRadiusLoc = -1;
    std::vector<Vertex> m_Vertices;
    unsigned m_Bound = 0;
    // The target being drawn: its size and whether its rows run bottom up (the canvas) or top down.
    int m_TargetW = 0, m_TargetH = 0;
    bool m_TargetFlip = true;
    std::unordered_map<std::string, Texture> m_Sprites;
    std::unordered_map<std::string, Texture> m_Texts;
    size_t m_TextureBytes = 0;
    // The turned group's upright layer, and what it holds, so a turn redraws it only when that changes.
    unsigned m_LayerFb = 0;
    Texture m_Layer;
    GroupLayer m_GroupLayer;
    std::vector<FrameSprite> m_LayerSprites;
    std::vector<GroupLayer::Place> m_LayerPlaces;
    bool m_LayerValid = false;
    SoftwareRenderer* m_Text = nullptr;  // the font and its lines
    unsigned m_FontGeneration = 0;
};

}  // namespace engine
