#include "scores/score_storage.h"

#include "scores/score_file.h"
#include "scores/score_locks.h"
#include "scores/score_path.h"
#include "scores/score_reading.h"
#include "scores/score_writing.h"
#include "scores/table_rules.h"

#include <utility>

namespace fs = std::filesystem;

ScoreStorage::ScoreStorage(fs::path path, FileOperations &files)
    : path_(std::move(path))
    , files_(files)
{ }

void ScoreStorage::Load(HighscoreTable &table, Generator &generator)
{
    known_.reset();
    Descriptor folder(files_, -1);
    std::string name;
    std::string bytes;
    struct stat status
    {
    };
    ReadResult read = ReadResult::Failed;
    // No lock: a save replaces the file in one rename, so the file always holds a whole table,
    // and the close reads it again under the lock anyway. The start never waits for another game.
    if (WalkToFile(files_, path_, folder, name)) {
        Descriptor file(files_, -1);
        read = ReadScoreFile(files_, folder.Get(), name, nullptr, file, bytes, status);
    }
    if (read != ReadResult::Read) {
        FillDefaults(table, generator);
        table.RunWins = {};
        return;
    }
    table = ParseScoreFile(bytes, generator);
    known_ = std::move(bytes);
}

bool ScoreStorage::Save(HighscoreTable &table)
{
    Descriptor folder(files_, -1);
    std::string name;
    if (!WalkToFile(files_, path_, folder, name)) {
        return false;
    }
    // One budget for every wait of this save; past it the save goes on without the locks.
    LockBudget budget(files_);
    const FolderLock lock(files_, folder.Get(), budget);
    std::string onDisk;
    struct stat old
    {
    };
    // Held open, and locked, until the save is over.
    Descriptor file(files_, -1);
    const ReadResult read = ReadScoreFile(files_, folder.Get(), name, &budget, file, onDisk, old);
    if (read == ReadResult::Failed) {
        return false;
    }

    HighscoreTable written = MarkRunWinsSaved(table);
    if (read == ReadResult::Read && onDisk != known_) {
        Generator defaults;
        written = MergeRunWins(table, ParseScoreFile(onDisk, defaults));
    }
    const std::string bytes = ScoreFileBytes(written);

    const bool saved =
        WriteScoreFile(files_, { folder.Get(), lock.Readable(), name },
                       read == ReadResult::Missing ? nullptr : &old, file.Get(), bytes, onDisk);
    if (saved) {
        table = written;
    }
    return saved;
}
