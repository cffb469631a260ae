/*
 * Builds the board on screen from a checked layout and plays the falls that a FallReport dictates.
 * A turn changes m_CurDir at once and animates afterwards; after a short delay RunFall lands what
 * still slides, marks the pieces the door will take, claims pickups and then starts the slides.
 * m_Claimed and m_DoorBound pair those objects with their index in the report, so that
 * OnPickupTaken and OnFilledObjEnterDoor can tell m_Progress which event happened. An entry leaves
 * its list when it is met or when FinishFall settles it, so it is not reported twice.
 */
#include "board/grid.h"

#include <algorithm>
#include <cmath>

#include "board/door.h"
#include "board/filled_obj_base.h"
#include "board/grid_item.h"
#include "board/layout_check.h"
#include "board/limited_movable_board.h"
#include "board/one_side_board.h"
#include "board/pickup.h"
#include "board/player_controller.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "frame/delay_extensions.h"
#include "frame/enum_names.h"
#include "frame/event_system.h"
#include "frame/log.h"

namespace {
constexpr float QUARTER_TURN = 90.f;
constexpr float SWALLOW_SCALE = 0.1f;
constexpr float SWALLOW_TIME = 0.4f;
}  // namespace

// --- building ------------------------------------------------------------------------------------

engine::Vec3 Grid::CellLocalPos(int row, int col) const {
    // Centres the board on centerPos. With a width of 5, a cell size of 1 and the centre at 0,
    // columns 0, 2 and 4 lie at x = -2, 0 and 2. CellAtLocal undoes this, so the two must change
    // together.
    return centerPos + engine::Vec3(col - gridWidth * 0.5f + 0.5f, row - gridHeight * 0.5f + 0.5f, 0) * gridCellSize;
}

bool Grid::Init(const FilledObjConfigList& list) {
    // Refused before a single cell is made: a layout that does not fit would build a board that is wrong,
    // or (thousands of pieces on one cell) one that takes seconds per turn.
    if (std::string why = LayoutCheck::CheckPlacements(list, gridWidth); !why.empty()) {
        GameFrame::Log::e("Cannot build the board: " + why);
        return false;
    }
    // Indexed [row][col]. The cells must all be in place before SpawnItems runs, because each
    // piece looks up its cell here.
    m_GridItemArray.assign(gridHeight, std::vector<engine::Ref<GridItem>>(gridWidth));
    engine::World& w = world();
    for (int c = 0; c < gridWidth; ++c) {
        for (int r = 0; r < gridHeight; ++r) {
            engine::GameObject* go = engine::Resources::Instantiate(gridItemPrefab, &transform());
            // A missing prefab gives a bare object, and the component is added below if absent, so
            // the array ends up without holes.
            if (!go) go = w.CreateObject("", &transform());
            GridItem* cell = go->GetComponent<GridItem>();
            if (!cell) cell = go->AddComponent<GridItem>();
            go->SetName("Grid_" + std::to_string(r) + "_" + std::to_string(c));
            go->transform().SetLocalPosition(CellLocalPos(r, c));
            cell->Init(r, c);
            m_GridItemArray[r][c] = cell;
        }
    }
    // On failure the cells and the pieces made so far stay, and OnGridSpawned is not sent; the
    // caller learns of it from the result alone.
    if (!SpawnItems(list)) return false;
    GameFrame::EventSystem::Instance()->Send(GameFrame::EventId::OnGridSpawned);
    return true;
}

bool Grid::SpawnItems(const FilledObjConfigList& list) {
    for (const auto& config : list) {
        if (!config) continue;
        // A None entry yields no object by its nature, so its null is not a failure. Any other
        // null stops the build at that entry.
        if (!SpawnFilledObj(*config) && config->type != FilledObjType::None) return false;
    }
    return true;
}

engine::GameObject* Grid::SpawnFilledObj(const FilledObjConfig& config) {
    const int r = config.row, c = config.col;
    // Track blocks branch off before the table lookup because SpawnKind takes a single cell and
    // has no way to pass the track ends on.
    if (RoleOf(config.type) == PieceRole::TrackBlock) {
        if (auto* track = dynamic_cast<const LimitedMovableBoardConfig*>(&config))
            return SpawnLimitedMovableBoard(r, c, track->startRow, track->startCol, track->endRow, track->endCol);
        // A plain placement of a track block: a track of its own cell.
        return SpawnLimitedMovableBoard(r, c, r, c, r, c);
    }
    return SpawnKind(config.type, r, c);
}

