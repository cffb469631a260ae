// The stable 32-bit hash that names enciphered data files: two interleaved times-33 XOR streams over
// the name's UTF-16 code units, so the name of a file never changes between builds or platforms.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class StringHash {
public:
    static int32_t Of(std::u16string_view units);
    // The UTF-8 text's UTF-16 code units hashed (malformed bytes count as U+FFFD).
    static int32_t OfUtf8(std::string_view text);
    static std::u16string ToUtf16(std::string_view text);
};
