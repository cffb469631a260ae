#include "engine/backends/web/web_storage.h"

#include "engine/log.h"
#include "engine/storage.h"

// The page side lives in page/qt_library.js.
extern "C" {
int qt_storage_read_only();
void qt_storage_sync();
}

namespace engine {

namespace {
bool s_Written = false;
bool s_ReadOnly = false;
}  // namespace

bool WebStorage::Begin() {
    s_ReadOnly = qt_storage_read_only() != 0;
    if (s_ReadOnly) Logger::Warn("The game is open in another tab: progress made here is not kept");
    Storage::SetWriteListener([](const std::string&) { s_Written = true; });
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
