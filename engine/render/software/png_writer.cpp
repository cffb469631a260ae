/*
 * Turns rows of RGBA pixels into a PNG held in a string and writes it to disk. EncodePng filters
 * the rows, packs them into one zlib stream and wraps header, data and end marker with Chunk,
 * which adds each length and checksum. WritePng encodes everything before it opens the file. The
 * helpers append to strings and share no state but the CRC table, built on first use.
 */
#include "engine/render/software/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "engine/log.h"

namespace engine {

namespace {

// Each entry is a byte run through eight steps of the reflected CRC-32: 128 shifts down to 1 in
// seven of them, and the eighth gives 0xedb88320.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t Crc(const std::string& data, size_t from) {
    uint32_t c = 0xffffffffu;
    for (size_t i = from; i < data.size(); ++i) c = CrcTable()[(c ^ static_cast<uint8_t>(data[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void Put32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The length counts the body alone while the CRC covers type and body, so start is taken after the
// length is written.
void Chunk(std::string& out, const char* type, const std::string& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    out.append(type, 4);
    out += body;
    Put32(out, Crc(out, start));
}

// zlib stream of stored blocks of at most 65535 bytes, with the Adler-32 of the raw data.
std::string StoredStream(const std::string& raw) {
    std::string z;
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    // Runs at least once, so empty input still gets its final block. For 70000 bytes the blocks
    // hold 65535 and 4465; the second header is 01 71 11 8e ee: last flag, length, then its
    // complement, low bytes first.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xff));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xff));
        z.push_back(static_cast<char>((~n >> 8) & 0xff));
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

// The same through zlib; empty when zlib fails, and the caller falls back to stored blocks.
std::string DeflatedStream(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string z(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    z.resize(size);
    return z;
}

}  // namespace

std::string EncodePng(int width, int height, const uint8_t* rgba, int pitch, PngBlocks blocks) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (rowBytes + 1));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
        if (blocks == PngBlocks::Stored || y == 0) {
            raw.push_back(0);  // no filter
            raw.append(reinterpret_cast<const char*>(row), rowBytes);
            continue;
        }
        // The difference wraps modulo 256: 10 under 250 is stored as 16, and 250 + 16 wraps back
        // to 10 on reading.
        raw.push_back(2);  // "up": each byte less the byte above it
        const uint8_t* above = row - pitch;
        for (size_t i = 0; i < rowBytes; ++i) raw.push_back(static_cast<char>(static_cast<uint8_t>(row[i] - above[i])));
    }
    std::string z;
    if (blocks == PngBlocks::Deflated) z = DeflatedStream(raw);
    // A finished zlib stream is never empty, so for Deflated this means failure; the retry as
    // Stored cannot recurse again.
    if (z.empty()) {
        if (blocks == PngBlocks::Deflated) {
            // Stored blocks need unfiltered rows.
            return EncodePng(width, height, rgba, pitch, PngBlocks::Stored);
        }
        z = StoredStream(raw);
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, int pitch, PngBlocks blocks) {
    std::string data = EncodePng(width, height, rgba, pitch, blocks);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A failure here is left for fopen to show; ec only keeps it from throwing.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Logger::Error("Cannot write screenshot: " + path);
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so that the file is closed after a short write too; buffered data that
    // fails to land at closing also makes the result false.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Logger::Error("Cannot write screenshot: " + path);
    return ok;
}

}  // namespace engine
