// Draws a frame list with the GPU through WebGL 2 (OpenGL ES 3.0), on the page's canvas. The pictures
// are the software renderer's own, painted once per size and kept in a few large textures (pages),
// each picture in a box of its own there; sprites are textured quads. A frame is first written out
// whole (every quad into one vertex array, the draws as a list), then sent to the GPU in one upload
// and as few draw calls as its pages allow: a frame made of small pictures is one draw. A turned group
// (the board) is drawn upright into a texture of its own, kept while its contents stay the same, and
// that texture is turned by the GPU; the circle wipe is a quad whose shader cuts the hole; texts are
// the software renderer's lines of the same font, and where they fall on screen is kept while the
// UI stays the same, so a turning frame lays out no text. A frame that differs from the one on the
// canvas only in colours (the door lamp's glow stepping, a hint's pulse) is not written out again: the
// quads of the last one get their new colours in place and are drawn again.
//
// The browser may take the GPU away (webglcontextlost: a driver reset, too many pages open). Frames
// are then not drawn; when the context comes back every GPU object and picture is made again from
// its source and the next frame is drawn whole. If it does not come back within a few seconds of
// frames, gone() tells the app to draw in software instead.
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
    // Draws the frame onto the canvas and keeps its list as the one shown; `list` gets back the list
    // shown before, to be filled again. False when it could not (the context is lost): the frame is then
    // to be drawn again, and `list` is left as it was.
    bool Paint(FrameList& list);
    // The list of the frame on the canvas.
    const FrameList& shown() const { return m_Painted; }
    // True while the canvas does not show the last frame given to Paint: the context is lost, or came
    // back and has not been drawn on since.
    bool needsPaint() const;
    // The context was lost and has not come back for LOST_FRAMES_BEFORE_SOFTWARE frames.
    bool gone() const { return m_LostFrames >= LOST_FRAMES_BEFORE_SOFTWARE; }
    // The canvas's pixels as drawn by the last Paint, RGBA rows top to bottom (read before the browser
    // shows the frame, in the same task).
    std::vector<uint8_t> ReadPixels();
    // Paints and uploads the pictures that a turn of a board now standing square in the list will
    // draw into its layer, until budgetMs have passed; true when all of them are ready.
    bool WarmForTurns(const FrameList& list, double budgetMs);
    size_t textures() const { return m_Pictures; }
    // How many draw calls and how many bytes of vertices the last Paint sent.
    int drawCalls() const { return m_DrawCalls; }
    // Whether the last Paint only gave the frame before it new colours.
    bool recoloured() const { return m_Recoloured; }

    // Three seconds of frames at 60 Hz.
    static constexpr int LOST_FRAMES_BEFORE_SOFTWARE = 180;