// The role in the kind's row picks the way of building, so a new kind with an existing role needs
// no case here. Doors and track blocks need steps of their own; the rest differ by whether they
// fill their cell.
engine::GameObject* Grid::SpawnKind(FilledObjType kind, int row, int col) {
    const PieceKind& k = KindRow(kind);
    switch (k.role) {
        case PieceRole::None:
            return nullptr;
        case PieceRole::Door:
            return SpawnDoor(row, col);
        case PieceRole::TrackBlock:
            return SpawnLimitedMovableBoard(row, col, row, col, row, col);
        default:
            break;
    }
    const std::string path(k.templatePath);
    // Stars, coins and track pictures go here and are neither recorded in the cell nor listed
    // among the falling pieces.
    if (!k.fillsCell) return SpawnLoose(path, row, col);
    FilledObjBase* piece = SpawnFilling(path, row, col);
    if (!piece) return nullptr;
    // The pieces that take part in the fall and the door's swallowing are listed, the hero also as one.
    if (k.role == PieceRole::Hero || k.role == PieceRole::Loose)
        m_FilledObjList.push_back(engine::Ref<FilledObjBase>(piece));
    // Rotate and Flip walk this list to tell the heroes of a turn.
    if (k.role == PieceRole::Hero)
        if (auto* hero = dynamic_cast<PlayerController*>(piece))
            m_PlayerList.push_back(engine::Ref<PlayerController>(hero));
    return piece->gameObject();
}

FilledObjBase* Grid::SpawnFilling(const std::string& path, int row, int col) {
    // The cell is looked up before the template is built, so a misplaced entry leaves no stray
    // object behind.
    GridItem* cell = GetGridItem(row, col);
    if (!cell) {
        GameFrame::Log::e("Cannot place " + path + " at row " + std::to_string(row) + " col " + std::to_string(col) +
                          ": outside the board");
        return nullptr;
    }
    engine::GameObject* go = engine::Resources::Instantiate(path);
    if (!go) return nullptr;
    FilledObjBase* piece = go->GetComponent<FilledObjBase>();
    if (!piece) {
        GameFrame::Log::e("Template " + path + " holds no piece");
        // The object was already created, so it is removed again instead of staying on screen
        // without a piece that the grid could move.
        world().Destroy(go);
        return nullptr;
    }
    piece->SetGrid(this);
    piece->SetGridItem(cell);
    return piece;
}

// Places an object at a cell without giving it to the cell: the cell is read for its position
// alone. A bad position is a warning here, but the null result still makes SpawnItems fail.
engine::GameObject* Grid::SpawnLoose(const std::string& path, int row, int col) {
    GridItem* cell = GetGridItem(row, col);
    if (!cell) {
        GameFrame::Log::w("Cannot place " + path + " at row " + std::to_string(row) + " col " + std::to_string(col) +
                          ": outside the board");
        return nullptr;
    }
    engine::GameObject* go = engine::Resources::Instantiate(path);
    if (!go) return nullptr;
    go->transform().SetPosition(cell->GetPos());
    // It has to be a child of the grid, since PickupAt searches the children and works out the
    // cell from the local position.
    go->transform().SetParent(&transform(), true);
    if (auto* piece = go->GetComponent<FilledObjBase>()) piece->SetGrid(this);
    return go;
}

engine::GameObject* Grid::SpawnDoor(int row, int col) {
    const std::string path(KindRow(FilledObjType::Door).templatePath);
    GridItem* cell = GetGridItem(row, col);
    if (!cell) {
        SpawnFilling(path, row, col);  // logs the misplaced entry
        return nullptr;
    }
    engine::GameObject* go = engine::Resources::Instantiate(path);
    if (!go) return nullptr;
    Door* door = go->GetComponent<Door>();
    if (!door) {
        GameFrame::Log::e("Template " + path + " holds no door");
        world().Destroy(go);
        return nullptr;
    }
    // With several doors in a layout this keeps the one spawned last, and door() returns that one;
    // each of them still goes into m_FilledObjList.
    m_Door = door;
    door->SetGrid(this);
    door->SetGridItem(cell);
    m_FilledObjList.push_back(engine::Ref<FilledObjBase>(door));
    return go;
}

engine::GameObject* Grid::SpawnPlayer(int row, int col) { return SpawnKind(FilledObjType::Player, row, col); }

