// Whether a layout fits the board it is meant for, decided from the placements alone, before one cell or
// piece is made. A layout that does not fit is refused whole, with the first entry at fault named: a
// piece off the board, two filling pieces on one cell, or more entries than the
// board has cells. The check is linear in the number of entries, so a hostile layout costs no more to
// refuse than to read.
#pragma once
#include <string>

#include "board/filled_obj_config.h"

class LayoutCheck {
public:
    // Empty when the list fits a `size` x `size` board; otherwise one line saying why not.
    static std::string CheckPlacements(const FilledObjConfigList& list, int size);
};
