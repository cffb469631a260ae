/*
 * Turns a name into a stable number in two stateless steps: UTF-8 bytes are decoded to UTF-16
 * units, then the units are mixed into two running values that are joined at the end.
 */
#include "save/string_hash.h"

int32_t StringHash::Of(std::u16string_view units) {
    uint32_t h1 = 5381, h2 = 5381;
    for (size_t i = 0; i < units.size(); ++i) {
        // A zero unit ends the name; units after it do not count.
        if (units[i] == 0) break;
        uint32_t& h = (i % 2 == 0) ? h1 : h2;
        // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined. For the
        // lone unit 'a' (97), h1 becomes (5381 * 33) ^ 97 = 177604 and h2 stays 5381.
        h = (h * 33u) ^ static_cast<uint32_t>(units[i]);
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

int32_t StringHash::OfUtf8(std::string_view text) { return Of(ToUtf16(text)); }

std::u16string StringHash::ToUtf16(std::string_view text) {
    std::u16string out;
    size_t i = 0;
    auto byteAt = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        unsigned char c = byteAt(i);
        uint32_t cp;
        size_t len;
        if (c < 0x80)
            cp = c, len = 1;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, len = 2;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, len = 3;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, len = 4;
        else
            cp = 0xFFFD, len = 0;
        bool ok = len > 0 && i + len <= text.size();
        for (size_t k = 1; ok && k < len; ++k) {
            if ((byteAt(i + k) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (byteAt(i + k) & 0x3F);
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Only one byte is passed over, so a cut-off E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        i += len;
        // Needs a surrogate pair: U+1F600 leaves 0xF600, giving D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}
