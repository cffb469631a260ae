// A small PNG encoder for screenshots: 8-bit RGBA, filter 0, stored (uncompressed) deflate blocks,
// with the CRC-32 and Adler-32 checksums the format requires. Big files, but no library needed.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

// `rgba` holds `height` rows of `width` pixels, 4 bytes each (R, G, B, A), rows `pitch` bytes apart.
std::string EncodePng(int width, int height, const uint8_t* rgba, int pitch);
// Writes the file; false (and an error in the log) when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, int pitch);

}  // namespace engine
