#pragma once

#include "scores/highscore_table.h"

#include <cstdint>
#include <functional>

namespace platform {
class TForm;
}
class TfrmKysynimi;

// "Lunasta": redeems the ticket whose win is ticketWin (0 a loss or no ticket, -1 redeemed,
// else the win in marks). Each message is one modal box, and the next step waits for it:
// - 0: the two messages of the refusal, then mainWindow is closed, which ends the program;
// - -1: the only-once message;
// - a win: ticketWin becomes -1 and a qualifying win enters table before its message (so that a
//   close of the game while the message is open saves it), and saveTable writes it to the file
//   at once, under the name that its place held; then the name-entry window is shown for the
//   place that the win holds after that save (which may have merged another game's wins).
// Returns the place that the win holds in the table, or -1 when none (also when the wins of
// another game, merged by the save, leave it no place).
int Redeem(std::int32_t &ticketWin, HighscoreTable &table,
           const std::function<TfrmKysynimi &()> &nameEntry, platform::TForm &mainWindow,
           const std::function<void()> &saveTable);
