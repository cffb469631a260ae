// The cipher's digests, keyed digests, DES and byte forms and its hex texts (declared with EncryptUtil
// in save/encrypt_util.h): described parts of the cipher that no program uses, so they are built into the
// toolbox, which the game does not link. The saved progress uses only AesStr/UnAesStr and Base64.
#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>

#include <memory>
#include <optional>
#include <string_view>

#include "save/encrypt_util.h"

namespace {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// One CBC pass with PKCS7 padding through EVP, for every cipher of the toolbox; throws CipherError on any
// failure (bad padding included).
Bytes RunCipher(const EVP_CIPHER* cipher, const Bytes& key, const Bytes& iv, const uint8_t* in, size_t size,
                bool encrypt) {
    // DesProvider hands over null when DES could not be loaded, and this turns it into an ordinary
    // cipher failure.
    if (!cipher) throw CipherError("cipher unavailable");
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CipherError("cipher context unavailable");
    // Only pointers are passed, so key and iv must already have the cipher's lengths: 32 and 16
    // bytes for AES-256-CBC, 8 and 8 for DES-CBC. PaddedKey and DesKey produce exactly those.
    if (EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
        throw CipherError("cipher init failed");
    // Padding adds between one byte and a full block, so 16 bytes under AES become 32; the buffer
    // holds 48 in that case and is cut to the written size at the end.
    Bytes out(size + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)) + 16);
    int written = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(size)) != 1)
        throw CipherError("cipher update failed");
    // The last block is held back until this call, which checks and strips the padding when
    // decrypting; it writes after the bytes already produced.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw CipherError(encrypt ? "cipher final failed" : "Padding is invalid and cannot be removed.");
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct LibCtxFree {
    void operator()(OSSL_LIB_CTX* ctx) const { OSSL_LIB_CTX_free(ctx); }
};
struct ProviderUnload {
    void operator()(OSSL_PROVIDER* p) const { OSSL_PROVIDER_unload(p); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherFree>;

const uint8_t* Data(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }
std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Single DES lives in OpenSSL's legacy provider; a private library context keeps it away from the rest.
class DesProvider {
public:
    // The cipher is fetched only when both providers have loaded. A failed step leaves m_Cipher
    // null instead of throwing.
    DesProvider() {
        m_Ctx.reset(OSSL_LIB_CTX_new());
        if (!m_Ctx) return;
        m_Legacy.reset(OSSL_PROVIDER_load(m_Ctx.get(), "legacy"));
        m_Default.reset(OSSL_PROVIDER_load(m_Ctx.get(), "default"));
        if (m_Legacy && m_Default) m_Cipher.reset(EVP_CIPHER_fetch(m_Ctx.get(), "DES-CBC", nullptr));
    }
    ~DesProvider() {
        // The cipher and providers come from the context, so it is freed last.
        m_Cipher.reset();
        m_Legacy.reset();
        m_Default.reset();
        m_Ctx.reset();
    }
    const EVP_CIPHER* cipher() const { return m_Cipher.get(); }

    static DesProvider& Get() {
        // Built on first use and kept until the process ends, so a failed load is not tried again.
        static DesProvider s_Provider;
        return s_Provider;
    }

private:
    std::unique_ptr<OSSL_LIB_CTX, LibCtxFree> m_Ctx;
    std::unique_ptr<OSSL_PROVIDER, ProviderUnload> m_Legacy, m_Default;
    CipherPtr m_Cipher;
};

// Gives uppercase hex without separators, two characters a byte: 32 for MD5, 64 for SHA-256, 128
// for SHA-512.
std::string DigestHex(const EVP_MD* md, std::string_view source) {
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(source.data(), source.size(), digest, &size, md, nullptr) != 1) throw CipherError("digest failed");
    return EncryptUtil::Bytes2Str(Bytes(digest, digest + size), "{0:X2}");
}

std::string HmacHex(const EVP_MD* md, std::string_view value, std::string_view key) {
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(md, key.data(), static_cast<int>(key.size()), Data(value), value.size(), digest, &size))
        throw CipherError("hmac failed");
    return EncryptUtil::Bytes2Str(Bytes(digest, digest + size), "{0:X2}");
}

// The first `count` characters of a UTF-8 text (by code point), then spaces up to `count`, as UTF-8 bytes
// cut to `count`.
Bytes PaddedKey(std::string_view text, size_t count) {
    std::string padded(text);
    // Counts characters by leaving out UTF-8 continuation bytes, but the cut below is by bytes.
    // With count 16, "é" is one character in two bytes, so 15 spaces make 17 bytes and the last is
    // dropped. A character takes at least one byte, so the padded text is never shorter than
    // count.
    size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    if (chars < count) padded.append(count - chars, ' ');
    return Bytes(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(count));
}

// DES keys are the ASCII bytes of the first 8 characters; a shorter text cannot make a key.
Bytes DesKey(std::string_view text) {
    Bytes key;
    // A character outside ASCII becomes one "?", because its continuation bytes are skipped:
    // "né345678" gives the eight bytes n?345678. Characters after the eighth are ignored.
    for (size_t i = 0; i < text.size() && key.size() < 8; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        key.push_back(c < 0x80 ? c : '?');
    }
    if (key.size() < 8) throw CipherError("Specified key is not a valid size for this algorithm.");
    return key;
}

// The value of one hex digit in either case, or -1, which callers must test before combining two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string EncryptUtil::Md532(NullableText value) { return DigestHex(EVP_md5(), value.get()); }

