// Shows a piece kind's picture: on the editor's palette buttons and on the marker that follows the
// pointer. Each kind's picture is its row's palette picture unless the template gives another; the
// eraser (None) has its own.
#pragma once
#include <array>
#include <string>

#include "board/filled_obj_type.h"
#include "engine/component.h"

namespace engine {
class Image;
}

class FilledObjBtn : public engine::Component {
public:
    FilledObjBtn();

    void SetType(FilledObjType t);
    // Gives the image the sprite of `type`; a kind without a sprite leaves the image as it is.
    void LoadSprite(engine::Image* image) const;
    // The sprite of a kind, or null for a value outside the table.
    const std::string* SpriteOf(FilledObjType t) const;
    std::string* SpriteOf(FilledObjType t);

    FilledObjType type = FilledObjType::None;

private:
    std::array<std::string, PIECE_KIND_COUNT> m_Sprites;
};
