#include "engine/prefs.h"

#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

namespace {
using Value = std::variant<int, std::string>;

struct Store {
    std::map<std::string, Value> values;
    std::string loadedFrom;  // the file the store was read from; empty = not loaded
};

Store& TheStore() {
    static Store s;
    return s;
}

// Reads the file on first use, and again when the data folder has moved (tests point it elsewhere).
Store& Loaded() {
    Store& s = TheStore();
    std::string path = PlayerPrefs::filePath();
    if (s.loadedFrom == path) return s;
    s.values.clear();
    s.loadedFrom = path;
    // A few hundred bytes of switches and flags; a file past the limit is kept aside unread.
    constexpr uint64_t MAX_PREFS_BYTES = 4ull << 20;
    FileRead read = Storage::ReadFileLimited(path, MAX_PREFS_BYTES);
    if (read.status == FileRead::Status::TooLarge) {
        auto aside = Storage::KeepAside(path);
        Logger::Warn("preferences file " + path + " is not read (" + read.why + "); starting with empty preferences" +
                     (aside ? "; the file is kept as " + *aside : ""));
        return s;
    }
    const std::optional<std::string>& text = read.bytes;
    if (!text) return s;
    try {
        auto doc = nlohmann::json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        for (auto& [key, v] : doc.items()) {
            if (v.is_number_integer())
                s.values[key] = v.get<int>();
            else if (v.is_string())
                s.values[key] = v.get<std::string>();
        }
    } catch (const std::exception& e) {
        s.values.clear();
        // Kept aside for a look before the next save replaces it; a later damage gets a copy of its own.
        auto aside = Storage::KeepAside(path);
        Logger::Warn("preferences file " + path + " is damaged (" + e.what() + "); starting with empty preferences" +
                     (aside ? "; the file is kept as " + *aside : ""));
    }
    return s;
}
}  // namespace

std::string PlayerPrefs::filePath() { return Storage::dataFolder() + "/prefs.json"; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Loaded().values[key] = value;
    Save();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
    return std::get<std::string>(it->second);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Loaded().values[key] = value;
    Save();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key) > 0) Save();
}

void PlayerPrefs::DeleteAll() {
    Loaded().values.clear();
    Save();
}

bool PlayerPrefs::Save() {
    Store& s = Loaded();
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : s.values) {
        if (std::holds_alternative<int>(v))
            doc[key] = std::get<int>(v);
        else
            doc[key] = std::get<std::string>(v);
    }
    // Replacement characters for broken UTF-8, so a bad text never makes the whole store unwritable.
    return Storage::WriteFileAtomic(s.loadedFrom, doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace));
}

void PlayerPrefs::Reload() {
    TheStore().values.clear();
    TheStore().loadedFrom.clear();
}

}  // namespace engine
