// Whether a level can be played at all: its texts read, its pieces fit the board, it has a hero, and an
// Escape level has a door. A level that cannot be played stays in the selection, marked, and refuses to
// start; the table loader names each such level in one line, and the editor's play-test says why.
#pragma once
#include <string>

#include "board/layout_reader.h"

class TDLevel;

class LevelPlayability {
public:
    // Why a read layout cannot be played on a board of `size` cells a side; empty when it can.
    static std::string Check(const LevelLayout& layout, int size);
    // The editor's layout, which has no mode yet: it needs a hero and a door or a coin to be won by.
    static std::string CheckDesign(const FilledObjConfigList& list, int size);
    // The same for a row of the level table, reading its texts first.
    static std::string Check(const TDLevel& row);
    // Why level `level` of the loaded table cannot be played; empty when it can, or has no row.
    static std::string ReasonFor(int level);
    // One error line for each level of the loaded table that cannot be played. Returns how many.
    static int ReportTable();
};
