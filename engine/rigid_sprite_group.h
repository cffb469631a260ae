// Marks an object whose sprites, its own and those of everything under it, turn together as one rigid
// piece (a board and what stands on it). While such an object stands at an angle that is not a whole
// number of quarter turns, a renderer may draw those sprites upright into one picture and turn that
// picture once, instead of turning each sprite. A sprite that turns on its own against the group (a
// piece counter-turning so that it stays upright on screen) is drawn by itself as before, and the
// order of drawing stays that of the sorted sprites.
#pragma once
#include "engine/component.h"

namespace engine {

class RigidSpriteGroup : public Component {};

}  // namespace engine
