#include "sdk/analytics_service.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage.h"
#include "engine/world.h"
#include "frame/log.h"

namespace GameSDK {

namespace {
std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
}  // namespace

AnalyticsService& AnalyticsService::Instance() {
    static AnalyticsService s_Instance;
    return s_Instance;
}

std::filesystem::path AnalyticsService::filePath() const {
    std::filesystem::path folder = m_Folder ? *m_Folder : std::filesystem::path(engine::Storage::dataFolder());
    return folder / FILE_NAME;
}

bool AnalyticsService::CustomEvent(const std::string& eventName) {
    nlohmann::json line;
    line["event"] = eventName;
    engine::World* world = engine::World::CurrentOrNull();
    line["time"] = world ? world->time() : 0.0;
    line["utc"] = UtcNow();
    std::filesystem::path path = filePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line.dump() << '\n';
    if (!out) {
        GameFrame::Log::e("Analytics: cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace GameSDK
