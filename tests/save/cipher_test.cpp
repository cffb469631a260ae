#include <gtest/gtest.h>

#include <functional>

#include "save/encrypt_util.h"

namespace {

constexpr const char* KEY = "plamtorquen";
constexpr const char* IV = "brumvelotad";

TEST(CipherTest, AesStrMatchesAnIndependentEncipherment) {
    // K=$(printf plamtorquen | base64 | cut -c1-16 | tr a-z A-Z)   -> CGXHBXRVCNF1ZW4=
    // I=$(printf brumvelotad | base64 | cut -c1-16 | tr a-z A-Z)   -> YNJ1BXZLBG90YWQ=
    // printf '%s' TEXT | openssl enc -aes-128-cbc -K $(printf %s $K | xxd -p) -iv $(printf %s $I | xxd -p) -base64 -A
    // The padding's edges: a whole block of it for no text and for a text of one block, one byte of it.
    struct Case {
        const char* text;
        const char* cipher;
    } cases[] = {
        {R"({"level":0,"levelDataList":[]})", "39v/qvwY+insxgMpyqrwkmMYUEfLcmzHShoeXCsibmY="},
        {"", "VDvvW3/cUMMDDAXzf4GL3A=="},
        {"exactly16bytes!!", "C39TBaTcdx6ZUZ0ue9WnlEHyjdTqrQRZx0q1uxBTqlE="},
        {"0123456789abcdef0123456789abcde", "lsiq3RCK5SuSNov0DbWrFV4d9H7W89riuhHjGTj3IDc="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncryptUtil::AesStr(c.text, KEY, IV), c.cipher);
        EXPECT_EQ(EncryptUtil::UnAesStr(c.cipher, KEY, IV), c.text);
    }
}

TEST(CipherTest, UnAesStrChecksThePaddingWhole) {
    // A text of one block enciphers to that block and a block of padding; the first alone deciphers to
    // the text itself, so its last bytes are read as the padding.
    auto firstBlockOf = [](const std::string& block) {
        Bytes cipher = EncryptUtil::DecodeBase64(EncryptUtil::AesStr(block, KEY, IV));
        return EncryptUtil::EncodeBase64(cipher.data(), 16);
    };
    struct Case {
        std::string block;
        bool good;
        std::string plain;
    } cases[] = {
        {std::string("thirteen byte") + "\x03\x03\x03", true, "thirteen byte"},
        {std::string("fifteen bytes..") + "\x01", true, "fifteen bytes.."},
        {std::string(16, '\x10'), true, ""},
        {std::string("fifteen bytes..") + '\0', false, ""},          // a count of none
        {std::string("fifteen bytes..") + "\x11", false, ""},        // more than a block
        {std::string("thirteen byte") + "\x02\x03\x03", false, ""},  // the count's bytes differ
        {std::string("\x0f") + std::string(15, '\x10'), false, ""},  // the first padding byte differs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.block));
        const std::string cipher = firstBlockOf(c.block);
        if (c.good)
            EXPECT_EQ(EncryptUtil::UnAesStr(cipher, KEY, IV), c.plain);
        else
            EXPECT_THROW(EncryptUtil::UnAesStr(cipher, KEY, IV), CipherError);
    }
    // No block, or a part of one.
    const Bytes whole = EncryptUtil::DecodeBase64(EncryptUtil::AesStr("progress", KEY, IV));
    EXPECT_THROW(EncryptUtil::UnAesStr("", KEY, IV), CipherError);
    EXPECT_THROW(EncryptUtil::UnAesStr(EncryptUtil::EncodeBase64(whole.data(), 15), KEY, IV), CipherError);
}

TEST(CipherTest, AesStrRoundTripsEveryKindOfText) {
    for (std::string text : {"", "a", "exactly16bytes!!", "{\"k\":\"Grüße, 日本語 🎲\"}"}) {
        SCOPED_TRACE(text);
        std::string cipher = EncryptUtil::AesStr(text, KEY, IV);
        EXPECT_EQ(cipher.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(EncryptUtil::UnAesStr(cipher, KEY, IV), text);
    }
}

TEST(CipherTest, KeyTextsThatDeriveTheSameKeyAreInterchangeable) {
    // Base64 "ICBAbXRvcnF1ZW4=" and "ICBabXRvcnF1ZW4=" differ only in letter case.
    std::string cipher = EncryptUtil::AesStr("progress", "  @mtorquen", IV);
    EXPECT_EQ(EncryptUtil::UnAesStr(cipher, "  Zmtorquen", IV), "progress");
    // Only the first 12 bytes of a longer text count.
    cipher = EncryptUtil::AesStr("progress", "abcdefghijklmnop", IV);
    EXPECT_EQ(EncryptUtil::UnAesStr(cipher, "abcdefghijklXYZ", IV), "progress");
}

TEST(CipherTest, AesStrFailures) {
    std::string cipher = EncryptUtil::AesStr(R"({"level":3})", KEY, IV);
    EXPECT_THROW(EncryptUtil::UnAesStr(cipher, "someotherkey", IV), CipherError);
    EXPECT_THROW(EncryptUtil::UnAesStr("not base64 at all!", KEY, IV), CipherError);
    EXPECT_THROW(EncryptUtil::UnAesStr(cipher.substr(0, cipher.size() - 4), KEY, IV), CipherError);
    EXPECT_THROW(EncryptUtil::AesStr("x", "short", IV), CipherError);  // Base64 under 16 characters
    try {
        EncryptUtil::AesStr(nullptr, KEY, IV);
        FAIL() << "a missing text must throw";
    } catch (const ArgumentNullError& e) {
        EXPECT_STREQ(e.what(), "未将对象引用设置到对象的实例。");
    }
}

TEST(CipherTest, DigestsAreUpperCaseHexOfTheStandardAlgorithms) {
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    struct Case {
        std::function<std::string()> run;
        const char* expected;
    } cases[] = {
        {[] { return EncryptUtil::Md532("abc"); }, "900150983CD24FB0D6963F7D28E17F72"},
        {[] { return EncryptUtil::Sha1("abc"); }, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {[] { return EncryptUtil::Sha256("abc"); }, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {[] { return EncryptUtil::Sha512("abc"); },
         "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D44"
         "23643CE80E2A9AC94FA54CA49F"},
        {[&] { return EncryptUtil::HmacMd5(fox, "key"); }, "80070713463E7749B90C2DC24911E275"},
        {[&] { return EncryptUtil::HmacSha1(fox, "key"); }, "DE7C9B85B8B78AA6BC8A7A36F70A90701C9DB4D9"},
        {[&] { return EncryptUtil::HmacSha256(fox, "key"); },
         "F7BC83F430538424B13298E6AA6FB143EF4D59A14946175997479DBC2D1A3CD8"},
        {[&] { return EncryptUtil::HmacSha384(fox, "key"); },
         "D7F4727E2C0B39AE0F1E40CC96F60242D5B7801841CEA6FC592C5D3E1AE50700582A96CF35E1E554995FE4E03381C237"},
        {[&] { return EncryptUtil::HmacSha512(fox, "key"); },
         "B42AF09057BAC1E2D41708E48A902E09B5FF7F12AB428A4FE86653C73DD248FB82F948A549F7B791A5B41915EE4D1EC39353"
         "57E4E2317250D0372AFA2EBEEB3A"},
        {[] { return EncryptUtil::Md532("abc", nullptr); }, "900150983CD24FB0D6963F7D28E17F72"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].run(), cases[i].expected);
    }
    // The salt sits in 『』 right after the value.
    EXPECT_EQ(EncryptUtil::Md532("abc", "pepper"), EncryptUtil::Md532("abc『pepper』"));
    EXPECT_THROW(EncryptUtil::Sha256(nullptr), ArgumentNullError);
    EXPECT_THROW(EncryptUtil::HmacSha1(nullptr, "key"), ArgumentNullError);
}

TEST(CipherTest, DesWritesDashedHexAndReadsItBack) {
    // printf abc | openssl enc -des-cbc -provider legacy -provider default
    //   -K $(printf 12345678 | xxd -p) -iv $(printf 87654321 | xxd -p) | xxd -p
    EXPECT_EQ(EncryptUtil::Des("abc", "12345678", "87654321"), "D0-57-74-B5-E0-26-AA-4B");
    // Texts past 8 characters are cut.
    EXPECT_EQ(EncryptUtil::Des("abc", "12345678tail", "87654321tail"), "D0-57-74-B5-E0-26-AA-4B");
    std::string cipher = EncryptUtil::Des("Grüße level 7", "12345678", "87654321");
    EXPECT_EQ(EncryptUtil::UnDes(cipher, "12345678", "87654321"), "Grüße level 7");

    EXPECT_EQ(EncryptUtil::Des("abc", "1234567", "87654321"), "转换出错！");
    EXPECT_EQ(EncryptUtil::UnDes(cipher, "1234567", "87654321"), "解密出错！");
    EXPECT_EQ(EncryptUtil::UnDes("D0-57-ZZ-B5-E0-26-AA-4B", "12345678", "87654321"), "解密出错！");
    EXPECT_EQ(EncryptUtil::UnDes(cipher, "abcdefgh", "87654321"), "解密出错！");
}

TEST(CipherTest, AesBytesUseSpacePaddedKeys) {
    // printf abc | openssl enc -aes-256-cbc -K $(printf '%-32s' k | xxd -p -c 64)
    //   -iv $(printf '%-16s' v | xxd -p) | xxd -p
    Bytes plain{'a', 'b', 'c'};
    auto cipher = EncryptUtil::AesByte(plain, "k", "v");
    ASSERT_TRUE(cipher);
    EXPECT_EQ(EncryptUtil::Bytes2Str(*cipher, "{0:x2}"), "f1550fed3cedceb28ddb6c1a2fd27db5");
    EXPECT_EQ(EncryptUtil::UnAesByte(*cipher, "k", "v"), plain);
    EXPECT_EQ(EncryptUtil::UnAesByte(*cipher, "other", "v"), std::nullopt);
    EXPECT_EQ(EncryptUtil::UnAesByte(Bytes{1, 2, 3}, "k", "v"), std::nullopt);  // not a whole block
}

TEST(CipherTest, TextAndByteConversions) {
    EXPECT_EQ(EncryptUtil::Str2Bytes("0A 1b"), (Bytes{10, 27}));
    EXPECT_THROW(EncryptUtil::Str2Bytes("0A1"), std::invalid_argument);
    EXPECT_THROW(EncryptUtil::Str2Bytes("0G"), std::invalid_argument);
    EXPECT_EQ(EncryptUtil::Bytes2Str({}, "{0:X2}"), "");
    EXPECT_EQ(EncryptUtil::Bytes2Str({0x0A, 0xFF}, "{0:X2}-"), "0A-FF-");

    EXPECT_EQ(EncryptUtil::Base64("Grüße"), "R3LDvMOfZQ==");
    for (std::string text : {"", "f", "fo", "foo", "Grüße"})
        EXPECT_EQ(EncryptUtil::UnBase64(EncryptUtil::Base64(text)), text);
    EXPECT_EQ(EncryptUtil::Base64Decrypt(EncryptUtil::Base64Encrypt("level")), "level");
    // Line breaks and spaces between groups are skipped, as hand-edited files carry them.
    EXPECT_EQ(EncryptUtil::UnBase64(" YWJj\r\nZA==\n"), "abcd");
    // Padding in the middle, a second group after the padding and a '-' (which the library's decoder would
    // take as the end of the data) are damage, not a shorter text.
    for (const char* bad : {"abc", "ab=c", "a===", "@@@@", "YQ==YQ==", "-YWJj", "YWJj-YWJj"})
        EXPECT_THROW(EncryptUtil::UnBase64(bad), CipherError) << bad;
}

}  // namespace
