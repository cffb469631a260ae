// One row of the teaching table: a card that introduces one thing a level can show for the first
// time. The topic names what the card is about (the game decides from a level's layout whether the
// level shows it); the picture, the badge drawn over it and the line are the card's content, kept in
// the table so that they can be reworded or translated without touching the game.
#pragma once
#include <string>
#include <vector>

#include "tables/data_stream_reader.h"

class TDTeaching {
public:
    // Column name to field number: TeachingID 0, Topic 1, Picture 2, Badge 3, Line 4, Pointer 5.
    static FieldSourceMap GetFieldHeadIndex();

    void ReadRow(DataStreamReader& dataR, const std::vector<int>& filedIndex);

    int teachingID() const { return m_TeachingID; }
    // The TeachingID cell's text when it is not a number (the row is refused then); empty otherwise.
    const std::string& badTeachingID() const { return m_BadTeachingID; }
    const std::string& topic() const { return m_Topic; }
    const std::string& picture() const { return m_Picture; }
    const std::string& badge() const { return m_Badge; }
    const std::string& line() const { return m_Line; }
    // What the card's moving arrow points at: "swipe" (a swipe across the board), "buttons" (the turn
    // buttons) or empty for no arrow. A table without the column has no arrows.
    const std::string& pointer() const { return m_Pointer; }

private:
    int m_TeachingID = 0;
    std::string m_BadTeachingID;
    std::string m_Topic;
    std::string m_Picture;
    std::string m_Badge;
    std::string m_Line;
    std::string m_Pointer;
};
