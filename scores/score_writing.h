#pragma once

// The two ways of putting a new table in the score file: replacing the file by a new one, or
// writing it in place where replacing is impossible.
#include "scores/storage_calls.h"

#include <string>
#include <string_view>

// Where the score file is: the folder that holds it (O_PATH), the same folder open for reading
// (for its flush; -1 when it cannot be read), and the file's name in it.
struct ScoreFilePlace
{
    int folder = -1;
    int readableFolder = -1;
    std::string name;
};

// Writes bytes as the score file. old is the status of the existing file (nullptr when there is
// none), oldFile that file open, oldBytes its first bytes as read. Returns whether the file now
// holds bytes; when not, it holds what it held.
//
// The file is replaced: a new file, unnamed until complete, gets the old one's owner, group,
// ACL, mode and extended attributes, the bytes, a flush, a random name, and is renamed over it
// (a missing file is made by naming the new file so, never over a file made meanwhile). It is
// written in place instead where a new file cannot take its place: a read-only, append-only or
// immutable folder, another user's file or one of a group this user may not give a file, or a
// folder that refuses the new file or the rename; then no file is left behind. A file that this
// user may not write, or that has no write bit at all, is never written; a file with other hard
// links is never written in place.
bool WriteScoreFile(FileOperations &files, const ScoreFilePlace &place, const struct stat *old,
                    int oldFile, std::string_view bytes, std::string_view oldBytes);
