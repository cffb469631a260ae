// The progress file as the data class loader meets it at start-up: Base64 text of the AES-enciphered
// JSON record. The first byte picks what the rest is: odd, the file's bytes as they are (damaged
// Base64, wrong key, torn cipher text); even, a JSON text that is enciphered under the game's key first,
// so that the fuzzer also reaches the record reader. Whatever the file holds, loading gives a record, and
// a record that loaded writes back and loads to the same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/storage.h"
#include "save/data_class_handler.h"
#include "save/file_path.h"
#include "save/game_data.h"
#include "save/serialize_helper.h"

namespace {

using Handler = DataClassHandler<GameData>;

// A private data folder in memory for this process.
const std::string& Folder() {
    static const std::string s_Folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path folder = base / ("qt_fuzz_progress_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::Storage::SetDataFolder(folder.string());
        static std::string s_Remove = folder.string();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(s_Remove, ec);
        });
        FilePath::Reset();
        return folder.string();
    }();
    return s_Folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder();
    if (size == 0) return 0;
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file = (data[0] & 1) ? body : SerializeHelper::Encipher(body);

    Handler::Unload();
    WriteFile(Handler::dataFilePath(), file);
    Handler::Load();
    GameData* record = Handler::data();
    if (!record) __builtin_trap();
    (void)record->GetLevelData(record->GetLevel());

    // What the game would write back reads to the same record.
    std::string text = SerializeHelper::ToJsonText(*record);
    std::istringstream written(SerializeHelper::Encipher(text));
    std::unique_ptr<GameData> again = SerializeHelper::DeserializeJson<GameData>(&written, true);
    if (!again) __builtin_trap();
    again->OnDataLoadFinish();
    if (SerializeHelper::ToJsonText(*again) != text) __builtin_trap();
    return 0;
}
