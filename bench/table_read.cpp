// Table reading speed: TxtReader over a 50 MB synthetic table, next to awk counting the fields of the
// same file in the same run. The first two parse text already in memory; the last reads the file as awk
// does, which is the fair comparison with awk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "engine/storage.h"
#include "tables/txt_reader.h"

namespace {

constexpr size_t TARGET_BYTES = 50u * 1024u * 1024u;

// A level-like table: a number, a mode, thresholds, a layout string and a note, in CR LF lines.
const std::string& TablePath() {
    static const std::string path = [] {
        std::filesystem::path p = std::filesystem::path(QT_BINARY_DIR) / "bench_table_read.txt";
        std::ofstream out(p, std::ios::binary);
        out << "Level\tMode\tStars\tPieces\tNote\r\nint\tstring\tstring\tstring\tstring\r\n"
               "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\tNote\r\n";
        std::mt19937 rng(7);
        size_t written = 0;
        std::string line;
        for (int id = 1; written < TARGET_BYTES; ++id) {
            line = std::to_string(id) + (rng() % 2 ? "\tEscape\t" : "\tCollect\t") + std::to_string(rng() % 9 + 1) +
                   "|" + std::to_string(rng() % 9 + 10) + "|" + std::to_string(rng() % 9 + 20) + "\t";
            int pieces = 3 + static_cast<int>(rng() % 8);
            for (int k = 0; k < pieces; ++k)
                line += "MovableBoard|" + std::to_string(rng() % 7) + "_" + std::to_string(rng() % 7) + ";";
            line += "\t\r\n";
            out << line;
            written += line.size();
        }
        return p.string();
    }();
    return path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_TxtReader(benchmark::State& state) {
    const std::string text = ReadAll(TablePath());
    int rows = 0;
    for (auto _ : state) {
        // Copying the text in and freeing the reader are not part of reading.
        state.PauseTiming();
        auto reader = std::make_unique<TxtReader>();
        std::string copy = text;
        state.ResumeTiming();
        reader->ParseData(std::move(copy), 0, 2);
        rows = reader->GetRows();
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TxtReader)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same reader parsing again: its cell lists keep their memory, so no fresh pages are touched.
void BM_TxtReaderReused(benchmark::State& state) {
    const std::string text = ReadAll(TablePath());
    TxtReader reader;
    reader.ParseData(text, 0, 2);
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;
        state.ResumeTiming();
        reader.ParseData(std::move(copy), 0, 2);
        benchmark::DoNotOptimize(reader.GetRows());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["rows"] = reader.GetRows();
}
BENCHMARK(BM_TxtReaderReused)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AwkFieldCount(benchmark::State& state) {
    const std::string& path = TablePath();
    const auto size = std::filesystem::file_size(path);
    const std::string command = "awk -F'\\t' '{n+=NF} END{print n}' '" + path + "'";
    long fields = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("awk could not be started");
            return;
        }
        if (std::fscanf(pipe, "%ld", &fields) != 1) fields = -1;
        pclose(pipe);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_AwkFieldCount)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Like with like: awk reads the file and splits every line, so the reader here does the same from the
// file (read as the game reads its tables, parsed, freed), timed in the same iterations as awk.
void BM_TxtReaderFromFileBesideAwk(benchmark::State& state) {
    const std::string& path = TablePath();
    const std::string command = "awk -F'\\t' '{n+=NF} END{print n}' '" + path + "'";
    double readerMs = 0, awkMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            TxtReader reader;
            reader.ParseData(engine::Storage::ReadFile(path).value_or(""), 0, 2);
            benchmark::DoNotOptimize(reader.GetRows());
        }
        auto t1 = std::chrono::steady_clock::now();
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("awk could not be started");
            return;
        }
        long fields = 0;
        if (std::fscanf(pipe, "%ld", &fields) != 1) fields = -1;
        pclose(pipe);
        auto t2 = std::chrono::steady_clock::now();
        readerMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        awkMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["reader_ms"] = readerMs / n;
    state.counters["awk_ms"] = awkMs / n;
    state.counters["x_awk"] = awkMs / readerMs;
}
BENCHMARK(BM_TxtReaderFromFileBesideAwk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
