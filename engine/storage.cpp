#include "engine/storage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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
std::string s_NoLock;  // why the lock could not be taken (not another game)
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
    if (folder != s_DataOverride) {
        UnlockDataFolder();
        Logger::ForgetRepeats();
    }
    s_DataOverride = std::move(folder);
}

std::string Storage::assetFolder() {
    return s_AssetOverride.empty() ? StripSlash(QT_DEFAULT_RES_DIR) : s_AssetOverride;
}

void Storage::SetAssetFolder(std::string folder) { s_AssetOverride = StripSlash(std::move(folder)); }

void Storage::ResetFolders() {
    UnlockDataFolder();
    Logger::ForgetRepeats();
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
            Logger::Repeated(LogLevel::Error, "cannot create folder " + folder + ": " + Errno());
            return false;
        }
        if (!fs::is_directory(built, ec)) {
            Logger::Repeated(LogLevel::Error,
                             "cannot create folder " + folder + ": " + built.string() + " is not a folder");
            return false;
        }
        if (::chmod(built.c_str(), want) != 0) {
            Logger::Repeated(LogLevel::Error, "cannot set the mode of folder " + built.string() + ": " + Errno());
            return false;
        }
    }
    return true;
}

namespace {
// The data folder's lock file is a plain file; anything else at its path (a folder, a link, a FIFO) is
// moved aside to .lock.moved (-2, -3, ...) so that a fresh lock file can be made and locked.
bool MoveLockAside(const std::string& path) {
    for (int n = 1; n <= 100; ++n) {
        std::string aside = path + ".moved" + (n == 1 ? "" : "-" + std::to_string(n));
        struct stat seen {};
        if (::lstat(aside.c_str(), &seen) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            Logger::Warn("The data folder's lock " + path + " was not a plain file; it was moved to " + aside);
            return true;
        }
        return errno == ENOENT;  // another game moved it first
    }
    return false;
}

bool SameFile(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}
}  // namespace

bool Storage::LockDataFolder() {
    std::string folder = dataFolder();
    std::string path = folder + "/.lock";
    // Still held, and still the file at the lock's path: a folder removed while the game runs (and made
    // again) has lost its lock file, and the lock is taken afresh on the new one.
    if (s_LockFd >= 0 && s_LockedFolder == folder && SameFile(s_LockFd, path)) return true;
    UnlockDataFolder();
    s_LockedFolder = folder;
    std::error_code ec;
    if (s_EnsuredData == folder && !fs::is_directory(folder, ec)) s_EnsuredData.clear();
    if (s_EnsuredData != folder && EnsureFolder(folder, 0700)) s_EnsuredData = folder;
    std::string why;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NONBLOCK: a FIFO at the path is not waited on; O_NOFOLLOW: a link is not followed.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                s_LockFd = fd;
                s_NoLock.clear();
                return true;
            }
            const bool held = errno == EWOULDBLOCK;
            why = Errno();
            ::close(fd);
            if (held) {
                s_InUse = true;
                Logger::Repeated(
                    LogLevel::Error,
                    "The data folder " + folder +
                        " is in use by another Quarter Turn; this one will not write to it (progress is not saved)");
                return false;
            }
            break;
        }
        const bool notPlain = fd >= 0 || errno == ELOOP || errno == EISDIR || errno == ENXIO;
        why = fd >= 0 ? "it is not a plain file" : Errno();
        if (fd >= 0) ::close(fd);
        if (!notPlain || attempt > 0 || !MoveLockAside(path)) break;
    }
    // Without the lock nothing is written into the folder: another game may be writing there.
    s_NoLock = "cannot lock the data folder " + folder + " (" + path + ": " + why + "); progress is not saved";
    Logger::Repeated(LogLevel::Error, s_NoLock);
    return false;
}

void Storage::UnlockDataFolder() {
    if (s_LockFd >= 0) ::close(s_LockFd);  // closing the last descriptor lets the lock go
    s_LockFd = -1;
    s_InUse = false;
    s_NoLock.clear();
    s_LockedFolder.clear();
}

bool Storage::isDataFolderInUse() { return s_InUse; }

std::string Storage::lockFailure() {
    if (s_InUse) return "the data folder " + s_LockedFolder + " is in use by another Quarter Turn";
    return s_NoLock;
}

namespace {
bool InDataFolder(const std::string& path) {
    std::string normal = fs::path(path).lexically_normal().string();
    std::string folder = fs::path(Storage::dataFolder() + "/").lexically_normal().string();
    return normal.rfind(folder, 0) == 0;
}
}  // namespace

