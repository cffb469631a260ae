// Whether a layout is fit for its use, decided from the placements alone, before one cell or piece is
// made. Every use goes through the one walk here, each asking for as much as it needs:
//
//   Fits        the board can be built: every entry on the board, at most one filling piece per cell,
//               no more entries than the board has cells (the board refuses anything else whole);
//   Playable    a level can start: it fits, has a hero, and an Escape level has a door;
//   Design      the editor's layout, which has no mode yet: playable, with a door or a coin to win by;
//   Searchable  the level checker (and the hint, which uses it) can search it: every entry on the board,
//               no two pick-ups or filling pieces on one cell, no pick-up under a piece, track blocks on
//               straight tracks that hold them, a hero, a door for an Escape level, coins for a Collect
//               level, and few enough loose pieces and cells for the checker's keys.
//
// A layout that falls short is named by one line about the first entry at fault. The walk is linear in
// the number of entries, so a hostile layout costs no more to refuse than to read.
#pragma once
#include <cstdint>
#include <string>

#include "board/filled_obj_config.h"
#include "board/level_mode.h"

enum class LayoutNeed : uint8_t { Fits, Playable, Design, Searchable };

class LayoutCheck {
public:
    // Most loose pieces (heroes, loose, police and track blocks) the checker's keys hold.
    static constexpr size_t MAX_SEARCHED_MOVERS = 250;
    // Largest board whose cells each have a byte of their own in the checker's keys.
    static constexpr int MAX_SEARCHED_SIZE = 15;

    // Empty when the list is fit for `need` on a `size` x `size` board in `mode`; otherwise one line
    // saying why not.
    static std::string Check(const FilledObjConfigList& list, LevelMode mode, int size, LayoutNeed need);
    // The same for Fits.
    static std::string CheckPlacements(const FilledObjConfigList& list, int size) {
        return Check(list, LevelMode::Escape, size, LayoutNeed::Fits);
    }
};
