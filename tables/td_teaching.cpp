/*
 * Fills one teaching card from a data row: each cell's column is turned into a field number, which
 * picks the member to set, so the columns may stand in another order.
 */
#include "tables/td_teaching.h"

// These numbers are the case labels in ReadRow, so change both together.
FieldSourceMap TDTeaching::GetFieldHeadIndex() {
    return {{"TeachingID", 0}, {"Topic", 1}, {"Picture", 2}, {"Badge", 3}, {"Line", 4}, {"Pointer", 5}};
}

void TDTeaching::ReadRow(DataStreamReader& dataR, const std::vector<int>& filedIndex) {
    for (int col = dataR.MoreFieldOnRow(); col != -1; col = dataR.MoreFieldOnRow()) {
        // With filedIndex {1, 0}, column 0 fills m_Topic and column 1 m_TeachingID; a cell past
        // the index gets -1 and is skipped.
        int field = col < static_cast<int>(filedIndex.size()) ? filedIndex[static_cast<size_t>(col)] : -1;
        switch (field) {
            case 0:
                m_TeachingID = dataR.ReadId(m_BadTeachingID);
                break;
            case 1:
                m_Topic = dataR.ReadString();
                break;
            case 2:
                m_Picture = dataR.ReadString();
                break;
            case 3:
                m_Badge = dataR.ReadString();
                break;
            case 4:
                m_Line = dataR.ReadString();
                break;
            case 5:
                m_Pointer = dataR.ReadString();
                break;
            default:
                dataR.SkipField();
                break;
        }
    }
}
