// What the rules know of the level being played: the position the board stands in (worked out by the
// same rules that the level checker uses), the earlier positions the player can go back to with undo,
// and the search that answers hints. The level manager keeps one per level start from a screen; a
// restart keeps it, so that undo brings back the position before the restart.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/filled_obj_config.h"
#include "board/hint_search.h"
#include "board/layout_reader.h"
#include "board/level_solver.h"

class LevelPlay {
public:
    // One position with the level manager's counts as they stood there.
    struct Record {
        BoardPosition position;
        int32_t moveCount = 0;
        int32_t starCount = 0;
        int32_t coinCount = 0;
    };

    // Null (with the reason) when the rules cannot read the layout; the level is then played without
    // undo and hints.
    static std::unique_ptr<LevelPlay> Create(const LevelLayout& layout, int boardSize, std::string& why);

    const BoardPosition& position() const { return m_Position; }
    const BoardPosition& start() const { return m_Search.solver().start(); }

    // The player made `move` from the present position; `before` holds the counts before it.
    void Apply(TurnMove move, const Record& before);
    // The level starts again from its layout; undo can bring back the position before.
    void Restart(const Record& before);
    // The position before the last move or restart, dropped from the history; none at the start.
    std::optional<Record> Undo();
    bool canUndo() const { return !m_History.empty(); }
    size_t historySize() const { return m_History.size(); }

    // The placements that build the board at `state`: the layout's own entries in their order, the
    // loose pieces at their cells, the pieces the door took and the pick-ups taken left out. The
    // entries of the pieces the door took go to `taken` when given (their tracks stay drawn).
    FilledObjConfigList PlacementsAt(const BoardPosition& state, FilledObjConfigList* taken = nullptr) const;

    HintKind Hint() const { return m_Search.HintFor(m_Position); }
    bool Advance(size_t budget) { return m_Search.Advance(budget); }
    void FinishSearch() { m_Search.Finish(); }
    const HintSearch& search() const { return m_Search; }

private:
    LevelPlay(LevelSolver solver, FilledObjConfigList layout);
    // Pushes the present position with the counts `before` onto the history.
    void Remember(const Record& before);

    HintSearch m_Search;
    FilledObjConfigList m_Layout;
    BoardPosition m_Position;
    std::vector<Record> m_History;
};
