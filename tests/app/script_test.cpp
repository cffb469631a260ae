/*
 * Feeds script text and argument lists to two parsers and checks the plain results they hand back.
 * Good input is checked field by field, which pins both the accepted syntax and the field each
 * value lands in. Bad input must come back as error text naming its cause: the script parser
 * gathers an error per bad line and carries on, while the command line parser reports a single
 * string.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include "app/command_line.h"

TEST(Script, ParsesEveryCommand) {
    auto r = ParseScript(
        "# a comment\n"
        "wait 1.5\n"
        "frames 3\n"
        "swipe left\n"
        "swipe up-right 3   # trailing comment\n"
        "click MainGamePanel.m_RestartBtn\n"
        "click level 4\n"
        "key T\n"
        "mouse 10 20\n"
        "mouse 10 20 right\n"
        "mouse cell 2 3 left\n"
        "ads reward=ready interstitial=none outcome=skipped\n"
        "dump board\n"
        "dump panels\n"
        "dump progress\n"
        "expect LevelConfig: #1\n"
        "screenshot out.png\r\n"
        "\n"
        "quit");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    ASSERT_EQ(r.commands.size(), 17u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].op, ScriptOp::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[2].word, "left");
    EXPECT_EQ(c[2].count, 1);
    EXPECT_EQ(c[3].word, "up-right");
    EXPECT_EQ(c[3].count, 3);
    EXPECT_EQ(c[4].panel, "MainGamePanel");
    EXPECT_EQ(c[4].field, "m_RestartBtn");
    EXPECT_EQ(c[5].op, ScriptOp::ClickLevel);
    EXPECT_EQ(c[5].count, 4);
    // c[7] is the mouse line without a button, which stays None instead of defaulting to a real
    // one.
    EXPECT_EQ(c[7].button, MouseButton::None);
    EXPECT_EQ(c[8].button, MouseButton::Right);
    EXPECT_EQ(c[9].op, ScriptOp::MouseCell);
    EXPECT_EQ(c[9].row, 2);
    EXPECT_EQ(c[9].col, 3);
    EXPECT_EQ(c[10].word, "reward=ready,interstitial=none,outcome=skipped");
    EXPECT_EQ(c[13].op, ScriptOp::DumpProgress);
    EXPECT_EQ(c[14].word, "LevelConfig: #1");  // expect keeps a '#' of its text
    // This line ends in a carriage return, which must not become part of the file name.
    EXPECT_EQ(c[15].word, "out.png");
    EXPECT_EQ(c[16].op, ScriptOp::Quit);
    EXPECT_EQ(c[16].line, 19);
}

TEST(Script, NamesEveryBadLineWithItsNumber) {
    auto r = ParseScript(
        "wait\n"
        "wait -1\n"
        "swipe sideways\n"
        "click nothing\n"
        "mouse cell 1\n"
        "dump everything\n"
        "jump 3\n"
        "ads reward\n"
        "wait 1\n");
    ASSERT_EQ(r.errors.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r.errors[i].rfind("line " + std::to_string(i + 1) + ": ", 0), 0u) << r.errors[i];
    EXPECT_NE(r.errors[2].find("sideways"), std::string::npos);
    EXPECT_NE(r.errors[6].find("jump"), std::string::npos);
    // The ninth line is valid and still becomes a command after eight failures.
    EXPECT_EQ(r.commands.size(), 1u);
}

TEST(CommandLine, AcceptsTheDocumentedOptions) {
    auto r = ParseCommandLine({"--design",    "--level",      "3",      "--headless", "--script",
                               "s.qts",       "--assets",     "res",    "--data",     "d",
                               "--fps",       "30",           "--seed", "7",          "--ads",
                               "reward=none", "--screenshot", "x.png",  "--log-tags", "--dev"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.dev);
    EXPECT_FALSE(ParseCommandLine({}).options.dev);
    EXPECT_TRUE(r.options.design);
    // Level 3 is accepted because --design is also given; the next test has --level refused
    // without it.
    EXPECT_EQ(r.options.level, 3);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.script, "s.qts");
    EXPECT_EQ(r.options.fps, 30);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.ads, "reward=none");
    EXPECT_TRUE(r.options.logTags);
}

TEST(CommandLine, RefusesBadArgumentsWithOneLine) {
    // mentions is a fragment the error must contain, so the wording around it is free to change.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "abc"}, "abc"},
        {{"--seed", "-1"}, "--seed"},
        {{"--script"}, "--script needs a value"},
        {{"--level", "2"}, "--level goes with --design"},
        {{"--play", "RXNjYXBl"}, "--play: the share code holds 1 part;"},
        {{"--design", "--play", "RXNjYXBlCTF8MnwzCVBsYXllcnwwXzA7RG9vcnwwXzY7"}, "drop --design"},
    };
    for (auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}
