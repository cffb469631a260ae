#include "save/encrypt_util.h"

// The block cipher alone (OpenSSL's AES key schedule and CBC loop) and its Base64 blocks: the cipher
// machinery of EVP would bring its providers, their look-ups and every other cipher into the browser's
// program with it. The low-level AES calls are marked deprecated in OpenSSL 3 but are there, and the
// same, on every platform the game is built for.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

namespace {

const uint8_t* Data(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }
std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

constexpr std::string_view SPACE = " \t\r\n";

std::string_view TrimSpace(std::string_view text) {
    size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

// OpenSSL's block decoder checks the alphabet, but it reads '=' anywhere as zero bits, counts the padding
// as bytes and takes '-' as an end mark; so the padding and the '-' are checked here, or a damaged save
// would decode to a different text instead of failing. Nothing for text that is not Base64 without breaks.
std::optional<Bytes> DecodeUnbroken(std::string_view text) {
    size_t size = text.size(), pad = text.find('=');
    if (pad == std::string_view::npos) pad = size;
    if (size % 4 != 0 || pad + 2 < size || text.find_first_not_of('=', pad) != std::string_view::npos ||
        text.find('-') != std::string_view::npos)
        return std::nullopt;
    Bytes out(size / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), Data(text), static_cast<int>(size));
    if (written < 0) return std::nullopt;
    out.resize(static_cast<size_t>(written) - (size - pad));
    return out;
}

constexpr size_t BLOCK = AES_BLOCK_SIZE;

// AES-128-CBC of the bytes with PKCS7 padding: 1 to 16 bytes, each holding their count, always added.
Bytes Encipher128(const Bytes& key, const Bytes& iv, const uint8_t* in, size_t size) {
    AES_KEY schedule;
    if (AES_set_encrypt_key(key.data(), 128, &schedule) != 0) throw CipherError("cipher init failed");
    const size_t pad = BLOCK - size % BLOCK;
    Bytes out(in, in + size);
    out.insert(out.end(), pad, static_cast<uint8_t>(pad));
    uint8_t chain[BLOCK];
    std::copy(iv.begin(), iv.begin() + BLOCK, chain);
    AES_cbc_encrypt(out.data(), out.data(), out.size(), &schedule, chain, AES_ENCRYPT);
    return out;
}

// The inverse; the padding is checked whole (every padding byte holds the count, 1 to 16), so a damaged
// or wrongly keyed text fails instead of reading as a shorter one.
Bytes Decipher128(const Bytes& key, const Bytes& iv, const uint8_t* in, size_t size) {
    if (size == 0 || size % BLOCK != 0) throw CipherError("Padding is invalid and cannot be removed.");
    AES_KEY schedule;
    if (AES_set_decrypt_key(key.data(), 128, &schedule) != 0) throw CipherError("cipher init failed");
    Bytes out(size);
    uint8_t chain[BLOCK];
    std::copy(iv.begin(), iv.begin() + BLOCK, chain);
    AES_cbc_encrypt(in, out.data(), size, &schedule, chain, AES_DECRYPT);
    const uint8_t pad = out.back();
    bool good = pad >= 1 && pad <= BLOCK;
    for (size_t i = 0; good && i < pad; ++i) good = out[size - 1 - i] == pad;
    if (!good) throw CipherError("Padding is invalid and cannot be removed.");
    out.resize(size - pad);
    return out;
}

}  // namespace

std::string_view NullableText::get() const {
    if (m_Null) throw ArgumentNullError();
    return m_Text;
}

std::string EncryptUtil::EncodeBase64(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(INT_MAX / 4 * 3)) throw CipherError("text too long for Base64");
    std::string out((size + 2) / 3 * 4 + 1, '\0');  // EVP_EncodeBlock writes a closing NUL
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<size_t>(written));
    return out;
}

Bytes EncryptUtil::DecodeBase64(std::string_view text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) throw CipherError("The input is not a valid Base-64 string.");
    std::optional<Bytes> bytes = DecodeUnbroken(TrimSpace(text));
    if (!bytes && text.find_first_of(SPACE) != std::string_view::npos) {
        // Hand-edited files carry line breaks and spaces between groups.
        std::string joined;
        joined.reserve(text.size());
        for (char c : text)
            if (SPACE.find(c) == std::string_view::npos) joined.push_back(c);
        bytes = DecodeUnbroken(joined);
    }
    if (!bytes) throw CipherError("The input is not a valid Base-64 string.");
    return std::move(*bytes);
}

Bytes EncryptUtil::FormatByte(std::string_view strVal) {
    std::string base64 = EncodeBase64(Data(strVal), strVal.size());
    if (base64.size() < 16) throw CipherError("Key or IV text too short: at least 10 bytes are needed.");
    Bytes out(16);
    for (size_t i = 0; i < 16; ++i) {
        char c = base64[i];
        out[i] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return out;
}

std::string EncryptUtil::AesStr(NullableText value, std::string_view keyVal, std::string_view ivVal) {
    std::string_view plain = value.get();
    Bytes key = FormatByte(keyVal), iv = FormatByte(ivVal);
    Bytes cipher = Encipher128(key, iv, Data(plain), plain.size());
    return EncodeBase64(cipher.data(), cipher.size());
}

std::string EncryptUtil::UnAesStr(NullableText value, std::string_view keyVal, std::string_view ivVal) {
    Bytes key = FormatByte(keyVal), iv = FormatByte(ivVal);
    Bytes cipher = DecodeBase64(value.get());
    return ToText(Decipher128(key, iv, cipher.data(), cipher.size()));
}

std::string EncryptUtil::Base64(std::string_view value) { return EncodeBase64(Data(value), value.size()); }

std::string EncryptUtil::UnBase64(std::string_view value) { return ToText(DecodeBase64(value)); }
