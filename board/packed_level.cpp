#include "board/packed_level.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "board/layout_check.h"

// A cell byte per cell, with GONE apart, on every board the checker takes.
static_assert(LayoutCheck::MAX_SEARCHED_SIZE * LayoutCheck::MAX_SEARCHED_SIZE < PackedLevel::GONE);

namespace {

int LineOf(GridDir dir, CellPos p) { return dir == GridDir::Top || dir == GridDir::Down ? p.col : p.row; }

}  // namespace

PackedLevel::PackedLevel(const BoardPosition& start, LevelMode mode)
    : m_Start(start), m_Collect(mode == LevelMode::Collect), m_Size(start.size()) {
    // Pieces of one kind must sit side by side for the key's sorting; the game's positions keep layout
    // order, so the key remembers where each of its pieces stands there.
    auto rank = [](const RulesPiece& p) { return p.track >= 0 ? 100 + p.track : int(p.kind); };
    m_Order.resize(start.pieces.size());
    for (size_t i = 0; i < m_Order.size(); ++i) m_Order[i] = i;
    std::stable_sort(m_Order.begin(), m_Order.end(),
                     [&](size_t a, size_t b) { return rank(start.pieces[a]) < rank(start.pieces[b]); });
    for (size_t i = 0; i < m_Order.size(); ++i) m_Start.pieces[i] = start.pieces[m_Order[i]];
    m_Start.stars.clear();
    if (!m_Collect) m_Start.coins.clear();
    m_DoorBytes = std::max<size_t>(1, (m_Start.doorRecorded.size() + 7) / 8);
    m_PiecesAt = 1 + m_DoorBytes + m_Start.coins.size();
    m_Bytes = m_PiecesAt + m_Start.pieces.size();
    const auto& pieces = m_Start.pieces;
    for (size_t i = 0; i < pieces.size();) {
        size_t j = i + 1;
        if (pieces[i].track < 0)
            while (j < pieces.size() && pieces[j].kind == pieces[i].kind && pieces[j].track < 0) ++j;
        if (j - i > 1) m_Runs.push_back({i, j});
        i = j;
    }

    const BoardFurniture* f = m_Start.furniture.get();
    m_Packed = f && m_Size <= 8 && f->doors.size() <= 8;
    if (!m_Packed) return;
    const int n = m_Size;
    m_MaxCoinCount = f->maxCoinCount;
    m_DoorAt.fill(-1);
    for (size_t i = 0; i < f->doors.size(); ++i) m_DoorAt[f->doors[i].row * n + f->doors[i].col] = int8_t(i);
    for (const RulesPiece& m : pieces) {
        m_Hero.push_back(RoleOf(m.kind) == PieceRole::Hero);
        m_Track.push_back(m.track);
    }
    for (int d = 0; d < 4; ++d) {
        const GridDir dir = static_cast<GridDir>(d);
        m_Turned[d] = {GridDirAfterRotate(dir, true), GridDirAfterRotate(dir, false), GridDirAfterFlip(dir)};
        Facing& face = m_Facings[d];
        auto bitOf = [&](CellPos p) { return uint8_t(LineOf(dir, p) * 8 + DepthOnLine(n, dir, p)); };
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                face.bitOfCell[r * n + c] = bitOf({r, c});
                face.cellOfBit[bitOf({r, c})] = uint8_t(r * n + c);
            }
        for (CellPos p : f->blocks) face.fixed |= uint64_t{1} << bitOf(p);
        for (CellPos p : f->doors) {
            face.doorBit.push_back(bitOf(p));
            face.doors |= uint64_t{1} << bitOf(p);
        }
        for (CellPos p : m_Start.coins) face.coinBit.push_back(bitOf(p));
        // The same reach the gravity pass gives a track block, a reach off its line keeping it in place.
        for (const TrackRecord& track : f->tracks) {
            auto& reach = face.trackReach.emplace_back();
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    const CellPos at{r, c};
                    CellPos to = ReachOnEmptyLine(n, dir, at, FilledObjType::LimitedMovableBoard, &track);
                    if (to.row < 0 || to.col < 0 || to.row >= n || to.col >= n || LineOf(dir, to) != LineOf(dir, at))
                        to = at;
                    reach[bitOf(at)] = uint8_t(DepthOnLine(n, dir, to));
                }
        }
    }
}

