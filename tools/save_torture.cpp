// Kills a saving game again and again and checks that the progress file always survives.
//
//   save_torture [--kills N] [--seed S] [--max-delay-ms D] [--dir FOLDER] [--in-place] [--record days]
//
// Each round starts a child (this program with --child) that loads the progress like the game does and
// then passes levels in a loop, writing the progress file after every pass through the game's own save.
// Before each write the child tells the parent, on a pipe, the record text it is about to write. The
// parent kills the child with SIGKILL after a random short delay, then decodes the progress file the way
// the game does at start-up: it must be a valid record that is either the one written last or the one
// that was being written. The next round's child starts from that file.
//
// Prints one summary line and exits 0 when every kill was survived, 1 on the first bad file (naming the
// round), 2 on bad arguments. --in-place makes the child save the naive way (truncate and rewrite), which
// must fail the check: it shows the harness can tell a torn file. --record days tortures the record of
// the level of the day instead: the child passes one day after another, each written at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/define.h"
#include "engine/storage.h"
#include "save/daily_data_mgr.h"
#include "save/data_class_handler.h"
#include "save/file_path.h"
#include "save/game_data.h"
#include "save/game_data_mgr.h"
#include "save/serialize_helper.h"

namespace fs = std::filesystem;

namespace {

using Handler = DataClassHandler<GameData>;
using DaysHandler = DataClassHandler<DailyData>;

void UseFolder(const std::string& folder) {
    engine::Storage::SetDataFolder(folder);
    FilePath::Reset();
    Handler::Unload();
    DaysHandler::Unload();
}

// The child of --record days: the next day passed, rated one star more than the day before.
[[noreturn]] void RunDaysChild(const std::string& folder, int fd);

// The next pass of the endless play: the level after the highest one (round the chapters again after the
// last), rated one star more than the last time.
void PassNext(GameData& data) {
    int levelNumber = data.level % Define::MAX_LEVEL + 1;
    data.level = levelNumber;
    for (LevelData& entry : data.levelDataList)
        if (entry.level == levelNumber) {
            entry.star = (entry.star + 1) % 4;
            data.SetDataDirty();
            return;
        }
    data.levelDataList.emplace_back(levelNumber, 0);
    data.SetDataDirty();
}

void WriteLine(int fd, const std::string& line) {
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) std::_Exit(3);
        done += static_cast<size_t>(n);
    }
}

