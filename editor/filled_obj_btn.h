// Shows a piece kind's picture: on the editor's palette buttons and on the marker that follows the
// pointer. The template gives one sprite per kind; the eraser (None) has its own.
#pragma once
#include <string>

#include "board/filled_obj_type.h"
#include "engine/component.h"

namespace engine {
class Image;
}

class FilledObjBtn : public engine::Component {
public:
    void SetType(FilledObjType t);
    // Gives the image the sprite of `type`; a kind without a sprite leaves the image as it is.
    void LoadSprite(engine::Image* image) const;
    // The sprite of a kind, or null for a value outside the table.
    const std::string* SpriteOf(FilledObjType t) const;

    FilledObjType type = FilledObjType::None;

    std::string eraserSprite;
    std::string doorSprite;
    std::string playerSprite;
    std::string staticBoardSprite;
    std::string movableBoardSprite;
    std::string limitedMovableBoardSprite;
    std::string verticalTrackSprite;
    std::string horizontalTrackSprite;
    std::string starSprite;
    std::string coinSprite;
    std::string policeSprite;
    std::string oneSideSpriteHorizontal;
    std::string oneSideSpriteVertical;
};
