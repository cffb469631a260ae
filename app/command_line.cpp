/*
 * Turns the argument strings into a CommandLine in one pass from left to right, then checks the
 * options against each other. The first fault ends the parse and its message goes into the
 * result's error, so a caller reads error before it uses the options. Each value is converted and
 * range-checked as it is read. The usage text is a plain string beside the parser, so a new option
 * has to be added in both.
 */
#include "app/command_line.h"

#include "frame/number_text.h"
#include "frame/quoted.h"
#include "save/daily_data.h"

using GameFrame::ParseNumberIn;

std::string CommandLineUsage() {
    return "usage: quarterturn [--design [--level N]] [--play CODE] [--day N] [--today N] [--headless] [--script "
           "FILE]\n"
           "                   [--assets DIR]"
           " [--data DIR] [--fps N] [--seed N] [--ads SETTINGS] [--screenshot FILE] [--log-tags]\n"
           "                   [--dev] [--help] [--version]\n"
           "\n"
           "  --design           start the level editor instead of the game\n"
           "  --level N          with --design: open level N of the level table for editing\n"
           "  --play CODE        play the level of a share code (the editor shows one for every level)\n"
           "  --day N            play the level of the day of day N (UTC days since 1 January 1970) at once,\n"
           "                     logging its layout, mode and star budgets\n"
           "  --today N          take day N as today (the level selection's Today and streak)\n"
           "  --headless         no window and no sound; runs at a fixed step until the script ends\n"
           "  --script FILE      drive the game with a script (one command a line)\n"
           "  --assets DIR       the read-only asset folder (default: the res/ folder of the build)\n"
           "  --data DIR         the folder for progress, preferences and analytics\n"
           "  --fps N            frames per second of the fixed step (1-1000, default 60)\n"
           "  --seed N           seed of the random generator\n"
           "  --ads SETTINGS     stand-in ads service, e.g. reward=ready,interstitial=none,outcome=skipped\n"
           "  --screenshot FILE  write a PNG of the last frame when the run ends\n"
           "  --log-tags         start every log line with its level: I, W or E\n"
           "  --dev              development keys: T unlocks one more level\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& o = r.options;
    // Hands back a copy of r, so the options read before the fault travel along with the error
    // text.
    auto fail = [&](std::string msg) {
        r.error = "quarterturn: " + std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // The reference is bound before value() moves i on, so a still names the option after its
        // value has been taken.
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that begins with dashes: in "--script
        // --dev" the script is named "--dev". A missing or empty value gives false and leaves i
        // alone; otherwise i ends on the value and the loop steps past it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--design") {
            o.design = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--log-tags") {
            o.logTags = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--help" || a == "-h") {
            // Does not end the parse: a bad argument after --help still sets error, which main
            // looks at first.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script" || a == "--assets" || a == "--data" || a == "--ads" || a == "--screenshot") {
            if (!value(v)) return fail(a + " needs a value");
            if (a == "--script")
                o.script = v;
            else if (a == "--assets")
                o.assets = v;
            else if (a == "--data")
                o.data = v;
            else if (a == "--ads")
                o.ads = v;
            else
                o.screenshot = v;
        } else if (a == "--play") {
            if (!value(v)) return fail("--play needs a share code");
            auto level = ShareCode::Decode(v);
            if (!level) return fail("--play: " + level.error());
            o.play = std::move(level.value());
        } else if (a == "--day" || a == "--today") {
            if (!value(v)) return fail(a + " needs a day number");
            int day = 0;
            // 0 is a valid day, so both days are optionals and an unset one is not mistaken for
            // day 0.
            if (!ParseNumberIn(v, 0, DailyData::LAST_DAY, day))
                return fail(a + " takes a day number from 0 to " + std::to_string(DailyData::LAST_DAY) + ", not '" + v +
                            "'");
            (a == "--day" ? o.day : o.today) = day;
        } else if (a == "--fps" || a == "--seed" || a == "--level") {
            if (!value(v)) return fail(a + " needs a number");
            // Wide enough for the largest seed, 4294967295, which does not fit a 32-bit int; the
            // ranges below make the casts to narrower types lossless.
            long long n = 0;
            if (a == "--fps") {
                if (!ParseNumberIn(v, 1, 1000, n))
                    return fail("--fps takes a whole number from 1 to 1000, not '" + GameFrame::Quoted(v) + "'");
                o.fps = static_cast<int>(n);
            } else if (a == "--seed") {
                if (!ParseNumberIn(v, 0, 4294967295LL, n))
                    return fail("--seed takes a whole number from 0 to 4294967295, not '" + GameFrame::Quoted(v) + "'");
                o.seed = static_cast<unsigned>(n);
            } else {
                // Starts at 1 because level 0 stands for "none given" in the check after the loop.
                if (!ParseNumberIn(v, 1, 100000, n))
                    return fail("--level takes a level number, not '" + GameFrame::Quoted(v) + "'");
                o.level = static_cast<int>(n);
            }
        } else {
            return fail("unknown argument '" + GameFrame::Quoted(a) + "' (see --help)");
        }
    }
    // Combinations are checked after the loop so that order does not matter: "--level 3 --design"
    // passes just as "--design --level 3" does.
    if (o.level != 0 && !o.design) return fail("--level goes with --design");
    if (o.play && o.design) return fail("--play opens a level to play, not the editor: drop --design");
    // Tests whether a day was given, not its value, so "--day 0 --design" is refused too.
    if (o.day && o.design) return fail("--day opens a level to play, not the editor: drop --design");
    if (o.day && o.play) return fail("--day and --play each open a level: choose one");
    return r;
}
