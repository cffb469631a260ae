/*
 * Keeps an editable board and the lists that describe it in step, and turns the design into a
 * play-test and back. Placing and erasing change the live board and the lists together. Entering
 * play writes the placements to a layout string, solves them once, exports the result and attaches
 * the board to a session. Leaving play drops the session and rebuilds the board from that string,
 * so moves made while testing are not kept. Tracks are not among the placements, so they are
 * carried across each rebuild as rows and columns. Turn, undo and hint calls only forward to the
 * session.
 */
#include "editor/level_design_mgr.h"

#include <cstdint>
#include <filesystem>
#include <limits>

#include "assets/audio_mgr.h"
#include "board/coin.h"
#include "board/define.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/layout_reader.h"
#include "board/level_play.h"
#include "board/level_playability.h"
#include "board/level_solver.h"
#include "board/share_code.h"
#include "board/star.h"
#include "board/star_budget.h"
#include "engine/camera.h"
#include "engine/clipboard.h"
#include "engine/physics2d.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/enum_names.h"
#include "frame/log.h"
#include "tables/td_level.h"
#include "tables/td_level_table.h"

using GameFrame::Log;

namespace {

// Copies the layout where the window has a clipboard; headless and browser runs have none.
void SystemClipboard(const std::string& text) {
    if (!engine::Clipboard::available()) return;
    if (!engine::Clipboard::SetText(text)) Log::w("LevelDesignMgr: could not copy the layout to the clipboard");
}

LevelDesignMgr::ClipboardWriter& Clipboard() {
    // Built on first use, so a writer can be set at any time, even before the manager exists.
    static LevelDesignMgr::ClipboardWriter writer = SystemClipboard;
    return writer;
}

// The cell whose centre (in the board's frame) is nearest to a point in that frame, within half a cell.
GridItem* CellAtLocal(const Grid& grid, engine::Vec3 local) {
    GridItem* best = nullptr;
    // The search bound starts at half a cell and shrinks to each nearer centre. With cells of size
    // 1, an object 0.3 from a centre finds that cell, while one 0.5 or more from every centre
    // gives null.
    float bestDist = grid.gridCellSize * 0.5f;
    for (GridItem* cell : grid.GetGridItemList()) {
        engine::Vec3 d = cell->GetLocalPos() - local;
        float dist = std::sqrt(d.x * d.x + d.y * d.y);
        if (dist < bestDist) {
            bestDist = dist;
            best = cell;
        }
    }
    return best;
}

}  // namespace

void LevelDesignMgr::SetClipboardWriter(ClipboardWriter writer) { Clipboard() = std::move(writer); }

void LevelDesignMgr::ResetClipboardWriter() { Clipboard() = SystemClipboard; }

void LevelDesignMgr::Init() {
    // Each failure below is logged and leaves the placement list empty, so the editor still opens,
    // on an empty board.
    if (s_StartLevel > 0) {
        const TDLevel* row = TDLevelTable::GetData(s_StartLevel);
        if (row) {
            auto read = LayoutReader::ReadFilledObjs(row->filledObjsConfig());
            if (read) {
                m_FilledObjConfigList = read.value();
                // Written back from the parsed list instead of copied from the row, because
                // ShareStars later compares it with another LayoutString result; the row's own
                // text might differ in form for the same pieces.
                m_LevelConfig = LayoutString(m_FilledObjConfigList);
                m_StartLayout = m_LevelConfig;
                m_StartMode = row->levelMode();
                m_StartStars = row->starMoveCount();
                // A mode word that does not read leaves the choice unset, and levelMode() then
                // infers the mode from the pieces.
                if (auto mode = LayoutReader::ReadLevelMode(row->levelMode())) m_ChosenMode = mode.value();
            } else {
                Log::e("LevelDesignMgr: level " + std::to_string(s_StartLevel) + " does not read: " + read.error());
            }
        } else {
            Log::w("LevelDesignMgr: no level " + std::to_string(s_StartLevel) + " to edit, starting empty");
        }
    }
    SpawnGrid();
    // Building the board does not fill the star and coin lists; this finds the new objects and
    // records them.
    RebuildRecords();
}

void LevelDesignMgr::SpawnGrid() { SpawnGrid(m_FilledObjConfigList); }

