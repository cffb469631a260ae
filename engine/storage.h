// Where the game's files live: the private data folder (progress, preferences) and the read-only asset
// folder shipped with the game; plus whole-file reading and crash-safe writing.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a read of a whole file found. `why` is one line for a message ("it is not a plain file", ...).
struct FileRead {
    enum class Status { Read, Missing, NotAFile, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::optional<std::string> bytes;  // set when read
    uint64_t size = 0;                 // the file's size when it was looked at
    std::string why;
};

class Storage {
public:
    // The default limit of ReadFile: no file the game reads for itself is anywhere near it.
    static constexpr uint64_t DEFAULT_READ_LIMIT = 64ull << 20;

    // $XDG_DATA_HOME/quarterturn, else ~/.local/share/quarterturn, unless overridden. Created owner-only
    // (0700) the first time it is asked for. No trailing slash.
    static std::string dataFolder();
    static void SetDataFolder(std::string folder);
    // The shipped asset folder (the build's res/ unless overridden). No trailing slash.
    static std::string assetFolder();
    static void SetAssetFolder(std::string folder);
    // Forgets both overrides.
    static void ResetFolders();

    // Takes a kernel lock (flock) on the data folder for this process; it dies with the process, so a
    // crashed game never leaves the folder locked. When another running game holds it, the folder is
    // marked in use: an error line says so, and no write of this process goes into the folder (it would
    // replace the other game's newer progress with this one's stale record). False then. A lock path that
    // is not a plain file is moved aside and the lock taken afresh; when the lock cannot be had at all the
    // game plays without writing into the folder (false, with the reason in lockFailure()). A held lock
    // whose file went away (the folder removed while the game runs) is taken again on a fresh file.
    static bool LockDataFolder();
    // Lets the lock go (the end of a run in a process that runs several).
    static void UnlockDataFolder();
    // Another running game holds the data folder: nothing may be written into it.
    static bool isDataFolderInUse();
    // Why the data folder is not locked by this game (in use, or its lock could not be made); empty when
    // it is. Nothing is written into a folder this game has not locked.
    static std::string lockFailure();
    // False, with the reason logged, when `path` lies in the data folder and this game does not hold its
    // lock (taken here when it can be).
    static bool MayWrite(const std::string& path);

    // Writes a temporary file beside `path`, flushes it to disk and renames it over `path`, so a crash
    // leaves either the old or the new file, never a torn one. On failure the old file is intact, the
    // reason is logged as an error and false is returned. The parent folder must exist.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes);
    // Moves an unreadable file out of the way of the next save, to `path`.damaged (or .damaged-2, -3, ...
    // when an earlier one is there: a second damage never replaces the copy of the first). Returns the
    // new path, or none (with an error logged) when it could not be moved.
    static std::optional<std::string> KeepAside(const std::string& path);
    // Told the path of every file WriteFileAtomic has written (a browser copies the data folder to
    // lasting storage then). Empty to stop.
    static void SetWriteListener(std::function<void(const std::string& path)> listener);
    // A lasting copy of the data folder kept elsewhere (the browser's IndexedDB): a write is saved only
    // once that copy took it. The backend that keeps it says how each copy went; while the latest failed
    // the game treats its progress as unsaved, and a retry asks the backend to copy again. `keep` asks
    // the browser to keep the copy for good (called once, at the first pass).
    struct LastingCopy {
        std::function<void()> retry;
        std::function<void()> keep;
    };
    static void SetLastingCopy(LastingCopy copy);
    static void ReportLastingCopy(bool ok);
    static bool isLastingCopyFailing();
    static void RetryLastingCopy();
    static void KeepLastingCopy();

    // The whole file, or none when it is missing, unreadable, not a plain file (a folder, a FIFO, a
    // device) or longer than `maxBytes`. The size is checked before anything is read, and a FIFO is never
    // waited on: the file is opened without blocking and looked at first.
    static std::optional<std::string> ReadFile(const std::string& path, uint64_t maxBytes = DEFAULT_READ_LIMIT);
    // The same, saying what it found.
    static FileRead ReadFileLimited(const std::string& path, uint64_t maxBytes);
    // Creates the folder and missing parents: the parents it makes get 0700 and the last one `mode`,
    // whatever the umask. False with an error log on failure.
    static bool EnsureFolder(const std::string& folder, unsigned mode = 0700);
};

}  // namespace engine
