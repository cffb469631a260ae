// A played game's folders for one test: the fixture assets, and a data folder of the test's own
// (named after it), emptied before and removed after.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage.h"

class GameFolders {
public:
    explicit GameFolders(const std::string& prefix) {
        m_Data =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Data);
        engine::Storage::SetAssetFolder(std::string(QT_FIXTURES_DIR) + "/app_res");
        engine::Storage::SetDataFolder(m_Data.string());
    }
    ~GameFolders() {
        engine::Storage::ResetFolders();
        std::filesystem::remove_all(m_Data);
    }
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

private:
    std::filesystem::path m_Data;
};
