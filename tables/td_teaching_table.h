// The teaching table: the cards that introduce each new thing once, parsed from config/Teaching.txt in
// file order (the order in which a level that shows several new things shows their cards). A topic
// listed twice keeps its first row.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "tables/data_stream_reader.h"
#include "tables/td_teaching.h"

class TDTeachingTable {
public:
    // Clears the table and reads every data row; a failure is thrown after the rows before it are in
    // (a text refused whole leaves the rows in place).
    static void Parse(const TableBytes& fileData);
    // The card of a topic, or null.
    static const TDTeaching* GetByTopic(std::string_view topic);
    static const std::vector<std::unique_ptr<TDTeaching>>& dataList();
};
