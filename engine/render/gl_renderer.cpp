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
        emscripten_webgl_make_context_current(m_Context);
        DropTextures();
        if (m_Layer.id) glDeleteTextures(1, &m_Layer.id);
        if (m_LayerFb) glDeleteFramebuffers(1, &m_LayerFb);
        emscripten_webgl_destroy_context(m_Context);
    }
    delete m_Text;
}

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
    m_Program = Link(SPRITE_SHADER);
    m_CoverProgram = Link(COVER_SHADER);
    if (!m_Program || !m_CoverProgram) {
        emscripten_webgl_destroy_context(context);
        return false;
    }
    m_Context = static_cast<int>(context);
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
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));

    // Plain rectangles are the one white texel, tinted.
    glGenTextures(1, &m_White);
    glBindTexture(GL_TEXTURE_2D, m_White);
    const uint32_t white = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_Text = new SoftwareRenderer(1, 1);
    Resize(width, height);
    return true;
}

void GlRenderer::Resize(int width, int height) {
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
}

void GlRenderer::DropTextures() {
    for (auto& [k, t] : m_Sprites) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : m_Texts) glDeleteTextures(1, &t.id);
    m_Sprites.clear();
    m_Texts.clear();
    m_TextureBytes = 0;
    m_Bound = 0;
}

GlRenderer::Texture GlRenderer::Upload(const Pixmap& pm) {
    Texture t;
    t.width = pm.stride();
    t.height = pm.height + 2;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    m_Bound = t.id;
    // The picture's pixels are premultiplied RGBA in memory order, with their transparent border.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pm.px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_TextureBytes += static_cast<size_t>(t.width) * t.height * 4;
    return t;
}

const GlRenderer::Texture& GlRenderer::SpriteTexture(const std::string& id, int w, int h) {
    std::string key = id + '|' + std::to_string(w) + 'x' + std::to_string(h);
    auto it = m_Sprites.find(key);
    if (it != m_Sprites.end()) return it->second;
    Flush();  // the upload rebinds the texture unit
    return m_Sprites.emplace(key, Upload(Pixmap::FromSprite(SpritePictures::Paint(id, w, h)))).first->second;
}

const GlRenderer::Texture& GlRenderer::TextTexture(const Pixmap& picture, const std::string& key) {
    auto it = m_Texts.find(key);
    if (it != m_Texts.end()) return it->second;
    Flush();
    return m_Texts.emplace(key, Upload(picture)).first->second;
}

void GlRenderer::Use(unsigned texture) {
    if (texture == m_Bound) return;
    Flush();
    glBindTexture(GL_TEXTURE_2D, texture);
    m_Bound = texture;
}

void GlRenderer::Flush() {
    if (m_Vertices.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)), m_Vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Vertices.size()));
    m_Vertices.clear();
}

void GlRenderer::Quad(const Vec2 corner[4], const Vec2 tex[4], Color c) {
    auto v = [&](int i) { return Vertex{corner[i].x, corner[i].y, tex[i].x, tex[i].y, c.r, c.g, c.b, c.a}; };
    m_Vertices.push_back(v(0));
    m_Vertices.push_back(v(1));
    m_Vertices.push_back(v(2));
    m_Vertices.push_back(v(1));
    m_Vertices.push_back(v(3));
    m_Vertices.push_back(v(2));
}

void GlRenderer::Target(unsigned framebuffer, int width, int height, bool flipY) {
    Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    m_TargetW = width, m_TargetH = height, m_TargetFlip = flipY;
    // Frame pixels (top-left origin) to clip space; the canvas's rows run bottom up, a texture's top down.
    glUniform4f(m_ViewLoc, 2.f / width, flipY ? -2.f / height : 2.f / height, -1.f, flipY ? 1.f : -1.f);
}

void GlRenderer::UprightSprite(const Texture& t, int x, int y, int w, int h, int quarters, bool flipX, Color tint) {
    Use(t.id);
    const float x0 = x - 1.f, y0 = y - 1.f, x1 = x + w + 1.f, y1 = y + h + 1.f;
    const Vec2 corner[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    Vec2 tex[4];
    QuarterCorners(quarters, flipX, tex);
    Quad(corner, tex, Premultiply(tint));
}

void GlRenderer::TurnedSprite(const Texture& t, Vec2 c, float w, float h, float angleDeg, bool flipX, Color tint) {
    Use(t.id);
    const int tw = t.width - 2, th = t.height - 2;
    // The border's texel on each side, at the picture's scale.
    const float hw = w / 2 * (tw + 2) / tw, hh = h / 2 * (th + 2) / th;
    const float a = angleDeg * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float lx, float ly) { return Vec2{c.x + lx * cs + ly * sn, c.y - lx * sn + ly * cs}; };
    const Vec2 corner[4] = {at(-hw, -hh), at(hw, -hh), at(-hw, hh), at(hw, hh)};
    Vec2 tex[4];
    QuarterCorners(0, flipX, tex);
    Quad(corner, tex, Premultiply(tint));
}

