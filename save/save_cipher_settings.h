// The key text and IV text that encipher the saved data. They default to the shipped pair and can be
// replaced through the environment (QT_SAVE_KEY, QT_SAVE_IV) or by the host; files written under one pair
// read back only under the same pair. The texts are never logged.
#pragma once
#include <string>

class SaveCipherSettings {
public:
    static constexpr const char* DEFAULT_KEY_TEXT = "plamtorquen";
    static constexpr const char* DEFAULT_IV_TEXT = "brumvelotad";
    static constexpr const char* KEY_ENV = "QT_SAVE_KEY";
    static constexpr const char* IV_ENV = "QT_SAVE_IV";
    // A shorter text cannot make a 16-byte key.
    static constexpr size_t MIN_TEXT_BYTES = 10;

    static const std::string& keyText();
    static const std::string& ivText();
    // Replaces both texts; a text shorter than MIN_TEXT_BYTES is refused with a warning. Returns whether set.
    static bool SetTexts(std::string keyText, std::string ivText);
    // Back to the environment or the shipped pair on next use.
    static void Reset();
};
