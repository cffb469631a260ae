// A private data folder for one test, with every kept path and loaded record forgotten before and after,
// so each test starts as a fresh install.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs.h"
#include "engine/storage.h"
#include "save/daily_data_mgr.h"
#include "save/data_class_handler.h"
#include "save/file_path.h"
#include "save/game_data.h"
#include "save/game_data_mgr.h"
#include "save/save_cipher_settings.h"

class SaveEnv {
public:
    // Forget runs before the new folder is set, so managers and cached paths left by an earlier
    // test are gone before this test can use them.
    SaveEnv() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised tests have slashes in their names, which would split into nested folders:
        // "Suite/0.Name/1" becomes "Suite_0.Name_1".
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_Folder = std::filesystem::temp_directory_path() / ("qt_save_" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        Forget();
        engine::Storage::SetDataFolder(m_Folder.string());
    }
    ~SaveEnv() {
        Forget();
        engine::Storage::ResetFolders();
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    SaveEnv(const SaveEnv&) = delete;
    SaveEnv& operator=(const SaveEnv&) = delete;

    // As after a restart of the game: nothing loaded, nothing kept.
    static void Forget() {
        DataClassHandler<GameData>::Unload();
        DataClassHandler<DailyData>::Unload();
        // This flag is static, so a value set by one test would carry into the next.
        DataClassHandler<GameData>::ENCRY = true;
        GameDataMgr::ResetInstance();
        DailyDataMgr::ResetInstance();
        FilePath::Reset();
        SaveCipherSettings::Reset();
        engine::PlayerPrefs::Reload();
    }

    const std::filesystem::path& folder() const { return m_Folder; }

    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the whole file. The parent folder must already exist, since opening a stream does
    // not create it.
    static void WriteAll(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::filesystem::path m_Folder;
};
