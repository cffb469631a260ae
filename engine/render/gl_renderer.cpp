#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "engine/render/software/pixmap.h"
#include "engine/render/software/software_renderer.h"
#include "engine/render/sprite_pictures.h"

namespace engine {

namespace {

// Textures are dropped whole past these, as the software renderer drops its pictures.
constexpr size_t TEXTURE_LIMIT = 600;
constexpr size_t TEXTURE_BYTES = size_t{96} << 20;
// Pictures up to this size (border included) share pages of PAGE x PAGE texels, kept apart by a
// clear gap so that a turned picture's filtered edge never reaches its neighbour.
constexpr int PAGE = 2048, PAGE_PICTURE_W = 1024, PAGE_PICTURE_H = 512, PAGE_GAP = 2;
// A frame's share of painting the next turn's pictures again after they were dropped.
constexpr double REWARM_BUDGET_MS = 4;

const char* VERTEX_SHADER = R"(#version 300 es
in vec2 aPos;
in vec2 aTex;
in vec4 aColor;
uniform vec4 uView;
out vec2 vTex;
out vec4 vColor;
out vec2 vPix;
void main() {
    vTex = aTex;
    vColor = aColor;
    vPix = aPos;
    gl_Position = vec4(aPos.x * uView.x + uView.z, aPos.y * uView.y + uView.w, 0.0, 1.0);
}
)";

// Premultiplied pictures times a premultiplied tint.
const char* SPRITE_SHADER = R"(#version 300 es
precision highp float;
in vec2 vTex;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vTex) * vColor; }
)";

// The circle wipe: the colour everywhere but a round hole, with a rim one and a half pixels wide
// centred on the radius (vPix is the pixel's centre in frame pixels, top-left origin).
const char* COVER_SHADER = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vPix;
uniform vec2 uCentre;
uniform float uRadius;
out vec4 oColor;
void main() {
    float cover = uRadius <= 0.0 ? 1.0 : clamp((length(vPix - uCentre) - uRadius) / 1.5 + 0.5, 0.0, 1.0);
    oColor = vColor * cover;
}
)";

