#include "board/layout_check.h"

#include <vector>
#include "frame/quoted.h"


namespace {

bool OnBoard(int row, int col, int size) { return row >= 0 && col >= 0 && row < size && col < size; }

std::string Cell(int row, int col) { return "(" + std::to_string(row) + ", " + std::to_string(col) + ")"; }

std::string Entry(size_t index, const FilledObjConfig& config) {
    return "entry " + std::to_string(index) + " '" + GameFrame::Quoted(config.GetString()) + "'";
}

}  // namespace

std::string LayoutCheck::CheckPlacements(const FilledObjConfigList& list, int size) {
    if (size <= 0) return "The board has no cells";
    const size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size);
    if (list.size() > cells)
        return "The layout has " + std::to_string(list.size()) + " entries, more than the " + std::to_string(cells) +
               " cells of the board";
    const std::string board = " is off the " + std::to_string(size) + "x" + std::to_string(size) + " board";
    // The entry (1-based) whose filling piece holds each cell; 0 for none.
    std::vector<size_t> holder(cells, 0);
    size_t index = 0;
    for (const FilledObjConfigPtr& config : list) {
        ++index;
        if (!config || config->type == FilledObjType::None) continue;
        const FilledObjConfig& c = *config;
        if (!OnBoard(c.row, c.col, size)) return "Bad layout " + Entry(index, c) + ": cell " + Cell(c.row, c.col) + board;
        if (!FillsItsCell(c.type)) continue;
        size_t& owner = holder[static_cast<size_t>(c.row) * static_cast<size_t>(size) + static_cast<size_t>(c.col)];
        if (owner != 0)
            return "Bad layout " + Entry(index, c) + ": cell " + Cell(c.row, c.col) + " already holds " +
                   Entry(owner, *list[owner - 1]);
        owner = index;
    }
    return "";
}
