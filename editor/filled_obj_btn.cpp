#include "editor/filled_obj_btn.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"

void FilledObjBtn::SetType(FilledObjType t) {
    type = t;
    LoadSprite(gameObject()->GetComponent<engine::Image>());
}

const std::string* FilledObjBtn::SpriteOf(FilledObjType t) const {
    switch (t) {
        case FilledObjType::None: return &eraserSprite;
        case FilledObjType::Door: return &doorSprite;
        case FilledObjType::Player: return &playerSprite;
        case FilledObjType::StaticBoard: return &staticBoardSprite;
        case FilledObjType::MovableBoard: return &movableBoardSprite;
        case FilledObjType::LimitedMovableBoard: return &limitedMovableBoardSprite;
        case FilledObjType::VerticalTrack: return &verticalTrackSprite;
        case FilledObjType::HorizontalTrack: return &horizontalTrackSprite;
        case FilledObjType::Star: return &starSprite;
        case FilledObjType::Coin: return &coinSprite;
        case FilledObjType::Police: return &policeSprite;
        case FilledObjType::OneSideBoardHorizontal: return &oneSideSpriteHorizontal;
        case FilledObjType::OneSideBoardVertical: return &oneSideSpriteVertical;
    }
    return nullptr;
}

void FilledObjBtn::LoadSprite(engine::Image* image) const {
    if (!image) return;
    if (const std::string* sprite = SpriteOf(type)) image->SetSprite(*sprite);
}