bool Storage::MayWrite(const std::string& path) {
    if (!InDataFolder(path)) return true;
    if (s_InUse) {
        Logger::Repeated(LogLevel::Error,
                         "cannot write " + path + ": the data folder is in use by another Quarter Turn");
        return false;
    }
    // Each write into the data folder holds its lock first: taken now if it was never taken, or taken
    // again when the folder or its lock file went away since.
    if (!LockDataFolder()) {
        if (!s_InUse) Logger::Repeated(LogLevel::Error, "cannot write " + path + ": the data folder is not locked");
        return false;
    }
    return true;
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
    // A folder of the data folder removed while the game runs (the player cleared it) is made again.
    if (fd < 0 && errno == ENOENT && InDataFolder(path) && EnsureFolder(folder.string(), 0700))
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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

namespace {
enum class Kept { Yes, NameTaken, Failed };

// Puts the file at `path` under the free name `aside`, never over an existing file.
Kept KeepAt(const std::string& path, const std::string& aside) {
    // link() never replaces an existing name, so two copies cannot race onto one.
    if (::link(path.c_str(), aside.c_str()) == 0) {
        ::unlink(path.c_str());
        return Kept::Yes;
    }
    if (errno == EEXIST) return Kept::NameTaken;
    if (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) {
        // A file system without hard links (the browser's data folder): the data-folder lock keeps
        // other writers out, so a rename onto a name that is checked to be free is as safe there.
        struct stat seen {};
        if (::lstat(aside.c_str(), &seen) == 0) return Kept::NameTaken;
        if (errno == ENOENT && ::rename(path.c_str(), aside.c_str()) == 0) return Kept::Yes;
    }
    return Kept::Failed;
}

std::string AsideName(const std::string& path, int n) {
    return path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
}
}  // namespace

std::optional<std::string> Storage::KeepAside(const std::string& path) {
    if (!MayWrite(path)) return std::nullopt;
    constexpr int MAX_COPIES = 100;
    for (int n = 1; n <= MAX_COPIES; ++n) {
        std::string aside = AsideName(path, n);
        Kept kept = KeepAt(path, aside);
        if (kept == Kept::Yes) return aside;
        if (kept == Kept::Failed) {
            Logger::Error("cannot keep " + path + " aside: " + Errno());
            return std::nullopt;
        }
    }
    // Every name is taken: the copy kept aside longest ago goes, so the newest damage is always kept.
    // (Keeping a copy aside changes its inode's time, so that time says when it was kept.)
    int oldest = 0;
    struct timespec oldestTime {};
    for (int n = 1; n <= MAX_COPIES; ++n) {
        struct stat info {};
        if (::lstat(AsideName(path, n).c_str(), &info) != 0) {
            oldest = n;  // gone meanwhile: a free name
            break;
        }
        if (oldest == 0 || info.st_ctim.tv_sec < oldestTime.tv_sec ||
            (info.st_ctim.tv_sec == oldestTime.tv_sec && info.st_ctim.tv_nsec < oldestTime.tv_nsec)) {
            oldest = n;
            oldestTime = info.st_ctim;
        }
    }
    std::string aside = AsideName(path, oldest);
    ::unlink(aside.c_str());
    if (KeepAt(path, aside) == Kept::Yes) {
        Logger::Warn(std::to_string(MAX_COPIES) + " damaged copies of " + path + " were kept already; the oldest, " +
                     aside + ", was replaced by this one");
        return aside;
    }
    Logger::Error("cannot keep " + path + " aside: " + Errno());
    return std::nullopt;
}

namespace {
Storage::LastingCopy s_Lasting;
bool s_LastingFailing = false;
bool s_LastingKept = false;
}  // namespace

void Storage::SetLastingCopy(LastingCopy copy) {
    s_Lasting = std::move(copy);
    s_LastingFailing = false;
    s_LastingKept = false;
}

void Storage::ReportLastingCopy(bool ok) {
    if (!ok && !s_LastingFailing) Logger::Error("the data folder could not be kept in lasting storage");
    s_LastingFailing = !ok;
}

bool Storage::isLastingCopyFailing() { return s_LastingFailing; }

void Storage::RetryLastingCopy() {
    if (s_Lasting.retry) s_Lasting.retry();
}

void Storage::KeepLastingCopy() {
    if (s_LastingKept || !s_Lasting.keep) return;
    s_LastingKept = true;
    s_Lasting.keep();
}

void Storage::SetWriteListener(std::function<void(const std::string& path)> listener) {
    s_WriteListener = std::move(listener);
}

std::optional<std::string> Storage::ReadFile(const std::string& path, uint64_t maxBytes) {
    return ReadFileLimited(path, maxBytes).bytes;
}

FileRead Storage::ReadFileLimited(const std::string& path, uint64_t maxBytes) {
    FileRead r;
    auto fail = [&](FileRead::Status status, std::string why) {
        r.status = status;
        r.why = std::move(why);
        return r;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return fail(FileRead::Status::Missing, "there is no such file");
        return fail(FileRead::Status::Unreadable, Errno());
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(FileRead::Status::Unreadable, Errno());
    if (!S_ISREG(info.st_mode))
        return fail(FileRead::Status::NotAFile,
                    S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a plain file");
    r.size = static_cast<uint64_t>(info.st_size);
    if (r.size > maxBytes)
        return fail(FileRead::Status::TooLarge,
                    "it is " + std::to_string(r.size) + " bytes, over the limit of " + std::to_string(maxBytes));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // One read of the whole size: a growing string stream copies a big table several times over. A file
    // that grows meanwhile is read up to the limit, no further.
    std::string data(static_cast<size_t>(r.size), '\0');
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(FileRead::Status::Unreadable, Errno());
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got == data.size()) {
        char more[4096];
        for (;;) {
            ssize_t n = ::read(fd, more, sizeof more);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(FileRead::Status::Unreadable, Errno());
            if (n == 0) break;
            if (got + static_cast<uint64_t>(n) > maxBytes)
                return fail(FileRead::Status::TooLarge,
                            "it grew past the limit of " + std::to_string(maxBytes) + " bytes while it was read");
            data.resize(got);
            data.append(more, static_cast<size_t>(n));
            got = data.size();
        }
    }
    data.resize(got);  // the file may have shrunk meanwhile
    r.status = FileRead::Status::Read;
    r.bytes = std::move(data);
    return r;
}

}  // namespace engine
