// Outside input inside a message: escaped so one message stays one line and no terminal sequence gets
// through, and cut with its whole size given.
#include "frame/quoted.h"

#include <gtest/gtest.h>

#include <string>

using GameFrame::Quoted;

TEST(Quoted, EscapesEveryControlByteAndKeepsWellFormedText) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Escape", "Escape"},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"tab\there", "tab\\there"},
        {"\x1b]0;title\x07", "\\e]0;title\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x86\xbb \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x86\xbb \xf0\x9f\x98\x80"},
        {"\xff\xfe", "\\xff\\xfe"},  // no UTF-8
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},                    // the C1 control that starts a terminal sequence
        {"\xe2\x86", "\\xe2\\x86"},           // a character cut short
        {"\xc0\xaf", "\\xc0\\xaf"},           // an over-long form
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.in), c.out) << c.in;
}

TEST(Quoted, LongTextIsCutOnACharacterWithItsWholeSize) {
    EXPECT_EQ(Quoted(std::string(300, 'a')), std::string(300, 'a'));
    EXPECT_EQ(Quoted(std::string(301, 'a')), std::string(300, 'a') + "... (301 bytes)");
    // An escape or a character of several bytes is never split by the cut.
    EXPECT_EQ(Quoted(std::string(299, 'a') + "\n"), std::string(299, 'a') + "... (300 bytes)");
    EXPECT_EQ(Quoted(std::string(298, 'a') + "\xe2\x86\xbb"), std::string(298, 'a') + "... (301 bytes)");
    EXPECT_EQ(Quoted("abcdef", 3), "abc... (6 bytes)");
    const std::string huge(50 << 20, '\x01');
    const std::string quoted = Quoted(huge);
    EXPECT_LT(quoted.size(), 330u);
    EXPECT_NE(quoted.find("(52428800 bytes)"), std::string::npos);
}