unsigned Compile(unsigned kind, const char* source) {
    unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint done = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &done);
    if (!done) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Logger::Error(std::string("GPU drawing: a shader did not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* fragment) {
    unsigned vs = Compile(GL_VERTEX_SHADER, VERTEX_SHADER), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return 0;
    unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, 0, "aPos");
    glBindAttribLocation(p, 1, "aTex");
    glBindAttribLocation(p, 2, "aColor");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint done = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &done);
    if (!done) {
        Logger::Error("GPU drawing: a shader program did not link");
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

Color Premultiply(Color c) {
    float a = std::clamp(c.a, 0.f, 1.f);
    return {std::clamp(c.r, 0.f, 1.f) * a, std::clamp(c.g, 0.f, 1.f) * a, std::clamp(c.b, 0.f, 1.f) * a, a};
}

// Where the texture's corners (TL, TR, BL, BR of the picture as shown) lie in the texture, for a
// picture turned by whole quarters counter-clockwise on screen and, before that, mirrored.
void QuarterCorners(int quarters, bool flipX, Vec2 out[4]) {
    const Vec2 box[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        float x = box[i].x, y = box[i].y, s, t;
        switch (quarters) {
            case 1:
                s = 1 - y, t = x;
                break;
            case 2:
                s = 1 - x, t = 1 - y;
                break;
            case 3:
                s = y, t = 1 - x;
                break;
            default:
                s = x, t = y;
                break;
        }
        out[i] = {flipX ? 1 - s : s, t};
    }
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (m_Context) {
        emscripten_set_webglcontextlost_callback(m_Canvas.c_str(), nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextrestored_callback(m_Canvas.c_str(), nullptr, EM_FALSE, nullptr);
        emscripten_webgl_make_context_current(m_Context);
        if (!emscripten_is_webgl_context_lost(m_Context)) {
            DropTextures();
            for (Layer& l : m_Layers) {
                if (l.texture.id) glDeleteTextures(1, &l.texture.id);
                if (l.framebuffer) glDeleteFramebuffers(1, &l.framebuffer);
            }
        }
        emscripten_webgl_destroy_context(m_Context);
    }
    delete m_Text;
}

namespace {

EM_BOOL ContextLost(int, const void*, void*) {
    Logger::Warn("GPU drawing: the browser took the GPU's context away; the game waits for it to come back");
    return EM_TRUE;  // asks the browser to give it back when it can
}

EM_BOOL ContextRestored(int, const void*, void*) {
    Logger::Info("GPU drawing: the context is back; the pictures are made again");
    return EM_TRUE;
}

}  // namespace

bool GlRenderer::Open(const std::string& canvasSelector, int width, int height) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = true;
    attrs.preserveDrawingBuffer = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector.c_str(), &attrs);
    if (context <= 0) {
        Logger::Info("No WebGL 2 on this page: the game is drawn in software");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    m_Context = static_cast<int>(context);
    if (!CreateObjects()) {
        emscripten_webgl_destroy_context(context);
        m_Context = 0;
        return false;
    }
    m_Canvas = canvasSelector;
    emscripten_set_webglcontextlost_callback(m_Canvas.c_str(), this, EM_FALSE, ContextLost);
    emscripten_set_webglcontextrestored_callback(m_Canvas.c_str(), this, EM_FALSE, ContextRestored);
    m_Text = new SoftwareRenderer(1, 1);
    Resize(width, height);
    return true;
}

bool GlRenderer::CreateObjects() {
    m_Program = Link(SPRITE_SHADER);
    m_CoverProgram = Link(COVER_SHADER);
    if (!m_Program || !m_CoverProgram) return false;
    m_ViewLoc = glGetUniformLocation(m_Program, "uView");
    m_CoverViewLoc = glGetUniformLocation(m_CoverProgram, "uView");
    m_CoverCentreLoc = glGetUniformLocation(m_CoverProgram, "uCentre");
    m_CoverRadiusLoc = glGetUniformLocation(m_CoverProgram, "uRadius");
    glUseProgram(m_Program);
    glUniform1i(glGetUniformLocation(m_Program, "uTex"), 0);

    glGenVertexArrays(1, &m_Array);
    glBindVertexArray(m_Array);
    glGenBuffers(1, &m_Buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    m_BufferBytes = 0;
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

// After a lost context every object is gone with it: the names are forgotten, not deleted, and the
// pictures are painted and uploaded again as frames ask for them.
void GlRenderer::ForgetObjects() {
    m_Program = m_CoverProgram = m_Buffer = m_Array = 0;
    m_BufferBytes = 0;
    m_Layers.clear();
    ForgetPictures();
}

void GlRenderer::Resize(int width, int height) {
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
}

bool GlRenderer::needsPaint() const { return ok() && (!m_Drawn || emscripten_is_webgl_context_lost(m_Context)); }

void GlRenderer::DropTextures() {
    for (Page& p : m_Pages) glDeleteTextures(1, &p.id);
    for (unsigned id : m_Own) glDeleteTextures(1, &id);
    ForgetPictures();
}

// Every picture and text is painted and uploaded again as frames ask for them, and the pictures of
// the next turn on the frames after.
void GlRenderer::ForgetPictures() {
    m_Pages.clear();
    m_Own.clear();
    m_Sprites.clear();
    m_Texts.clear();
    m_Pictures = m_TextureBytes = 0;
    m_White = {};
    m_Placed = false;
    m_Rewarm = true;
}

namespace {

void Filtered(bool linear) {
    const GLint f = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlRenderer::Texture GlRenderer::Upload(const Pixmap& pm) {
    Texture t;
    t.width = pm.stride();
    t.height = pm.height + 2;
    ++m_Pictures;
    // The picture's pixels are premultiplied RGBA in memory order, with their transparent border.
    if (t.width > PAGE_PICTURE_W || t.height > PAGE_PICTURE_H) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pm.px.data());
        Filtered(true);
        m_Own.push_back(t.id);
        m_TextureBytes += static_cast<size_t>(t.width) * t.height * 4;
        return t;
    }
    Page* page = m_Pages.empty() ? nullptr : &m_Pages.back();
    if (page && page->x + t.width > PAGE) page->y += page->shelf + PAGE_GAP, page->x = 0, page->shelf = 0;
    if (!page || page->y + t.height > PAGE) {
        m_Pages.emplace_back();
        page = &m_Pages.back();
        glGenTextures(1, &page->id);
        glBindTexture(GL_TEXTURE_2D, page->id);
        // A new texture is transparent black throughout: the gaps between pictures stay clear.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PAGE, PAGE, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        Filtered(true);
        m_TextureBytes += size_t{PAGE} * PAGE * 4;
    }
    glBindTexture(GL_TEXTURE_2D, page->id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, page->x, page->y, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, pm.px.data());
    t.id = page->id;
    t.u0 = static_cast<float>(page->x) / PAGE, t.v0 = static_cast<float>(page->y) / PAGE;
    t.u1 = static_cast<float>(page->x + t.width) / PAGE, t.v1 = static_cast<float>(page->y + t.height) / PAGE;
    page->x += t.width + PAGE_GAP;
    page->shelf = std::max(page->shelf, t.height);
    return t;
}

GlRenderer::Texture GlRenderer::SpriteTexture(const std::string& id, int w, int h) {
    auto it = m_Sprites.find(id);
    if (it != m_Sprites.end())
        for (const Sized& s : it->second)
            if (s.w == w && s.h == h) return s.t;
    Texture t = Upload(Pixmap::FromSprite(SpritePictures::Paint(id, w, h)));
    if (it == m_Sprites.end()) it = m_Sprites.emplace(id, std::vector<Sized>{}).first;
    it->second.push_back({w, h, t});
    return t;
}

GlRenderer::Texture GlRenderer::TextTexture(const Pixmap& picture, const std::string& key) {
    auto it = m_Texts.find(key);
    if (it != m_Texts.end()) return it->second;
    return m_Texts.emplace(key, Upload(picture)).first->second;
}

int GlRenderer::BeginPass(unsigned framebuffer, int width, int height, bool flipY, Color clear) {
    m_Passes.push_back({framebuffer, width, height, flipY, clear, -1});
    m_Pass = static_cast<int>(m_Passes.size()) - 1;
    return m_Pass;
}

void GlRenderer::Quad(const Texture& t, const Vec2 corner[4], const Vec2 tex[4], Color c) {
    const int at = static_cast<int>(m_Vertices.size());
    Pass& pass = m_Passes[m_Pass];
    // The quad joins the pass's last draw when that draw ends here and reads the same texture.
    if (pass.lastDraw >= 0 && m_Draws[pass.lastDraw].texture == t.id && t.id &&
        m_Draws[pass.lastDraw].first + m_Draws[pass.lastDraw].count == at) {
        m_Draws[pass.lastDraw].count += 6;
    } else {
        m_Draws.push_back({m_Pass, t.id, at, 6, {}, 0});
        pass.lastDraw = static_cast<int>(m_Draws.size()) - 1;
    }
    const float du = t.u1 - t.u0, dv = t.v1 - t.v0;
    auto v = [&](int i) {
        return Vertex{corner[i].x, corner[i].y, t.u0 + tex[i].x * du, t.v0 + tex[i].y * dv, c.r, c.g, c.b, c.a};
    };
    m_Vertices.push_back(v(0));
    m_Vertices.push_back(v(1));
    m_Vertices.push_back(v(2));
    m_Vertices.push_back(v(1));
    m_Vertices.push_back(v(3));
    m_Vertices.push_back(v(2));
}

void GlRenderer::UprightSprite(const Texture& t, int x, int y, int w, int h, int quarters, bool flipX, Color tint) {
    const float x0 = x - 1.f, y0 = y - 1.f, x1 = x + w + 1.f, y1 = y + h + 1.f;
    const Vec2 corner[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    Vec2 tex[4];
    QuarterCorners(quarters, flipX, tex);
    Quad(t, corner, tex, Premultiply(tint));
}

void GlRenderer::TurnedSprite(const Texture& t, Vec2 c, float w, float h, float angleDeg, bool flipX, Color tint) {
    const int tw = t.width - 2, th = t.height - 2;
    // The border's texel on each side, at the picture's scale.
    const float hw = w / 2 * (tw + 2) / tw, hh = h / 2 * (th + 2) / th;
    const float a = angleDeg * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float lx, float ly) { return Vec2{c.x + lx * cs + ly * sn, c.y - lx * sn + ly * cs}; };
    const Vec2 corner[4] = {at(-hw, -hh), at(hw, -hh), at(-hw, hh), at(hw, hh)};
    Vec2 tex[4];
    QuarterCorners(0, flipX, tex);
    Quad(t, corner, tex, Premultiply(tint));
}

// A plain rectangle: the white texels of the first page, tinted.
namespace {
const Vec2 WHITE_TEX[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
}

// One sprite as the software renderer draws it: a plain rectangle without an id; a picture at its
// own size on whole pixels when upright or turned by whole quarters; else sampled between texels.
void GlRenderer::Sprite(const std::string& id, Vec2 size, Color tint, bool flipX, Vec2 center, float angle) {
    if (tint.a <= 0) return;
    const float w = std::abs(size.x), h = std::abs(size.y);
    if (w < 0.5f || h < 0.5f) return;
    if (id.empty()) {
        const int x0 = static_cast<int>(std::lround(center.x - w / 2)),
                  y0 = static_cast<int>(std::lround(center.y - h / 2));
        const int x1 = static_cast<int>(std::lround(center.x + w / 2)),
                  y1 = static_cast<int>(std::lround(center.y + h / 2));
        const Vec2 corner[4] = {
            {float(x0), float(y0)}, {float(x1), float(y0)}, {float(x0), float(y1)}, {float(x1), float(y1)}};
        Quad(m_White, corner, WHITE_TEX, Premultiply(tint));
        return;
    }
    const int tw = PictureSize(w), th = PictureSize(h);
    const Texture t = SpriteTexture(id, tw, th);
    const int quarters = QuarterTurns(angle);
    if (quarters >= 0) {
        const int pw = quarters % 2 ? th : tw, ph = quarters % 2 ? tw : th;
        UprightSprite(t, static_cast<int>(std::lround(center.x - pw / 2.f)),
                      static_cast<int>(std::lround(center.y - ph / 2.f)), pw, ph, quarters, flipX, tint);
        return;
    }
    TurnedSprite(t, center, w, h, angle, flipX, tint);
}

void GlRenderer::Group(const FrameSprite* first, const FrameSprite* last, const FrameGroup& group, Layer& layer,
                       Span* spans) {
    GroupLayer& at = m_GroupLayer;
    if (!at.Build(first, last, group, m_Width, m_Height)) {
        for (const FrameSprite* d = first; d != last; ++d) {
            const int at = static_cast<int>(m_Vertices.size());
            Sprite(d->id, d->size, d->tint, d->flipX, d->center, d->angle);
            spans[d - first] = {at, static_cast<int>(m_Vertices.size()) - at};
        }
        return;
    }
    // What the layer holds, without where the group stands: while the board turns it stays the same.
    bool same = layer.valid && layer.texture.width == at.width + 2 && layer.texture.height == at.height + 2 &&
                layer.sprites.size() == static_cast<size_t>(last - first);
    for (const FrameSprite* d = first; same && d != last; ++d) {
        const FrameSprite& was = layer.sprites[d - first];
        const GroupLayer::Place &p = at.places[d - first], &q = layer.places[d - first];
        same = was.id == d->id && was.tint == d->tint && was.flipX == d->flipX && was.size == d->size &&
               was.angle == static_cast<float>(QuarterTurns(d->angle - group.angle)) && p.x == q.x && p.y == q.y &&
               p.w == q.w && p.h == q.h && p.size == q.size;
    }
    if (!same) {
        Texture& t = layer.texture;
        if (t.width != at.width + 2 || t.height != at.height + 2) {
            if (!t.id) glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            t.width = at.width + 2, t.height = at.height + 2;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            Filtered(true);
            if (!layer.framebuffer) glGenFramebuffers(1, &layer.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        // The layer's draws go in a pass of their own, sent before the canvas's.
        const int canvas = m_Pass;
        BeginPass(layer.framebuffer, t.width, t.height, false, {0, 0, 0, 0});
        layer.sprites.resize(last - first);
        for (const FrameSprite* d = first; d != last; ++d) {
            const GroupLayer::Place& p = at.places[d - first];
            // Inside the border of one pixel, centred so that the picture lands on its place.
            Sprite(d->id, p.size, d->tint, d->flipX, {p.x + 1 + p.w / 2.f, p.y + 1 + p.h / 2.f},
                   d->angle - group.angle);
            FrameSprite& kept = layer.sprites[d - first];
            kept = *d;
            kept.center = {};
            kept.angle = static_cast<float>(QuarterTurns(d->angle - group.angle));
        }
        layer.places = at.places;
        layer.valid = true;
        m_Pass = canvas;
    }
    TurnedSprite(layer.texture, at.centre, at.width / at.scale, at.height / at.scale, group.angle, false, {1, 1, 1, 1});
}

bool GlRenderer::WarmForTurns(const FrameList& list, double budgetMs) {
    if (!ok()) return true;
    if (m_Lost || emscripten_is_webgl_context_lost(m_Context)) return false;
    emscripten_webgl_make_context_current(m_Context);
    const double start = emscripten_get_now();
    for (const FrameSprite& d : list.sprites) {
        if (d.group < 0 || list.groups[d.group].turned || d.tint.a <= 0) continue;
        const Vec2 size = d.size * list.groups[d.group].LayerScale();
        if (std::abs(size.x) < 0.5f || std::abs(size.y) < 0.5f) continue;
        const size_t before = m_Pictures;
        SpriteTexture(d.id, PictureSize(std::abs(size.x)), PictureSize(std::abs(size.y)));
        if (m_Pictures != before && emscripten_get_now() - start >= budgetMs) return false;
    }
    return true;
}

// Where the lines of every text fall. While the UI is what it was, they are where they were; else
// each text that changed (or moved) is laid out again, and the others keep their lines.
void GlRenderer::Texts(const FrameList& list) {
    if (m_Placed && list.ui == m_PlacedUi) return;
    m_NextItems.clear();
    m_NextLines.clear();
    std::vector<SoftwareRenderer::TextPlacement> lines;
    for (size_t i = 0; i < list.ui.size(); ++i) {
        const FrameUIItem& u = list.ui[i];
        TextItem item{static_cast<int>(m_NextLines.size()), 0};
        if (u.kind == FrameUIItem::Kind::Text) {
            // A text's lines are white, coloured as they are drawn: a new colour places nothing anew.
            if (m_Placed && i < m_PlacedUi.size() && m_PlacedUi[i].SameButColour(u)) {
                const TextItem& was = m_PlacedItems[i];
                m_NextLines.insert(m_NextLines.end(), m_PlacedLines.begin() + was.first,
                                   m_PlacedLines.begin() + was.first + was.count);
            } else {
                m_Text->PlaceText(u.content, u.rect, u.pixelSize, u.bold, u.align, {1, 1, 1, 1}, lines);
                for (const SoftwareRenderer::TextPlacement& t : lines) {
                    const Texture tex =
                        TextTexture(*t.picture, t.line + '|' + std::to_string(t.px) + (u.bold ? "b" : "r"));
                    m_NextLines.push_back({tex, t.x, t.y, t.picture->width, t.picture->height});
                }
            }
            item.count = static_cast<int>(m_NextLines.size()) - item.first;
        }
        m_NextItems.push_back(item);
    }
    m_PlacedItems.swap(m_NextItems);
    m_PlacedLines.swap(m_NextLines);
    m_PlacedUi = list.ui;
    m_Placed = true;
}

// The frame as written out: the vertices in one upload into a buffer that only ever grows, then each
// pass (the layers, then the canvas) with its draws. A recoloured frame sends only the vertices whose
// colours changed, and draws the canvas alone: its layers hold what they held.
void GlRenderer::Send(size_t first, size_t last, bool layers) {
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    const size_t bytes = m_Vertices.size() * sizeof(Vertex);
    if (bytes > m_BufferBytes) {
        m_BufferBytes = std::max({bytes, 2 * m_BufferBytes, size_t{64} << 10});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_BufferBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    if (last > first)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)),
                        static_cast<GLsizeiptr>((last - first) * sizeof(Vertex)), m_Vertices.data() + first);
    glUseProgram(m_Program);
    glBindVertexArray(m_Array);
    unsigned bound = 0;
    m_DrawCalls = 0;
    const int passes = static_cast<int>(m_Passes.size());
    for (int k = layers ? 1 : passes; k <= passes; ++k) {
        const int p = k % passes;
        const Pass& pass = m_Passes[p];
        glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer);
        glViewport(0, 0, pass.width, pass.height);
        // Frame pixels (top-left origin) to clip space.
        const float view[4] = {2.f / pass.width, pass.flipY ? -2.f / pass.height : 2.f / pass.height, -1.f,
                               pass.flipY ? 1.f : -1.f};
        glUniform4f(m_ViewLoc, view[0], view[1], view[2], view[3]);
        glClearColor(pass.clear.r, pass.clear.g, pass.clear.b, pass.clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const Draw& d : m_Draws) {
            if (d.pass != p) continue;
            ++m_DrawCalls;
            if (d.texture) {
                if (d.texture != bound) glBindTexture(GL_TEXTURE_2D, bound = d.texture);
                glDrawArrays(GL_TRIANGLES, d.first, d.count);
                continue;
            }
            glUseProgram(m_CoverProgram);
            glUniform4f(m_CoverViewLoc, view[0], view[1], view[2], view[3]);
            glUniform2f(m_CoverCentreLoc, d.centre.x, d.centre.y);
            glUniform1f(m_CoverRadiusLoc, d.radius);
            glDrawArrays(GL_TRIANGLES, d.first, d.count);
            glUseProgram(m_Program);
        }
    }
}

bool GlRenderer::Paint(FrameList& list) {
    if (!ok()) return false;
    emscripten_webgl_make_context_current(m_Context);
    if (emscripten_is_webgl_context_lost(m_Context)) {
        m_Lost = true;
        m_Drawn = false;
        ++m_LostFrames;
        return false;
    }
    // Not on the frame that drops them, which paints its own pictures again already.
    const bool rewarm = m_Rewarm;
    if (m_Lost) {
        ForgetObjects();
        m_Lost = false;
        if (!CreateObjects()) {
            Logger::Error("GPU drawing: the context came back but its shaders did not; drawing in software");
            m_LostFrames = LOST_FRAMES_BEFORE_SOFTWARE;
            return false;
        }
        m_LostFrames = 0;
    }
    if (m_Pictures > TEXTURE_LIMIT || m_TextureBytes > TEXTURE_BYTES) DropTextures();
    if (m_FontGeneration != SoftwareRenderer::FontGeneration()) {
        // Other fonts: every text is drawn anew from them.
        m_FontGeneration = SoftwareRenderer::FontGeneration();
        DropTextures();
    }
    if (!m_White.id) {
        // The first page starts with a block of white texels, which every plain rectangle samples.
        Pixmap white;
        white.width = white.height = 2;
        white.px.assign(16, 0xffffffffu);
        m_White = Upload(white);
        --m_Pictures;
        m_White.u0 = m_White.u1 = (m_White.u0 + m_White.u1) / 2;
        m_White.v0 = m_White.v1 = (m_White.v0 + m_White.v1) / 2;
    }
    if (Recolour(list)) return true;
    m_Width = list.width, m_Height = list.height;
    m_Vertices.clear();
    m_Draws.clear();
    m_Passes.clear();
    BeginPass(0, m_Width, m_Height, true, {list.background.r, list.background.g, list.background.b, 1});

    const std::vector<FrameSprite>& draws = list.sprites;
    m_SpriteSpans.assign(draws.size(), Span{});
    size_t layers = 0;
    for (size_t i = 0; i < draws.size();) {
        const size_t j = list.RunEnd(i);
        if (j - i > 1) {
            if (m_Layers.size() <= layers) m_Layers.resize(layers + 1);
            Group(&draws[i], &draws[j], list.groups[draws[i].group], m_Layers[layers++], &m_SpriteSpans[i]);
        } else {
            const FrameSprite& d = draws[i];
            const int at = static_cast<int>(m_Vertices.size());
            Sprite(d.id, d.size, d.tint, d.flipX, d.center, d.angle);
            m_SpriteSpans[i] = {at, static_cast<int>(m_Vertices.size()) - at};
        }
        i = j;
    }
    Texts(list);
    m_UiSpans.assign(list.ui.size(), Span{});
    for (size_t i = 0; i < list.ui.size(); ++i) {
        const FrameUIItem& u = list.ui[i];
        const int at = static_cast<int>(m_Vertices.size());
        switch (u.kind) {
            case FrameUIItem::Kind::Fill: {
                // As the software renderer fills: each edge rounded to the nearest pixel.
                const int x0 = static_cast<int>(std::lround(u.rect.x)), y0 = static_cast<int>(std::lround(u.rect.y));
                const int x1 = static_cast<int>(std::lround(u.rect.x + u.rect.w)),
                          y1 = static_cast<int>(std::lround(u.rect.y + u.rect.h));
                if (x1 <= x0 || y1 <= y0) break;
                const Vec2 corner[4] = {
                    {float(x0), float(y0)}, {float(x1), float(y0)}, {float(x0), float(y1)}, {float(x1), float(y1)}};
                Quad(m_White, corner, WHITE_TEX, Premultiply(u.color));
                break;
            }
            case FrameUIItem::Kind::Sprite: {
                const Rect r = u.rect;
                const float s = std::min(r.w, r.h);
                const Vec2 size = SpritePictures::IsSquare(u.content) ? Vec2{s, s} : Vec2{r.w, r.h};
                Sprite(u.content, size, u.color, false, {r.x + r.w / 2, r.y + r.h / 2}, 0);
                break;
            }
            case FrameUIItem::Kind::Text: {
                const TextItem& item = m_PlacedItems[i];
                for (int k = item.first; k < item.first + item.count; ++k) {
                    const TextLine& l = m_PlacedLines[k];
                    UprightSprite(l.t, l.x, l.y, l.w, l.h, 0, false, u.color);
                }
                break;
            }
            case FrameUIItem::Kind::CircleCover: {
                const float x0 = std::floor(u.rect.x), y0 = std::floor(u.rect.y), x1 = std::ceil(u.rect.x + u.rect.w),
                            y1 = std::ceil(u.rect.y + u.rect.h);
                const Vec2 corner[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
                const Vec2 tex[4] = {};
                const Texture none;
                Quad(none, corner, tex, Premultiply(u.color));
                m_Draws.back().centre = u.center;
                m_Draws.back().radius = u.radius;
                break;
            }
        }
        m_UiSpans[i] = {at, static_cast<int>(m_Vertices.size()) - at};
    }
    Send(0, m_Vertices.size(), true);
    m_Painted.swap(list);
    m_Recoloured = false;
    m_Drawn = true;
    // Pictures dropped (a new context, too many of them) are painted again for the next turn too,
    // as the app does after a start or a resize.
    if (rewarm && m_Rewarm) m_Rewarm = !WarmForTurns(m_Painted, REWARM_BUDGET_MS);
    return true;
}

bool GlRenderer::Recolour(FrameList& list) {
    if (!m_Drawn || !m_Placed || m_Rewarm) return false;
    const FrameList& was = m_Painted;
    size_t lo = m_Vertices.size(), hi = 0;
    // The quads of one sprite or item in a new colour; false where that cannot be done in place.
    auto recolour = [&](const Span& s, Color colour, Color was) {
        if (s.count < 0) return false;
        // It drew nothing: too small (whatever its colour), or transparent, which it must stay.
        if (s.count == 0) return colour.a <= 0 || was.a > 0;
        const Color c = Premultiply(colour);
        for (int k = s.first; k < s.first + s.count; ++k) {
            Vertex& v = m_Vertices[static_cast<size_t>(k)];
            v.r = c.r, v.g = c.g, v.b = c.b, v.a = c.a;
        }
        lo = std::min(lo, static_cast<size_t>(s.first));
        hi = std::max(hi, static_cast<size_t>(s.first + s.count));
        return true;
    };
    // A failure half way leaves some vertices recoloured: the whole frame is then written out anew.
    const bool inPlace = list.OnlyColoursDifferFrom(
        was, [&](size_t i) { return recolour(m_SpriteSpans[i], list.sprites[i].tint, was.sprites[i].tint); },
        [&](size_t i) { return recolour(m_UiSpans[i], list.ui[i].color, was.ui[i].color); });
    if (!inPlace) return false;
    Send(lo, hi, false);
    m_Painted.swap(list);
    m_Recoloured = true;
    return true;
}

std::vector<uint8_t> GlRenderer::ReadPixels() {
    std::vector<uint8_t> rows(static_cast<size_t>(m_Width) * m_Height * 4);
    if (!ok()) return rows;
    emscripten_webgl_make_context_current(m_Context);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // Bottom up as read; top down as every other frame of the game.
    const size_t line = static_cast<size_t>(m_Width) * 4;
    std::vector<uint8_t> tmp(line);
    for (int y = 0; y < m_Height / 2; ++y) {
        uint8_t* a = rows.data() + y * line;
        uint8_t* b = rows.data() + (m_Height - 1 - y) * line;
        std::memcpy(tmp.data(), a, line);
        std::memcpy(a, b, line);
        std::memcpy(b, tmp.data(), line);
    }
    return rows;
}

}  // namespace engine