// One sprite as the software renderer draws it: a plain rectangle without an id; a picture at its
// own size on whole pixels when upright or turned by whole quarters; else sampled between texels.
void GlRenderer::Sprite(const FrameSprite& d, Vec2 center, float angle) {
    if (d.tint.a <= 0) return;
    const float w = std::abs(d.size.x), h = std::abs(d.size.y);
    if (w < 0.5f || h < 0.5f) return;
    if (d.id.empty()) {
        const int x0 = static_cast<int>(std::lround(center.x - w / 2)),
                  y0 = static_cast<int>(std::lround(center.y - h / 2));
        const int x1 = static_cast<int>(std::lround(center.x + w / 2)),
                  y1 = static_cast<int>(std::lround(center.y + h / 2));
        Use(m_White);
        const Vec2 corner[4] = {
            {float(x0), float(y0)}, {float(x1), float(y0)}, {float(x0), float(y1)}, {float(x1), float(y1)}};
        const Vec2 tex[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        Quad(corner, tex, Premultiply(d.tint));
        return;
    }
    const int tw = PictureSize(w), th = PictureSize(h);
    const Texture& t = SpriteTexture(d.id, tw, th);
    const int quarters = QuarterTurns(angle);
    if (quarters >= 0) {
        const int pw = quarters % 2 ? th : tw, ph = quarters % 2 ? tw : th;
        UprightSprite(t, static_cast<int>(std::lround(center.x - pw / 2.f)),
                      static_cast<int>(std::lround(center.y - ph / 2.f)), pw, ph, quarters, d.flipX, d.tint);
        return;
    }
    TurnedSprite(t, center, w, h, angle, d.flipX, d.tint);
}

void GlRenderer::Group(const FrameSprite* first, const FrameSprite* last, const FrameGroup& group) {
    GroupLayer& at = m_GroupLayer;
    if (!at.Build(first, last, group, m_Width, m_Height)) {
        for (const FrameSprite* d = first; d != last; ++d) Sprite(*d, d->center, d->angle);
        return;
    }
    // What the layer holds, without where the group stands: while the board turns it stays the same.
    bool same = m_LayerValid && m_Layer.width == at.width + 2 && m_Layer.height == at.height + 2 &&
                m_LayerSprites.size() == static_cast<size_t>(last - first);
    for (const FrameSprite* d = first; same && d != last; ++d) {
        const FrameSprite& was = m_LayerSprites[d - first];
        const GroupLayer::Place &p = at.places[d - first], &q = m_LayerPlaces[d - first];
        same = was.id == d->id && was.tint == d->tint && was.flipX == d->flipX && was.size == d->size &&
               was.angle == static_cast<float>(QuarterTurns(d->angle - group.angle)) && p.x == q.x && p.y == q.y &&
               p.w == q.w && p.h == q.h && p.size == q.size;
    }
    if (!same) {
        if (m_Layer.width != at.width + 2 || m_Layer.height != at.height + 2) {
            Flush();
            if (!m_Layer.id) glGenTextures(1, &m_Layer.id);
            glBindTexture(GL_TEXTURE_2D, m_Layer.id);
            m_Bound = m_Layer.id;
            m_Layer.width = at.width + 2, m_Layer.height = at.height + 2;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_Layer.width, m_Layer.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            if (!m_LayerFb) glGenFramebuffers(1, &m_LayerFb);
            glBindFramebuffer(GL_FRAMEBUFFER, m_LayerFb);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Layer.id, 0);
        }
        // The pictures first, so that no upload falls between the layer's draws.
        for (const FrameSprite* d = first; d != last; ++d)
            if (!d->id.empty())
                SpriteTexture(d->id, PictureSize(std::abs(at.places[d - first].size.x)),
                              PictureSize(std::abs(at.places[d - first].size.y)));
        const int w = m_TargetW, h = m_TargetH;
        const bool flip = m_TargetFlip;
        Target(m_LayerFb, m_Layer.width, m_Layer.height, false);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        m_LayerSprites.clear();
        for (const FrameSprite* d = first; d != last; ++d) {
            const GroupLayer::Place& p = at.places[d - first];
            FrameSprite inLayer = *d;
            inLayer.size = p.size;
            // Inside the border of one pixel, centred so that the picture lands on its place.
            Sprite(inLayer, {p.x + 1 + p.w / 2.f, p.y + 1 + p.h / 2.f}, d->angle - group.angle);
            FrameSprite kept = *d;
            kept.center = {};
            kept.angle = static_cast<float>(QuarterTurns(d->angle - group.angle));
            m_LayerSprites.push_back(std::move(kept));
        }
        m_LayerPlaces = at.places;
        m_LayerValid = true;
        Target(0, w, h, flip);
    }
    TurnedSprite(m_Layer, at.centre, at.width / at.scale, at.height / at.scale, group.angle, false, {1, 1, 1, 1});
}

