// The game's pictures, drawn in code: flat, rounded shapes on one warm palette, each piece kind with a
// silhouette of its own (face, arch, bolted block, crate, bead, siren, chevron, star, coin, rail).
// Sprites are painted at the pixel size they are shown at, anti-aliased, into straight-alpha RGBA.
//
// Ids: piece/player (piece/player_smile grins), piece/door, piece/door_open, piece/static,
// piece/movable, piece/limited, piece/police, piece/oneside, piece/star, piece/coin, piece/track
// (piece/track_vertical stands), piece/door_glow (the door's white lamp, coloured by its tint),
// board/cell, board/frame, board/shadow (a soft shadow the board's size), effect/spark, ui/button, ui/round, ui/panel,
// ui/star_on, ui/star_off, ui/lock, ui/dot, ui/logo, ui/eraser. A sprite whose object plays an animation is drawn as
// "<id>_<state>" when that picture exists (piece/player in "Smile" grins, piece/door in "Open" stands open). The
// renderers reach these pictures through the engine's sprite painter, once Register has run; any other id there paints
// a plain white rectangle (warned about once).
#pragma once
#include <string>
#include <vector>

#include "engine/render/sprite_pictures.h"

class SpriteArt {
public:
    // Makes these the pictures every renderer paints sprites from (harmless twice).
    static void Register();
    static bool IsKnown(const std::string& id);
    // Whether the picture keeps its proportions (round and square art) or stretches (buttons, panels).
    static bool IsSquare(const std::string& id);
    // A known id's picture at width x height; an unknown id gets the engine's plain white rectangle.
    static engine::SpriteImage Paint(const std::string& id, int width, int height);
    static const std::vector<std::string>& KnownIds();
};
