// A one-side block: a fixed block of its own look; its side comes from its template.
#pragma once
#include "board/board_dir.h"
#include "board/filled_obj_base.h"

class OneSideBoard : public FilledObjBase {
public:
    BoardDir m_InitDir = BoardDir::None;
};
