// A fresh world with the board's templates and sounds, a silent recording audio backend, a scene sound
// emitter and a private data folder, so each test plays on a new install. A bare board made here is
// played as the level manager plays one: every turn is played on the rules' position first and the
// board shows the fall the rules report.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "assets/audio_mgr.h"
#include "board/board_rules.h"
#include "board/filled_obj_base.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/layout_reader.h"
#include "content/board_templates.h"
#include "content/sound_synth.h"
#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/world.h"

class BoardTest : public ::testing::Test {
protected:
    BoardTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_Folder = std::filesystem::temp_directory_path() / ("qt_board_" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        engine::Storage::SetDataFolder(m_Folder.string());
        engine::PlayerPrefs::Reload();
        audio = std::make_shared<engine::NullAudioBackend>();
        engine::Audio::SetBackend(audio);
        RegisterBoardTemplates();
        RegisterGameSounds();
        world.CreateObject("Sound")->AddComponent<engine::AudioSource>();
        AudioMgr::ResetInstance()->Init();
    }
    ~BoardTest() override {
        engine::Audio::SetBackend(nullptr);
        engine::Storage::ResetFolders();
        engine::PlayerPrefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }

    // A board of size x size cells built from a layout text.
    Grid* MakeBoard(const std::string& layout, int size = 7) {
        auto list = LayoutReader::ReadFilledObjs(layout);
        EXPECT_TRUE(list.ok()) << list.error();
        engine::GameObject* go = engine::Resources::Instantiate(Grid::TEMPLATE_PATH);
        Grid* grid = go->GetComponent<Grid>();
        grid->gridWidth = grid->gridHeight = size;
        EXPECT_TRUE(grid->Init(list.ok() ? list.value() : FilledObjConfigList{}));
        m_Rules[grid] =
            PositionFromLayout({LevelMode::Escape, {}, list.ok() ? list.value() : FilledObjConfigList{}, 0}, size);
        return grid;
    }

    // The move played on the board's rules position; a bare board has no level to pass, so every turn
    // is played.
    FallReport PlayRules(Grid* grid, TurnMove move) {
        BoardPosition& position = m_Rules[grid];
        position.passed = false;
        FallReport report;
        position = Apply(position, move, &report);
        return report;
    }
    void TurnBoard(Grid* grid, bool clockwise, Grid::Callback done = {}) {
        grid->Rotate(clockwise, PlayRules(grid, clockwise ? TurnMove::Clockwise : TurnMove::CounterClockwise), done);
    }
    void FlipBoard(Grid* grid, Grid::Callback done = {}) { grid->Flip(PlayRules(grid, TurnMove::Half), done); }
    // The fall towards `dir` without turning, as if the board had just come to stand there.
    void FallNow(Grid* grid, GridDir dir) {
        BoardPosition& position = m_Rules[grid];
        position.dir = dir;
        grid->m_CurDir = dir;
        FallReport report;
        position = Fall(position, &report);
        grid->RunFall(report);
    }
    void FallNow(Grid* grid) { FallNow(grid, grid->GetCurDir()); }

    static FilledObjType KindAt(Grid* grid, int row, int col) { return grid->GetGridItem(row, col)->filledObjType; }
    static FilledObjBase* PieceAt(Grid* grid, int row, int col) { return grid->GetGridItem(row, col)->filledObj.get(); }

    // Turns and lets every slide come to rest.
    void TurnAndSettle(Grid* grid, bool clockwise, float seconds = 2.f) {
        TurnBoard(grid, clockwise);
        world.RunFor(seconds);
    }

    std::filesystem::path m_Folder;
    std::map<const Grid*, BoardPosition> m_Rules;
    std::shared_ptr<engine::NullAudioBackend> audio;
    engine::World world;
};
