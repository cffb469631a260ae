// A showcase frame for the software renderer: a 7 x 7 board holding every piece kind, with a top bar
// and a row of round buttons. Used by the render tests and the render benchmark.
#pragma once
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/rigid_sprite_group.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace render_scene {

// Makes a square sprite whose object is named after the picture id, so several objects can share a
// name. With a parent, x, y and rot are relative to it, and the sprite turns along when the parent
// turns.
inline engine::SpriteRenderer* Sprite(engine::World& w, const std::string& id, float x, float y, int order,
                                      float size = 1, float rot = 0, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = w.CreateObject(id, parent ? &parent->transform() : nullptr);
    go->transform().SetLocalPosition({x, y, 0});
    go->transform().SetLocalRotation(rot);
    auto* s = go->AddComponent<engine::SpriteRenderer>(id);
    s->SetSize({size, size});
    s->SetSortingOrder(order);
    return s;
}

// Makes a picture box named after its sprite. The anchor is a fraction of the parent, from (0, 0)
// at the bottom left to (1, 1) at the top right, and pos is an offset from it in canvas units with
// y upwards: {0.5, 1} with {0, -130} lies 130 units below the middle of the top edge. The parent
// is dereferenced, so it must not be null.
inline engine::GameObject* UiBox(engine::World& w, engine::GameObject* parent, const std::string& sprite,
                                 engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* go = w.CreateObject(sprite, &parent->transform());
    go->AddComponent<engine::RectTransform>()->Place(anchor, pos, size);
    go->AddComponent<engine::Image>()->SetSprite(sprite);
    return go;
}

// Lays bold text over the whole of its parent by stretching to it, so a label needs no position or
// size of its own. The parent must not be null.
inline engine::Text* Label(engine::World& w, engine::GameObject* parent, const std::string& text, int size,
                           engine::Color c) {
    engine::GameObject* go = w.CreateObject("Label", &parent->transform());
    go->AddComponent<engine::RectTransform>()->Stretch();
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(true);
    t->SetColor(c);
    return t;
}

// Cells (r, c) run from the bottom left; the board is centred on the camera.
inline void Build(engine::World& w) {
    using engine::Color;
    engine::GameObject* camGo = w.CreateObject("Main Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    // Half the view's height: on a 540 x 960 screen the view is 14.4 units high and 8.1 wide, just
    // enough for the 8-unit shadow of the board.
    cam->SetOrthographicSize(7.2f);
    cam->SetBackgroundColor(Color::Hex(0x2f2650));
    // Maps cells 0 to 6 to -3 to 3, one unit apart, so cell 3 lies at the board's own origin and
    // the board turns about its middle.
    auto at = [](int i) { return i - 3.f; };
    engine::GameObject* board = w.CreateObject("Board");
    board->AddComponent<engine::RigidSpriteGroup>();  // as the game's board: it turns as one piece
    // The sorting orders stack the board: shadow -1, frame 0, cells 1, tracks 2, other pieces 3.
    Sprite(w, "board/shadow", 0, -0.15f, -1, 8.0f, 0, board);
    Sprite(w, "board/frame", 0, 0, 0, 7.7f, 0, board);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) Sprite(w, "board/cell", at(c), at(r), 1, 0.96f, 0, board);
    struct Piece {
        const char* id;
        int r, c;
        float rot;
    };
    // Cells (1, 2) and (5, 5) appear twice, each with a track and a piece on top of it.
    const std::vector<Piece> pieces = {
        {"piece/track", 1, 1, 0},   {"piece/track", 1, 2, 0},     {"piece/track", 1, 3, 0},
        {"piece/track", 4, 5, 90},  {"piece/track", 5, 5, 90},    {"piece/limited", 1, 2, 0},
        {"piece/limited", 5, 5, 0}, {"piece/player", 0, 0, 0},    {"piece/player_smile", 6, 6, 0},
        {"piece/door", 6, 0, 0},    {"piece/door_open", 3, 6, 0}, {"piece/static", 3, 3, 0},
        {"piece/static", 2, 3, 0},  {"piece/movable", 0, 4, 0},   {"piece/movable", 0, 5, 0},
        {"piece/police", 4, 1, 0},  {"piece/oneside", 2, 5, 0},   {"piece/star", 5, 2, 0},
        {"piece/star", 3, 0, 0},    {"piece/coin", 6, 3, 0},      {"piece/coin", 4, 3, 0},
        {"effect/spark", 2, 0, 0},
    };
    // The id is a plain char pointer, so it is made a std::string to compare the text and not the
    // addresses.
    for (const Piece& p : pieces)
        Sprite(w, p.id, at(p.c), at(p.r), std::string(p.id) == "piece/track" ? 2 : 3, 0.9f, p.rot, board);

    engine::GameObject* root = w.CreateObject("UIRoot");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    // Positions and sizes below are in units of a 1080 x 1920 canvas, so a 540 x 960 screen shows
    // them at half that many pixels.
    root->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    engine::GameObject* bar = UiBox(w, root, "ui/panel", {0.5f, 1}, {0, -130}, {1000, 190});
    Label(w, bar, "Level 12", 64, Color::Hex(0x5b4a8b));
    for (int i = 0; i < 3; ++i)
        UiBox(w, root, i < 2 ? "ui/star_on" : "ui/star_off", {0.5f, 1}, {-110.f + 110 * i, -300}, {100, 100});
    const char* glyphs[] = {"<", "R", ">"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* b = UiBox(w, root, "ui/round", {0.5f, 0}, {-260.f + 260 * i, 190}, {170, 170});
        b->AddComponent<engine::Button>();
        Label(w, b, glyphs[i], 72, Color::Hex(0xffffff));
    }
    engine::GameObject* wide = UiBox(w, root, "ui/button", {0.5f, 0}, {0, 390}, {520, 130});
    wide->AddComponent<engine::Button>();
    Label(w, wide, "SKIP", 56, Color::Hex(0xffffff));
    // Render tests find this box by its name to hide or recolour it.
    UiBox(w, root, "ui/lock", {0, 1}, {90, -300}, {90, 90});
    UiBox(w, root, "ui/logo", {1, 1}, {-100, -300}, {130, 130});
}

// The board of Build turned by `degrees` (counter-clockwise), as it stands part-way through a turn.
inline void TurnBoard(engine::World& w, float degrees) { w.Find("Board")->transform().SetLocalRotation(degrees); }

}  // namespace render_scene
