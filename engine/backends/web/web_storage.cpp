#include "engine/backends/web/web_storage.h"

#include <emscripten.h>

#include "engine/backends/web/web_app.h"
#include "engine/log.h"
#include "engine/storage.h"

// The page side lives in page/qt_library.js.
extern "C" {
int qt_storage_read_only();
int qt_storage_kept();
void qt_storage_sync();
void qt_storage_persist();
}

namespace engine {

namespace {
bool s_Written = false;
bool s_ReadOnly = false;
}  // namespace

bool WebStorage::Begin() {
    s_ReadOnly = qt_storage_read_only() != 0;
    if (s_ReadOnly) Logger::Warn("The game is open in another tab: progress made here is not kept");
    if (!s_ReadOnly && qt_storage_kept() == 0) {
        // No IndexedDB at all (a locked-down or private browser): the game plays, and the page says so.
        s_ReadOnly = true;
        Logger::Warn("This browser keeps no data for the game: progress made here is not kept");
    }
    Storage::SetWriteListener([](const std::string&) { s_Written = true; });
    Storage::SetLastingCopy({.retry = [] { Flush(); }, .keep = [] { qt_storage_persist(); }});
    return !s_ReadOnly;
}

bool WebStorage::readOnly() { return s_ReadOnly; }

void WebStorage::FlushIfWritten() {
    if (s_Written) Flush();
}

void WebStorage::Flush() {
    s_Written = false;
    if (!s_ReadOnly) qt_storage_sync();
}

}  // namespace engine

// The page's answer to a copy of the data folder to IndexedDB: 1 taken, 0 refused (quota, private
// mode, storage evicted, a closed database). A refusal is a failed save, as a full disk is.
// The answer may change what the game shows (a save that failed): the next frame runs.
extern "C" EMSCRIPTEN_KEEPALIVE void qt_web_storage_result(int ok) {
    engine::Storage::ReportLastingCopy(ok != 0);
    if (auto* app = engine::WebApp::current()) app->Wake();
}
