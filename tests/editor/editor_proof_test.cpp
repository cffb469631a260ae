// The editor proves its level on every switch to play-testing: the optimum and star budgets the
// checker finds (or why the layout cannot be passed) on the panel and in the log, beside the layout
// line, for the mode chosen with the mode button.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "editor_fixture.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "tables/td_level_table.h"

namespace {

struct Piece {
    FilledObjType type;
    int row, col;
};

// The first shipped level: a hero beside its door, a swipe to the left away.
const std::vector<Piece> FIRST_LEVEL = {{FilledObjType::Player, 1, 2},
                                        {FilledObjType::Door, 1, 4},
                                        {FilledObjType::StaticBoard, 0, 2},
                                        {FilledObjType::StaticBoard, 5, 0},
                                        {FilledObjType::StaticBoard, 6, 4}};

class EditorProof : public EditorTest {
protected:
    void Lay(const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces) design()->SpawnFilledObj(p.type, grid()->GetGridItem(p.row, p.col));
    }
    void EraseAll() {
        for (GridItem* cell : grid()->GetGridItemList()) design()->ClearFilledObj(cell);
    }
    std::string ShownProof() {
        engine::Text* text = panel()->m_ProofText.get();
        if (!text || !text->gameObject()->activeSelf()) return "(hidden)";
        // Shown in rows that stay on a small phone's screen; read back as the one line it is.
        std::string shown = text->text();
        size_t rowStart = 0;
        for (size_t i = 0; i <= shown.size(); ++i)
            if (i == shown.size() || shown[i] == '\n') {
                EXPECT_LE(i - rowStart, DesignGamePanel::PROOF_WIDTH) << shown;
                if (i < shown.size()) shown[i] = ' ';
                rowStart = i + 1;
            }
        return shown;
    }
};

TEST_F(EditorProof, EverySwitchToPlayTestingProvesTheLayout) {
    StartEditor();
    EXPECT_EQ(panel()->modeLabel(), "ESCAPE");
    EXPECT_EQ(ShownProof(), "(hidden)");

    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        bool collect;
        std::string proof;
    };
    std::vector<Piece> coins = FIRST_LEVEL;
    coins.push_back({FilledObjType::Coin, 6, 6});
    const Case cases[] = {
        {"an empty board", {}, false, "Escape: cannot be passed, the layout has no hero"},
        {"the first level", FIRST_LEVEL, false, "Escape: optimum 1, stars 1|3|4"},
        {"a hero walled into its corner",
         {{FilledObjType::Player, 0, 0},
          {FilledObjType::StaticBoard, 0, 1},
          {FilledObjType::StaticBoard, 1, 0},
          {FilledObjType::Door, 6, 6}},
         false,
         "Escape: cannot be passed"},
        {"Collect without coins", FIRST_LEVEL, true, "Collect: cannot be passed, a Collect level without coins"},
        {"Collect with a coin", coins, true, "Collect: optimum 1, stars 1|3|4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EraseAll();
        Lay(c.pieces);
        if ((design()->levelMode() == LevelMode::Collect) != c.collect) Click("m_ModeBtn");
        EXPECT_EQ(panel()->modeLabel(), c.collect ? "COLLECT" : "ESCAPE");
        engine::ScopedLogCapture log;
        const std::string layout = PlayTest();
        EXPECT_EQ(ShownProof(), c.proof);
        EXPECT_TRUE(log->Contains("LevelProof: " + c.proof));
        // The layout line stays exactly as it was: the proof has a line of its own.
        EXPECT_TRUE(log->Contains("LevelConfig: " + layout));
        for (const auto& line : log->lines())
            if (line.text.rfind("LevelConfig: ", 0) == 0) {
                EXPECT_EQ(line.text, "LevelConfig: " + layout);
            }
        EXPECT_FALSE(panel()->m_ModeBtn->gameObject()->activeSelf()) << "the mode is chosen while editing";
        Click("m_PlayBtn");
        EXPECT_EQ(ShownProof(), "(hidden)");
        EXPECT_TRUE(panel()->m_ModeBtn->gameObject()->activeSelf());
    }
}

// A shipped level opened for editing keeps its mode, and the proof gives the budgets it ships with.
class EditorShippedProof : public EditorProof, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorShippedProof, AShippedLevelIsProvenWithItsOwnBudgets) {
    std::ifstream file(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
    TableBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TDLevelTable::Parse(bytes);
    const auto& rows = TDLevelTable::dataList();
    ASSERT_FALSE(rows.empty());
    const std::string which = GetParam();
    const TDLevel* row = rows.front().get();
    if (which == "last") row = rows.back().get();
    if (which == "first Collect")
        for (const auto& r : rows)
            if (r->levelMode() == "Collect") {
                row = r.get();
                break;
            }
    ASSERT_NE(row, nullptr);
    LevelDesignMgr::SetStartLevel(row->levelID());
    StartEditor();
    std::string mode = row->levelMode();
    std::string upper = mode;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(panel()->modeLabel(), upper);
    PlayTest();
    const std::string stars = row->starMoveCount();
    EXPECT_EQ(ShownProof(), mode + ": optimum " + stars.substr(0, stars.find('|')) + ", stars " + stars)
        << "level " << row->levelID();
}

INSTANTIATE_TEST_SUITE_P(Levels, EditorShippedProof, ::testing::Values("first", "first Collect", "last"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