void LevelDesignMgr::SpawnGrid(const FilledObjConfigList& list) {
    engine::GameObject* go = engine::Resources::Instantiate(engine::Resources::Load(Grid::TEMPLATE_PATH));
    Grid* grid = go ? go->GetComponent<Grid>() : nullptr;
    if (!grid) {
        Log::e("LevelDesignMgr: the board template has no board");
        // An instance without a Grid would otherwise stay in the world with nothing pointing to
        // it. m_Grid is left untouched here, so the rebuilding callers reset it first and see null
        // after a failure.
        if (go) world().Destroy(go);
        return;
    }
    m_Grid = grid;
    grid->Init(list);
    AddPickArea();
}

void LevelDesignMgr::AddPickArea() {
    Grid* grid = m_Grid.get();
    if (!grid) return;
    // As a child of the board, the pad takes its position in the board's frame, and every new
    // board needs a pad of its own. A board 6 cells wide and 5 high with cells of size 2 gets a
    // pad of 12 by 10.
    engine::GameObject* pad = world().CreateObject(PICK_AREA_NAME, &grid->transform());
    pad->transform().SetLocalPosition(grid->centerPos);
    auto* box = pad->AddComponent<engine::BoxCollider2D>();
    box->SetSize({grid->gridWidth * grid->gridCellSize, grid->gridHeight * grid->gridCellSize});
}

GridItem* LevelDesignMgr::GetSelectedGridItem(engine::Vec2 screenPos) const {
    Grid* grid = m_Grid.get();
    engine::Camera* cam = engine::Camera::main();
    if (!grid || !cam) return nullptr;
    engine::Vec3 point = cam->ScreenToWorldPoint(screenPos);
    // First gate: with no collider under the point the click is beside the board, even if a cell
    // centre lies within PICK_DISTANCE. The pad makes this probe succeed over empty cells too.
    if (!engine::Physics2D::OverlapPoint({point.x, point.y})) return nullptr;

    GridItem* best = nullptr;
    float bestDist = PICK_DISTANCE;
    for (GridItem* cell : grid->GetGridItemList()) {
        // World positions are compared, so the pick stays right however the board is turned;
        // CellAtLocal does the same in the board's own frame.
        engine::Vec3 pos = cell->GetPos();
        float dx = pos.x - point.x, dy = pos.y - point.y;
        float dist = std::sqrt(dx * dx + dy * dy);
        if (dist < bestDist) {  // strictly nearer: on a tie the earlier cell stays
            bestDist = dist;
            best = cell;
        }
    }
    return best;
}

void LevelDesignMgr::SpawnFilledObj(FilledObjType type, GridItem* cell) {
    Grid* grid = m_Grid.get();
    // The eraser is no piece, so None places nothing; erasing goes through ClearFilledObj. What
    // the cell already holds is not checked: a second call on the same cell appends a second
    // record.
    if (!grid || !cell || type == FilledObjType::None) return;

    const PieceRole role = RoleOf(type);
    if (role == PieceRole::Decoration) {
        engine::GameObject* obj = grid->SpawnFilledObj(FilledObjConfig(type, cell->row, cell->col));
        // A decoration goes into the track list only and never into the placements, so the layout
        // string does not contain it. That is why TracksNow and RespawnTracks exist.
        m_TrackList.emplace_back(type, cell, obj);
        return;
    }

    FilledObjConfigPtr config;
    // A kind with a track entry also stores the range it may move in, taken from the tracks
    // recorded so far, so the track has to be laid before the block.
    if (KindRow(type).trackEntry) {
        FilledObjType under = FilledObjType::None;
        for (const TrackItem& t : m_TrackList)
            if (t.gridItem.get() == cell) under = t.filledObjType;
        // The range starts as the cell alone and is widened by the tracks in its line. With
        // horizontal tracks in row 2 at columns 1, 2 and 3, a block put at column 2 gets rows 2 to
        // 2 and columns 1 to 3. Without a track under it, the block keeps its own cell as the
        // whole range.
        int startRow = cell->row, startCol = cell->col, endRow = cell->row, endCol = cell->col;
        for (const TrackItem& t : m_TrackList) {
            GridItem* tc = t.gridItem.get();
            if (!tc) continue;
            if (under == FilledObjType::HorizontalTrack && tc->row == cell->row) {
                startCol = std::min(startCol, tc->col);
                endCol = std::max(endCol, tc->col);
            } else if (under == FilledObjType::VerticalTrack && tc->col == cell->col) {
                startRow = std::min(startRow, tc->row);
                endRow = std::max(endRow, tc->row);
            }
        }
        config =
            std::make_shared<LimitedMovableBoardConfig>(type, cell->row, cell->col, startRow, startCol, endRow, endCol);
    } else {
        config = std::make_shared<FilledObjConfig>(type, cell->row, cell->col);
    }

    m_FilledObjConfigList.push_back(config);
    engine::GameObject* obj = grid->SpawnFilledObj(*config);
    if (role == PieceRole::Star) m_StarList.emplace_back(cell, obj);
    if (role == PieceRole::Coin) m_CoinList.emplace_back(cell, obj);
}

