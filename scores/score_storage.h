#pragma once

#include "random/random.h"
#include "scores/file_operations.h"
#include "scores/highscore_table.h"

#include <filesystem>
#include <optional>
#include <string>

// Loads and saves the high-score table in its file so that nothing is lost and nothing else is
// harmed, whatever the file is and whatever fails. Only a regular file, or a symbolic link to
// one, is ever read or replaced; anything else (a FIFO, a device, a folder) is never opened in a
// way that can block, and never written. Every call is retried after EINTR.
class ScoreStorage
{
public:
    explicit ScoreStorage(std::filesystem::path path,
                          FileOperations &files = SystemFileOperations());

    // Fills table from the file, reading it as far as its ten records need (at most
    // ScoreFileReadLimit bytes), without taking or waiting for any lock. When there is no file,
    // or it cannot be read for whatever reason (a symbolic link of another user on the way
    // included), table gets the ten default entries drawn from generator, silently.
    void Load(HighscoreTable &table, Generator &generator);

    // Saves table. Returns false, with the file as it was, when the save did not happen: the
    // file is read-only, cannot be read, is no regular file, or a call failed. On success table
    // becomes what was written, its wins of this run marked as saved with the names written.
    //
    // The path is walked from the current folder one name at a time (score_path.h), and every
    // later step is taken relative to the folder that the walk ended in. Under an exclusive lock
    // on that folder and one on the file (score_locks.h: all waits of a save together at most
    // LockWaitLimit, and past that the save goes on without the lock), the file is read anew
    // (score_reading.h). When it no longer holds what this game read or last wrote (another game
    // saved meanwhile), the wins of this run are merged into the table on disk and that table is
    // written, by replacing the file or in place (score_writing.h).
    bool Save(HighscoreTable &table);

private:
    std::filesystem::path path_;
    FileOperations &files_;
    // The bytes that this game read from the file at its start; empty when it read none. A save
    // that finds other bytes merges the run's wins into them (which also gives the right table
    // when the bytes are this game's own last save).
    std::optional<std::string> known_;
};
