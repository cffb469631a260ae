/*
 * Holds the pair of texts used to encipher saved data in one process-wide optional. The getters
 * fill it on first use through Resolve, SetTexts overwrites it, and Reset empties it so that the
 * next getter reads the environment again.
 */
#include "save/save_cipher_settings.h"

#include <cstdlib>
#include <optional>

#include "frame/log.h"

namespace {

struct Texts {
    std::string key, iv;
};

std::optional<Texts>& Current() {
    static std::optional<Texts> s_Texts;
    return s_Texts;
}

std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset and gives no warning.
    if (!value || !*value) return fallback;
    std::string text(value);
    if (text.size() < SaveCipherSettings::MIN_TEXT_BYTES) {
        GameFrame::Log::w(std::string(name) + " is shorter than 10 bytes; the shipped text is used.");
        return fallback;
    }
    return text;
}

const Texts& Resolve() {
    auto& texts = Current();
    // Each text falls back on its own, so an environment key can end up beside the shipped IV.
    // Later changes to the environment go unseen until Reset.
    if (!texts)
        texts = Texts{FromEnvironment(SaveCipherSettings::KEY_ENV, SaveCipherSettings::DEFAULT_KEY_TEXT),
                      FromEnvironment(SaveCipherSettings::IV_ENV, SaveCipherSettings::DEFAULT_IV_TEXT)};
    return *texts;
}

}  // namespace

const std::string& SaveCipherSettings::keyText() { return Resolve().key; }
const std::string& SaveCipherSettings::ivText() { return Resolve().iv; }

bool SaveCipherSettings::SetTexts(std::string keyText, std::string ivText) {
    if (keyText.size() < MIN_TEXT_BYTES || ivText.size() < MIN_TEXT_BYTES) {
        GameFrame::Log::w("Save cipher texts must be at least 10 bytes long; the current ones are kept.");
        return false;
    }
    Current() = Texts{std::move(keyText), std::move(ivText)};
    return true;
}

// Destroys the held strings, so references from keyText or ivText must not be kept across this
// call.
void SaveCipherSettings::Reset() { Current().reset(); }
