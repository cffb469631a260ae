// A small PNG encoder for screenshots: 8-bit RGBA with the CRC-32 and Adler-32 checksums the format
// requires. Screenshots are deflated through zlib (rows filtered against the row above, which turns the
// game's flat colours into runs of zeros); stored blocks write the raw rows as they are.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

enum class PngBlocks { Stored, Deflated };

// `rgba` holds `height` rows of `width` pixels, 4 bytes each (R, G, B, A), rows `pitch` bytes apart.
std::string EncodePng(int width, int height, const uint8_t* rgba, int pitch, PngBlocks blocks = PngBlocks::Deflated);
// Writes the file; false (and an error in the log) when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, int pitch,
              PngBlocks blocks = PngBlocks::Deflated);

}  // namespace engine
