/*
 * Turns placements into layout text, each entry closed by a semicolon so that entries join without
 * a separator; the virtual call lets a track block write its six numbers, and empty pointers add
 * nothing.
 */
#include "board/filled_obj_config.h"

#include "frame/enum_names.h"

std::string FilledObjConfig::GetString() const {
    return GameFrame::EnumToString(type) + "|" + std::to_string(row) + "_" + std::to_string(col) + ";";
}

std::string LimitedMovableBoardConfig::GetString() const {
    return GameFrame::EnumToString(type) + "|" + std::to_string(row) + "_" + std::to_string(col) + "_" +
           std::to_string(startRow) + "_" + std::to_string(startCol) + "_" + std::to_string(endRow) + "_" +
           std::to_string(endCol) + ";";
}

std::string LayoutString(const FilledObjConfigList& list) {
    std::string out;
    for (const auto& config : list)
        if (config) out += config->GetString();
    return out;
}
