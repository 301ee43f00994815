// Fuzzes the score-file loader. Whatever the bytes: no crash and no undefined behaviour, every
// name ends with its zero within its buffer, also after a merge, the table read comes back
// unchanged through the bytes the game would save for it, and bytes after the records that the
// reader needs change nothing.
#include "scores/score_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "score file fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    Generator generator;
    const HighscoreTable table = ParseScoreFile(bytes, generator);
    for (const NameBuffer &name : table.HighscoreNames) {
        if (std::memchr(name.data(), '\0', name.size()) == nullptr) {
            Fail("a name without its zero");
        }
    }

    // Merging this table's places as wins of a run into the table read keeps every name whole.
    HighscoreTable ours = table;
    for (int place = 0; place < PlaceCount; ++place) {
        // Two bits a place: none, unsaved or saved (with the name it has).
        const int state = size > std::size_t(place / 4) ? data[place / 4] >> place % 4 * 2 & 3 : 0;
        if (state == 1) {
            ours.RunWins[place] = { RunWin::State::Unsaved, {} };
        } else if (state >= 2) {
            ours.RunWins[place] = { RunWin::State::Saved, table.HighscoreNames[place] };
        }
    }
    for (const NameBuffer &name : MergeRunWins(ours, table).HighscoreNames) {
        if (std::memchr(name.data(), '\0', name.size()) == nullptr) {
            Fail("a merged name without its zero");
        }
    }

    Generator again;
    if (!(ParseScoreFile(ScoreFileBytes(table), again) == table)) {
        Fail("the table does not come back through its own bytes");
    }

    // Where the ten records end within the bytes, more bytes after them change nothing: a file
    // read only that far is read whole.
    if (!ScoreFileNeedsMore(bytes)) {
        std::string longer(bytes);
        longer += "7 \t0x";
        Generator longerGenerator;
        if (!(ParseScoreFile(longer, longerGenerator) == table)) {
            Fail("bytes after the records that the reader needs changed the table");
        }
    }
    return 0;
}
