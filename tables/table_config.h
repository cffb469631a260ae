// The tables the game reads: those read during start-up and those meant to be read later.
#pragma once
#include <vector>

#include "tables/td_table_meta_data.h"

class TableConfig {
public:
    static std::vector<TDTableMetaData>& preLoadTableArray() {
        static std::vector<TDTableMetaData> s_PreLoad;
        return s_PreLoad;
    }
    static std::vector<TDTableMetaData>& delayLoadTableArray() {
        static std::vector<TDTableMetaData> s_DelayLoad;
        return s_DelayLoad;
    }
};
