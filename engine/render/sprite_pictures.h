// The pictures sprites are painted from. The engine draws what it is given and knows no picture of its
// own: the program registers one painter before the first frame is drawn (the game registers its own
// pictures) and the renderers ask it by sprite id. For an id the painter does not know, or with no
// painter at all, a sprite is a plain white rectangle, warned about once per id.
//
//   engine::SpritePictures::Register({&MyArt::IsKnown, &MyArt::IsSquare, &MyArt::Paint});
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SpriteImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, straight alpha, rows top to bottom
};

// Plain functions, so that the window module, which calls back into the program's engine, reaches the
// painter the program registered.
struct SpritePainter {
    bool (*isKnown)(const std::string& id) = nullptr;
    // Whether the picture keeps its proportions (round and square art) or stretches (buttons, panels).
    bool (*isSquare)(const std::string& id) = nullptr;
    // Called only for known ids, with a width and height of at least 1.
    SpriteImage (*paint)(const std::string& id, int width, int height) = nullptr;
};

class SpritePictures {
public:
    // Replaces the painter; a painter with a function missing is none.
    static void Register(const SpritePainter& painter);
    static bool IsKnown(const std::string& id);
    static bool IsSquare(const std::string& id);
    // Exactly width x height pixels (at least 1 x 1).
    static SpriteImage Paint(const std::string& id, int width, int height);
};

}  // namespace engine