void LevelDesignMgr::ClearFilledObj(GridItem* cell) {
    if (!cell) return;
    // Runs backwards because an erase shifts only the later entries, which have been visited
    // already. Null entries are dropped on the way.
    for (auto i = m_FilledObjConfigList.size(); i-- > 0;) {
        const auto& c = m_FilledObjConfigList[i];
        if (!c || (c->row == cell->row && c->col == cell->col))
            m_FilledObjConfigList.erase(m_FilledObjConfigList.begin() + static_cast<std::ptrdiff_t>(i));
    }

    if (FilledObjBase* occupant = cell->filledObj.get()) {
        // The grid lets go of the occupant while the object still exists; only then is it
        // destroyed.
        if (Grid* grid = m_Grid.get()) grid->RemoveFilledObj(occupant);
        world().Destroy(occupant->gameObject());
    }
    // Done even when no occupant was found, so the cell ends up empty in every case.
    cell->SetFilled(false, nullptr);
    cell->filledObjType = FilledObjType::None;

    // Shared by the three record lists. The record types name their object differently, so objOf
    // fetches it; an object that is already gone is skipped, but its record is still erased.
    auto dropAt = [&](auto& list, auto objOf) {
        for (auto i = list.size(); i-- > 0;) {
            if (list[i].gridItem.get() != cell) continue;
            if (engine::GameObject* obj = objOf(list[i])) world().Destroy(obj);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    dropAt(m_StarList, [](StarItem& s) { return s.starObj.get(); });
    dropAt(m_CoinList, [](StarItem& s) { return s.starObj.get(); });
    dropAt(m_TrackList, [](TrackItem& t) { return t.trackObj.get(); });
}

void LevelDesignMgr::OnSwipe(engine::SwipeDirection dir) {
    // While play-testing a swipe turns the board as in play; while editing touches place pieces.
    if (!m_IsPlayTesting) return;
    using engine::SwipeDirection;
    // Diagonals count by their sideways part. A swipe straight up or down matches neither branch
    // and turns nothing.
    if (dir == SwipeDirection::Left || dir == SwipeDirection::UpLeft || dir == SwipeDirection::DownLeft)
        RotateGrid(true);
    else if (dir == SwipeDirection::Right || dir == SwipeDirection::UpRight || dir == SwipeDirection::DownRight)
        RotateGrid(false);
}

void LevelDesignMgr::RotateGrid(bool clockwise) {
    if (m_Session) m_Session->Turn(clockwise ? TurnMove::Clockwise : TurnMove::CounterClockwise);
}

void LevelDesignMgr::FlipGrid() {
    if (m_Session) m_Session->Turn(TurnMove::Half);
}

void LevelDesignMgr::OnRotateEnd() {
    if (m_Session) m_Session->OnTurnEnd();
}

// Without a session, this and the queries below give a neutral answer: false, null, HintKind::None
// or 0. Callers need not ask first whether a play-test is running.
bool LevelDesignMgr::isRotating() const { return m_Session && m_Session->isRotating(); }

const LevelPlay* LevelDesignMgr::play() const { return m_Session ? &m_Session->play() : nullptr; }

bool LevelDesignMgr::CanUndo() const { return m_Session && m_Session->CanUndo(); }

bool LevelDesignMgr::Undo() { return m_Session && m_Session->Undo(); }

HintKind LevelDesignMgr::GetHint() const { return m_Session ? m_Session->Hint() : HintKind::None; }

HintKind LevelDesignMgr::GetHintNow() { return m_Session ? m_Session->HintNow() : HintKind::None; }

bool LevelDesignMgr::IsStuck() const { return m_Session && m_Session->IsStuck(); }

bool LevelDesignMgr::isHintSearching() const { return m_Session && !m_Session->play().searchReady(); }

unsigned long LevelDesignMgr::positionSerial() const { return m_Session ? m_Session->positionSerial() : 0; }

void LevelDesignMgr::OnUpdate() {
    if (m_Session) m_Session->OnUpdate();
}

std::vector<LevelDesignMgr::TrackAt> LevelDesignMgr::TracksNow() const {
    // Copied as plain rows and columns because the cells belong to the current board and go with
    // it. Call this before that board is destroyed; a record whose cell is gone is left out.
    std::vector<TrackAt> tracks;
    for (const TrackItem& t : m_TrackList)
        if (GridItem* cell = t.gridItem.get()) tracks.push_back({t.filledObjType, cell->row, cell->col});
    return tracks;
}

void LevelDesignMgr::RespawnTracks(const std::vector<TrackAt>& tracks) {
    // The old records point into the former board, so they go first. If there is no new board the
    // list stays empty.
    m_TrackList.clear();
    Grid* grid = m_Grid.get();
    if (!grid) return;
    for (const TrackAt& t : tracks) {
        GridItem* cell = grid->GetGridItem(t.row, t.col);
        if (!cell) continue;
        engine::GameObject* obj = grid->SpawnFilledObj(FilledObjConfig(t.type, t.row, t.col));
        m_TrackList.emplace_back(t.type, cell, obj);
    }
}

Grid* LevelDesignMgr::RebuildForUndo(const FilledObjConfigList& list) {
    // The order matters: save the tracks, drop the board, build the new one, then draw and record
    // on it.
    const std::vector<TrackAt> tracks = TracksNow();
    if (Grid* old = m_Grid.get()) world().Destroy(old->gameObject());
    m_Grid.Reset();
    // The list passed in is the position to go back to. It is not stored in m_FilledObjConfigList,
    // which keeps the design as it was made.
    SpawnGrid(list);
    RespawnTracks(tracks);
    RebuildRecords();
    return m_Grid.get();
}

void LevelDesignMgr::OnEnterPlayMode() {
    m_IsPlayTesting = true;
    // Has to come first: the share code, the star comparison and the exported file all read this
    // string, and OnEnterEditorMode rebuilds the design from it.
    m_LevelConfig = LayoutString(m_FilledObjConfigList);
    Log::i("LevelConfig: " + m_LevelConfig);
    // One search of the layout answers both the proof and the share code's stars.
    const Proof proof = SolveLayout();
    m_ShareCode = ShareCode::Encode(ShareMode(), ShareStars(proof), m_LevelConfig);
    Log::i("ShareCode: " + m_ShareCode);
    Grid* grid = m_Grid.get();
    // A failed check only warns; the play-test starts all the same.
    if (std::string why = LevelPlayability::CheckDesign(m_FilledObjConfigList, grid ? grid->size() : Grid::SIZE);
        !why.empty())
        Log::w("This level cannot be played: " + why);
    ExportLevelConfig();
    // The play-test is played like a level: its own session, with undo, hints and the stuck state.
    const LevelLayout layout{
        levelMode(), {}, m_FilledObjConfigList, LayoutReader::CountCoins(m_FilledObjConfigList, levelMode())};
    SessionBoard::Hooks hooks;
    hooks.rebuild = [this](const FilledObjConfigList& list) { return RebuildForUndo(list); };
    hooks.passShown = [] { Log::i("LevelDesignMgr: the play-test passed the level"); };
    // Replaces any earlier session. The rebuild hook captures this object, which owns the session,
    // so the hook goes no later than its owner.
    m_Session =
        std::make_unique<SessionBoard>(LevelPlay::Create(layout, grid ? grid->size() : Grid::SIZE), std::move(hooks));
    m_Session->Attach(grid);
    m_LevelProof = ProofText(proof);
    Log::i("LevelProof: " + m_LevelProof);
}

LevelDesignMgr::Proof LevelDesignMgr::SolveLayout() const {
    const LevelMode mode = levelMode();
    LevelLayout layout{mode, {}, m_FilledObjConfigList, LayoutReader::CountCoins(m_FilledObjConfigList, mode)};
    Grid* grid = m_Grid.get();
    auto rules = LevelSolver::FromLayout(layout, grid ? grid->size() : LevelSolver::BOARD_SIZE);
    // Rules that cannot be built give an error with an empty report, so readers of a Proof test
    // the error before they trust the report.
    if (!rules) return {{}, rules.error()};
    return {rules->Solve(), {}};
}

std::string LevelDesignMgr::ProofText(const Proof& proof) const {
    const std::string mode = ShareMode();
    if (!proof.error.empty()) return mode + ": cannot be passed, " + proof.error;
    const SolveReport& report = proof.report;
    if (report.solvable)
        return mode + ": optimum " + std::to_string(report.optimum) + ", stars " +
               StarBudgetText(StarBudgets(report.optimum));
    // Reached only when no solution was found. Stopping at the bound leaves the question open,
    // whereas a search that ran to its end proves there is no way.
    if (report.boundReached)
        return mode + ": not proven, the search stopped after " + std::to_string(report.reachable) + " boards";
    return mode + ": cannot be passed";
}

std::string LevelDesignMgr::ShareMode() const { return GameFrame::EnumToString(levelMode()); }

LevelMode LevelDesignMgr::levelMode() const {
    // An explicit choice wins over the pieces. Otherwise coins without a door give Collect, while
    // coins with a door, or an empty board, give Escape.
    if (m_ChosenMode) return *m_ChosenMode;
    auto has = [this](PieceRole role) {
        for (const FilledObjConfigPtr& c : m_FilledObjConfigList)
            if (c && RoleOf(c->type) == role) return true;
        return false;
    };
    return !has(PieceRole::Door) && has(PieceRole::Coin) ? LevelMode::Collect : LevelMode::Escape;
}

std::string LevelDesignMgr::ShareStars(const Proof& proof) const {
    // The opened row's own thresholds hold only while the layout text equals the text it was
    // opened with.
    if (!m_StartStars.empty() && m_LevelConfig == m_StartLayout) return m_StartStars;
    // Three stars for the best play, then a margin that grows with the level, as the shipped levels do.
    const bool proven = proof.error.empty() && proof.report.solvable;
    // A proven optimum of 0 is raised to 1, an optimum of 5 is used as it is, and an unproven
    // layout uses 3.
    return StarBudgetText(StarBudgets(proven ? std::max(1, proof.report.optimum) : DEFAULT_SHARE_OPTIMUM));
}

void LevelDesignMgr::ExportLevelConfig() const {
    // Calling an empty std::function would throw, so it is tested first. The copy comes before the
    // file, so a folder that cannot be made still leaves the code on the clipboard.
    if (const auto& writer = Clipboard()) writer(m_ShareCode);
    std::filesystem::path file = std::filesystem::path(engine::Storage::dataFolder()) / LAST_LEVEL_FILE;
    if (!engine::Storage::EnsureFolder(file.parent_path().string())) return;
    engine::Storage::WriteFileAtomic(file.string(), m_LevelConfig + "\n");
}

void LevelDesignMgr::OnEnterEditorMode() {
    m_IsPlayTesting = false;
    // Where the designer's tracks stood: the records point into the board that is about to go.
    const std::vector<TrackAt> tracks = TracksNow();
    // The play-test ends with its board; a turn cut short never reports its end.
    m_Session.reset();
    if (Grid* old = m_Grid.get()) world().Destroy(old->gameObject());
    m_Grid.Reset();

    // The design comes back from the string written on entering play. If it does not read, the
    // list stays empty and an empty board is built.
    auto read = LayoutReader::ReadFilledObjs(m_LevelConfig);
    m_FilledObjConfigList.clear();
    if (read)
        m_FilledObjConfigList = read.value();
    else
        Log::e("LevelDesignMgr: the layout does not read back: " + read.error());
    SpawnGrid();
    RespawnTracks(tracks);
    RebuildRecords();
}

void LevelDesignMgr::RebuildRecords() {
    m_StarList.clear();
    m_CoinList.clear();
    Grid* grid = m_Grid.get();
    if (!grid) return;
    for (engine::Transform* child : grid->transform().children()) {
        engine::GameObject& go = child->gameObject();
        // A destroyed object can still be listed among the children, and recording it would leave
        // an entry for a picture that is going away.
        if (go.isDestroyed()) continue;
        bool star = go.GetComponent<Star>() != nullptr;
        bool coin = !star && go.GetComponent<Coin>() != nullptr;
        if (!star && !coin) continue;
        // The cell is found by position, as the child itself is only asked whether it is a star or
        // a coin. One too far from every centre is not recorded.
        GridItem* cell = CellAtLocal(*grid, child->localPosition());
        if (!cell) continue;
        (star ? m_StarList : m_CoinList).emplace_back(cell, &go);
    }
}
