// A fresh editor world: board and editor templates, a camera that shows the whole board, the panel
// manager and a private data folder; the layout copies to the clipboard are caught in `clipboard`.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/grid_item.h"
#include "content/board_templates.h"
#include "content/editor_templates.h"
#include "editor/design_game_panel.h"
#include "editor/level_design_mgr.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_find.h"
#include "engine/world.h"
#include "game/design_world_mgr.h"
#include "ui/ui_config.h"
#include "ui/ui_mgr.h"

class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Folder = std::filesystem::temp_directory_path() / ("qt_editor_" + std::to_string(::getpid())) /
                   (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        engine::Storage::SetDataFolder(m_Folder.string());
        RegisterBoardTemplates();
        RegisterEditorTemplates();
        UIConfig::ResetInstance();
        UIMgr::ResetInstance();
        LevelDesignMgr::SetClipboardWriter([this](const std::string& text) { clipboard.push_back(text); });
        auto* cam = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(8);
        camera = cam;
    }
    ~EditorTest() override {
        LevelDesignMgr::ResetClipboardWriter();
        LevelDesignMgr::SetStartLevel(0);
        engine::Storage::ResetFolders();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }

    // Enters the editor world and lets the panel arrive.
    void StartEditor() {
        UIMgr::Instance()->Init();
        DesignWorldMgr::Instance()->Init();
        world.RunFor(0.1f);
        ASSERT_NE(panel(), nullptr);
        ASSERT_NE(grid(), nullptr);
    }

    LevelDesignMgr* design() { return LevelDesignMgr::Instance(); }
    Grid* grid() { return design() ? design()->grid() : nullptr; }
    DesignGamePanel* panel() {
        engine::GameObject* go = UIMgr::Instance()->GetPanel(UIId::DesignGamePanel);
        return go ? go->GetComponent<DesignGamePanel>() : nullptr;
    }

    // Presses the panel's button named `name` as the pointer would, then lets a frame pass.
    void Click(const std::string& name) {
        engine::Button* b = engine::UIFind::FindButton(world, "DesignGamePanel", name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(engine::UIFind::PressButton(world, *b)) << name;
        world.Tick(1.f / 60);
    }

    engine::Vec2 CellPx(int row, int col) {
        return camera->WorldToScreenPoint(grid()->GetGridItem(row, col)->GetPos());
    }
    // Moves the pointer there and presses and releases a mouse button (0 left, 1 right).
    void Mouse(engine::Vec2 px, int button = 0) {
        engine::InputState::QueueMouseMove(px);
        engine::InputState::QueueMouseButton(button, true);
        world.Tick(1.f / 60);
        engine::InputState::QueueMouseButton(button, false);
        world.Tick(1.f / 60);
    }
    void MouseCell(int row, int col, int button = 0) { Mouse(CellPx(row, col), button); }
    // Picks a kind from the palette and places it on each cell.
    void Place(const std::string& kind, std::vector<std::pair<int, int>> cells) {
        Click(kind);
        for (auto [r, c] : cells) MouseCell(r, c);
    }
    std::string PlayTest() {
        Click("m_PlayBtn");
        return design()->levelConfig();
    }

    std::filesystem::path m_Folder;
    std::vector<std::string> clipboard;
    engine::World world;
    engine::Camera* camera = nullptr;
};
