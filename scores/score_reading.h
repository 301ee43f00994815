#pragma once

// Reading the score file: only a regular file, opened so that nothing can block, read as far as
// its ten records need.
#include "scores/score_locks.h"

#include <string>

enum class ReadResult { Read, Missing, Failed };

// Reads the file name in folder (never through a link) into bytes, and its status into status.
// Only a regular file is opened (without blocking, and checked again once open); a name that
// names nothing gives Missing, anything else that keeps it from being read Failed. The bytes are
// read as far as the ten records need, through any amount of white space and digits, up to
// ScoreFileReadLimit: a file whose tenth record does not end within that bound gives Failed.
//
// The file stays open in file. With a budget the lock (LOCK_EX) is taken on the file, so that
// games that cannot lock the folder still take turns; a game that replaced the file while this
// one waited for the lock leaves a new file under the name, which is then opened and locked in
// turn. A lock that the budget could not wait for, or a file system without locks, leaves the
// file read without it.
ReadResult ReadScoreFile(FileOperations &files, int folder, const std::string &name,
                         LockBudget *budget, Descriptor &file, std::string &bytes,
                         struct stat &status);
