// The stored text of the key-value settings ("|key:value|key:value"): any text must load, every key
// must read back in every type, and what is written must load to the same entries.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolbox/data_record_default.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    DataRecord_Default record;
    record.SetSerizlizeData(text);
    std::string written = record.GetSerializeData();

    DataRecord_Default again;
    again.SetSerizlizeData(written);
    if (again.GetSerializeData() != written) __builtin_trap();
    if (again.cellCount() != record.cellCount()) __builtin_trap();

    // Typed reads of whatever the keys hold.
    size_t start = 0;
    while (start < text.size()) {
        size_t bar = text.find('|', start);
        std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        std::string key = piece.substr(0, piece.find(':'));
        (void)record.GetInt(key, 7);
        (void)record.GetFloat(key, 0.5f);
        (void)record.GetBool(key, true);
        (void)record.GetString(key, "");
        record.AddInt(key, 1);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return 0;
}
