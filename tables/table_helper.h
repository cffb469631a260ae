// Where a table's file lives, relative to the asset folder: table "Level" is config/Level.txt.
#pragma once
#include <string>
#include <string_view>

class TableHelper {
public:
    static std::string GetTableFilePath(std::string_view fileName) {
        return "config/" + std::string(fileName) + ".txt";
    }
};
