/*
 * Keeps two views of one level start in step: the position the rules have already reached and the
 * part of it the player has seen. A move changes the position at once and leaves a fall report,
 * whose pick-ups and pass are then marked as seen one by one. Move, restart and undo first show
 * what is pending, then take a new fall number, which shuts out late reports. A skip keeps the
 * number, so the running fall can go on reporting.
 */
#include "board/level_play.h"

#include <algorithm>

namespace {

bool Has(const std::vector<CellPos>& cells, CellPos p) {
    return std::find(cells.begin(), cells.end(), p) != cells.end();
}

}  // namespace

std::unique_ptr<LevelPlay> LevelPlay::Create(const LevelLayout& layout, int boardSize, std::string* why) {
    std::unique_ptr<HintSearch> search;
    auto solver = LevelSolver::FromLayout(layout, boardSize);
    if (solver)
        search = std::make_unique<HintSearch>(std::move(solver.value()));
    else if (why)
        *why = solver.error();
    // The solver has been moved into the search, so its start is read back from there.
    BoardPosition start = search ? search->solver().start() : PositionFromLayout(layout, boardSize);
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<LevelPlay>(new LevelPlay(std::move(start), layout.filledObjs, std::move(search)));
}

LevelPlay::LevelPlay(BoardPosition start, FilledObjConfigList layout, std::unique_ptr<HintSearch> search)
    : m_Search(std::move(search)), m_Layout(std::move(layout)), m_Start(std::move(start)) {
    StandAt(m_Start);
}

void LevelPlay::StandAt(BoardPosition position) {
    m_Position = std::move(position);
    m_Fall = {};
    m_Reached.clear();
    ++m_FallSerial;
    m_Shown = {m_Position.starsTaken, m_Position.coinsTaken, m_Position.passed};
}

std::optional<FallReport> LevelPlay::Play(TurnMove move) {
    if (!IsMoveAllowed(m_Position, move)) return std::nullopt;
    // Must come before m_Fall and m_Reached are replaced, or the old fall's unseen pick-ups would
    // be lost. A refused move returns earlier and leaves the running fall alone.
    ShowAll();
    if (!m_Position.passed) m_History.push_back(m_Position);
    FallReport report;
    m_Position = Apply(m_Position, move, &report);
    m_Fall = report;
    m_Reached.assign(m_Fall.pickups.size(), false);
    ++m_FallSerial;
    return report;
}

LevelPlay::Reveal LevelPlay::ShowPass() {
    Reveal reveal;
    if (!m_Fall.passes || m_Shown.passed) return reveal;
    m_Shown.passed = true;
    reveal.passes = true;
    return reveal;
}

LevelPlay::Reveal LevelPlay::Reached(unsigned long fall, size_t index) {
    return fall == m_FallSerial ? Reach(index) : Reveal{};
}

LevelPlay::Reveal LevelPlay::Reach(size_t index) {
    if (index >= m_Reached.size() || m_Reached[index]) return {};
    m_Reached[index] = true;
    const PickupTaken& taken = m_Fall.pickups[index];
    Reveal reveal;
    reveal.kind = taken.kind;
    reveal.counted = taken.counted;
    if (!taken.counted) return reveal;
    if (taken.kind == FilledObjType::Star) {
        ++m_Shown.stars;
        return reveal;
    }
    ++m_Shown.coins;
    // With maxCoinCount 3 and 2 coins shown, the next counted coin gives 3 >= 3 and asks ShowPass,
    // which still refuses unless the fall's report passes.
    const BoardFurniture* f = m_Position.furniture.get();
    // The last coin of a Collect level passes it the moment the hero reaches it.
    if (f && f->mode == LevelMode::Collect && m_Shown.coins >= f->maxCoinCount) reveal.passes = ShowPass().passes;
    return reveal;
}

LevelPlay::Reveal LevelPlay::Swallowed(unsigned long fall, size_t index) {
    if (fall != m_FallSerial || index >= m_Fall.orders.size()) return {};
    const FallOrder& order = m_Fall.orders[index];
    if (!order.swallowed || order.kind != FilledObjType::Player) return {};
    return ShowPass();
}

bool LevelPlay::ShowAll() {
    // Taken before the loop, because Reach can itself show the pass.
    const bool shownBefore = m_Shown.passed;
    for (size_t i = 0; i < m_Reached.size(); ++i)
        if (!m_Reached[i]) Reach(i);
    // Counted from the position itself, so that what is shown cannot drift from it.
    m_Shown.stars = m_Position.starsTaken;
    m_Shown.coins = m_Position.coinsTaken;
    ShowPass();
    m_Shown.passed = m_Shown.passed || m_Position.passed;
    return m_Shown.passed && !shownBefore;
}

bool LevelPlay::Restart() {
    ShowAll();
    if (m_Position.passed) return false;
    // After two moves the history holds 2 positions; a restart makes it 3, and undo then returns
    // to the position after the second move.
    m_History.push_back(m_Position);
    StandAt(m_Start);
    return true;
}

bool LevelPlay::Undo() {
    if (!canUndo()) return false;
    ShowAll();
    BoardPosition back = std::move(m_History.back());
    m_History.pop_back();
    StandAt(std::move(back));
    return true;
}

bool LevelPlay::Skip() {
    // Tests the shown pass, not the position's, so a skip is still accepted while a winning fall
    // runs.
    if (m_Shown.passed) return false;
    m_Position = ::Skip(m_Position);
    m_Shown.passed = true;
    return true;
}

FilledObjConfigList LevelPlay::PlacementsAt(const BoardPosition& state, FilledObjConfigList* taken) const {
    // The rules list the loose pieces, stars and coins in layout order, skipping what is no piece.
    const BoardPosition& first = start();
    size_t mover = 0, star = 0, coin = 0;
    FilledObjConfigList out;
    for (const FilledObjConfigPtr& config : m_Layout) {
        if (!config) continue;
        const FilledObjType kind = config->type;
        if (kind == FilledObjType::Star) {
            // The index advances whether or not the star is still there: with A and B at the start
            // and B left, the first entry is dropped and the second kept.
            if (star < first.stars.size() && Has(state.stars, first.stars[star++])) out.push_back(config);
            continue;
        }
        if (kind == FilledObjType::Coin) {
            if (coin < first.coins.size() && Has(state.coins, first.coins[coin++])) out.push_back(config);
            continue;
        }
        if (!IsMoverKind(kind)) {
            out.push_back(config);
            continue;
        }
        // A piece that is gone keeps its slot in state.pieces, so the index stays paired with the
        // layout's movers.
        if (mover >= state.pieces.size()) continue;
        const RulesPiece& piece = state.pieces[mover++];
        if (!piece.alive) {
            if (taken) taken->push_back(config);
            continue;
        }
        // A copy, because the layout's entries are shared and a new cell written there would
        // change m_Layout. Track pieces are copied as their own type, or the track would be sliced
        // off.
        FilledObjConfigPtr moved;
        if (const auto* track = dynamic_cast<const LimitedMovableBoardConfig*>(config.get()))
            moved = std::make_shared<LimitedMovableBoardConfig>(*track);
        else
            moved = std::make_shared<FilledObjConfig>(*config);
        moved->row = piece.at.row;
        moved->col = piece.at.col;
        out.push_back(std::move(moved));
    }
    return out;
}
