// What one frame shows, read from the world before a pixel is painted: the background, the world's
// sprites in drawing order (with the turned groups they are drawn with) and the UI's rectangles, texts
// and the circle wipe. Every renderer paints from it, and a frame whose list equals the one on screen
// needs no painting at all: a still screen costs one walk over the scene.
//
//   FrameList list;
//   list.Collect(world, width, height, hasPicture);
//   if (list != shown) { Paint(list); shown.swap(list); }
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/text.h"

namespace engine {

class World;

// How many quarter turns an angle is, when it is one (within a hair); -1 otherwise.
int QuarterTurns(float angleDeg);

// A sprite in screen pixels (top-left origin), turned counter-clockwise by `angle` degrees.
struct FrameSprite {
    std::string id;
    Vec2 center, size;
    float angle = 0;
    Color tint;
    bool flipX = false;
    // Index into FrameList::groups of the group this sprite turns with, or -1.
    int group = -1;
    bool operator==(const FrameSprite&) const = default;
    // The same sprite in the same place, whatever its tint (a door lamp's glow changes only that).
    bool SameButTint(const FrameSprite& o) const {
        return id == o.id && center == o.center && size == o.size && angle == o.angle && flipX == o.flipX &&
               group == o.group;
    }
};

// A group of sprites that turns as one (the board). Standing at an angle other than a quarter turn
// (`turned`), its sprites are drawn upright into one layer, which is turned once; standing square,
// they are drawn one by one, and a renderer may paint the pictures the layer will need beforehand.
// `origin` is the group's position on screen, `unitPx` how many pixels one unit of it spans there.
struct FrameGroup {
    Vec2 origin;
    float angle = 0;
    float unitPx = 1;
    bool turned = true;
    bool operator==(const FrameGroup&) const = default;
    // Layer pixels per screen pixel: the layer has an even whole number of pixels per unit.
    float LayerScale() const;
};

struct FrameUIItem {
    enum class Kind { Fill, Sprite, Text, CircleCover };
    Kind kind = Kind::Fill;
    Rect rect;
    Color color;
    std::string content;  // the sprite's id or the text
    float pixelSize = 0;  // text
    bool bold = false;
    TextAnchor align = TextAnchor::UpperLeft;
    Vec2 center;  // the circle wipe's hole
    float radius = 0;
    bool operator==(const FrameUIItem&) const = default;
    // The same item in the same place, whatever its colour.
    bool SameButColour(const FrameUIItem& o) const {
        return kind == o.kind && rect == o.rect && content == o.content && pixelSize == o.pixelSize && bold == o.bold &&
               align == o.align && center == o.center && radius == o.radius;
    }
};

// Where the sprites of one turned group lie in its upright layer, which is drawn at an even whole
// number of pixels per unit of the group so that sprites standing on whole or half units (a board's
// cells) land on whole pixels, as they do when the board stands upright.
struct GroupLayer {
    struct Place {
        Vec2 size;       // the sprite's size in layer pixels
        int x, y, w, h;  // its picture's box in the layer (top-left origin)
    };
    std::vector<Place> places;  // one per sprite of the run
    int width = 0, height = 0;
    float scale = 1;  // layer pixels per screen pixel
    Vec2 centre;      // the layer's middle on screen

    // Lays out sprites [first, last) of group g. False when there is nothing to draw, or when the
    // sprites spread so far beyond a frame of frameW x frameH that a layer would cost more than they do.
    bool Build(const FrameSprite* first, const FrameSprite* last, const FrameGroup& g, int frameW, int frameH);
};

// The pixel size a sprite's picture is painted at for a drawn size: large sprites that change size
// every frame (pops, bursts) share pictures in 4-pixel steps.
int PictureSize(float px);

struct FrameList {
    int width = 0, height = 0;
    Color background;
    std::vector<FrameSprite> sprites;
    std::vector<FrameGroup> groups;
    std::vector<FrameUIItem> ui;

    // Reads the world as it stands for a frame of width x height pixels. `hasPicture` tells whether a
    // sprite id has a picture (an animated object shows "<id>_<state>" where there is one); with
    // `groupsAsOne` off no sprite is given a group.
    void Collect(World& world, int width, int height, const std::function<bool(const std::string&)>& hasPicture,
                 bool groupsAsOne = true);
    void swap(FrameList& other) noexcept;
    bool operator==(const FrameList&) const = default;

    // Whether this list shows what `was` shows but for the tints of some sprites and the colours of some
    // UI items (a door lamp's glow): onSprite(i) and onItem(i) are called for each of those, in order,
    // and a false from one ends it false.
    template <class OnSprite, class OnItem>
    bool OnlyColoursDifferFrom(const FrameList& was, OnSprite&& onSprite, OnItem&& onItem) const {
        if (width != was.width || height != was.height || background != was.background || groups != was.groups ||
            sprites.size() != was.sprites.size() || ui.size() != was.ui.size())
            return false;
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (!sprites[i].SameButTint(was.sprites[i])) return false;
            if (sprites[i].tint != was.sprites[i].tint && !onSprite(i)) return false;
        }
        for (size_t i = 0; i < ui.size(); ++i) {
            if (!ui[i].SameButColour(was.ui[i])) return false;
            if (ui[i].color != was.ui[i].color && !onItem(i)) return false;
        }
        return true;
    }

    // Where the run of sprites that starts at `first` ends: the sprites after it that turn with the same
    // turned group are drawn with it as one layer; any other sprite is a run of its own.
    size_t RunEnd(size_t first) const {
        const int group = sprites[first].group;
        size_t end = first + 1;
        if (group < 0 || !groups[static_cast<size_t>(group)].turned) return end;
        while (end < sprites.size() && sprites[end].group == group) ++end;
        return end;
    }
};

}  // namespace engine
