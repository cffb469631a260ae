// prefs.json as the preference store reads it at its first use: any bytes give a store (a damaged
// file is kept aside and the store starts empty), and what the store writes reads back the same.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "fuzz/fuzz_files.h"

namespace {

const std::string& PrefsPath() {
    static const std::string s_Path = [] {
        engine::Logger::ClearSinks();
        fuzz::UseScratchDataFolder("prefs");
        return engine::PlayerPrefs::filePath();
    }();
    return s_Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = PrefsPath();
    fuzz::WriteFileOrTrap(path, data, size);
    engine::PlayerPrefs::Reload();
    int sound = engine::PlayerPrefs::GetInt("SoundEnable", 1);
    std::string record = engine::PlayerPrefs::GetString("DataRecord", "");
    (void)engine::PlayerPrefs::HasKey("MusicEnable");
    std::error_code ec;
    std::filesystem::remove(path + ".damaged", ec);  // kept aside by a damaged input

    // A write of what was read, then a fresh read: the same values. A file that gave nothing (most
    // damaged inputs) has nothing to write back.
    if (!engine::PlayerPrefs::HasKey("SoundEnable") && record.empty()) return 0;
    engine::PlayerPrefs::SetInt("SoundEnable", sound);
    engine::PlayerPrefs::Reload();
    if (engine::PlayerPrefs::GetInt("SoundEnable", 1) != sound) __builtin_trap();
    if (engine::PlayerPrefs::GetString("DataRecord", "") != record) {
        // Only a text with broken UTF-8 may change on the way (its bytes are replaced when written).
        bool ascii = true;
        for (unsigned char c : record) ascii = ascii && c < 0x80;
        if (ascii) __builtin_trap();
    }
    return 0;
}
