// The kinds of piece that can stand on the board, and one row per kind saying everything the game
// needs to know about it: its word in level layouts, what it does in play, whether it fills its cell,
// the template it is built from, its pictures, the teaching card it brings and how the tools write it.
// Adding a kind is adding its row here (its class too when it behaves in a way of its own, and its
// pictures in content/); the board, the rules, the layout reader and writer, the editor's palette, the
// teaching cards and the level tools all read the row.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/enum_names.h"

enum class FilledObjType : int32_t {
    None = 0,
    Door = 1,
    Player = 2,
    StaticBoard = 3,
    MovableBoard = 4,
    LimitedMovableBoard = 5,
    VerticalTrack = 6,
    HorizontalTrack = 7,
    Star = 8,
    Coin = 9,
    Police = 10,
    OneSideBoardHorizontal = 11,
    OneSideBoardVertical = 12,
};

// What a kind does in play.
enum class PieceRole : uint8_t {
    // The empty cell; on the editor's palette, the eraser.
    None,
    // Falls to the bottom of its line, takes stars and coins, passes the level at the door.
    Hero,
    // Falls to the bottom of its line; the door swallows it.
    Loose,
    // Falls only along its track, to the end that faces the bottom of the screen.
    TrackBlock,
    // Keeps its cell: the floor of what falls onto it.
    Fixed,
    // The exit: it stops and swallows whatever falls into it.
    Door,
    // Taken by whatever crosses it; counted for a hero.
    Star,
    // Taken by a hero only; a Collect level is passed when every coin is taken.
    Coin,
    // A piece of track drawn on a cell; it takes no part in play.
    Decoration,
};

struct PieceKind {
    FilledObjType kind;
    // The word of level layouts (and the enumeration's name).
    std::string_view word;
    PieceRole role;
    // The cell records the piece (the door's cell too, though pieces may fall into it); stars, coins
    // and track decorations stand on a cell and leave it free.
    bool fillsCell;
    // The kind its cell records: a one-side block's cell records a fixed block.
    FilledObjType recordedAs;
    // Its layout entry also gives the ends of its track: six numbers instead of two.
    bool trackEntry;
    // The template it is built from; empty for None.
    std::string_view templatePath;
    // The template is nothing but its picture, a contact box and its piece (content/ builds those
    // from the row).
    bool plainBlock;
    // Its picture on the board and on the editor's palette.
    std::string_view picture;
    std::string_view palettePicture;
    // Its place on the editor's palette, from 0.
    int paletteSlot;
    // The teaching card a level holding it shows; empty for none.
    std::string_view topic;
    // How the level tools draw it on a board of letters.
    char letter;
    // How the level checker counts it ("1 hero, 2 doors, ..."): kinds of one rank are counted together,
    // ranks in ascending order; empty words for kinds it does not count.
    std::string_view tallyOne;
    std::string_view tallyMany;
    int tallyRank;
    // The log line's start when the piece sets off on a slide; empty for none.
    std::string_view slideLog;
};

inline constexpr size_t PIECE_KIND_COUNT = 13;

// clang-format off
inline constexpr std::array<PieceKind, PIECE_KIND_COUNT> PIECE_KINDS = {{
    // kind, word, role, fills, recorded as, track entry, template, plain, picture, palette picture,
    //   palette slot, topic, letter, tally one, tally many, tally rank, slide log
    {FilledObjType::None, "None", PieceRole::None, false, FilledObjType::None, false,
     "", false, "", "ui/eraser", 0, "", '.', "", "", 0, ""},
    {FilledObjType::Door, "Door", PieceRole::Door, true, FilledObjType::Door, false,
     "Item/Door", false, "piece/door", "piece/door", 2, "", 'D', "door", "doors", 1, ""},
    {FilledObjType::Player, "Player", PieceRole::Hero, true, FilledObjType::Player, false,
     "Item/Player", false, "piece/player", "piece/player", 1, "", 'H', "hero", "heroes", 0, ""},
    {FilledObjType::StaticBoard, "StaticBoard", PieceRole::Fixed, true, FilledObjType::StaticBoard, false,
     "Item/StaticBoard", true, "piece/static", "piece/static", 3, "", '#', "fixed", "fixed", 2, ""},
    {FilledObjType::MovableBoard, "MovableBoard", PieceRole::Loose, true, FilledObjType::MovableBoard, false,
     "Item/MovableBoard", true, "piece/movable", "piece/movable", 4, "MovableBoard", 'B', "loose", "loose", 4,
     "Moveable curGridItem, row: "},
    {FilledObjType::LimitedMovableBoard, "LimitedMovableBoard", PieceRole::TrackBlock, true,
     FilledObjType::LimitedMovableBoard, true, "Item/LimitedMovableBoard", true, "piece/limited", "piece/limited", 5,
     "LimitedMovableBoard", 'T', "track", "track", 6, "Moveable curGridItem, row: "},
    {FilledObjType::VerticalTrack, "VerticalTrack", PieceRole::Decoration, false, FilledObjType::None, false,
     "Item/VerticalTrack", false, "piece/track", "piece/track_vertical", 7, "", '.', "", "", 0, ""},
    {FilledObjType::HorizontalTrack, "HorizontalTrack", PieceRole::Decoration, false, FilledObjType::None, false,
     "Item/HorizontalTrack", false, "piece/track", "piece/track", 6, "", '.', "", "", 0, ""},
    {FilledObjType::Star, "Star", PieceRole::Star, false, FilledObjType::None, false,
     "Item/Star", false, "piece/star", "piece/star", 9, "Star", '*', "star", "stars", 7, ""},
    {FilledObjType::Coin, "Coin", PieceRole::Coin, false, FilledObjType::None, false,
     "Item/Coin", false, "piece/coin", "piece/coin", 10, "Coin", 'o', "coin", "coins", 8, ""},
    {FilledObjType::Police, "Police", PieceRole::Loose, true, FilledObjType::Police, false,
     "Item/Police", true, "piece/police", "piece/police", 8, "Police", 'P', "police", "police", 5,
     "Bomb curGridItem, row: "},
    {FilledObjType::OneSideBoardHorizontal, "OneSideBoardHorizontal", PieceRole::Fixed, true,
     FilledObjType::StaticBoard, false, "Item/OneSideBoard", false, "piece/oneside", "ui/oneside_horizontal", 11,
     "OneSideBoard", '#', "one-side", "one-side", 3, ""},
    {FilledObjType::OneSideBoardVertical, "OneSideBoardVertical", PieceRole::Fixed, true,
     FilledObjType::StaticBoard, false, "Item/OneSideBoard", false, "piece/oneside", "piece/oneside", 12,
     "OneSideBoard", '#', "one-side", "one-side", 3, ""},
}};
// clang-format on

