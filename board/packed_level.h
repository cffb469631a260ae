// A level in the dense form the level checker and the hint search walk. A board is a key of fixed
// length: the direction, a bit per door whose cell still records it, a byte per coin still lying
// (Collect levels only: elsewhere coins never change a fall or a pass, and stars never do) and a cell
// byte per piece (GONE once the door took it). Heroes, loose blocks and police blocks of one kind are
// interchangeable, so each run of them is sorted in the key and two orders of the same pieces are one
// board. The key keeps the pieces grouped by kind; a position the game plays keeps them in layout
// order, and WriteLive maps one to the other.
//
// Step plays a move on the key itself. It is a second form of the rules of board/board_rules.h, kept
// because the checker plays millions of moves and copying a general position through Apply for each one
// costs several times the move itself: here the fixed blocks, the doors and where a track block runs
// are worked out once per level and direction, and each line of the board is a byte of one 64-bit word
// ordered from its down end. Apply stays the reference; the tests hold Step equal to it on every board
// of the shipped levels and on random layouts.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "board/board_rules.h"

class PackedLevel {
public:
    static constexpr uint8_t GONE = 0xFF;

    PackedLevel(const BoardPosition& start, LevelMode mode);

    // The board the search starts from: the level's start with its pieces grouped by kind for the key
    // and the pick-ups that do not matter left out.
    const BoardPosition& start() const { return m_Start; }
    size_t bytes() const { return m_Bytes; }
    // Step can play this level: a board of at most 8 by 8 with at most 8 doors. Other boards are
    // walked by reading each key into a position and playing Apply.
    bool packed() const { return m_Packed; }

    // The key of a board whose pieces stand in the order of start().
    void Write(const BoardPosition& state, uint8_t* key) const;
    // The key of a board whose pieces stand in layout order, as the level's own start and every board
    // played from it with Apply keep them; false for a board of other pieces or doors.
    bool WriteLive(const BoardPosition& state, uint8_t* key) const;
    // The board a key stands for, written over `state` (which keeps its storage).
    void Read(const uint8_t* key, BoardPosition& state) const;

    // The move played from the board `key` (a board not yet passed; the level packs): true when it
    // passes the level, else the settled board's key is written to `out`.
    bool Step(const uint8_t* key, TurnMove move, uint8_t* out) const;

private:
    // A word of 64 bits holds the board with line l (a column for Top and Down, a row for Left and
    // Right) in byte l and depth d from the line's down end in bit d of that byte.
    struct Facing {
        std::array<uint8_t, 64> bitOfCell{};
        std::array<uint8_t, 64> cellOfBit{};
        uint64_t fixed = 0;
        uint64_t doors = 0;
        std::vector<uint8_t> doorBit, coinBit;
        // Per track block (in track order) and bit: the depth it runs to on an empty line.
        std::vector<std::array<uint8_t, 64>> trackReach;
    };

    void SortRuns(uint8_t* cells) const;
    // The direction, doors and coins of the key.
    void WriteHead(const BoardPosition& state, uint8_t* key) const;

    BoardPosition m_Start;
    // Per piece of the key, its index in layout order.
    std::vector<size_t> m_Order;
    size_t m_DoorBytes = 1;
    bool m_Collect = false;
    bool m_Packed = false;
    int m_Size = 0;
    int m_MaxCoinCount = 0;
    size_t m_Bytes = 0;
    size_t m_PiecesAt = 0;
    std::vector<std::pair<size_t, size_t>> m_Runs;
    // Per piece: a hero, and its track or -1.
    std::vector<uint8_t> m_Hero;
    std::vector<int> m_Track;
    // Door index of a cell byte, or -1.
    std::array<int8_t, 64> m_DoorAt{};
    std::array<Facing, 4> m_Facings;
    // The direction after each move (in TurnMove order) from each direction.
    std::array<std::array<GridDir, 3>, 4> m_Turned{};
};

// Every key met so far, numbered in the order met: the keys side by side in one array and an open
// hash table whose slots hold a key's number beside the high half of its hash, so that a probe reads
// the key itself only when the hashes agree. The checker's and the hint's searches keep their boards
// here.
class PackedKeyTable {
public:
    explicit PackedKeyTable(size_t bytes, size_t slots = 1024);

    size_t size() const { return m_Count; }
    size_t bytes() const { return m_Bytes; }
    const uint8_t* Key(int id) const { return m_Keys.data() + static_cast<size_t>(id) * m_Bytes; }

    // The key's number; a new key is added unless the table holds maxKeys already (then -1). `fresh`
    // tells whether it was added now.
    int Find(const uint8_t* key, size_t maxKeys, bool& fresh);
    // The key's number, or -1 for a key never added.
    int Lookup(const uint8_t* key) const;

private:
    static constexpr uint64_t EMPTY = ~uint64_t{0};
    static constexpr uint64_t ID_MASK = 0xFFFFFFFFull;
    static constexpr uint64_t TAG_MASK = ~ID_MASK;

    uint64_t Hash(const uint8_t* key) const;
    void Grow();

    size_t m_Bytes;
    size_t m_Count = 0;
    std::vector<uint8_t> m_Keys;
    std::vector<uint64_t> m_Slots;
};

// The probes are inline: the searches make one or two for every move they play.
inline int PackedKeyTable::Find(const uint8_t* key, size_t maxKeys, bool& fresh) {
    fresh = false;
    const uint64_t h = Hash(key);
    const uint64_t tag = h & TAG_MASK;
    const size_t mask = m_Slots.size() - 1;
    for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const uint64_t entry = m_Slots[slot];
        if (entry == EMPTY) {
            if (m_Count >= maxKeys) return -1;
            fresh = true;
            const uint32_t added = static_cast<uint32_t>(m_Count++);
            m_Keys.insert(m_Keys.end(), key, key + m_Bytes);
            m_Slots[slot] = tag | added;
            if (m_Count * 4 > m_Slots.size()) Grow();
            return static_cast<int>(added);
        }
        const int id = static_cast<int>(entry & ID_MASK);
        if ((entry & TAG_MASK) == tag && std::memcmp(Key(id), key, m_Bytes) == 0) return id;
    }
}

inline int PackedKeyTable::Lookup(const uint8_t* key) const {
    const uint64_t h = Hash(key);
    const uint64_t tag = h & TAG_MASK;
    const size_t mask = m_Slots.size() - 1;
    for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const uint64_t entry = m_Slots[slot];
        if (entry == EMPTY) return -1;
        const int id = static_cast<int>(entry & ID_MASK);
        if ((entry & TAG_MASK) == tag && std::memcmp(Key(id), key, m_Bytes) == 0) return id;
    }
}

inline uint64_t PackedKeyTable::Hash(const uint8_t* key) const {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ m_Bytes;
    size_t i = 0;
    for (; i + 8 <= m_Bytes; i += 8) {
        uint64_t word;
        std::memcpy(&word, key + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, key + i, m_Bytes - i);
    // The low half picks the slot, the high half is kept as the tag: every bit of the key must reach
    // both, or boards that differ in one piece crowd into neighbouring slots.
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}
