// One placement of a level layout: a piece kind and its cell, and for a track block also its track.
// A whole layout is the concatenation of GetString() of its placements, e.g.
// "Player|3_1;Door|0_4;LimitedMovableBoard|1_0_1_0_1_3;".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board/filled_obj_type.h"

class FilledObjConfig {
public:
    FilledObjConfig() = default;
    FilledObjConfig(FilledObjType type, int row, int col) : type(type), row(row), col(col) {}
    virtual ~FilledObjConfig() = default;

    virtual std::string GetString() const;

    FilledObjType type = FilledObjType::None;
    int row = 0;
    int col = 0;
};

// A block that slides only along a straight track, given by its two end cells (start is the end with
// the smaller row or column).
class LimitedMovableBoardConfig : public FilledObjConfig {
public:
    LimitedMovableBoardConfig() : FilledObjConfig(FilledObjType::LimitedMovableBoard, 0, 0) {}
    LimitedMovableBoardConfig(FilledObjType type, int row, int col, int startRow, int startCol, int endRow, int endCol)
        : FilledObjConfig(type, row, col), startRow(startRow), startCol(startCol), endRow(endRow), endCol(endCol) {}

    std::string GetString() const override;

    int startRow = 0;
    int startCol = 0;
    int endRow = 0;
    int endCol = 0;
};

// Placements in layout order. Shared so that the level manager, the editor and the board can hand the
// same list around; a track block's entry is a LimitedMovableBoardConfig.
using FilledObjConfigPtr = std::shared_ptr<FilledObjConfig>;
using FilledObjConfigList = std::vector<FilledObjConfigPtr>;

// The layout text of a list of placements.
std::string LayoutString(const FilledObjConfigList& list);
