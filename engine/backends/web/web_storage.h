// The data folder in a browser lives in IndexedDB. Before the program starts, the page mounts the
// folder and fills it from the database (page/main.js); afterwards every write lands in memory first
// and the folder is copied back to the database at the end of the frame that wrote it. One copy is
// one database transaction, so a tab closed or reloaded in the middle of it leaves the previous copy
// whole: progress is never half-written.
//
// Only one tab of a browser profile writes: the page asks for a lock on the profile, and a tab that
// does not get it (the game is open in another tab) plays without copying anything back.
#pragma once
#include <string>

namespace engine {

class WebStorage {
public:
    // The data folder's path in the browser's file system.
    static constexpr const char* DATA_FOLDER = "/data";

    // Starts listening to the engine's writes. False when another tab holds the profile.
    static bool Begin();
    static bool readOnly();
    // Copies the folder to the database when something was written since the last copy.
    static void FlushIfWritten();
    // Copies the folder now (the tab is being hidden or closed).
    static void Flush();
};

}  // namespace engine