private:
    // A picture on the GPU: its texture, and the box (border included) it fills there.
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;  // with the transparent border of one texel
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    struct Sized {
        int w, h;
        Texture t;
    };
    // A large texture that holds many pictures, filled shelf by shelf.
    struct Page {
        unsigned id = 0;
        int x = 0, y = 0, shelf = 0;  // the next free spot, and the height of the shelf it is on
    };
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    // What a frame sends: per pass (a layer, then the canvas) its draws, in order.
    struct Draw {
        int pass;
        unsigned texture;  // 0: the circle wipe
        int first, count;  // vertices
        Vec2 centre;       // the wipe's hole
        float radius;
    };
    struct Pass {
        unsigned framebuffer;
        int width, height;
        bool flipY;  // the canvas's rows run bottom up, a texture's top down
        Color clear;
        int lastDraw;
    };
    // A turned group's upright layer, and what it holds, so a turn redraws it only when that changes.
    struct Layer {
        unsigned framebuffer = 0;
        Texture texture;
        std::vector<FrameSprite> sprites;
        std::vector<GroupLayer::Place> places;
        bool valid = false;
    };
    // One line of a text as placed on screen.
    struct TextLine {
        Texture t;
        int x, y, w, h;
    };
    struct TextItem {
        int first, count;  // into the lines
    };
    // Where the quads of one sprite or UI item of the frame on the canvas lie among its vertices;
    // count -1: it lies in a layer, so a new colour writes the frame out whole.
    struct Span {
        int first = 0, count = -1;
    };

    bool CreateObjects();
    void ForgetObjects();
    Texture SpriteTexture(const std::string& id, int w, int h);
    Texture TextTexture(const Pixmap& picture, const std::string& key);
    Texture Upload(const Pixmap& pm);
    // Begins a pass drawn into framebuffer (0: the canvas); the draws that follow go there.
    int BeginPass(unsigned framebuffer, int width, int height, bool flipY, Color clear);
    // A quad whose texture corners (TL, TR, BL, BR of the picture as shown) land on the four screen points given.
    void Quad(const Texture& t, const Vec2 corner[4], const Vec2 tex[4], Color premultiplied);
    // An upright picture box on whole pixels (border included), turned by whole quarters and mirrored.
    void UprightSprite(const Texture& t, int x, int y, int w, int h, int quarters, bool flipX, Color tint);
    // A picture centred at c, drawn w x h (without its border) and turned by angleDeg, sampled between texels.
    void TurnedSprite(const Texture& t, Vec2 c, float w, float h, float angleDeg, bool flipX, Color tint);
    void Sprite(const std::string& id, Vec2 size, Color tint, bool flipX, Vec2 center, float angle);
    // spans: one per sprite, set where a sprite is drawn on the canvas rather than into the layer.
    void Group(const FrameSprite* first, const FrameSprite* last, const FrameGroup& group, Layer& layer, Span* spans);
    void Texts(const FrameList& list);
    // The frame on the canvas again with the colours of `list`, when nothing else in it changed.
    bool Recolour(FrameList& list);
    // Uploads vertices [first, last) and draws the passes (the canvas's alone, or the layers' first).
    void Send(size_t first, size_t last, bool layers);
    void DropTextures();
    // The pictures' and texts' records, without deleting their textures.
    void ForgetPictures();

    int m_Context = 0;
    std::string m_Canvas;
    int m_Width = 0, m_Height = 0;
    unsigned m_Program = 0, m_CoverProgram = 0, m_Buffer = 0, m_Array = 0;
    Texture m_White;
    int m_ViewLoc = -1, m_CoverViewLoc = -1, m_CoverCentreLoc = -1, m_CoverRadiusLoc = -1;
    size_t m_BufferBytes = 0;
    // The frame being written out.
    std::vector<Vertex> m_Vertices;
    std::vector<Draw> m_Draws;
    std::vector<Pass> m_Passes;
    int m_Pass = 0;
    int m_DrawCalls = 0;
    // The frame on the canvas, and where its sprites' and UI items' quads lie.
    FrameList m_Painted;
    std::vector<Span> m_SpriteSpans, m_UiSpans;
    bool m_Recoloured = false;
    // Pictures by id, at each size they were painted at; texts by line, size and weight.
    std::unordered_map<std::string, std::vector<Sized>> m_Sprites;
    std::unordered_map<std::string, Texture> m_Texts;
    std::vector<Page> m_Pages;
    std::vector<unsigned> m_Own;  // textures of pictures too large for a page
    size_t m_Pictures = 0, m_TextureBytes = 0;
    std::vector<Layer> m_Layers;
    GroupLayer m_GroupLayer;
    // The UI items whose texts were last placed, and where their lines fell.
    std::vector<FrameUIItem> m_PlacedUi;
    std::vector<TextItem> m_PlacedItems, m_NextItems;
    std::vector<TextLine> m_PlacedLines, m_NextLines;
    bool m_Placed = false;
    bool m_Rewarm = false;               // the pictures were dropped: a turn's are painted again on the next frames
    SoftwareRenderer* m_Text = nullptr;  // the font and its lines
    unsigned m_FontGeneration = 0;
    // The context: lost (since how many frames), and whether the canvas shows the last frame.
    bool m_Lost = false, m_Drawn = false;
    int m_LostFrames = 0;
};

}  // namespace engine
