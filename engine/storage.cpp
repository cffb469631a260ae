#include "engine/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/file_size_guard.h"
#include "engine/log.h"

#ifndef QT_DEFAULT_RES_DIR
#define QT_DEFAULT_RES_DIR "res"
#endif

namespace fs = std::filesystem;

namespace engine {

namespace {
std::string s_DataOverride;
std::string s_AssetOverride;
std::string s_EnsuredData;  // the data folder already created
std::atomic<unsigned> s_TempCounter{0};
int s_LockFd = -1;
std::string s_LockedFolder;  // the folder this process holds, or the one found in use
bool s_InUse = false;
std::function<void(const std::string&)> s_WriteListener;

std::string StripSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return StripSlash(xdg) + "/quarterturn";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return StripSlash(home) + "/.local/share/quarterturn";
    return "quarterturn-data";
}

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::string Storage::dataFolder() {
    std::string folder = s_DataOverride.empty() ? DefaultDataFolder() : s_DataOverride;
    if (folder != s_EnsuredData && EnsureFolder(folder, 0700)) s_EnsuredData = folder;
    return folder;
}

void Storage::SetDataFolder(std::string folder) {
    folder = StripSlash(std::move(folder));
    if (folder != s_DataOverride) UnlockDataFolder();
    s_DataOverride = std::move(folder);
}

std::string Storage::assetFolder() { return s_AssetOverride.empty() ? StripSlash(QT_DEFAULT_RES_DIR) : s_AssetOverride; }

void Storage::SetAssetFolder(std::string folder) { s_AssetOverride = StripSlash(std::move(folder)); }

void Storage::ResetFolders() {
    UnlockDataFolder();
    s_DataOverride.clear();
    s_AssetOverride.clear();
    s_EnsuredData.clear();
}

bool Storage::EnsureFolder(const std::string& folder, unsigned mode) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // Each missing level is made by us, one by one, so each gets an owner-only mode (the chmod undoes the
    // umask); folders that exist keep what their owner chose.
    fs::path target = fs::path(folder).lexically_normal();
    fs::path built;
    for (const fs::path& part : target) {
        built /= part;
        if (part.empty() || fs::is_directory(built, ec)) continue;
        const bool last = built == target || (built / "") == target;
        const mode_t want = static_cast<mode_t>(last ? mode : 0700);
        if (::mkdir(built.c_str(), want) != 0 && errno != EEXIST) {
            Logger::Error("cannot create folder " + folder + ": " + Errno());
            return false;
        }
        if (!fs::is_directory(built, ec)) {
            Logger::Error("cannot create folder " + folder + ": " + built.string() + " is not a folder");
            return false;
        }
        if (::chmod(built.c_str(), want) != 0) {
            Logger::Error("cannot set the mode of folder " + built.string() + ": " + Errno());
            return false;
        }
    }
    return true;
}

bool Storage::LockDataFolder() {
    std::string folder = dataFolder();
    if (s_LockFd >= 0 && s_LockedFolder == folder) return true;
    UnlockDataFolder();
    std::string path = folder + "/.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // No lock file (a folder that cannot be written): the writes fail on their own and say so.
        Logger::Error("cannot lock the data folder " + folder + ": " + Errno());
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        s_InUse = true;
        s_LockedFolder = folder;
        Logger::Error("The data folder " + folder +
                      " is in use by another Quarter Turn; this one will not write to it (progress is not saved)");
        return false;
    }
    s_LockFd = fd;
    s_LockedFolder = folder;
    return true;
}

void Storage::UnlockDataFolder() {
    if (s_LockFd >= 0) ::close(s_LockFd);  // closing the last descriptor lets the lock go
    s_LockFd = -1;
    s_InUse = false;
    s_LockedFolder.clear();
}

bool Storage::isDataFolderInUse() { return s_InUse; }

bool Storage::MayWrite(const std::string& path) {
    if (!s_InUse) return true;
    std::string normal = fs::path(path).lexically_normal().string();
    std::string folder = fs::path(s_LockedFolder + "/").lexically_normal().string();
    if (normal.rfind(folder, 0) != 0) return true;
    Logger::Error("cannot write " + path + ": the data folder is in use by another Quarter Turn");
    return false;
}

namespace {
// A writer killed between creating its temporary file and the rename leaves ".<name>.tmp<pid>-<n>" behind.
// Those of processes that no longer run are removed; a live writer's file is left alone.
void RemoveStaleTemps(const fs::path& folder, const std::string& name) {
    std::string prefix = "." + name + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (file.rfind(prefix, 0) != 0) continue;
        std::string rest = file.substr(prefix.size());
        size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos) continue;
        char* endp = nullptr;
        long pid = std::strtol(rest.c_str(), &endp, 10);
        if (endp != rest.c_str() + dash || pid <= 0) continue;
        if (pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            fs::remove(it->path(), ec);
    }
}
}  // namespace

bool Storage::WriteFileAtomic(const std::string& path, std::string_view bytes) {
    if (!MayWrite(path)) return false;
    fs::path target(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string temp = (folder / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                                  std::to_string(s_TempCounter++)))
                           .string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Logger::Error("cannot write " + path + ": " + Errno());
        return false;
    }
    bool ok;
    std::string why;
    {
        FileSizeGuard noKill;
        ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        if (!ok) why = Errno();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = Errno();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Logger::Error("cannot write " + path + ": " + why);
        return false;
    }
    RemoveStaleTemps(folder, target.filename().string());
    // The rename itself must reach the disk too.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (s_WriteListener) s_WriteListener(path);
    return true;
}

std::optional<std::string> Storage::KeepAside(const std::string& path) {
    if (!MayWrite(path)) return std::nullopt;
    constexpr int MAX_COPIES = 100;
    for (int n = 1; n <= MAX_COPIES; ++n) {
        std::string aside = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        // link() never replaces an existing name, so two copies cannot race onto one.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        if (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) {
            // A file system without hard links (the browser's data folder): the data-folder lock keeps
            // other writers out, so a rename onto a name that is checked to be free is as safe there.
            struct stat seen {};
            if (::lstat(aside.c_str(), &seen) == 0) continue;
            if (errno == ENOENT && ::rename(path.c_str(), aside.c_str()) == 0) return aside;
        }
        Logger::Error("cannot keep " + path + " aside: " + Errno());
        return std::nullopt;
    }
    Logger::Error("cannot keep " + path + " aside: " + std::to_string(MAX_COPIES) + " damaged copies are there already");
    return std::nullopt;
}

void Storage::SetWriteListener(std::function<void(const std::string& path)> listener) {
    s_WriteListener = std::move(listener);
}

std::optional<std::string> Storage::ReadFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read of the whole size: a growing string stream copies a big table several times over.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string data(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(data.data(), size);
    if (in.bad()) return std::nullopt;
    data.resize(static_cast<size_t>(in.gcount()));  // the file may have shrunk meanwhile
    return data;
}

}  // namespace engine
