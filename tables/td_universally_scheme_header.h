// A holder for a table's column types by name; kept for table tooling, the game fills none.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/data_stream_reader.h"

class TDUniversallySchemeHeader {
public:
    // The index stored for `fieldName`, or 0 when it has none.
    int GetFieldTypeIndex(const std::string& fieldName) const {
        auto it = fieldTypeIndex.find(fieldName);
        return it == fieldTypeIndex.end() ? 0 : it->second;
    }

    std::unordered_map<std::string, int> fieldTypeIndex;
    std::vector<DataStreamReader::FieldType> fieldTypes;
    std::string tableName;
};
