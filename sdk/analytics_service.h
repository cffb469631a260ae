// The analytics service the game runs against on this machine: every custom event is appended, with
// its time, as one JSON line to "analytics.jsonl" in the data folder. The file is the player's own
// (mode 0600), never reached through a link planted at its name, and kept small: past MAX_BYTES it is
// moved to "analytics.jsonl.1" (replacing the older one) and a new file begun.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace GameSDK {

class AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr long long MAX_BYTES = 1 << 20;

    static AnalyticsService& Instance();

    // Appends {"event":name,"time":<game seconds>,"utc":"<wall clock>"}; false (and an error in the
    // log) when the file cannot be written. A line that cannot be written whole is taken back, so the
    // file never holds half a line.
    bool CustomEvent(const std::string& eventName);

    // The data folder's file unless a folder was set.
    std::filesystem::path filePath() const;
    void SetFolder(std::optional<std::filesystem::path> folder) { m_Folder = std::move(folder); }
    // Tests: a smaller size past which the file is rotated.
    void SetMaxBytes(long long bytes) { m_MaxBytes = bytes; }

private:
    std::optional<std::filesystem::path> m_Folder;
    long long m_MaxBytes = MAX_BYTES;
};

}  // namespace GameSDK
