// app_icon SIZE FILE: the game's icon for home screens, a PNG of SIZE x SIZE pixels drawn with the
// game's own piece art: the smiling hero on a board cell, inside the centre that round icon masks
// keep.
#include <cstdlib>
#include <iostream>
#include <string>

#include "content/sprite_art.h"
#include "engine/math.h"
#include "engine/render/software/software_renderer.h"

int main(int argc, char** argv) {
    int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 4096) {
        std::cerr << "usage: app_icon SIZE FILE (SIZE 16 to 4096)" << std::endl;
        return 2;
    }
    SpriteArt::Register();
    engine::SoftwareRenderer r(size, size);
    if (!r.ok()) return 1;
    const float s = static_cast<float>(size);
    const engine::Vec2 centre{s / 2, s / 2};
    r.Clear(engine::Color::Hex(0x2f2650));
    r.DrawSprite("board/cell", centre, {s * 0.62f, s * 0.62f}, 0, engine::Color::Hex(0xffffff));
    r.DrawSprite("piece/player_smile", centre, {s * 0.5f, s * 0.5f}, 0, engine::Color::Hex(0xffffff));
    r.Flush();
    if (!r.SaveScreenshot(argv[2])) {
        std::cerr << "app_icon: cannot write " << argv[2] << std::endl;
        return 1;
    }
    return 0;
}
