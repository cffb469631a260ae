// The board's templates: "Grid" with its cell template, every "Item/..." piece and decoration, and the
// animation controllers of the hero ("Smile"), the door ("Open") and the coin ("Idle").
#pragma once

// Registers them all (again, harmlessly, when called twice). The program and the tests call it at start.
void RegisterBoardTemplates();

// Controller asset paths.
inline constexpr const char* PLAYER_ANIM_PATH = "Anim/Player";
inline constexpr const char* DOOR_ANIM_PATH = "Anim/Door";
inline constexpr const char* COIN_ANIM_PATH = "Anim/Coin";

// Drawing order on the board, back to front.
inline constexpr int ORDER_FRAME = -1;
inline constexpr int ORDER_CELL = 0;
inline constexpr int ORDER_TRACK = 1;
inline constexpr int ORDER_PICKUP = 2;
inline constexpr int ORDER_PIECE = 3;
inline constexpr int ORDER_HERO = 4;

// Contact shapes: a piece passing through a cell overlaps what stands there, while pieces resting in
// neighbouring cells never touch (0.3 + 0.3 is below one cell). Small boxes also let the door stop a
// piece close to its cell.
inline constexpr float PIECE_BOX = 0.6f;
inline constexpr float PICKUP_RADIUS = 0.3f;