std::string EncryptUtil::Md532(NullableText value, NullableText salt) {
    // Only a null salt gives the plain digest. Otherwise the salt goes in brackets after the
    // value, so "ab" with salt "c" hashes ab『c』.
    if (salt.isNull()) return Md532(value);
    std::string salted(value.get());
    salted += "『";
    salted += salt.get();
    salted += "』";
    return DigestHex(EVP_md5(), salted);
}

std::string EncryptUtil::Sha1(NullableText value) { return DigestHex(EVP_sha1(), value.get()); }
std::string EncryptUtil::Sha256(NullableText value) { return DigestHex(EVP_sha256(), value.get()); }
std::string EncryptUtil::Sha512(NullableText value) { return DigestHex(EVP_sha512(), value.get()); }

std::string EncryptUtil::HmacSha1(NullableText value, std::string_view keyVal) {
    return HmacHex(EVP_sha1(), value.get(), keyVal);
}
std::string EncryptUtil::HmacSha256(NullableText value, std::string_view keyVal) {
    return HmacHex(EVP_sha256(), value.get(), keyVal);
}
std::string EncryptUtil::HmacSha384(NullableText value, std::string_view keyVal) {
    return HmacHex(EVP_sha384(), value.get(), keyVal);
}
std::string EncryptUtil::HmacSha512(NullableText value, std::string_view keyVal) {
    return HmacHex(EVP_sha512(), value.get(), keyVal);
}
std::string EncryptUtil::HmacMd5(NullableText value, std::string_view keyVal) {
    return HmacHex(EVP_md5(), value.get(), keyVal);
}

// UnAesByte must be given the same two texts, since nothing about them is stored in the result. A
// failure in RunCipher comes back as nullopt, not as an exception.
std::optional<Bytes> EncryptUtil::AesByte(const Bytes& data, std::string_view keyVal, std::string_view ivVal) {
    try {
        return RunCipher(EVP_aes_256_cbc(), PaddedKey(keyVal, 32), PaddedKey(ivVal, 16), data.data(), data.size(),
                         true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Bytes> EncryptUtil::UnAesByte(const Bytes& data, std::string_view keyVal, std::string_view ivVal) {
    try {
        return RunCipher(EVP_aes_256_cbc(), PaddedKey(keyVal, 32), PaddedKey(ivVal, 16), data.data(), data.size(),
                         false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Writes the cipher bytes as uppercase hex pairs joined by dashes, the form UnDes reads. Five
// bytes of text pad to one 8-byte block and give 23 characters. A short key or iv, or a missing
// cipher, returns DES_FAILED.
std::string EncryptUtil::Des(std::string_view value, std::string_view keyVal, std::string_view ivVal) {
    try {
        Bytes cipher =
            RunCipher(DesProvider::Get().cipher(), DesKey(keyVal), DesKey(ivVal), Data(value), value.size(), true);
        std::string out;
        for (size_t i = 0; i < cipher.size(); ++i) {
            if (i) out.push_back('-');
            out += fmt::format("{:02X}", cipher[i]);
        }
        return out;
    } catch (const std::exception&) {
        return DES_FAILED;
    }
}

std::string EncryptUtil::UnDes(std::string_view value, std::string_view keyVal, std::string_view ivVal) {
    try {
        Bytes cipher;
        size_t start = 0;
        // The bound includes the end so that the empty part after a trailing dash is seen and
        // refused: "0A-" returns UNDES_FAILED, as does an empty text.
        while (start <= value.size()) {
            size_t dash = value.find('-', start);
            std::string_view part = value.substr(start, dash == std::string_view::npos ? dash : dash - start);
            if (part.size() != 2 || HexDigit(part[0]) < 0 || HexDigit(part[1]) < 0) return UNDES_FAILED;
            cipher.push_back(static_cast<uint8_t>(HexDigit(part[0]) * 16 + HexDigit(part[1])));
            if (dash == std::string_view::npos) break;
            start = dash + 1;
        }
        return ToText(
            RunCipher(DesProvider::Get().cipher(), DesKey(keyVal), DesKey(ivVal), cipher.data(), cipher.size(), false));
    } catch (const std::exception&) {
        return UNDES_FAILED;
    }
}

// Spaces are dropped wherever they stand, so "0A FF" and "0AF F" both give bytes 10 and 255. Bad
// input, dashes included, throws std::invalid_argument here, where UnDes returns a failure text.
Bytes EncryptUtil::Str2Bytes(std::string_view source) {
    std::string digits;
    for (char c : source)
        if (c != ' ') digits.push_back(c);
    if (digits.size() % 2 != 0) throw std::invalid_argument("Str2Bytes: odd number of hex digits");
    Bytes out;
    for (size_t i = 0; i < digits.size(); i += 2) {
        int hi = HexDigit(digits[i]), lo = HexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("Str2Bytes: not a hex digit");
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string EncryptUtil::Bytes2Str(const Bytes& source, std::string_view formatStr) {
    // Accept the familiar "X2"/"x2" byte patterns beside fmt's own syntax.
    std::string pattern(formatStr);
    // "{0:X2}" becomes "{0:02X}", so byte 10 prints as "0A". A match is four characters long and
    // its replacement no longer matches, so searching on from the same place comes to an end.
    for (auto [from, to] : {std::pair{":X2}", ":02X}"}, std::pair{":x2}", ":02x}"}}) {
        for (size_t at = pattern.find(from); at != std::string::npos; at = pattern.find(from, at))
            pattern.replace(at, 4, to);
    }
    std::string out;
    // The pattern is applied to each byte, so text around the braces repeats with it.
    for (uint8_t b : source) out += fmt::format(fmt::runtime(pattern), b);
    return out;
}
