// Loading and saving the score file: from memory, from a file, and the safe save with its flush
// to the disk, alone and with a merge, in a folder of the benchmark's own under the temporary
// folder.
#include "scores/score_file.h"
#include "scores/score_storage.h"
#include "scores/table_rules.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

HighscoreTable PlayedTable()
{
    HighscoreTable table;
    Generator generator;
    FillDefaults(table, generator);
    const std::int32_t sums[] = { 350000, 100000, 10000, 1000, 200, 100, 60, 50, 40, 20 };
    for (int place = 0; place < PlaceCount; ++place) {
        table.HighscorePoints[place] = sums[place];
    }
    return table;
}

class Folder
{
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "scores_bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~Folder() { fs::remove_all(path_); }
    fs::path File() const { return path_ / ScoreFileName; }

private:
    fs::path path_;
};

void ParseFromMemory(benchmark::State &state)
{
    const std::string bytes = ScoreFileBytes(PlayedTable());
    for (auto _ : state) {
        Generator generator;
        benchmark::DoNotOptimize(ParseScoreFile(bytes, generator));
    }
}
BENCHMARK(ParseFromMemory);

void LoadFromFile(benchmark::State &state)
{
    const Folder folder;
    ScoreStorage storage(folder.File());
    HighscoreTable table = PlayedTable();
    if (!storage.Save(table)) {
        state.SkipWithError("cannot save");
        return;
    }
    for (auto _ : state) {
        Generator generator;
        storage.Load(table, generator);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(LoadFromFile);

void LoadWithoutFile(benchmark::State &state)
{
    const Folder folder;
    ScoreStorage storage(folder.File());
    HighscoreTable table;
    for (auto _ : state) {
        Generator generator;
        storage.Load(table, generator);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(LoadWithoutFile);

// The longest valid file that the game reads: white space up to the reading bound before the
// tenth sum, so that every record is read through it.
void LoadLongestFile(benchmark::State &state)
{
    const Folder folder;
    std::string bytes = ScoreFileBytes(PlayedTable());
    const std::size_t tenthSum = bytes.rfind(' ', bytes.size() - 2) + 1;
    bytes.insert(tenthSum, ScoreFileReadLimit - bytes.size(), ' ');
    {
        std::FILE *file = std::fopen(folder.File().c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()
            || std::fclose(file) != 0) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    ScoreStorage storage(folder.File());
    HighscoreTable table;
    for (auto _ : state) {
        Generator generator;
        storage.Load(table, generator);
        benchmark::DoNotOptimize(table);
    }
    if (!(table == PlayedTable())) {
        state.SkipWithError("the file was not read whole");
    }
}
BENCHMARK(LoadLongestFile)->Unit(benchmark::kMillisecond);

void FileBytes(benchmark::State &state)
{
    const HighscoreTable table = PlayedTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScoreFileBytes(table));
    }
}
BENCHMARK(FileBytes);

void SaveToFile(benchmark::State &state)
{
    const Folder folder;
    ScoreStorage storage(folder.File());
    HighscoreTable table = PlayedTable();
    for (auto _ : state) {
        if (!storage.Save(table)) {
            state.SkipWithError("cannot save");
            return;
        }
    }
}
BENCHMARK(SaveToFile)->Unit(benchmark::kMicrosecond);

// A save that finds another game's table on disk: read, merge the run's win, write.
void SaveWithMerge(benchmark::State &state)
{
    const Folder folder;
    ScoreStorage storage(folder.File());
    ScoreStorage other(folder.File());
    HighscoreTable table = PlayedTable();
    HighscoreTable otherTable = PlayedTable();
    for (auto _ : state) {
        state.PauseTiming();
        otherTable.HighscorePoints[PlaceCount - 1] ^= 1;
        const bool otherSaved = other.Save(otherTable);
        InsertWin(table, 30);
        state.ResumeTiming();
        if (!otherSaved || !storage.Save(table)) {
            state.SkipWithError("cannot save");
            return;
        }
    }
}
BENCHMARK(SaveWithMerge)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
