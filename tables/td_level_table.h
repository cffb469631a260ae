// The level table: every level's row, parsed from config/Level.txt, looked up by level number.
// Each parse replaces the rows of the previous one; a row pointer stays valid until the next parse.
#pragma once
#include <memory>
#include <vector>

#include "tables/td_level.h"
#include "tables/td_table_meta_data.h"

class TDLevelTable {
public:
    static const TDTableMetaData& metaData();
    // Clears the table and reads every data row; a failure is thrown after the rows before it are in.
    static void Parse(const TableBytes& fileData);
    static void Reload(const TableBytes& fileData) { Parse(fileData); }
    // Adds a completed row; a level number already present is refused with an error.
    static void OnAddRow(std::unique_ptr<TDLevel> row);
    static void CompleteRowAdd(TDLevel& /*row*/) {}
    // The row of level `key`, or null with a warning.
    static const TDLevel* GetData(int key);
    // The rows in file order, without refused duplicates.
    static const std::vector<std::unique_ptr<TDLevel>>& dataList();
    static int count();
    // Whether the last parsed text had the column of TDLevel field `field` (see TDLevel::GetFieldHeadIndex).
    static bool hasField(int field);
};
