// Saving and loading the player's progress end to end: a 45-level record as JSON, enciphered, written
// crash-safe (temporary file, fsync, rename, folder fsync) and read back from disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage.h"
#include "save/data_class_handler.h"
#include "save/file_path.h"
#include "save/game_data.h"
#include "save/game_data_mgr.h"

namespace {

using Handler = DataClassHandler<GameData>;

class BenchFolder {
public:
    BenchFolder() {
        m_Folder = std::filesystem::temp_directory_path() / ("qt_bench_save_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        engine::Storage::SetDataFolder(m_Folder.string());
        FilePath::Reset();
        Handler::Unload();
        GameDataMgr::ResetInstance()->Init();
        GameData* data = GameDataMgr::Instance()->GetGameData();
        for (int level = 1; level <= 45; ++level) data->levelDataList.emplace_back(level, level % 4);
        data->level = 45;
        GameDataMgr::Instance()->Save();
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
        engine::Storage::ResetFolders();
        FilePath::Reset();
    }

private:
    std::filesystem::path m_Folder;
};

void BM_SaveProgress(benchmark::State& state) {
    BenchFolder folder;
    for (auto _ : state) benchmark::DoNotOptimize(GameDataMgr::Instance()->Save());
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
    BenchFolder folder;
    for (auto _ : state) {
        Handler::Unload();  // as on a new start: nothing kept, the file read and deciphered again
        Handler::Load();
        benchmark::DoNotOptimize(Handler::data());
    }
    if (!Handler::data() || Handler::data()->levelDataList.size() != 45) state.SkipWithError("progress lost");
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

// The same record to file text and back without the disk: what the JSON and cipher cost alone.
void BM_ProgressTextRoundTrip(benchmark::State& state) {
    BenchFolder folder;
    const GameData& data = *GameDataMgr::Instance()->GetGameData();
    for (auto _ : state) {
        std::string text = SerializeHelper::Encipher(SerializeHelper::ToJsonText(data));
        auto parsed = nlohmann::ordered_json::parse(SerializeHelper::Decipher(text));
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ProgressTextRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
