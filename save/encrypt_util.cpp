#include "save/encrypt_util.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <optional>
#include <string_view>

#include "save/cipher_pass.h"

namespace {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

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

}  // namespace

namespace cipher_pass {

Bytes RunCipher(const EVP_CIPHER* cipher, const Bytes& key, const Bytes& iv, const uint8_t* in, size_t size,
                bool encrypt) {
    if (!cipher) throw CipherError("cipher unavailable");
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CipherError("cipher context unavailable");
    if (EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
        throw CipherError("cipher init failed");
    Bytes out(size + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)) + 16);
    int written = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(size)) != 1)
        throw CipherError("cipher update failed");
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw CipherError(encrypt ? "cipher final failed" : "Padding is invalid and cannot be removed.");
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace cipher_pass

using cipher_pass::RunCipher;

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
    Bytes cipher = RunCipher(EVP_aes_128_cbc(), key, iv, Data(plain), plain.size(), true);
    return EncodeBase64(cipher.data(), cipher.size());
}

std::string EncryptUtil::UnAesStr(NullableText value, std::string_view keyVal, std::string_view ivVal) {
    Bytes key = FormatByte(keyVal), iv = FormatByte(ivVal);
    Bytes cipher = DecodeBase64(value.get());
    return ToText(RunCipher(EVP_aes_128_cbc(), key, iv, cipher.data(), cipher.size(), false));
}

std::string EncryptUtil::Base64(std::string_view value) { return EncodeBase64(Data(value), value.size()); }

std::string EncryptUtil::UnBase64(std::string_view value) { return ToText(DecodeBase64(value)); }
