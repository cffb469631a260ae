#include "board/session_board.h"

#include "assets/audio_mgr.h"
#include "assets/motion_mgr.h"
#include "board/define.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/player_controller.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "frame/log.h"

namespace {

// The board's own angle when it stands in `dir`: a clockwise quarter turn is -90 degrees.
float AngleOf(GridDir dir) {
    switch (dir) {
        case GridDir::Top:
            return 0.f;
        case GridDir::Right:
            return -90.f;
        case GridDir::Down:
            return 180.f;
        case GridDir::Left:
            return 90.f;
    }
    return 0.f;
}

// Stands the board at `angle` with its heroes upright, as if it had turned there.
void StandBoard(Grid& grid, float angle) {
    grid.transform().SetLocalRotation(angle);
    for (const auto& hero : grid.playerList())
        if (hero) hero->transform().SetLocalRotation(engine::WrapDeg(-angle));
}

// One numbering for every session, so that a hint shown for one level never matches a position of the next.
unsigned long NextSerial() {
    static unsigned long s_Serial = 0;
    return ++s_Serial;
}

}  // namespace

SessionBoard::SessionBoard(std::unique_ptr<LevelPlay> play, Hooks hooks)
    : m_Play(std::move(play)), m_Hooks(std::move(hooks)), m_PositionSerial(NextSerial()) {}

SessionBoard::~SessionBoard() = default;

void SessionBoard::Changed() { m_PositionSerial = NextSerial(); }

void SessionBoard::Attach(Grid* grid) {
    m_Grid = grid;
    ++m_BoardSerial;
    // A turn cut short with the board before never reports its end.
    m_IsRotating = false;
    Changed();
    if (!grid) return;
    std::weak_ptr<int> alive = m_Alive;
    const unsigned long board = m_BoardSerial;
    grid->SetFallProgress({[this, alive, board](unsigned long fall, size_t index) {
                               if (!alive.expired() && board == m_BoardSerial) Reveal(m_Play->Reached(fall, index));
                           },
                           [this, alive, board](unsigned long fall, size_t index) {
                               if (!alive.expired() && board == m_BoardSerial) Reveal(m_Play->Swallowed(fall, index));
                           }});
}

void SessionBoard::Reveal(const LevelPlay::Reveal& reveal) {
    if (reveal.counted && reveal.kind == FilledObjType::Star) {
        // A star rings like a coin.
        AudioMgr::Instance()->PlaySound(Define::SOUND_PICKUP_COIN);
        if (m_Hooks.starShown) m_Hooks.starShown();
    }
    if (reveal.passes && m_Hooks.passShown) m_Hooks.passShown();
}

void SessionBoard::ShowWholeFall() {
    const int stars = m_Play->shown().stars;
    const bool passes = m_Play->ShowAll();
    if (m_Play->shown().stars != stars && m_Hooks.starShown) m_Hooks.starShown();
    if (passes && m_Hooks.passShown) m_Hooks.passShown();
}

bool SessionBoard::Turn(TurnMove move) {
    Grid* grid = m_Grid.get();
    if (m_IsRotating || !grid || !IsMoveAllowed(m_Play->position(), move)) return false;
    ShowWholeFall();
    std::optional<FallReport> fall = m_Play->Play(move);
    if (!fall) return false;
    m_IsRotating = true;
    Changed();
    std::weak_ptr<int> alive = m_Alive;
    const unsigned long board = m_BoardSerial;
    auto done = [this, alive, board] {
        if (!alive.expired() && board == m_BoardSerial) OnTurnEnd();
    };
    if (move == TurnMove::Half)
        grid->Flip(std::move(*fall), done, m_Play->fallSerial());
    else
        grid->Rotate(move == TurnMove::Clockwise, std::move(*fall), done, m_Play->fallSerial());
    AudioMgr::Instance()->PlaySound(Define::SOUND_GEAR);
    return true;
}

void SessionBoard::OnTurnEnd() {
    m_IsRotating = false;
    // The slides have all ended: whatever a contact did not report is shown now, so that the counts
    // and the pass never wait for a contact that did not come.
    if (Grid* grid = m_Grid.get(); grid && !grid->isFalling()) ShowWholeFall();
}

bool SessionBoard::CanUndo() const { return m_Play->canUndo() && !m_IsRotating && m_Grid.get(); }

bool SessionBoard::Undo() {
    if (!CanUndo() || !m_Play->Undo() || !m_Hooks.rebuild) return false;
    const float oldAngle = m_Grid ? m_Grid->transform().localRotation() : 0.f;
    const BoardPosition& position = m_Play->position();
    FilledObjConfigList taken;
    Grid* grid = m_Hooks.rebuild(m_Play->PlacementsAt(position, &taken));
    Attach(grid);
    if (!grid) return false;
    grid->m_CurDir = position.dir;
    // A door that swallowed a piece no longer records itself in its cell.
    const auto& doors = position.furniture->doors;
    for (size_t i = 0; i < doors.size() && i < position.doorRecorded.size(); ++i)
        if (!position.doorRecorded[i])
            if (GridItem* cell = grid->GetGridItem(doors[i].row, doors[i].col)) cell->SetFilled(false, nullptr);
    // The tracks of track blocks the door took stay drawn, as they did on the board that played.
    for (const FilledObjConfigPtr& config : taken)
        if (const auto* track = dynamic_cast<const LimitedMovableBoardConfig*>(config.get()))
            grid->SpawnTracks(grid->GetGridItem(track->startRow, track->startCol),
                              grid->GetGridItem(track->endRow, track->endCol));

    const float target = AngleOf(position.dir);
    const float from = target + engine::WrapDeg(oldAngle - target);
    if (MotionMgr::Instance()->IsReducedMotion() || from == target) {
        StandBoard(*grid, target);
        return true;
    }
    // Turns are refused while the board turns back, as while it turns.
    StandBoard(*grid, from);
    m_IsRotating = true;
    std::weak_ptr<int> alive = m_Alive;
    const unsigned long board = m_BoardSerial;
    engine::Ref<Grid> shown(grid);
    engine::DOFloat(*grid, from, target, UNDO_TIME, [shown](float angle) {
        if (shown) StandBoard(*shown, angle);
    })->OnComplete([this, alive, board] {
        if (!alive.expired() && board == m_BoardSerial) OnTurnEnd();
    });
    return true;
}

HintKind SessionBoard::Hint() const {
    if (!m_Grid.get() || m_Play->passed()) return HintKind::None;
    // The panels ask every frame; the answer changes only with the position (each change bumps the
    // serial) and when the search completes, so it is looked up once for each.
    const bool ready = m_Play->searchReady();
    if (!m_HintCache.valid || m_HintCache.serial != m_PositionSerial || m_HintCache.ready != ready)
        m_HintCache = {m_PositionSerial, ready, true, m_Play->Hint()};
    return m_HintCache.hint;
}

HintKind SessionBoard::HintNow() {
    m_Play->FinishSearch();
    return Hint();
}
