/*
 * Judges a list of placements by walking it once and noting in tables, cell by cell, which entry's
 * filling piece stands there and, for a search, whether a pick-up does. The first entry at fault
 * ends the walk with its message. The tests for a hero, a door and coins read what the walk
 * gathered, so they must stay behind it. An empty string means fit, and the wording of a fault
 * depends on whether a search or the board is asking.
 */
#include "board/layout_check.h"

#include <algorithm>
#include <vector>

#include "board/gravity.h"
#include "frame/enum_names.h"
#include "frame/quoted.h"

namespace {

bool OnBoard(int row, int col, int size) { return row >= 0 && col >= 0 && row < size && col < size; }

// How the board and the level start name a cell and an entry: "(1, 2)", "entry 3 'Star|1_2;'".
std::string Cell(int row, int col) { return "(" + std::to_string(row) + ", " + std::to_string(col) + ")"; }

std::string Entry(size_t index, const FilledObjConfig& config) {
    return "entry " + std::to_string(index) + " '" + GameFrame::Quoted(config.GetString()) + "'";
}

// How the checker names them: "(1,2)", "Star at (1,2)".
std::string CheckerCell(CellPos p) { return "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")"; }

std::string CheckerEntry(const FilledObjConfig& config) {
    return GameFrame::EnumToString(config.type) + " at " + CheckerCell({config.row, config.col});
}

// Why a track block's track cannot hold it, or empty.
std::string TrackFault(const FilledObjConfig& config, int size) {
    const auto* lc = dynamic_cast<const LimitedMovableBoardConfig*>(&config);
    if (!lc) return " has no track";
    const TrackRecord track = TrackFromEnds({lc->startRow, lc->startCol}, {lc->endRow, lc->endCol}, size);
    if (!track.start || !track.end) return " has a track end outside the board";
    if (track.dir == BoardDir::None) return " has a track that is neither a row nor a column";
    return OnTrack({config.row, config.col}, track) ? "" : " does not stand on its track";
}

}  // namespace

std::string LayoutCheck::Check(const FilledObjConfigList& list, LevelMode mode, int size, LayoutNeed need) {
    const bool search = need == LayoutNeed::Searchable;
    // For Searchable a size of zero goes on: any entry then fails OnBoard before a table is
    // indexed, and an empty list fails for want of a hero.
    if (size <= 0 && !search) return "The board has no cells";
    const size_t cells = size > 0 ? static_cast<size_t>(size) * static_cast<size_t>(size) : 0;
    // Null entries and pick-ups count here too: a 5x5 board takes 25 entries and refuses 26.
    if (!search && list.size() > cells)
        return "The layout has " + std::to_string(list.size()) + " entries, more than the " + std::to_string(cells) +
               " cells of the board";
    const std::string offBoard = " is off the " + std::to_string(size) + "x" + std::to_string(size) + " board";
    // Per cell: the entry (1-based) whose filling piece holds it, and whether a pick-up stands there.
    std::vector<size_t> holder(cells, 0);
    std::vector<uint8_t> pickup(search ? cells : 0, 0);
    bool hero = false, door = false, coin = false;
    size_t movers = 0;
    size_t index = 0;
    for (const FilledObjConfigPtr& config : list) {
        // Counted before the null test, so that numbers match places in the list and list[owner -
        // 1] finds the earlier piece.
        ++index;
        if (!config) continue;
        const FilledObjConfig& c = *config;
        const PieceKind& row = KindRow(c.type);
        // The board builds nothing for None; the checker still wants it on the board.
        if (!search && row.role == PieceRole::None) continue;
        // Must come before the cell number is worked out: on a 5x5 board (1, 5) would give 10, the
        // cell of (2, 0).
        if (!OnBoard(c.row, c.col, size))
            return search ? CheckerEntry(c) + " lies outside the board"
                          : "Bad layout " + Entry(index, c) + ": cell " + Cell(c.row, c.col) + offBoard;
        const size_t cell = static_cast<size_t>(c.row) * static_cast<size_t>(size) + static_cast<size_t>(c.col);
        if (row.role == PieceRole::Coin) coin = true;
        if (!row.fillsCell) {
            if (search && (row.role == PieceRole::Star || row.role == PieceRole::Coin)) {
                if (pickup[cell]) return CheckerEntry(c) + " shares its cell with a pick-up";
                pickup[cell] = 1;
            }
            continue;
        }
        size_t& owner = holder[cell];
        // Zero means free, as entries count from 1. If entry 2 holds the cell and entry 5 wants
        // it, 5 is named as bad and 2 as the holder.
        if (owner != 0)
            return search ? CheckerEntry(c) + " shares its cell with another piece"
                          : "Bad layout " + Entry(index, c) + ": cell " + Cell(c.row, c.col) + " already holds " +
                                Entry(owner, *list[owner - 1]);
        owner = index;
        if (row.role == PieceRole::Hero) hero = true;
        if (row.role == PieceRole::Door) door = true;
        if (IsMoverKind(c.type)) ++movers;
        if (search && row.trackEntry)
            if (std::string why = TrackFault(c, size); !why.empty()) return CheckerEntry(c) + why;
    }
    // Fits ends before `mode` is read, which is why CheckPlacements can pass any mode.
    if (need == LayoutNeed::Fits) return "";
    if (search) {
        // A second walk is needed because a piece may come later in the list than the pick-up it
        // covers. The cell numbers are in range, since the first walk returned on any entry off
        // the board.
        for (const FilledObjConfigPtr& config : list) {
            if (!config) continue;
            const PieceRole role = RoleOf(config->type);
            if ((role == PieceRole::Star || role == PieceRole::Coin) &&
                holder[static_cast<size_t>(config->row) * static_cast<size_t>(size) + static_cast<size_t>(config->col)])
                return "a pick-up at " + CheckerCell({config->row, config->col}) + " lies under a piece";
        }
    }
    // The editor's layout has no mode yet: a door or the coins can pass it.
    const LevelMode played = need == LayoutNeed::Design ? LevelMode::Collect : mode;
    if (!hero) return search ? "the layout has no hero" : "it has no hero";
    // Design was mapped to Collect above, so it gets past this line without a door and is asked
    // for a door or a coin by the next.
    if (played == LevelMode::Escape && !door)
        return search ? "an Escape level without a door" : "it is an Escape level without a door";
    if (need == LayoutNeed::Design && !door && !coin) return "it has neither a door nor a coin, so nothing passes it";
    if (search && played == LevelMode::Collect && !coin) return "a Collect level without coins";
    if (search && movers > MAX_SEARCHED_MOVERS) return "too many loose pieces";
    if (search && size > MAX_SEARCHED_SIZE) return "the board is too big for the checker";
    return "";
}
