// The game's pictures, drawn in code: flat, rounded shapes on one warm palette, each piece kind with a
// silhouette of its own (face, arch, bolted block, crate, bead, siren, chevron, star, coin, rail).
// Sprites are painted at the pixel size they are shown at, anti-aliased, into straight-alpha RGBA.
//
// Ids: piece/player (piece/player_smile grins), piece/door, piece/door_open, piece/static,
// piece/movable, piece/limited, piece/police, piece/oneside, piece/star, piece/coin, piece/track
// (piece/track_vertical stands), piece/door_glow (the door's white lamp, coloured by its tint),
// board/cell, board/frame, board/shadow (a soft shadow the board's size), effect/spark, ui/button, ui/round, ui/panel, ui/star_on, ui/star_off,
// ui/lock, ui/dot, ui/logo, ui/eraser.
// A sprite whose object plays an animation is drawn as "<id>_<state>" when that picture exists
// (piece/player in "Smile" grins, piece/door in "Open" stands open). Any other id paints a plain white rectangle (warned about once).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SpriteImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

class SpriteArt {
public:
    static bool IsKnown(const std::string& id);
    // Whether the picture keeps its proportions (round and square art) or stretches (buttons, panels).
    static bool IsSquare(const std::string& id);
    static SpriteImage Paint(const std::string& id, int width, int height);
    static const std::vector<std::string>& KnownIds();
};

}  // namespace engine
