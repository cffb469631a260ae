// The kinds of piece that can stand on the board. The names double as the words of level layouts.
#pragma once
#include <cstdint>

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

template <>
struct GameFrame::EnumNames<FilledObjType> {
    static constexpr GameFrame::EnumEntry<FilledObjType> entries[] = {
        {FilledObjType::None, "None"},
        {FilledObjType::Door, "Door"},
        {FilledObjType::Player, "Player"},
        {FilledObjType::StaticBoard, "StaticBoard"},
        {FilledObjType::MovableBoard, "MovableBoard"},
        {FilledObjType::LimitedMovableBoard, "LimitedMovableBoard"},
        {FilledObjType::VerticalTrack, "VerticalTrack"},
        {FilledObjType::HorizontalTrack, "HorizontalTrack"},
        {FilledObjType::Star, "Star"},
        {FilledObjType::Coin, "Coin"},
        {FilledObjType::Police, "Police"},
        {FilledObjType::OneSideBoardHorizontal, "OneSideBoardHorizontal"},
        {FilledObjType::OneSideBoardVertical, "OneSideBoardVertical"},
    };
};