// The row of a kind; a value outside the enumeration reads as None.
constexpr const PieceKind& KindRow(FilledObjType kind) {
    const auto i = static_cast<size_t>(kind);
    return i < PIECE_KIND_COUNT ? PIECE_KINDS[i] : PIECE_KINDS[0];
}
namespace piece_kinds_detail {
constexpr std::array<PieceRole, PIECE_KIND_COUNT> Roles() {
    std::array<PieceRole, PIECE_KIND_COUNT> roles{};
    for (size_t i = 0; i < PIECE_KIND_COUNT; ++i) roles[i] = PIECE_KINDS[i].role;
    return roles;
}
}  // namespace piece_kinds_detail

// The roles alone, a byte per kind: the fall asks for them for every piece of every board it plays.
inline constexpr std::array<PieceRole, PIECE_KIND_COUNT> PIECE_ROLES = piece_kinds_detail::Roles();

constexpr PieceRole RoleOf(FilledObjType kind) {
    const auto i = static_cast<size_t>(kind);
    return i < PIECE_KIND_COUNT ? PIECE_ROLES[i] : PieceRole::None;
}

// Kinds the fall moves (the hero, loose and track blocks) and kinds that never move (fixed and
// one-side blocks); every other kind is a door, a pick-up or a decoration.
constexpr bool IsMoverKind(FilledObjType kind) {
    const PieceRole role = RoleOf(kind);
    return role == PieceRole::Hero || role == PieceRole::Loose || role == PieceRole::TrackBlock;
}
constexpr bool IsFixedKind(FilledObjType kind) { return RoleOf(kind) == PieceRole::Fixed; }
constexpr bool FillsItsCell(FilledObjType kind) { return KindRow(kind).fillsCell; }

namespace piece_kinds_detail {
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < PIECE_KIND_COUNT; ++i)
        if (static_cast<size_t>(PIECE_KINDS[i].kind) != i) return false;
    return true;
}
constexpr bool PaletteSlotsDistinct() {
    for (size_t i = 0; i < PIECE_KIND_COUNT; ++i) {
        if (PIECE_KINDS[i].paletteSlot < 0 || PIECE_KINDS[i].paletteSlot >= int(PIECE_KIND_COUNT)) return false;
        for (size_t j = i + 1; j < PIECE_KIND_COUNT; ++j)
            if (PIECE_KINDS[i].paletteSlot == PIECE_KINDS[j].paletteSlot) return false;
    }
    return true;
}
constexpr std::array<GameFrame::EnumEntry<FilledObjType>, PIECE_KIND_COUNT> Names() {
    std::array<GameFrame::EnumEntry<FilledObjType>, PIECE_KIND_COUNT> names{};
    for (size_t i = 0; i < PIECE_KIND_COUNT; ++i) names[i] = {PIECE_KINDS[i].kind, PIECE_KINDS[i].word};
    return names;
}
}  // namespace piece_kinds_detail

static_assert(piece_kinds_detail::RowsInOrder(), "one row per kind, in the order of the enumeration");
static_assert(piece_kinds_detail::PaletteSlotsDistinct(), "each kind has a palette slot of its own, from 0");

template <>
struct GameFrame::EnumNames<FilledObjType> {
    static constexpr auto entries = piece_kinds_detail::Names();
};
