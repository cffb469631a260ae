/*
 * Turns each question about playability into a call of LayoutCheck::Check and hands its text on,
 * where an empty string means nothing stands in the way; a table row is first read into a layout,
 * and a failed read gives its own error as the reason.
 */
#include "board/level_playability.h"

#include "board/grid.h"
#include "board/layout_check.h"
#include "frame/log.h"
#include "tables/td_level_table.h"

namespace {

constexpr int PIECES_FIELD = 3;  // FilledObjsConfig, in TDLevel's field numbers

}  // namespace

std::string LevelPlayability::Check(const LevelLayout& layout, int size) {
    return LayoutCheck::Check(layout.filledObjs, layout.mode, size, LayoutNeed::Playable);
}

std::string LevelPlayability::CheckDesign(const FilledObjConfigList& list, int size) {
    return LayoutCheck::Check(list, LevelMode::Collect, size, LayoutNeed::Design);
}

std::string LevelPlayability::Check(const TDLevel& row) {
    // Comes before the row's text is read, so a missing column is named as such.
    if (!TDLevelTable::hasField(PIECES_FIELD)) return "the level table has no FilledObjsConfig column";
    auto layout = LayoutReader::ReadLevel(row.levelMode(), row.starMoveCount(), row.filledObjsConfig());
    if (!layout) return layout.error();
    return Check(*layout, Grid::SIZE);
}

std::string LevelPlayability::ReasonFor(int level) {
    // The first row with this number decides; a later duplicate is checked only by ReportTable.
    for (const auto& row : TDLevelTable::dataList())
        if (row && row->levelID() == level) return Check(*row);
    return "";
}

int LevelPlayability::ReportTable() {
    int count = 0;
    for (const auto& row : TDLevelTable::dataList()) {
        if (!row) continue;
        std::string why = Check(*row);
        if (why.empty()) continue;
        ++count;
        GameFrame::Log::e("Level " + std::to_string(row->levelID()) + " cannot be played: " + why);
    }
    return count;
}
