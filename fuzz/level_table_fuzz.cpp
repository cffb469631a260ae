// The level table file as it comes from the asset folder: header rows, typed cells, data rows.
// A bad file may throw (the table loader catches and logs it) but must never crash; every row the
// table keeps must answer its lookups.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "tables/td_level_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TableBytes bytes(data, data + size);
    try {
        TDLevelTable::Parse(bytes);
    } catch (const std::exception&) {
        // A refused file is the loader's to report.
    }
    for (const auto& row : TDLevelTable::dataList()) {
        const TDLevel* found = TDLevelTable::GetData(row->levelID());
        if (found != row.get()) __builtin_trap();  // a kept row must be the one its number finds
        (void)row->levelMode().size();
        (void)row->starMoveCount().size();
        (void)row->filledObjsConfig().size();
    }
    if (TDLevelTable::count() != static_cast<int>(TDLevelTable::dataList().size())) __builtin_trap();
    return 0;
}
