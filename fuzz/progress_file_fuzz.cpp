// The progress file as the data class loader meets it at start-up: Base64 text of the AES-enciphered
// JSON record. The first byte picks what the rest is: odd, the file's bytes as they are (damaged
// Base64, wrong key, torn cipher text); even, a JSON text that is enciphered under the game's key first,
// so that the fuzzer also reaches the record reader. Whatever the file holds, loading gives a record, and
// a record that loaded writes back and loads to the same text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/storage.h"
#include "fuzz/fuzz_files.h"
#include "save/data_class_handler.h"
#include "save/file_path.h"
#include "save/game_data.h"
#include "save/serialize_helper.h"

namespace {

using Handler = DataClassHandler<GameData>;

// A private data folder in memory for this process.
const std::string& Folder() {
    static const std::string s_Folder = [] {
        std::string folder = fuzz::UseScratchDataFolder("progress");
        FilePath::Reset();
        return folder;
    }();
    return s_Folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder();
    if (size == 0) return 0;
    const std::string file = fuzz::ProgressFileFromInput(data, size);

    Handler::Unload();
    fuzz::WriteFileOrTrap(Handler::dataFilePath(), file);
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
