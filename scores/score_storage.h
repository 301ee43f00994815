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

    // Fills table from the file, reading at most ScoreFileReadLimit bytes, without taking or
    // waiting for any lock. When there is no file, or it cannot be read for whatever reason
    // (a symbolic link that another user planted included), table gets the ten default entries
    // drawn from generator, silently.
    void Load(HighscoreTable &table, Generator &generator);

    // Saves table. Returns false, with the file as it was, when the save did not happen: the
    // file is read-only, cannot be read, is no regular file, or a call failed. On success table
    // becomes what was written, its wins of this run marked as saved with the names written.
    //
    // Under an exclusive lock on the file's folder, and one on the file itself (for a folder that
    // cannot be opened to be locked), the file is read anew. When it no longer
    // holds what this game read or last wrote (another game saved meanwhile), the wins of this
    // run are merged into the table on disk and that table is written.
    //
    // The new bytes go to a new file beside the old one, locked, with the old one's owner, group,
    // ACL, mode and extended attributes, flushed to the disk and renamed over it; a hard link to
    // the old file keeps the old bytes. The file is written in place instead when the folder
    // refuses a new file (read-only) or replacing it would change its owner or group (another
    // user's file, as in a sticky folder): the new bytes are flushed before the file is cut, and
    // a failure puts the overwritten bytes back. A hard-linked file is never written in place. A
    // symbolic link stays a link: its target is written, created when missing; a link that
    // another user planted in a folder that others may write is never followed. After a save,
    // the temporary files that killed saves left beside the file, and that no running save
    // holds locked, are removed.
    bool Save(HighscoreTable &table);

private:
    std::filesystem::path path_;
    FileOperations &files_;
    // The bytes that this game read from the file at its start; empty when it read none. A save
    // that finds other bytes merges the run's wins into them (which also gives the right table
    // when the bytes are this game's own last save).
    std::optional<std::string> known_;
};