engine::GameObject* Grid::SpawnStaticBoard(int row, int col) { return SpawnKind(FilledObjType::StaticBoard, row, col); }

engine::GameObject* Grid::SpawnMovableBoard(int row, int col) {
    return SpawnKind(FilledObjType::MovableBoard, row, col);
}

engine::GameObject* Grid::SpawnPolice(int row, int col) { return SpawnKind(FilledObjType::Police, row, col); }

engine::GameObject* Grid::SpawnOneSideBoard(int row, int col, BoardDir dir) {
    // The side is the template's; the layout's kind only chooses the entry.
    return SpawnKind(
        dir == BoardDir::Vertical ? FilledObjType::OneSideBoardVertical : FilledObjType::OneSideBoardHorizontal, row,
        col);
}

engine::GameObject* Grid::SpawnLimitedMovableBoard(int row, int col, int startItemRow, int startItemCol, int endItemRow,
                                                   int endItemCol) {
    FilledObjBase* piece =
        SpawnFilling(std::string(KindRow(FilledObjType::LimitedMovableBoard).templatePath), row, col);
    if (!piece) return nullptr;
    GridItem* startItem = GetGridItem(startItemRow, startItemCol);
    GridItem* endItem = GetGridItem(endItemRow, endItemCol);
    // An end outside the board arrives here as null and is handed on as it is. SpawnTracks then
    // warns and draws nothing, but the block itself is still built and returned.
    if (auto* block = dynamic_cast<LimitedMovableBoard*>(piece)) block->Init(startItem, endItem);
    SpawnTracks(startItem, endItem);
    return piece->gameObject();
}

engine::GameObject* Grid::SpawnVerticalTrack(int row, int col) {
    return SpawnKind(FilledObjType::VerticalTrack, row, col);
}

engine::GameObject* Grid::SpawnHorizontalTrack(int row, int col) {
    return SpawnKind(FilledObjType::HorizontalTrack, row, col);
}

engine::GameObject* Grid::SpawnStar(int row, int col) { return SpawnKind(FilledObjType::Star, row, col); }

engine::GameObject* Grid::SpawnCoin(int row, int col) { return SpawnKind(FilledObjType::Coin, row, col); }

void Grid::SpawnTracks(GridItem* startItem, GridItem* endItem) {
    if (!startItem || !endItem) {
        GameFrame::Log::w("Track end outside the board: no track drawn");
        return;
    }
    // Both ends count: columns 1 to 3 give three segments. The start must be the smaller end, as
    // with swapped ends no cell passes both tests and nothing is drawn. A one-cell track shares
    // its row with itself and is drawn by this branch.
    if (startItem->row == endItem->row) {
        for (int c = 0; c < gridWidth; ++c)
            if (startItem->col <= c && c <= endItem->col)
                if (GridItem* cell = GetGridItem(startItem->row, c)) {
                    engine::GameObject* go = engine::Resources::Instantiate("Item/BoardTrack", &transform());
                    if (go) go->transform().SetPosition(cell->GetPos());
                }
    } else if (startItem->col != endItem->col) {
        GameFrame::Log::e("StartItem and endItem neigher in same row nor same col");
    } else {
        for (int r = 0; r < gridHeight; ++r)
            if (startItem->row <= r && r <= endItem->row)
                if (GridItem* cell = GetGridItem(r, startItem->col)) {
                    engine::GameObject* go = engine::Resources::Instantiate("Item/BoardTrack", &transform());
                    if (!go) continue;
                    go->transform().SetPosition(cell->GetPos());
                    // The segment's picture lies along a row, so a column needs it turned by 90
                    // degrees.
                    go->transform().SetLocalRotation(QUARTER_TURN);
                }
    }
}

// --- queries -------------------------------------------------------------------------------------

GridItem* Grid::GetGridItem(int row, int col) const {
    if (row < 0 || col < 0 || row > gridWidth - 1 || col > gridHeight - 1) return nullptr;
    // Before Init has filled the array it is empty, and this makes a lookup answer null instead of
    // reading past the end.
    if (row >= static_cast<int>(m_GridItemArray.size())) return nullptr;
    const auto& line = m_GridItemArray[row];
    if (col >= static_cast<int>(line.size())) return nullptr;
    return line[col].get();
}

std::vector<GridItem*> Grid::GetGridItemList() const {
    std::vector<GridItem*> out;
    for (int c = 0; c < gridWidth; ++c)
        for (int r = 0; r < gridHeight; ++r)
            if (GridItem* cell = GetGridItem(r, c)) out.push_back(cell);
    return out;
}

