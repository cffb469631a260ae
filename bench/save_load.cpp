// Saving and loading the player's progress end to end: a 45-level record as JSON, enciphered, written
// crash-safe (temporary file, fsync, rename, folder fsync) and read back from disk.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string_view>

#include "engine/storage.h"
#include "save/data_class_handler.h"
#include "save/encrypt_util.h"
#include "save/file_path.h"
#include "save/game_data.h"
#include "save/game_data_mgr.h"
#include "save/save_cipher_settings.h"

namespace {

using Handler = DataClassHandler<GameData>;

class BenchFolder {
public:
    BenchFolder() {
        m_Folder = std::filesystem::temp_directory_path() / ("qt_bench_save_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        engine::Storage::SetDataFolder(m_Folder.string());
        FilePath::Reset();
        Handler::Unload();
        GameDataMgr::ResetInstance()->Init();
        GameData* data = GameDataMgr::Instance()->GetGameData();
        for (int level = 1; level <= 45; ++level) data->levelDataList.emplace_back(level, level % 4);
        data->level = 45;
        GameDataMgr::Instance()->Save();
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
        engine::Storage::ResetFolders();
        FilePath::Reset();
    }

private:
    std::filesystem::path m_Folder;
};

void BM_SaveProgress(benchmark::State& state) {
    BenchFolder folder;
    for (auto _ : state) benchmark::DoNotOptimize(GameDataMgr::Instance()->Save());
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
    BenchFolder folder;
    for (auto _ : state) {
        Handler::Unload();  // as on a new start: nothing kept, the file read and deciphered again
        Handler::Load();
        benchmark::DoNotOptimize(Handler::data());
    }
    if (!Handler::data() || Handler::data()->levelDataList.size() != 45) state.SkipWithError("progress lost");
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

// The same record to file text and back without the disk: what the JSON and cipher cost alone.
void BM_ProgressTextRoundTrip(benchmark::State& state) {
    BenchFolder folder;
    const GameData& data = *GameDataMgr::Instance()->GetGameData();
    for (auto _ : state) {
        std::string text = SerializeHelper::Encipher(SerializeHelper::ToJsonText(data));
        auto parsed = nlohmann::ordered_json::parse(SerializeHelper::Decipher(text));
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ProgressTextRoundTrip)->Unit(benchmark::kMicrosecond);

// The Base64 step of a load next to the AES step it feeds, on the same 1368-character progress text, timed
// in the same iterations so that the ratio holds on a busy machine. The previous decoder (a search of the
// alphabet for every character) runs beside them as the figure this replaced.
Bytes DecodeByAlphabetSearch(std::string_view text) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i + 4 <= text.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            const char* at = c == '=' ? nullptr : std::char_traits<char>::find(alphabet, 64, c);
            pad += at ? 0 : 1;
            n = (n << 6) | static_cast<uint32_t>(at ? at - alphabet : 0);
        }
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

Bytes Decipher(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes plain(cipher.size() + 16);
    int written = 0, tail = 0;
    EVP_DecryptInit_ex2(ctx, EVP_aes_128_cbc(), key.data(), iv.data(), nullptr);
    EVP_DecryptUpdate(ctx, plain.data(), &written, cipher.data(), static_cast<int>(cipher.size()));
    EVP_DecryptFinal_ex(ctx, plain.data() + written, &tail);
    EVP_CIPHER_CTX_free(ctx);
    plain.resize(static_cast<size_t>(written + tail));
    return plain;
}

void BM_Base64BesideCipher(benchmark::State& state) {
    BenchFolder folder;
    const std::string text =
        SerializeHelper::Encipher(SerializeHelper::ToJsonText(*GameDataMgr::Instance()->GetGameData()));
    const Bytes key = EncryptUtil::FormatByte(SaveCipherSettings::keyText());
    const Bytes iv = EncryptUtil::FormatByte(SaveCipherSettings::ivText());
    if (DecodeByAlphabetSearch(text) != EncryptUtil::DecodeBase64(text)) state.SkipWithError("decoders disagree");
    using Clock = std::chrono::steady_clock;
    Clock::duration base64{}, search{}, cipher{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        Bytes bytes = EncryptUtil::DecodeBase64(text);
        auto t1 = Clock::now();
        Bytes old = DecodeByAlphabetSearch(text);
        auto t2 = Clock::now();
        Bytes plain = Decipher(bytes, key, iv);
        auto t3 = Clock::now();
        benchmark::DoNotOptimize(old);
        benchmark::DoNotOptimize(plain);
        base64 += t1 - t0;
        search += t2 - t1;
        cipher += t3 - t2;
    }
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["base64_us"] = us(base64);
    state.counters["aes_us"] = us(cipher);
    state.counters["search_us"] = us(search);
    state.counters["base64_per_aes"] = us(base64) / us(cipher);
    state.counters["search_per_aes"] = us(search) / us(cipher);
    state.counters["text_chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Base64BesideCipher)->Unit(benchmark::kMicrosecond);

}  // namespace
