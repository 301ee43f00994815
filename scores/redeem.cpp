#include "scores/redeem.h"

#include "platform/form.h"
#include "platform/message_box.h"
#include "scores/name_entry_window.h"
#include "scores/table_rules.h"

int Redeem(std::int32_t &ticketWin, HighscoreTable &table,
           const std::function<TfrmKysynimi &()> &nameEntry, platform::TForm &mainWindow,
           const std::function<void()> &saveTable)
{
    const std::int32_t win = ticketWin;
    if (win == 0) {
        platform::ShowMessage(
            QStringLiteral("Mitäs helvettiä tänne tullaan ilman oikeita voittoja?!?!?!"));
        platform::ShowMessage(QStringLiteral(
            "Ja ettei raaputtamatta lunastus tule liian muotiin niin lennät ulos!!!"));
        mainWindow.Close();
        return -1;
    }
    if (win == -1) {
        platform::ShowMessage(QStringLiteral("Voitot lunastetaan meilläpäin vaan kerran..."));
        return -1;
    }
    // Marked paid and entered into the table before the first box: its nested event loop must
    // neither let the same win in twice nor lose it to a close of the game (which saves the
    // table) while the box is open.
    ticketWin = -1;
    int place = InsertWin(table, win);
    if (place >= 0) {
        const NameBuffer placeholder = table.HighscoreNames[place];
        saveTable();
        place = FindRunWin(table, win, placeholder);
    }
    platform::ShowMessage(QStringLiteral("Oli kuin olikin voitto; ")
                          + QString::fromStdString(SumText(win)));
    if (place >= 0) {
        TfrmKysynimi &window = nameEntry();
        window.EntryPoints = win;
        window.EntryPlace = place;
        window.ShowAndKeepKeyboard();
    }
    return place;
}
