#include "board/level_play.h"

#include <algorithm>

namespace {

bool Has(const std::vector<CellPos>& cells, CellPos p) { return std::find(cells.begin(), cells.end(), p) != cells.end(); }

}  // namespace

std::unique_ptr<LevelPlay> LevelPlay::Create(const LevelLayout& layout, int boardSize, std::string& why) {
    auto solver = LevelSolver::FromLayout(layout, boardSize);
    if (!solver) {
        why = solver.error();
        return nullptr;
    }
    return std::unique_ptr<LevelPlay>(new LevelPlay(std::move(solver.value()), layout.filledObjs));
}

LevelPlay::LevelPlay(LevelSolver solver, FilledObjConfigList layout)
    : m_Search(std::move(solver)), m_Layout(std::move(layout)), m_Position(m_Search.solver().start()) {}

void LevelPlay::Remember(const Record& before) {
    Record record = before;
    record.position = m_Position;
    m_History.push_back(std::move(record));
}

void LevelPlay::Apply(TurnMove move, const Record& before) {
    Remember(before);
    m_Position = m_Search.solver().Step(m_Position, move);
}

void LevelPlay::Restart(const Record& before) {
    Remember(before);
    m_Position = start();
}

std::optional<LevelPlay::Record> LevelPlay::Undo() {
    if (m_History.empty()) return std::nullopt;
    Record record = std::move(m_History.back());
    m_History.pop_back();
    m_Position = record.position;
    return record;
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
        if (mover >= state.pieces.size()) continue;
        const RulesPiece& piece = state.pieces[mover++];
        if (!piece.alive) {
            if (taken) taken->push_back(config);
            continue;
        }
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
