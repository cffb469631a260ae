// Digests, keyed digests, symmetric ciphers and Base64 on texts. The saved data uses AesStr/UnAesStr;
// the rest is toolbox: the digests, keyed digests, AesByte/UnAesByte, DES, Str2Bytes and Bytes2Str are
// built into qt_toolbox (toolbox/encrypt_util_toolbox.cpp), which the game does not link. Digest results
// are upper-case hex without separators.
//
// Texts that may be missing are passed as NullableText (a null `const char*` or nullptr is "no text");
// operations that need a text throw ArgumentNullError for it.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class ArgumentNullError : public std::invalid_argument {
public:
    ArgumentNullError() : std::invalid_argument(TEXT) {}
    static constexpr const char* TEXT = "未将对象引用设置到对象的实例。";
};

// A cipher or decoding step failed (bad Base64, wrong key, damaged text, too short a key text).
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text argument that may be absent.
class NullableText {
public:
    NullableText(std::nullptr_t) {}
    NullableText(const char* text) : m_Null(text == nullptr), m_Text(text ? std::string_view(text) : "") {}
    NullableText(std::string_view text) : m_Null(false), m_Text(text) {}
    NullableText(const std::string& text) : m_Null(false), m_Text(text) {}

    bool isNull() const { return m_Null; }
    // The text; throws ArgumentNullError when absent.
    std::string_view get() const;

private:
    bool m_Null = true;
    std::string_view m_Text;
};

using Bytes = std::vector<uint8_t>;

class EncryptUtil {
public:
    static constexpr const char* DES_FAILED = "转换出错！";
    static constexpr const char* UNDES_FAILED = "解密出错！";

    // AES-128-CBC/PKCS7 of the UTF-8 text, as Base64. Key and IV come from FormatByte.
    static std::string AesStr(NullableText value, std::string_view keyVal, std::string_view ivVal);
    // Inverse of AesStr; throws CipherError on bad Base64, a wrong key or damaged text.
    static std::string UnAesStr(NullableText value, std::string_view keyVal, std::string_view ivVal);

    static std::string Md532(NullableText value);
    // MD5 of value + "『" + salt + "』"; a null salt is the unsalted digest.
    static std::string Md532(NullableText value, NullableText salt);
    static std::string Sha1(NullableText value);
    static std::string Sha256(NullableText value);
    static std::string Sha512(NullableText value);
    static std::string HmacSha1(NullableText value, std::string_view keyVal);
    static std::string HmacSha256(NullableText value, std::string_view keyVal);
    static std::string HmacSha384(NullableText value, std::string_view keyVal);
    static std::string HmacSha512(NullableText value, std::string_view keyVal);
    static std::string HmacMd5(NullableText value, std::string_view keyVal);

    // AES-256-CBC/PKCS7; key text space-padded to 32 bytes, IV text to 16. Nothing on any failure.
    static std::optional<Bytes> AesByte(const Bytes& data, std::string_view keyVal, std::string_view ivVal);
    static std::optional<Bytes> UnAesByte(const Bytes& data, std::string_view keyVal, std::string_view ivVal);

    // DES-CBC/PKCS7 with the first 8 characters of key and IV; "0A-1B-FF" hex, or DES_FAILED.
    static std::string Des(std::string_view value, std::string_view keyVal, std::string_view ivVal);
    static std::string UnDes(std::string_view value, std::string_view keyVal, std::string_view ivVal);

    static std::string Base64(std::string_view value);
    // Throws CipherError for text that is not Base64.
    static std::string UnBase64(std::string_view value);
    // The platform's default text encoding is UTF-8 here, so these equal Base64/UnBase64.
    static std::string Base64Encrypt(std::string_view value) { return Base64(value); }
    static std::string Base64Decrypt(std::string_view ciphervalue) { return UnBase64(ciphervalue); }

    // Hex digit pairs, spaces ignored; throws std::invalid_argument for an odd count or a non-hex digit.
    static Bytes Str2Bytes(std::string_view source);
    // Each byte through `formatStr` ("{0:X2}" style or fmt style "{0:02X}"), concatenated.
    static std::string Bytes2Str(const Bytes& source, std::string_view formatStr);
    // The 16-byte key or IV of AesStr: the first 16 Base64 characters of the text, upper-cased.
    static Bytes FormatByte(std::string_view strVal);

    static std::string EncodeBase64(const uint8_t* data, size_t size);
    static Bytes DecodeBase64(std::string_view text);
};
