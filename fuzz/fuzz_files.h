// What the file-reading fuzz targets share: a data folder of their own, writing an input where the
// game will read it, and the progress targets' choice between raw file bytes and a JSON text enciphered under the
// game's key.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage.h"
#include "save/serialize_helper.h"

namespace fuzz {

// A data folder of the target's own (in memory where /dev/shm is there), made the game's data folder
// and removed when the run ends, however many inputs it read. Call once.
inline std::string UseScratchDataFolder(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    static std::string s_Folder;
    s_Folder = (base / ("qt_fuzz_" + name + "_" + std::to_string(::getpid()))).string();
    fs::create_directories(s_Folder);
    engine::Storage::SetDataFolder(s_Folder);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(s_Folder, ec);
    });
    return s_Folder;
}

// A write that fails stops the run: the target would go on reading some other file.
inline void WriteFileOrTrap(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline void WriteFileOrTrap(const std::string& path, const std::string& bytes) {
    WriteFileOrTrap(path, bytes.data(), bytes.size());
}

// The first byte picks the form (odd: raw file bytes, even: JSON to encipher), the rest is the body.
// An empty input has no form and gives nothing to write.
inline std::string ProgressFileFromInput(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    return (data[0] & 1) ? body : SerializeHelper::Encipher(body);
}

}  // namespace fuzz
