// Decides which teaching cards a level shows: a card's topic is shown the first time the player meets
// a level that has it (read from the level's layout and mode, not from its number, so reordered or
// new levels teach at the right moment), and never again once shown. What the player has seen is kept
// in the stored preferences ("Taught" + topic, 1 once seen). The card texts come from the table file
// config/Teaching.txt, read through the game's table reader when first needed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "board/filled_obj_config.h"
#include "board/level_mode.h"
#include "frame/singleton.h"

class TDTeaching;

class TeachingMgr : public GameFrame::Singleton<TeachingMgr> {
public:
    static constexpr const char* TABLE_NAME = "Teaching";
    static constexpr const char* SEEN_KEY_PREFIX = "Taught";

    // The cards of the level with this layout and mode that the player has not seen, in table order.
    std::vector<const TDTeaching*> CardsFor(const FilledObjConfigList& layout, LevelMode mode);
    // Whether a level with this layout and mode shows the topic; false for a topic the game does not know.
    static bool LevelShows(std::string_view topic, const FilledObjConfigList& layout, LevelMode mode);
    static bool IsKnownTopic(std::string_view topic);

    bool IsSeen(std::string_view topic) const;
    void MarkSeen(std::string_view topic);

    // Reads the table file unless it was read before (or parsed by a test); false when it has no cards.
    bool EnsureTable();
    // Forgets that the table was read, so the next use reads the file again.
    void ResetTable() { m_TableRead = false; }

private:
    bool m_TableRead = false;
};