// Goes by the kind recorded in the cell. SpawnLoose records nothing there, so a star or coin on a
// cell does not by itself make it taken. With playerInvolve, the hero's cell counts as empty too.
std::vector<GridItem*> Grid::GetEmptyGridItemList(bool playerInvolve) const {
    std::vector<GridItem*> out;
    for (GridItem* cell : GetGridItemList())
        if (cell->filledObjType == FilledObjType::None ||
            (playerInvolve && cell->filledObjType == FilledObjType::Player))
            out.push_back(cell);
    return out;
}

// Vertical as seen on screen: the line follows m_CurDir, so after a quarter turn the same cell
// gives its row instead of its column, or the reverse. The first cell returned is the one at the
// bottom.
std::vector<GridItem*> Grid::GetVerticalGridItems(const GridItem& cell) const {
    std::vector<GridItem*> out;
    for (CellPos p : LineFromDownEnd(gridWidth, m_CurDir, {cell.row, cell.col}))
        if (GridItem* c = GetGridItem(p.row, p.col)) out.push_back(c);
    return out;
}

Door* Grid::door() const { return m_Door.get(); }

void Grid::RemoveFilledObj(FilledObjBase* obj) {
    std::erase_if(m_FilledObjList, [obj](const engine::Ref<FilledObjBase>& r) { return r.get() == obj; });
}

// A snapshot for the current direction. Reaches are worked out while placing, so one taken before
// a turn does not serve the fall after it.
GravityBoard Grid::GetGravityBoard() const {
    GravityBoard board(gridWidth);
    for (GridItem* cell : GetGridItemList()) {
        if (!cell->isFilled || !cell->filledObj) continue;
        CellPos at{cell->row, cell->col};
        TrackRecord track;
        // Stays null for pieces without a track. The record lives just for this round of the loop,
        // which is enough because Place does not keep the pointer.
        const TrackRecord* trackPtr = nullptr;
        if (auto* block = dynamic_cast<LimitedMovableBoard*>(cell->filledObj.get())) {
            track = block->trackRecord();
            trackPtr = &track;
        }
        board.Place(at, cell->filledObjType, m_CurDir, trackPtr);
    }
    return board;
}

// --- turning -------------------------------------------------------------------------------------

void Grid::ResetDirAfterRotate(bool clockwise) {
    // Changed before the animation starts, so anything that asks during the turn already gets the
    // new direction.
    m_CurDir = GridDirAfterRotate(m_CurDir, clockwise);
    GameFrame::Log::i("Current dir is: " + GameFrame::EnumToString(m_CurDir));
}

void Grid::ResetDirAfterFlip() {
    m_CurDir = GridDirAfterFlip(m_CurDir);
    GameFrame::Log::i("Current dir is: " + GameFrame::EnumToString(m_CurDir));
}

void Grid::Rotate(bool clockWise, FallReport fall, Callback callback, unsigned long fallSerial) {
    ResetDirAfterRotate(clockWise);
    // The turn dies with the board, so `this` is alive whenever it completes.
    m_Turns.Turn(*this, clockWise ? -QUARTER_TURN : QUARTER_TURN, m_RotateTime,
                 [this, callback, fall = std::move(fall), fallSerial]() mutable {
                     AfterTurn(callback, std::move(fall), fallSerial);
                 });
    for (auto& hero : m_PlayerList)
        if (hero) hero->Rotate(clockWise);
}

void Grid::Flip(FallReport fall, Callback callback, unsigned long fallSerial) {
    ResetDirAfterFlip();
    // Half a turn takes the same m_RotateTime as a quarter, so it runs at twice the speed.
    m_Turns.Turn(*this, 2 * QUARTER_TURN, m_RotateTime, [this, callback, fall = std::move(fall), fallSerial]() mutable {
        AfterTurn(callback, std::move(fall), fallSerial);
    });
    for (auto& hero : m_PlayerList)
        if (hero) hero->Flip();
}

void Grid::AfterTurn(Callback callback, FallReport fall, unsigned long fallSerial) {
    // Both delays start when the turn ends. The callback comes after m_WaitTime whether or not the
    // slides are over by then, so it must not take the pieces to have landed; RunFall and
    // FinishFall deal with slides that are still running.
    GameFrame::DelayExtensions::CallWithDelay(
        this, GRAVITY_DELAY, [this, fall = std::move(fall), fallSerial] { RunFall(fall, fallSerial); });
    if (callback) GameFrame::DelayExtensions::CallWithDelay(this, m_WaitTime, callback);
}