void PackedLevel::SortRuns(uint8_t* cells) const {
    // Runs are a few pieces long: an insertion sort beats a general one.
    for (auto [i, j] : m_Runs)
        for (size_t a = i + 1; a < j; ++a)
            for (size_t b = a; b > i && cells[b - 1] > cells[b]; --b) std::swap(cells[b - 1], cells[b]);
}

void PackedLevel::WriteHead(const BoardPosition& state, uint8_t* key) const {
    key[0] = static_cast<uint8_t>(state.dir);
    std::fill(key + 1, key + 1 + m_DoorBytes, uint8_t{0});
    for (size_t i = 0; i < state.doorRecorded.size(); ++i)
        if (state.doorRecorded[i]) key[1 + i / 8] |= uint8_t(1u << (i % 8));
    size_t at = 1 + m_DoorBytes;
    for (CellPos c : m_Start.coins)
        key[at++] = std::find(state.coins.begin(), state.coins.end(), c) != state.coins.end() ? 1 : 0;
}

void PackedLevel::Write(const BoardPosition& state, uint8_t* key) const {
    WriteHead(state, key);
    uint8_t* cells = key + m_PiecesAt;
    for (const RulesPiece& m : state.pieces) *cells++ = m.alive ? uint8_t(m.at.row * m_Size + m.at.col) : GONE;
    SortRuns(key + m_PiecesAt);
}

bool PackedLevel::WriteLive(const BoardPosition& state, uint8_t* key) const {
    if (state.pieces.size() != m_Order.size() || state.doorRecorded.size() != m_Start.doorRecorded.size() ||
        state.size() != m_Size)
        return false;
    WriteHead(state, key);
    uint8_t* cells = key + m_PiecesAt;
    for (size_t i = 0; i < m_Order.size(); ++i) {
        const RulesPiece& m = state.pieces[m_Order[i]];
        // A piece of another kind or track at this place of the order is another level's board.
        if (m.kind != m_Start.pieces[i].kind || m.track != m_Start.pieces[i].track) return false;
        cells[i] = m.alive ? uint8_t(m.at.row * m_Size + m.at.col) : GONE;
    }
    SortRuns(cells);
    return true;
}

void PackedLevel::Read(const uint8_t* key, BoardPosition& s) const {
    s = m_Start;
    s.dir = static_cast<GridDir>(key[0]);
    for (size_t i = 0; i < s.doorRecorded.size(); ++i) s.doorRecorded[i] = (key[1 + i / 8] >> (i % 8)) & 1u;
    size_t at = 1 + m_DoorBytes;
    if (m_Collect) {
        s.coins.clear();
        for (CellPos c : m_Start.coins)
            if (key[at++]) s.coins.push_back(c);
        s.coinsTaken = static_cast<int>(m_Start.coins.size() - s.coins.size());
    }
    for (RulesPiece& m : s.pieces) {
        const uint8_t v = key[at++];
        m.alive = v != GONE;
        if (m.alive) m.at = {v / m_Size, v % m_Size};
    }
}

