// The panel list (config/UIConfig.json): any text parses to a list or to one error line, and a list
// that parses names only panels the game has.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ui_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<UIConfig> config = UIConfig::Parse(text, error);
    if (config.has_value() == !error.empty()) __builtin_trap();
    if (!config) {
        if (error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    for (const UIConfigData& entry : config->uiConfigList) {
        int id = static_cast<int>(entry.id);
        if (id < static_cast<int>(UIId::None) || id > static_cast<int>(UIId::LogoPanel)) __builtin_trap();
        (void)config->GetUIPanelPath(entry.id);
    }
    return 0;
}
