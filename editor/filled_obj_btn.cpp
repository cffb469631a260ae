/*
 * Fills a table of sprite names from the piece table, indexed by the kind's number, and puts the
 * current type's entry on the object's image.
 */
#include "editor/filled_obj_btn.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"

FilledObjBtn::FilledObjBtn() {
    for (const PieceKind& row : PIECE_KINDS) m_Sprites[static_cast<size_t>(row.kind)] = std::string(row.palettePicture);
}

void FilledObjBtn::SetType(FilledObjType t) {
    type = t;
    LoadSprite(gameObject()->GetComponent<engine::Image>());
}

const std::string* FilledObjBtn::SpriteOf(FilledObjType t) const {
    const auto i = static_cast<size_t>(t);
    // The cast would turn a negative value into a huge index, so this one test covers both ends.
    return i < m_Sprites.size() ? &m_Sprites[i] : nullptr;
}

std::string* FilledObjBtn::SpriteOf(FilledObjType t) {
    return const_cast<std::string*>(static_cast<const FilledObjBtn*>(this)->SpriteOf(t));
}

void FilledObjBtn::LoadSprite(engine::Image* image) const {
    if (!image) return;
    if (const std::string* sprite = SpriteOf(type)) image->SetSprite(*sprite);
}
