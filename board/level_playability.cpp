#include "board/level_playability.h"

#include <algorithm>

#include "board/grid.h"
#include "board/layout_check.h"
#include "frame/log.h"
#include "tables/td_level_table.h"

namespace {

constexpr int PIECES_FIELD = 3;  // FilledObjsConfig, in TDLevel's field numbers

bool Holds(const LevelLayout& layout, FilledObjType kind) {
    return std::any_of(layout.filledObjs.begin(), layout.filledObjs.end(),
                       [kind](const FilledObjConfigPtr& c) { return c && c->type == kind; });
}

}  // namespace

std::string LevelPlayability::Check(const LevelLayout& layout, int size) {
    if (std::string why = LayoutCheck::CheckPlacements(layout.filledObjs, size); !why.empty()) return why;
    if (!Holds(layout, FilledObjType::Player)) return "it has no hero";
    if (layout.mode == LevelMode::Escape && !Holds(layout, FilledObjType::Door)) return "it is an Escape level without a door";
    return "";
}

std::string LevelPlayability::CheckDesign(const FilledObjConfigList& list, int size) {
    LevelLayout layout;
    layout.filledObjs = list;
    layout.mode = LevelMode::Collect;
    if (std::string why = Check(layout, size); !why.empty()) return why;
    if (!Holds(layout, FilledObjType::Door) && !Holds(layout, FilledObjType::Coin))
        return "it has neither a door nor a coin, so nothing passes it";
    return "";
}

std::string LevelPlayability::Check(const TDLevel& row) {
    if (!TDLevelTable::hasField(PIECES_FIELD)) return "the level table has no FilledObjsConfig column";
    auto layout = LayoutReader::ReadLevel(row.levelMode(), row.starMoveCount(), row.filledObjsConfig());
    if (!layout) return layout.error();
    return Check(*layout, Grid::SIZE);
}

std::string LevelPlayability::ReasonFor(int level) {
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
