// The --ads text of the command line (and the script's ads line): any text is settings or one error
// line, a refused text leaves the settings as they were, and accepted settings written back read the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/ads_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<GameSDK::AdsSettings> settings = GameSDK::AdsSettings::Parse(text, error);
    if (!settings) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    if (!(settings->duration >= 0)) __builtin_trap();
    std::string written = settings->ToString();
    std::string again;
    std::optional<GameSDK::AdsSettings> reread = GameSDK::AdsSettings::Parse(written, again);
    if (!reread || reread->ToString() != written) __builtin_trap();
    return 0;
}
