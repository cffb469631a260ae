// Stored preferences: small integers and texts by key (sound switches, key-value records). Kept in
// memory, loaded lazily from "prefs.json" in the data folder and written back atomically on every change.
// A torn or corrupt file gives an empty store and a warning.
#pragma once
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store now; false (and an error log) when the file could not be written.
    static bool Save();
    // Drops the in-memory store so the next access reads the file again, as after a restart.
    static void Reload();
    static std::string filePath();
};

}  // namespace engine
