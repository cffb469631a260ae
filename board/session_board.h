// A play session on the board that shows it: the one turn controller of the game and of the editor's
// play-test. Every move is played on the session first (board/level_play.h) and the board then shows
// the fall the rules report; the board's reports of each pick-up reached and each piece through the
// door become what the session shows. Turns are refused while one runs; undo waits the same way, then
// rebuilds the board at the earlier position and turns it back. The hint search gets one slice per
// frame, and a hint (or the stuck state) is looked up once per position.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "board/filled_obj_config.h"
#include "board/hint_search.h"
#include "board/level_play.h"
#include "engine/ref.h"

class Grid;

class SessionBoard {
public:
    // An undone move turns the board back this quickly (not at all with reduced motion).
    static constexpr float UNDO_TIME = 0.2f;
    // Boards the hint search looks at per frame: a slice stays far inside a 120 Hz frame.
    static constexpr size_t HINT_SLICE = 200;

    struct Hooks {
        // Puts a new board in place of the old one, built from the placements (for an undo); null when
        // it cannot be built.
        std::function<Grid*(const FilledObjConfigList&)> rebuild;
        // A star the count takes was shown picked up.
        std::function<void()> starShown;
        // The pass was shown (the hero at the door, the last coin reached, or the rest of a fall shown).
        std::function<void()> passShown;
    };

    SessionBoard(std::unique_ptr<LevelPlay> play, Hooks hooks);
    ~SessionBoard();
    SessionBoard(const SessionBoard&) = delete;
    SessionBoard& operator=(const SessionBoard&) = delete;

    LevelPlay& play() { return *m_Play; }
    const LevelPlay& play() const { return *m_Play; }
    Grid* grid() const { return m_Grid.get(); }
    // The board that shows the session from now on (a start, a restart); whatever the board before was
    // turning no longer reports here.
    void Attach(Grid* grid);

    // Plays the move and turns the board; false while a turn runs, without a board, and when the rules
    // refuse it (quarter turns once the level is passed, also while the winning fall still runs).
    bool Turn(TurnMove move);
    bool isRotating() const { return m_IsRotating; }
    // Called when a turn's time is over (also by the owner of the board when it cut the turn short).
    void OnTurnEnd();
    // Whatever the last fall had still to show is shown now.
    void ShowWholeFall();

    bool CanUndo() const;
    // Takes back the last move or restart: the board is built again at the earlier position and turns
    // back there from where the old one stood. False when refused, or when the board cannot be built.
    bool Undo();

    // The next move of a shortest way to the pass, Stuck when there is none, Pending while the search
    // runs, None once the level is passed.
    HintKind Hint() const;
    HintKind HintNow();
    // The last move closed the way to the pass, and the board has come to rest.
    bool IsStuck() const { return !m_IsRotating && Hint() == HintKind::Stuck; }
    // Every frame: one slice of the hint search.
    void OnUpdate() { m_Play->Advance(HINT_SLICE); }
    // Changes with every accepted move, undo and new board, across every session: what a shown hint
    // belongs to.
    unsigned long positionSerial() const { return m_PositionSerial; }

private:
    void Reveal(const LevelPlay::Reveal& reveal);
    void Changed();

    std::unique_ptr<LevelPlay> m_Play;
    Hooks m_Hooks;
    engine::Ref<Grid> m_Grid;
    bool m_IsRotating = false;
    // Bumped with every board, so that a turn of a board that is gone cannot end a turn of the next one.
    unsigned long m_BoardSerial = 0;
    unsigned long m_PositionSerial = 0;
    // Lives as long as this session: the board's reports and the turns' ends check it first.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    struct HintCache {
        unsigned long serial = 0;
        bool ready = false;
        bool valid = false;
        HintKind hint = HintKind::None;
    };
    mutable HintCache m_HintCache;
};
