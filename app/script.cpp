/*
 * Turns the text of a script into a list of ScriptCommand, without touching the game. ParseScript
 * cuts the text into lines and each line into words, picks the command by its first word and
 * checks the arguments. A line that is neither blank nor a comment ends up either as one command
 * or as one error. Parsing goes on after a bad line, so one pass finds the faults of the whole
 * script.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "frame/number_text.h"
#include "frame/quoted.h"

using GameFrame::ParseNumberIn;

namespace {

// Only spaces and tabs separate words and there is no quoting, so a file name with a space in it
// counts as two words. The words are copies and stay valid when the line is cut afterwards.
std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave an empty run here, which must not become a word:
        // ParseScript reads the first character of words[0] unchecked.
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// An unknown name leaves out as it was. "none" is not accepted; leaving the word out is how a
// script asks for no button.
bool ToButton(const std::string& s, MouseButton& out) {
    if (s == "left")
        out = MouseButton::Left;
    else if (s == "right")
        out = MouseButton::Right;
    else
        return false;
    return true;
}

// Text after the first word, with its surrounding blanks trimmed (for expect).
std::string Rest(std::string_view line, const std::string& first) {
    // The line has to contain first. Only blanks stand before it, so the first match is the
    // command word itself.
    size_t at = line.find(first) + first.size();
    std::string_view rest = line.substr(at);
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = rest.find_last_not_of(" \t\r");
    return std::string(rest.substr(b, e - b + 1));
}

}  // namespace

const std::vector<std::string>& ScriptSwipeNames() {
    static const std::vector<std::string> s_Names{"none",    "left",     "right",     "up",         "down",
                                                  "up-left", "up-right", "down-left", "down-right", "other"};
    return s_Names;
}

ScriptParseResult ParseScript(std::string_view text) {
    ScriptParseResult r;
    int lineNo = 0;
    // A byte-order mark at the start (as some editors save) is read past, as the table reader does.
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    size_t pos = text.starts_with(BOM) ? BOM.size() : 0;
    // The last round sets pos to size + 1, so a final line without a newline is still read. For
    // "quit\n" (5 bytes) the second round starts at 5, finds an empty line and sets pos to 6,
    // which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Blank and comment lines count too, so the number in a message is the one a text editor
        // shows.
        ++lineNo;
        // With Windows line ends the last word would otherwise keep the carriage return, and
        // "quit" would be an unknown command.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A comment runs to the end of the line, except inside expect's text, which may contain '#'.
        auto words = Split(line);
        if (words.empty() || words[0][0] == '#') continue;
        if (words[0] != "expect") {
            size_t hash = line.find('#');
            if (hash != std::string_view::npos) {
                // The cut needs no blank before the '#': "screenshot a#1.png" names the file "a".
                // At least one word remains, since the first one does not begin with '#'.
                line = line.substr(0, hash);
                words = Split(line);
            }
        }
        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = words[0];
        size_t n = words.size();
        std::string err;
        // Only notes the message; the branch runs on, and the half-filled command is dropped at
        // the end of the round.
        auto bad = [&](const std::string& what) { err = what; };

        if (cmd == "wait") {
            c.op = ScriptOp::Wait;
            // The word count is tested first, here and in the commands below, so that words[1] is
            // not read when it is missing.
            if (n != 2 || !ParseNumberIn(words[1], 0, 86400, c.seconds))
                bad("wait takes seconds of game time, e.g. wait 1.5");
        } else if (cmd == "frames") {
            c.op = ScriptOp::Frames;
            if (n != 2 || !ParseNumberIn(words[1], 0, 100000000, c.count)) bad("frames takes a whole number of frames");
        } else if (cmd == "swipe") {
            c.op = ScriptOp::Swipe;
            // One report unless a third word says otherwise.
            c.count = 1;
            const auto& names = ScriptSwipeNames();
            if (n < 2 || n > 3)
                bad("swipe takes a direction and an optional report count");
            else if (std::find(names.begin(), names.end(), words[1]) == names.end())
                bad("unknown swipe direction '" + GameFrame::Quoted(words[1]) + "'");
            else if (n == 3 && !ParseNumberIn(words[2], 1, 1000, c.count))
                bad("swipe's report count must be 1 to 1000");
            else
                c.word = words[1];
        } else if (cmd == "click") {
            if (n == 3 && words[1] == "level") {
                c.op = ScriptOp::ClickLevel;
                if (!ParseNumberIn(words[2], 1, 100000, c.count)) bad("click level takes a level number");
            } else if (n == 2 && words[1].find('.') != std::string::npos && words[1].front() != '.' &&
                       words[1].back() != '.') {
                c.op = ScriptOp::ClickButton;
                // Splits at the first dot, so "A.B.C" is panel "A" and field "B.C". Whether they
                // exist is only found out when the command runs.
                size_t dot = words[1].find('.');
                c.panel = words[1].substr(0, dot);
                c.field = words[1].substr(dot + 1);
            } else {
                bad("click takes PANEL.FIELD or 'level N'");
            }
        } else if (cmd == "key") {
            c.op = ScriptOp::Key;
            if (n != 2)
                bad("key takes one key name");
            else
                c.word = words[1];
        } else if (cmd == "mouse") {
            if (n >= 2 && words[1] == "cell") {
                c.op = ScriptOp::MouseCell;
                // Without a last word the button stays None, and the command only moves the
                // pointer.
                if (n < 4 || n > 5 || !ParseNumberIn(words[2], 0, 1000, c.row) ||
                    !ParseNumberIn(words[3], 0, 1000, c.col) || (n == 5 && !ToButton(words[4], c.button)))
                    bad("mouse cell takes a row, a column and optionally left or right");
            } else {
                c.op = ScriptOp::Mouse;
                if (n < 3 || n > 4 || !ParseNumberIn(words[1], -100000, 100000, c.x) ||
                    !ParseNumberIn(words[2], -100000, 100000, c.y) || (n == 4 && !ToButton(words[3], c.button)))
                    bad("mouse takes X Y in screen pixels and optionally left or right");
            }
        } else if (cmd == "ads") {
            c.op = ScriptOp::Ads;
            if (n < 2) bad("ads takes settings such as reward=ready interstitial=none outcome=finished");
            for (size_t i = 1; i < n; ++i) {
                if (words[i].find('=') == std::string::npos) {
                    bad("ads setting '" + GameFrame::Quoted(words[i]) + "' is not NAME=VALUE");
                    break;
                }
                // Joins the settings with commas, the form --ads takes: "reward=ready
                // outcome=skipped" becomes "reward=ready,outcome=skipped". Only the '=' is checked
                // here; the ads service judges names and values when the command runs.
                c.word += (i > 1 ? "," : "") + words[i];
            }
        } else if (cmd == "dump") {
            if (n == 2 && words[1] == "board")
                c.op = ScriptOp::DumpBoard;
            else if (n == 2 && words[1] == "panels")
                c.op = ScriptOp::DumpPanels;
            else if (n == 2 && words[1] == "progress")
                c.op = ScriptOp::DumpProgress;
            else if (n == 2 && words[1] == "days")
                c.op = ScriptOp::DumpDays;
            else if (n == 2 && words[1] == "hint")
                c.op = ScriptOp::DumpHint;
            else if (n == 2 && words[1] == "counts")
                c.op = ScriptOp::DumpCounts;
            else
                bad("dump takes board, panels, progress, days, hint or counts");
        } else if (cmd == "expect") {
            c.op = ScriptOp::Expect;
            // Taken from the line and not from words, so that blanks inside the text stay as
            // written.
            c.word = Rest(line, "expect");
            if (c.word.empty()) bad("expect takes the text to look for");
        } else if (cmd == "screenshot") {
            c.op = ScriptOp::Screenshot;
            if (n != 2)
                bad("screenshot takes one file name");
            else
                c.word = words[1];
        } else if (cmd == "quit") {
            c.op = ScriptOp::Quit;
            if (n != 1) bad("quit takes nothing");
        } else {
            bad("unknown command '" + GameFrame::Quoted(cmd) + "'");
        }
        if (!err.empty())
            r.errors.push_back("line " + std::to_string(lineNo) + ": " + err);
        else
            r.commands.push_back(std::move(c));
    }
    return r;
}