bool PackedLevel::Step(const uint8_t* key, TurnMove move, uint8_t* out) const {
    const GridDir dir = m_Turned[key[0] & 3u][static_cast<size_t>(move)];
    const Facing& face = m_Facings[static_cast<size_t>(dir)];
    const size_t count = m_Bytes - m_PiecesAt;
    const uint8_t* cellsIn = key + m_PiecesAt;
    uint8_t* cellsOut = out + m_PiecesAt;
    std::memcpy(cellsOut, cellsIn, count);

    uint8_t doors = key[1];
    uint64_t recorded = 0;
    for (size_t i = 0; i < face.doorBit.size(); ++i)
        if ((doors >> i) & 1u) recorded |= uint64_t{1} << face.doorBit[i];
    uint64_t coins = 0;
    for (size_t i = 0; i < face.coinBit.size(); ++i)
        if (key[1 + m_DoorBytes + i]) coins |= uint64_t{1} << face.coinBit[i];
    const uint64_t coinsBefore = coins;
    uint64_t filled = face.fixed, loose = 0;
    // Per bit of a piece: its index, then the depth the pass gives it.
    uint8_t who[64], placed[64];
    for (size_t i = 0; i < count; ++i)
        if (cellsIn[i] != GONE) {
            const uint8_t b = face.bitOfCell[cellsIn[i]];
            loose |= uint64_t{1} << b;
            who[b] = uint8_t(i);
        }
    filled |= loose;

    // The gravity pass line by line from the down end: each piece to its reach on an empty line,
    // raised to just above what was placed below it (a fixed block stays where it is); once a piece
    // was given the recorded door's cell, the rest of the line goes there too. (The general pass also
    // guards a full line; below a piece everything sits lower, so the line never is.)
    // Then the slide meets what it crosses: the first door swallows it, a hero takes the coins on its
    // way. Only the pieces are walked: a fixed block below a piece is found in the word.
    bool passed = false;
    for (uint64_t bits = loose; bits != 0; bits &= bits - 1) {
        const int b = std::countr_zero(bits);
        const int depth = b & 7;
        const int base = b & ~7;
        const int piece = who[b];
        int to = m_Track[piece] >= 0 ? face.trackReach[m_Track[piece]][b] : 0;
        if (const uint64_t lower = filled & ((uint64_t{1} << b) - (uint64_t{1} << base)); lower != 0) {
            const int nb = 63 - std::countl_zero(lower);
            const int below = (face.fixed >> nb) & 1u ? nb - base : placed[nb];
            if (to <= below) to = (recorded >> (base + below)) & 1u ? below : below + 1;
        }
        placed[b] = uint8_t(to);
        if (to == depth) continue;
        const uint64_t crossed = ((uint64_t{1} << depth) - (uint64_t{1} << to)) << base;
        const uint64_t doorsCrossed = face.doors & crossed;
        // A hero or loose block stops in the first door's cell; a track block runs its slide out.
        if (doorsCrossed != 0 && m_Track[piece] < 0) to = 63 - std::countl_zero(doorsCrossed) - base;
        if (m_Hero[piece]) coins &= ~(((uint64_t{1} << depth) - (uint64_t{1} << to)) << base);
        const uint8_t end = face.cellOfBit[base + to];
        if (doorsCrossed != 0) {
            cellsOut[piece] = GONE;
            if (m_DoorAt[end] >= 0) doors &= uint8_t(~(1u << m_DoorAt[end]));
            if (m_Hero[piece]) passed = true;
        } else {
            cellsOut[piece] = end;
        }
    }
    if (coins != coinsBefore && static_cast<int>(face.coinBit.size()) - std::popcount(coins) >= m_MaxCoinCount)
        passed = true;
    if (passed) return true;
    out[0] = static_cast<uint8_t>(dir);
    out[1] = doors;
    for (size_t i = 0; i < face.coinBit.size(); ++i) out[1 + m_DoorBytes + i] = (coins >> face.coinBit[i]) & 1u;
    SortRuns(cellsOut);
    return false;
}

PackedKeyTable::PackedKeyTable(size_t bytes, size_t slots) : m_Bytes(bytes) {
    size_t n = 1024;
    while (n < slots) n *= 2;
    m_Slots.assign(n, EMPTY);
}

void PackedKeyTable::Grow() {
    std::vector<uint64_t> old(m_Slots.size() * 2, EMPTY);
    old.swap(m_Slots);
    const size_t mask = m_Slots.size() - 1;
    for (uint64_t entry : old) {
        if (entry == EMPTY) continue;
        const int id = static_cast<int>(entry & ID_MASK);
        size_t slot = Hash(Key(id)) & mask;
        while (m_Slots[slot] != EMPTY) slot = (slot + 1) & mask;
        m_Slots[slot] = entry;
    }
}
