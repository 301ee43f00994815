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

// table as a save writes it into a file that no other game has changed: every win of this run
// in it is marked as saved with its name.
HighscoreTable MarkRunWinsSaved(HighscoreTable table);

// Merges the wins of this run in ours into onDisk, a table that another game has saved
// meanwhile, so that each is in the file once, with its latest name:
// - a win saved before goes to the first entry of onDisk with its sum and the 20 name bytes it
//   was saved with, which gets its present name; when no entry is left as it was saved (better
//   wins pushed it out), it is not entered again;
// - an unsaved win is entered by the rule of redeeming, above the entries with an equal sum, the
//   lowest place first so that the run's own wins keep their order.
// The result marks every win of this run in it as saved with its name.
HighscoreTable MergeRunWins(const HighscoreTable &ours, HighscoreTable onDisk);
