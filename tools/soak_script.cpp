// Writes a random play script for the script harness: a long session of swipes, taps anywhere on the
// screen (level buttons, panel buttons, empty space), keys, ads changes and waits, the same for the same
// seed. Used to soak the headless game:
//
//   soak_script --seed 5 --minutes 60 > soak.qts
//   quarterturn --headless --seed 5 --log-tags --script soak.qts
//
// Every command it writes can be done in any state of the game, so the run never fails a step; the
// soak looks at the log and the memory instead.
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The headless screen in pixels.
constexpr int SCREEN_W = 540;
constexpr int SCREEN_H = 960;

int Usage(const std::string& why) {
    std::cerr << "soak_script: " << why << " (usage: soak_script [--seed S] [--minutes M])\n";
    return 2;
}

class Writer {
public:
    explicit Writer(unsigned seed) : m_Random(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Random); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Random); }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Int(0, static_cast<int>(from.size()) - 1))];
    }

    void Wait(float seconds) {
        m_Out << "wait " << seconds << "\n";
        m_Seconds += seconds;
    }
    void Frames(int n) {
        m_Out << "frames " << n << "\n";
        m_Seconds += n / 60.f;
    }
    std::ostream& out() { return m_Out; }
    float seconds() const { return m_Seconds; }
    std::string text() const { return m_Out.str(); }

private:
    std::mt19937 m_Random;
    std::ostringstream m_Out;
    float m_Seconds = 0;
};

void OneStep(Writer& w) {
    static const std::vector<std::string> turns = {"left", "right"};
    static const std::vector<std::string> others = {"up",      "down",     "none",      "other",
                                                    "up-left", "up-right", "down-left", "down-right"};
    static const std::vector<std::string> keys = {"T", "Escape", "Space"};
    static const std::vector<std::string> rewards = {"ready", "none"};
    static const std::vector<std::string> outcomes = {"finished", "skipped", "failed"};
    int roll = w.Int(1, 100);
    if (roll <= 50) {
        // A turn, then most often the time for it to settle.
        w.out() << "swipe " << w.Pick(turns) << (w.Int(1, 6) == 1 ? " 3" : "") << "\n";
        w.Wait(w.Int(1, 4) == 1 ? w.Real(0.05f, 0.4f) : w.Real(0.6f, 1.5f));
    } else if (roll <= 55) {
        w.out() << "swipe " << w.Pick(others) << " " << w.Int(1, 3) << "\n";
        w.Frames(w.Int(1, 10));
    } else if (roll <= 62) {
        // A tap anywhere: on the level selection it picks levels, on panels it presses their buttons.
        w.out() << "mouse " << w.Int(0, SCREEN_W - 1) << " " << w.Int(0, SCREEN_H - 1) << " left\n";
        w.Wait(w.Real(0.1f, 1.2f));
    } else if (roll <= 80) {
        // A tap where a player aims: the buttons of the screens (level tiles, the in-game bar and turn
        // buttons, the level-passed buttons), a little off centre. A tap on a screen that is not up just
        // lands on whatever is there.
        struct Spot {
            int x, y;
        };
        static const std::vector<Spot> spots = {
            {125, 410}, {270, 410}, {415, 410}, {125, 565}, {270, 565}, {415, 565},  // level tiles
            {50, 48},   {125, 48},  {465, 48},                                       // home, restart, skip
            {120, 862}, {270, 862}, {420, 862},                                      // turn buttons
            {170, 583}, {370, 583},                                                  // replay, levels
        };
        const Spot& s = spots[static_cast<size_t>(w.Int(0, static_cast<int>(spots.size()) - 1))];
        w.out() << "mouse " << s.x + w.Int(-15, 15) << " " << s.y + w.Int(-15, 15) << " left\n";
        w.Wait(w.Real(0.1f, 1.2f));
    } else if (roll <= 84) {
        w.out() << "mouse " << w.Int(-20, SCREEN_W + 20) << " " << w.Int(-20, SCREEN_H + 20)
                << (w.Int(0, 1) ? " right" : "") << "\n";
        w.Frames(w.Int(1, 5));
    } else if (roll <= 88) {
        w.out() << "key " << w.Pick(keys) << "\n";
        w.Frames(w.Int(1, 5));
    } else if (roll <= 91) {
        w.out() << "ads reward=" << w.Pick(rewards) << ",interstitial=" << w.Pick(rewards)
                << ",outcome=" << w.Pick(outcomes) << "\n";
    } else if (roll <= 93) {
        static const std::vector<std::string> dumps = {"board", "panels", "progress"};
        w.out() << "dump " << w.Pick(dumps) << "\n";
    } else {
        // Long enough for the pass panel, the wipe and a whole advertisement.
        w.Wait(w.Real(2.f, 6.f));
    }
}

}  // namespace

int main(int argc, char** argv) {
    unsigned seed = 1;
    double minutes = 3;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i + 1 < args.size() || i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return Usage("missing value after " + args[i]);
        char* end = nullptr;
        double v = std::strtod(args[i + 1].c_str(), &end);
        if (!end || *end || args[i + 1].empty()) return Usage("not a number: " + args[i + 1]);
        if (args[i] == "--seed" && v >= 0)
            seed = static_cast<unsigned>(v);
        else if (args[i] == "--minutes" && v > 0 && v <= 24 * 60)
            minutes = v;
        else
            return Usage("bad argument " + args[i] + " " + args[i + 1]);
    }

    Writer w(seed);
    w.out() << "# soak: seed " << seed << ", " << minutes << " minutes of game time\n";
    w.Wait(3);  // start-up and the level selection
    w.out() << "click level 1\n";
    w.Wait(2);
    while (w.seconds() < minutes * 60) OneStep(w);
    w.out() << "dump progress\nquit\n";
    std::cout << w.text();
    return 0;
}
