/*
 * Ties the level table's columns to fields by name, so the file's column order can change without
 * touching ReadRow. The numbers given out by GetFieldHeadIndex come back through filedIndex and
 * must match the switch cases.
 */
#include "tables/td_level.h"

FieldSourceMap TDLevel::GetFieldHeadIndex() {
    FieldSourceMap map;
    map.reserve(4);
    map.emplace_back("LevelID", 0);
    map.emplace_back("LevelMode", 1);
    map.emplace_back("StarMoveCount", 2);
    map.emplace_back("FilledObjsConfig", 3);
    return map;
}

void TDLevel::ReadRow(DataStreamReader& dataR, const std::vector<int>& filedIndex) {
    // Each branch consumes exactly one cell, which keeps the loop moving. At -1 the reader already
    // stands on the next row.
    for (int col = dataR.MoreFieldOnRow(); col != -1; col = dataR.MoreFieldOnRow()) {
        int field = col < static_cast<int>(filedIndex.size()) ? filedIndex[static_cast<size_t>(col)] : -1;
        switch (field) {
            case 0:
                m_LevelID = dataR.ReadId(m_BadLevelID);
                break;
            case 1:
                m_LevelMode = dataR.ReadString();
                break;
            case 2:
                m_StarMoveCount = dataR.ReadString();
                break;
            case 3:
                m_FilledObjsConfig = dataR.ReadString();
                break;
            default:
                dataR.SkipField();
                break;
        }
    }
}
