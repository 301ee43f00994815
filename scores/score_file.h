#pragma once

#include "random/random.h"
#include "scores/highscore_table.h"

#include <cstddef>
#include <string>
#include <string_view>

// The score file: ten records, place 0 first, each the whole 20-byte name buffer followed by the
// sum written as " %li " (a space, the decimal digits with a minus sign when negative, a space).
// No header, no count, no line breaks. This is the format only; ScoreStorage reads and writes
// the file.
inline constexpr std::string_view ScoreFileName = "HELMALA.SCR";

// The game reads a file as far as its ten records need, which white space and leading zeros can
// make any length, but no further than this (reading it takes milliseconds), so that no file
// can stall the start. A file whose tenth record does not end within it is not read.
inline constexpr std::size_t ScoreFileReadLimit = std::size_t(1) << 20;

// The file's bytes for table.
std::string ScoreFileBytes(const HighscoreTable &table);

// Whether reading the ten records from bytes, as ParseScoreFile does, runs into their end: then
// the file that they begin must be read further, when it holds more.
bool ScoreFileNeedsMore(std::string_view bytes);

// Reads score-file bytes as the game reads its file: per record the 20 name bytes, then white
// space skipped and a signed integer read as "%li" reads it (decimal, 0 octal, 0x hexadecimal),
// then exactly one byte after the number. Bytes after the tenth record are not looked at.
// A damaged file never yields a name without its zero nor a sum from something not a number:
// - a name whose 20 bytes hold no zero is cut to its first 19 bytes;
// - a number that does not fit a signed 32-bit sum gives the sum 0, and reading goes on;
// - where the file ends or no number follows a name, reading stops: a place whose 20 name bytes
//   were read keeps its name with the sum 0, and the places the file did not fill get default
//   entries drawn from generator, as for a missing file.
HighscoreTable ParseScoreFile(std::string_view bytes, Generator &generator);

// Merges the wins redeemed in this run (the places of ours marked in RunWins, with their names)
// into onDisk, a table that another game has saved meanwhile: each is entered by the rule of
// redeeming, so it goes above the entries with an equal sum, the lowest place first so that the
// run's own wins keep their order. The result marks no place as a win of this run.
HighscoreTable MergeRunWins(const HighscoreTable &ours, HighscoreTable onDisk);
