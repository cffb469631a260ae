// Reads back the PNG files our own writer makes (one IDAT, filters none and up), for tests that look
// at written frames.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace png_read {

inline uint32_t Get32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint8_t>(s[at + 3]);
}

// The pixels back out of an encoded PNG of ours (one IDAT, filters none and up), or empty.
inline std::vector<uint8_t> DecodeOurPng(const std::string& png, int w, int h) {
    size_t at = 8;
    std::string idat;
    while (at + 8 <= png.size()) {
        uint32_t len = Get32(png, at);
        if (png.compare(at + 4, 4, "IDAT") == 0) idat += png.substr(at + 8, len);
        at += 12 + len;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> raw(h * (rowBytes + 1));
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
        size != raw.size())
        return {};
    std::vector<uint8_t> px(h * rowBytes);
    for (int y = 0; y < h; ++y) {
        uint8_t filter = raw[y * (rowBytes + 1)];
        for (size_t i = 0; i < rowBytes; ++i) {
            uint8_t v = raw[y * (rowBytes + 1) + 1 + i];
            if (filter == 2 && y > 0)
                v = static_cast<uint8_t>(v + px[(y - 1) * rowBytes + i]);
            else if (filter != 0)
                return {};
            px[y * rowBytes + i] = v;
        }
    }
    return px;
}

}  // namespace png_read