// The naive save the harness must catch: the file truncated and rewritten in place, in two pieces.
bool SaveInPlace(const GameData& data) {
    std::string text = SerializeHelper::Encipher(SerializeHelper::ToJsonText(data));
    int fd = ::open(Handler::dataFilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t half = text.size() / 2;
    // The pause stands for a slow disk: it makes the torn moment wide enough to be hit.
    bool ok = ::write(fd, text.data(), half) == static_cast<ssize_t>(half) && ::usleep(500) == 0 &&
              ::write(fd, text.data() + half, text.size() - half) == static_cast<ssize_t>(text.size() - half);
    ::close(fd);
    return ok;
}

// Tells the parent the child has loaded and is ready to save. The cipher's first use loads its
// provider (milliseconds, many more under the sanitizers); done here, it stays out of the kill window.
// Without this a run that starts with no file can have every kill land in that first load: nothing is
// ever written, the next child starts cold again, and the run proves nothing.
void SayLoaded(int fd, const std::string& record) {
    (void)SerializeHelper::Encipher(record);
    WriteLine(fd, "L " + record);
}

// The child: load, then pass and save until killed.
[[noreturn]] void RunChild(const std::string& folder, int fd, bool inPlace) {
    UseFolder(folder);
    GameDataMgr::Instance()->Init();
    GameData* data = GameDataMgr::Instance()->GetGameData();
    if (!data) std::_Exit(4);
    SayLoaded(fd, SerializeHelper::ToJsonText(*data));
    for (;;) {
        PassNext(*data);
        WriteLine(fd, "W " + SerializeHelper::ToJsonText(*data));
        bool saved = inPlace ? SaveInPlace(*data) : GameDataMgr::Instance()->Save();
        if (!saved) std::_Exit(5);
    }
}

// The record in its file as the game reads it at start-up, or none for no file.
template <class T>
std::optional<std::string> ReadRecord(const std::string& folder, bool& damaged) {
    UseFolder(folder);
    damaged = false;
    const std::string& path = DataClassHandler<T>::dataFilePath();
    if (!fs::exists(path)) return std::nullopt;
    std::unique_ptr<T> record = SerializeHelper::DeserializeJson<T>(path, DataClassHandler<T>::ENCRY);
    if (!record) {
        damaged = true;
        return std::nullopt;
    }
    return SerializeHelper::ToJsonText(*record);
}

bool s_Days = false;

std::optional<std::string> ReadBack(const std::string& folder, bool& damaged) {
    return s_Days ? ReadRecord<DailyData>(folder, damaged) : ReadRecord<GameData>(folder, damaged);
}

void RunDaysChild(const std::string& folder, int fd) {
    UseFolder(folder);
    DailyDataMgr::Instance()->Init();
    DailyData* data = DailyDataMgr::Instance()->GetDailyData();
    if (!data) std::_Exit(4);
    SayLoaded(fd, SerializeHelper::ToJsonText(*data));
    for (;;) {
        const int day = data->dayDataList.empty() ? 20000 : data->dayDataList.back().day + 1;
        const int star = data->dayDataList.empty() ? 0 : (data->dayDataList.back().star + 1) % 4;
        // What the pass will write, announced before the write begins.
        DailyData next = *data;
        next.dayDataList.emplace_back(day, star);
        if (next.dayDataList.size() > DailyData::MAX_DAYS) next.dayDataList.erase(next.dayDataList.begin());
        WriteLine(fd, "W " + SerializeHelper::ToJsonText(next));
        if (!data->OnDayPassed(day, star)) std::_Exit(5);
    }
}

std::string ReadAll(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// Everything read until the first line is complete (or the pipe closes).
std::string ReadFirstLine(int fd) {
    std::string out;
    char buffer[4096];
    while (out.find('\n') == std::string::npos) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

struct Options {
    int kills = 1000;
    unsigned seed = 1;
    int maxDelayUs = 5000;
    std::string dir;
    // Save by rewriting the file in place instead of through the game's save, to show that the
    // harness catches a torn file.
    bool inPlace = false;
};

int Usage(const std::string& why) {
    std::cerr << "save_torture: " << why
              << " (usage: save_torture [--kills N] [--seed S] [--max-delay-ms D] [--dir FOLDER] [--in-place] "
                 "[--record progress|days])\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--child") {
        if (args[3] == "days") RunDaysChild(args[1], std::atoi(args[2].c_str()));
        RunChild(args[1], std::atoi(args[2].c_str()), args[3] == "in-place");
    }

    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--in-place") {
            options.inPlace = true;
            continue;
        }
        if (i + 1 >= args.size()) return Usage("missing value after " + a);
        const std::string& v = args[++i];
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        bool number = end && *end == '\0' && !v.empty();
        if (a == "--kills" && number && n > 0 && n <= 1000000)
            options.kills = static_cast<int>(n);
        else if (a == "--seed" && number && n >= 0)
            options.seed = static_cast<unsigned>(n);
        else if (a == "--max-delay-ms" && number && n > 0 && n <= 1000)
            options.maxDelayUs = static_cast<int>(n) * 1000;
        else if (a == "--dir")
            options.dir = v;
        else if (a == "--record" && (v == "days" || v == "progress"))
            s_Days = v == "days";
        else
            return Usage("bad argument " + a + " " + v);
    }
    bool ownFolder = options.dir.empty();
    if (ownFolder) {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        options.dir = (base / ("qt_save_torture_" + std::to_string(::getpid()))).string();
        fs::remove_all(options.dir);
    }
    fs::create_directories(options.dir);
    const std::string self = fs::canonical("/proc/self/exe").string();

    // A folder of our own goes away however the run ends.
    struct Cleanup {
        std::string folder;
        ~Cleanup() {
            std::error_code ec;
            if (!folder.empty()) fs::remove_all(folder, ec);
        }
    } cleanup{ownFolder ? options.dir : std::string()};

    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> delay;
    bool damaged = false;
    std::optional<std::string> onDisk = ReadBack(options.dir, damaged);
    int midWrite = 0, writes = 0;
    // On a slow or busy machine the child may not finish one save within the delay: the cap doubles
    // after three such rounds in a row, so that the kills still fall among the saves.
    int delayCapUs = options.maxDelayUs, roundsWithoutASave = 0;
    for (int round = 1; round <= options.kills; ++round) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Usage("no pipe");
        pid_t child = ::fork();
        if (child < 0) return Usage("cannot start a child");
        if (child == 0) {
            ::close(pipeFds[0]);
            int fd = ::dup(pipeFds[1]);  // without close-on-exec
            std::string fdText = std::to_string(fd);
            ::execl(self.c_str(), self.c_str(), "--child", options.dir.c_str(), fdText.c_str(),
                    s_Days            ? "days"
                    : options.inPlace ? "in-place"
                                      : "game",
                    nullptr);
            std::_Exit(6);
        }
        ::close(pipeFds[1]);
        // The clock starts once the child has loaded, so that the kills fall among the saves.
        std::string said = ReadFirstLine(pipeFds[0]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(delay(random, decltype(delay)::param_type(0, delayCapUs))));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        said += ReadAll(pipeFds[0]);
        ::close(pipeFds[0]);
        if (!WIFSIGNALED(status)) {
            std::cerr << "round " << round << ": the saving child ended by itself (status " << status << ")\n";
            return 1;
        }

        // What the child announced: the record it loaded, then each record it began to write.
        std::vector<std::string> announced;
        std::optional<std::string> loaded;
        size_t start = 0;
        while (start < said.size()) {
            size_t end = said.find('\n', start);
            if (end == std::string::npos) break;  // a line cut by the kill was never acted on
            std::string line = said.substr(start, end - start);
            if (line.rfind("L ", 0) == 0) loaded = line.substr(2);
            if (line.rfind("W ", 0) == 0) announced.push_back(line.substr(2));
            start = end + 1;
        }
        writes += static_cast<int>(announced.size());
        if (loaded && onDisk && *loaded != *onDisk) {
            std::cerr << "round " << round << ": the game loaded " << *loaded << " but the file held " << *onDisk
                      << "\n";
            return 1;
        }

        std::optional<std::string> before =
            announced.size() >= 2 ? std::optional(announced[announced.size() - 2]) : onDisk;
        std::optional<std::string> writing = announced.empty() ? before : std::optional(announced.back());
        std::optional<std::string> now = ReadBack(options.dir, damaged);
        if (damaged || (now != before && now != writing)) {
            std::cerr << "round " << round << ": the progress file "
                      << (damaged ? "does not decode" : "holds " + now.value_or("nothing")) << "; expected "
                      << before.value_or("no file") << " or " << writing.value_or("no file") << "\n";
            return 1;
        }
        if (!announced.empty() && now != writing) ++midWrite;
        roundsWithoutASave = announced.size() <= 1 && now != writing ? roundsWithoutASave + 1 : 0;
        if (roundsWithoutASave >= 3 && delayCapUs < 1000000) {
            delayCapUs = std::min(delayCapUs * 2, 1000000);
            roundsWithoutASave = 0;
        }
        onDisk = now;
    }

    // Temporary files of writes cut short are left beside the progress file; count them.
    int leftovers = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(options.dir) / "cache", ec))
        if (entry.path().filename().string().find(".tmp") != std::string::npos) ++leftovers;
    std::cout << "kills survived: " << options.kills << " of " << options.kills << ", writes begun: " << writes
              << ", killed during a write: " << midWrite << ", temporary files left: " << leftovers
              << ", longest delay: " << delayCapUs / 1000 << " ms\n";
    return 0;
}
