// One start of a level, as the rules know it: the position the board stands in (the only record of
// where the pieces are, what was picked up, how many moves were made and whether the level is passed),
// the earlier positions the player can go back to with undo, and the search that answers hints.
//
// A move is played here first: Play answers the rules' report of the fall (each piece's slide, what it
// picks up, whether it passes), which the board then animates. The player is shown a pick-up when the
// slide reaches it and the pass when the hero's slide reaches the door (or the last coin of a Collect
// level is reached): the board reports those moments back (Reached, Swallowed), and the shown counts
// catch up with the position. Whatever is not yet shown when the fall is cut short (a restart, an undo,
// the next move) is shown at once, so the counts never lag behind the position for longer than a fall.
//
// The level manager keeps one per start from a screen, the editor one per play-test; a restart keeps
// it, so that undo brings back the position before the restart.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_rules.h"
#include "board/filled_obj_config.h"
#include "board/hint_search.h"
#include "board/layout_reader.h"

class LevelPlay {
public:
    // What the player has been shown of the position: the counts rise as the slides reach their
    // pick-ups, the pass when the board shows it.
    struct Shown {
        int stars = 0;
        int coins = 0;
        bool passed = false;
    };
    // What one report of the board changed in what is shown.
    struct Reveal {
        // A star or coin that goes into the count.
        bool counted = false;
        FilledObjType kind = FilledObjType::None;
        // The pass is shown now (once per start).
        bool passes = false;
    };

    // Every level that can be built can be played: the position comes from the layout itself. The hint
    // search runs only when the level checker can read the layout (`why` then stays empty); without it
    // the hint is None.
    static std::unique_ptr<LevelPlay> Create(const LevelLayout& layout, int boardSize, std::string* why = nullptr);

    const BoardPosition& position() const { return m_Position; }
    const BoardPosition& start() const { return m_Start; }
    const Shown& shown() const { return m_Shown; }
    int moves() const { return m_Position.moves; }
    // The rules' pass: true from the move that passes, before the board has shown it.
    bool passed() const { return m_Position.passed; }
    LevelMode mode() const { return m_Start.furniture ? m_Start.furniture->mode : LevelMode::Escape; }

    // Plays the move from the present position: the report of its fall, or nothing when the rules
    // refuse it (a quarter turn once the level is passed). What the fall before it had still to show
    // is shown first. A move after the pass goes into no history: there is nothing to take back.
    std::optional<FallReport> Play(TurnMove move);
    // Numbers the falls of this start: a report of the board names the fall it belongs to, and one that
    // comes after a later move was played is about a fall already shown whole.
    unsigned long fallSerial() const { return m_FallSerial; }
    // The board's slide reached pick-up `index` of the fall's report / order `index` went through the door.
    Reveal Reached(unsigned long fall, size_t index);
    Reveal Swallowed(unsigned long fall, size_t index);
    // The last fall has been shown to its end (or is cut short): everything it picked up is shown.
    // True when that shows the pass.
    bool ShowAll();

    // The level starts again from its layout; undo can bring back the position it left, as far as the
    // move had taken it. False (and nothing kept) once the level is passed: a passed start has no way
    // back to undo into, so the caller begins a new start instead.
    bool Restart();
    // Back to the position before the last move or restart, dropped from the history; false at the
    // start and once the level is passed.
    bool Undo();
    bool canUndo() const { return !m_History.empty() && !m_Position.passed; }
    size_t historySize() const { return m_History.size(); }
    // A pass without playing (the skip): the level is passed and shown passed at once; what the fall
    // under way picks up still shows as its slides reach it. False when it was shown passed already.
    bool Skip();

    // The placements that build the board at `state`: the layout's own entries in their order, the
    // loose pieces at their cells, the pieces the door took and the pick-ups taken left out. The
    // entries of the pieces the door took go to `taken` when given (their tracks stay drawn).
    FilledObjConfigList PlacementsAt(const BoardPosition& state, FilledObjConfigList* taken = nullptr) const;

    // The first move of a shortest way to the pass from the present position, Pending while the search
    // runs, None without a search.
    HintKind Hint() const { return m_Search ? m_Search->HintFor(m_Position) : HintKind::None; }
    bool Advance(size_t budget) { return m_Search ? m_Search->Advance(budget) : true; }
    void FinishSearch() {
        if (m_Search) m_Search->Finish();
    }
    bool searchReady() const { return !m_Search || m_Search->ready(); }
    const HintSearch* search() const { return m_Search.get(); }

private:
    LevelPlay(BoardPosition start, FilledObjConfigList layout, std::unique_ptr<HintSearch> search);
    // Sets the position without a fall to show (a start, an undo).
    void StandAt(BoardPosition position);
    Reveal ShowPass();
    Reveal Reach(size_t index);

    std::unique_ptr<HintSearch> m_Search;
    FilledObjConfigList m_Layout;
    BoardPosition m_Start;
    BoardPosition m_Position;
    std::vector<BoardPosition> m_History;
    Shown m_Shown;
    // The fall being shown and which of its pick-ups the board has reached.
    FallReport m_Fall;
    std::vector<bool> m_Reached;
    unsigned long m_FallSerial = 0;
};