void Grid::FinishSlides() {
    // Gathered first and finished afterwards, so that the child list is not being walked while
    // landings run.
    std::vector<FilledObjBase*> sliding;
    for (engine::Transform* child : transform().children())
        if (auto* piece = child->gameObject().GetComponent<FilledObjBase>())
            if (piece->isSliding()) sliding.push_back(piece);
    // Landed in the order they set off, as they would have on their own.
    std::sort(sliding.begin(), sliding.end(),
              [](FilledObjBase* a, FilledObjBase* b) { return a->slideSerial() < b->slideSerial(); });
    for (FilledObjBase* piece : sliding) piece->FinishSlide();
}

bool Grid::isFalling() const {
    for (engine::Transform* child : transform().children())
        if (auto* piece = child->gameObject().GetComponent<FilledObjBase>())
            if (piece->isSliding()) return true;
    return false;
}

void Grid::FinishFall() {
    // The slides come first, because a landing may still meet a pickup or the door in the ordinary
    // way; what remains in the two lists after that is settled below.
    FinishSlides();
    // What the slides were to meet on their way is met now, quietly: the rules have counted it already.
    auto claimed = std::move(m_Claimed);
    // A moved-from vector has no promised content, so it is cleared outright. With the list empty
    // before anything is destroyed, a call back into OnPickupTaken finds no entry and reports
    // nothing.
    m_Claimed.clear();
    for (auto& [pickup, index] : claimed)
        if (Pickup* p = pickup.get(); p && p->IsAlive()) world().Destroy(p->gameObject());
    auto bound = std::move(m_DoorBound);
    m_DoorBound.clear();
    for (auto& [piece, index] : bound) {
        FilledObjBase* p = piece.get();
        // Passes over pieces that are already gone or whose mark the door has removed.
        if (!p || !p->IsAlive() || !p->doorBound()) continue;
        // The mark goes first, so that a late door contact returns at once from
        // OnFilledObjEnterDoor. The piece is then removed without the shrinking that Swallow would
        // show.
        p->SetDoorBound(false);
        RemoveFilledObj(p);
        p->Clear();
    }
}

// Plays one fall in three passes: find the piece of each order and mark those the door takes,
// claim the pickups, then start the slides. The orders name cells as they were before the fall, so
// the lookups have to be done before the first MoveTo.
void Grid::RunFall(const FallReport& fall, unsigned long fallSerial) {
    // A slide of the previous turn that is still running (a slow piece or a long line) lands first, so
    // that the cells the orders name hold the pieces the rules moved there.
    FinishFall();
    // Set after FinishFall, so that an event reported while the old slides land still carries the
    // serial of its own fall.
    m_FallSerial = fallSerial;
    auto pieceAt = [this](CellPos p) -> FilledObjBase* {
        GridItem* cell = GetGridItem(p.row, p.col);
        return cell ? cell->filledObj.get() : nullptr;
    };
    // Every order is given before any slide can end, so all of them read the records as they stand now.
    std::vector<FilledObjBase*> movers;
    for (size_t i = 0; i < fall.orders.size(); ++i) {
        const FallOrder& order = fall.orders[i];
        FilledObjBase* piece = pieceAt(order.from);
        // Pushed even when null, so that movers[i] keeps belonging to fall.orders[i] in the last
        // pass.
        movers.push_back(piece);
        if (!piece) {
            // An order that stays in its cell asks for nothing, so a missing piece matters only
            // when it was to move.
            if (!(order.from == order.to))
                GameFrame::Log::e("No piece at row " + std::to_string(order.from.row) + " col " +
                                  std::to_string(order.from.col) + " to make the slide the rules give it");
            continue;
        }
        // Written for each piece found, not just the swallowed ones, so a mark left by an earlier
        // fall is taken off as well.
        piece->SetDoorBound(order.swallowed);
        if (order.swallowed) m_DoorBound.emplace_back(engine::Ref<FilledObjBase>(piece), i);
    }
    for (size_t i = 0; i < fall.pickups.size(); ++i) {
        const PickupTaken& taken = fall.pickups[i];
        // Found by cell and kind together. One that is not found is skipped, and its index is then
        // not reported through m_Progress.
        Pickup* pickup = PickupAt(taken.at, taken.kind);
        if (!pickup) continue;
        // The taker is named by the cell it starts from, which is why this runs before the slides
        // begin.
        pickup->Claim(pieceAt(taken.by), taken.counted);
        m_Claimed.emplace_back(engine::Ref<Pickup>(pickup), i);
    }
    for (size_t i = 0; i < fall.orders.size(); ++i) {
        GridItem* to = GetGridItem(fall.orders[i].to.row, fall.orders[i].to.col);
        if (movers[i] && to) movers[i]->MoveTo(to);
    }
}

