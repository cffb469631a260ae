// One row of the level table: the level number, its mode, its star thresholds and its layout string.
// The texts are kept exactly as they stand in the file; the level flow interprets them.
#pragma once
#include <string>
#include <vector>

#include "frame/eint.h"
#include "tables/data_stream_reader.h"

class TDLevel {
public:
    // Column name to field number: LevelID 0, LevelMode 1, StarMoveCount 2, FilledObjsConfig 3.
    static FieldSourceMap GetFieldHeadIndex();

    // Reads one data row in column order; columns the row does not map are skipped.
    void ReadRow(DataStreamReader& dataR, const std::vector<int>& filedIndex);
    void Reset() {}

    int levelID() const { return m_LevelID.GetValue(); }
    // The LevelID cell's text when it is not a level number (the row is refused then); empty otherwise.
    const std::string& badLevelID() const { return m_BadLevelID; }
    const std::string& levelMode() const { return m_LevelMode; }
    const std::string& starMoveCount() const { return m_StarMoveCount; }
    const std::string& filledObjsConfig() const { return m_FilledObjsConfig; }

private:
    GameFrame::EInt m_LevelID;
    std::string m_LevelMode;
    std::string m_StarMoveCount;
    std::string m_FilledObjsConfig;
    std::string m_BadLevelID;
};
