/*
 * Keeps one painter for the whole program and asks it for pictures by sprite id, standing in an
 * opaque white picture of the wanted size when the id is unknown.
 */
#include "engine/render/sprite_pictures.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/log.h"

namespace engine {

namespace {

SpritePainter s_Painter;

bool Complete(const SpritePainter& p) { return p.isKnown && p.isSquare && p.paint; }

}  // namespace

void SpritePictures::Register(const SpritePainter& painter) {
    // An incomplete painter is stored as an empty one, so a set isKnown implies the other two
    // functions are set too.
    s_Painter = Complete(painter) ? painter : SpritePainter{};
}

bool SpritePictures::IsKnown(const std::string& id) { return s_Painter.isKnown && s_Painter.isKnown(id); }

bool SpritePictures::IsSquare(const std::string& id) { return IsKnown(id) && s_Painter.isSquare(id); }

SpriteImage SpritePictures::Paint(const std::string& id, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (IsKnown(id)) return s_Painter.paint(id, width, height);
    static std::mutex s_Lock;
    static std::set<std::string> s_Warned;
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        if (s_Warned.insert(id).second) Logger::Warn("Unknown sprite: " + id);
    }
    SpriteImage white;
    white.width = width;
    white.height = height;
    // The cast makes the whole product size_t arithmetic; 2 x 3 pixels give 24 bytes.
    white.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    return white;
}

}  // namespace engine
