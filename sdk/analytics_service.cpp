#include "sdk/analytics_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/file_size_guard.h"
#include "engine/log.h"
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
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::filesystem::path path = filePath();
    auto fail = [&](const std::string& why) {
        // Said once and then counted: every event of the run would repeat it.
        engine::Logger::Repeated(engine::LogLevel::Error, "Analytics: cannot write " + path.string() + ": " + why);
        return false;
    };
    if (!engine::Storage::MayWrite(path.string())) return false;
    if (!engine::Storage::EnsureFolder(path.parent_path().string(), 0700)) return fail("no folder");
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= m_MaxBytes) {
        std::filesystem::path older = path;
        older += ".1";
        if (::rename(path.c_str(), older.c_str()) != 0) return fail(std::strerror(errno));
    }
    // O_NONBLOCK: a FIFO planted at the path is refused at once instead of waited on.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return fail(errno == ENXIO ? "not a plain file" : std::strerror(errno));
    // The file is the player's alone, whatever the umask made of the mode at creation.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return fail("not a plain file");
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const off_t before = info.st_size;
    // A file that ends inside a line (a write cut off by a crash, another program's text) gets a line
    // break first, so this event is a line of its own.
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n') text.insert(text.begin(), '\n');
    ssize_t written;
    int error;
    {
        engine::FileSizeGuard noKill;
        written = ::write(fd, text.data(), text.size());
        error = errno;
    }
    if (written != static_cast<ssize_t>(text.size())) {
        // Half a line would spoil the next reader's line; a full disk or a size limit ends it here.
        if (written > 0 && ::ftruncate(fd, before) != 0) error = errno;
        ::close(fd);
        return fail(written < 0 ? std::strerror(error) : "the line could not be written whole");
    }
    ::close(fd);
    return true;
}

}  // namespace GameSDK
