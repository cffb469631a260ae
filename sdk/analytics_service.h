// The analytics service the game runs against on this machine: every custom event is appended, with
// its time, as one JSON line to "analytics.jsonl" in the data folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace GameSDK {

class AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    static AnalyticsService& Instance();

    // Appends {"event":name,"time":<game seconds>,"utc":"<wall clock>"}; false (and an error in the
    // log) when the file cannot be written.
    bool CustomEvent(const std::string& eventName);

    // The data folder's file unless a folder was set.
    std::filesystem::path filePath() const;
    void SetFolder(std::optional<std::filesystem::path> folder) { m_Folder = std::move(folder); }

private:
    std::optional<std::filesystem::path> m_Folder;
};

}  // namespace GameSDK