void Grid::OnPickupTaken(Pickup* pickup) {
    if (!pickup) return;
    auto it =
        std::find_if(m_Claimed.begin(), m_Claimed.end(), [pickup](const auto& c) { return c.first.get() == pickup; });
    // Just a pickup claimed in the present fall is reported. Its index is copied before the erase
    // ends the iterator, and the entry is gone before the listener runs, so a repeated call cannot
    // report it again.
    if (it != m_Claimed.end()) {
        const size_t index = it->second;
        m_Claimed.erase(it);
        if (m_Progress.reached) m_Progress.reached(m_FallSerial, index);
    }
    if (pickup->IsAlive()) world().Destroy(pickup->gameObject());
}

Pickup* Grid::PickupAt(CellPos at, FilledObjType kind) const {
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& go = child->gameObject();
        // An object marked as destroyed can still be among the children, and must not be claimed a
        // second time.
        if (go.isDestroyed()) continue;
        auto* pickup = go.GetComponent<Pickup>();
        // Pickups have no entry in the cell array, so the cell is worked out from where the object
        // stands. The first match wins.
        if (pickup && pickup->GetFilledObjType() == kind && CellAtLocal(child->localPosition()) == at) return pickup;
    }
    return nullptr;
}

CellPos Grid::CellAtLocal(engine::Vec3 local) const {
    // A cell size of zero would divide by zero below, so 1 stands in for it.
    const float size = gridCellSize != 0 ? gridCellSize : 1.f;
    // Solves CellLocalPos for row and column. With a height of 5, a cell size of 1 and the centre
    // at 0, y = 1 gives 1 + 2.5 - 0.5 = row 3. Rounding, not cutting off, absorbs small float
    // errors in the position.
    return {static_cast<int>(std::lround((local.y - centerPos.y) / size + gridHeight * 0.5f - 0.5f)),
            static_cast<int>(std::lround((local.x - centerPos.x) / size + gridWidth * 0.5f - 0.5f))};
}

// --- the door ------------------------------------------------------------------------------------

void Grid::OnFilledObjEnterDoor(FilledObjBase* obj, GridItem* doorGridItem) {
    // The rules decide who is swallowed, not the contact: a piece without the mark goes on past
    // the door.
    if (!obj || !obj->IsAlive() || !obj->doorBound()) return;
    // Taken once, even by a track block whose slide crosses a second door.
    obj->SetDoorBound(false);
    obj->StopMove(doorGridItem);
    size_t order = 0;
    bool known = false;
    auto it =
        std::find_if(m_DoorBound.begin(), m_DoorBound.end(), [obj](const auto& d) { return d.first.get() == obj; });
    if (it != m_DoorBound.end()) {
        // The index is copied before the erase makes the iterator invalid. Taking the entry out
        // also keeps FinishFall from clearing the piece while it is still shrinking.
        order = it->second;
        known = true;
        m_DoorBound.erase(it);
    }
    // Starts the shrinking and returns at once, so the listener below hears of the piece before it
    // has vanished.
    Swallow(obj, doorGridItem);
    // Told last: whoever hears it may end the level and this board with it.
    if (known && m_Progress.swallowed) m_Progress.swallowed(m_FallSerial, order);
}

void Grid::Swallow(FilledObjBase* obj, GridItem* /*doorGridItem*/) {
    // The tween ends 0.4 seconds later, when the piece or the grid may be gone. Checked references
    // are held instead of plain pointers, and each is tested before use.
    engine::Ref<FilledObjBase> piece(obj);
    engine::Ref<Grid> self(this);
    engine::DOScale(obj->transform(), SWALLOW_SCALE, SWALLOW_TIME)->OnComplete([piece, self] {
        if (!piece) return;
        // The piece stays in m_FilledObjList until it has shrunk to a tenth, and is taken out
        // before Clear so that the list does not keep a piece that has been cleared.
        if (self) self->RemoveFilledObj(piece.get());
        piece->Clear();
    });
}
