// Names a table and the function that parses its file. Table "Level" lives in config/Level.txt.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "tables/data_stream_reader.h"

// Parses the bytes of one table file into its table class; failures are thrown to the loader.
using DTableOnParse = std::function<void(const TableBytes& fileData)>;

class TDTableMetaData {
public:
    TDTableMetaData() = default;
    TDTableMetaData(DTableOnParse onParse, std::string name)
        : m_OnParse(std::move(onParse)), tableName(std::move(name)) {}

    const DTableOnParse& onParse() const { return m_OnParse; }

private:
    DTableOnParse m_OnParse;

public:
    std::string tableName;
};