bool GlRenderer::WarmForTurns(const FrameList& list, double budgetMs) {
    if (!ok()) return true;
    emscripten_webgl_make_context_current(m_Context);
    const double start = emscripten_get_now();
    for (const FrameSprite& d : list.sprites) {
        if (d.group < 0 || list.groups[d.group].turned || d.tint.a <= 0) continue;
        const Vec2 size = d.size * list.groups[d.group].LayerScale();
        if (std::abs(size.x) < 0.5f || std::abs(size.y) < 0.5f) continue;
        const size_t before = m_Sprites.size();
        SpriteTexture(d.id, PictureSize(std::abs(size.x)), PictureSize(std::abs(size.y)));
        if (m_Sprites.size() != before && emscripten_get_now() - start >= budgetMs) return false;
    }
    return true;
}

void GlRenderer::Paint(const FrameList& list) {
    if (!ok()) return;
    emscripten_webgl_make_context_current(m_Context);
    if (m_Sprites.size() + m_Texts.size() > TEXTURE_LIMIT || m_TextureBytes > TEXTURE_BYTES) DropTextures();
    if (m_FontGeneration != SoftwareRenderer::FontGeneration()) {
        // Other fonts: every text is drawn anew from them.
        m_FontGeneration = SoftwareRenderer::FontGeneration();
        for (auto& [k, t] : m_Texts) glDeleteTextures(1, &t.id);
        m_Texts.clear();
        m_Bound = 0;
    }
    m_Width = list.width, m_Height = list.height;
    glUseProgram(m_Program);
    glBindVertexArray(m_Array);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glActiveTexture(GL_TEXTURE0);
    m_Bound = 0;
    Target(0, m_Width, m_Height, true);
    glClearColor(list.background.r, list.background.g, list.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    const std::vector<FrameSprite>& draws = list.sprites;
    for (size_t i = 0; i < draws.size();) {
        size_t j = i + 1;
        while (j < draws.size() && draws[i].group >= 0 && list.groups[draws[i].group].turned &&
               draws[j].group == draws[i].group)
            ++j;
        if (j - i > 1)
            Group(&draws[i], &draws[j], list.groups[draws[i].group]);
        else
            Sprite(draws[i], draws[i].center, draws[i].angle);
        i = j;
    }
    std::vector<SoftwareRenderer::TextPlacement> lines;
    for (const FrameUIItem& u : list.ui) {
        switch (u.kind) {
            case FrameUIItem::Kind::Fill: {
                // As the software renderer fills: each edge rounded to the nearest pixel.
                const int x0 = static_cast<int>(std::lround(u.rect.x)), y0 = static_cast<int>(std::lround(u.rect.y));
                const int x1 = static_cast<int>(std::lround(u.rect.x + u.rect.w)),
                          y1 = static_cast<int>(std::lround(u.rect.y + u.rect.h));
                if (x1 <= x0 || y1 <= y0) break;
                Use(m_White);
                const Vec2 corner[4] = {
                    {float(x0), float(y0)}, {float(x1), float(y0)}, {float(x0), float(y1)}, {float(x1), float(y1)}};
                const Vec2 tex[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
                Quad(corner, tex, Premultiply(u.color));
                break;
            }
            case FrameUIItem::Kind::Sprite: {
                Rect r = u.rect;
                FrameSprite d;
                d.id = u.content;
                d.tint = u.color;
                if (SpritePictures::IsSquare(u.content)) {
                    float s = std::min(r.w, r.h);
                    d.size = {s, s};
                } else {
                    d.size = {r.w, r.h};
                }
                Sprite(d, {r.x + r.w / 2, r.y + r.h / 2}, 0);
                break;
            }
            case FrameUIItem::Kind::Text:
                m_Text->PlaceText(u.content, u.rect, u.pixelSize, u.bold, u.align, {1, 1, 1, 1}, lines);
                for (const SoftwareRenderer::TextPlacement& t : lines) {
                    const Texture& tex =
                        TextTexture(*t.picture, t.line + '|' + std::to_string(t.px) + (u.bold ? "b" : "r"));
                    UprightSprite(tex, t.x, t.y, t.picture->width, t.picture->height, 0, false, u.color);
                }
                break;
            case FrameUIItem::Kind::CircleCover: {
                Flush();
                glUseProgram(m_CoverProgram);
                glUniform4f(m_CoverViewLoc, 2.f / m_Width, -2.f / m_Height, -1.f, 1.f);
                glUniform2f(m_CoverCentreLoc, u.center.x, u.center.y);
                glUniform1f(m_CoverRadiusLoc, u.radius);
                const float x0 = std::floor(u.rect.x), y0 = std::floor(u.rect.y), x1 = std::ceil(u.rect.x + u.rect.w),
                            y1 = std::ceil(u.rect.y + u.rect.h);
                const Vec2 corner[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
                const Vec2 tex[4] = {};
                Quad(corner, tex, Premultiply(u.color));
                Flush();
                glUseProgram(m_Program);
                break;
            }
        }
    }
    Flush();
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
