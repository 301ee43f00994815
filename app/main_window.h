#pragma once

#include "platform/form.h"
#include "platform/image_view.h"
#include "scores/highscore_table.h"
#include "scores/score_file.h"
#include "scores/score_storage.h"
#include "ticket/pictures.h"
#include "ticket/reading.h"

#include <QImage>
#include <QPushButton>

#include <cstdint>

class TfrmOhje;
class TfrmScores;
class TfrmKysynimi;

// The main window: the ticket, the five commands and the two small icons. It owns the ticket
// pictures, the image lists and the high-score table; closing it ends the program.
class TfrmHelmala : public platform::TForm
{
    Q_OBJECT

public:
    // Builds the window with the pictures it shows and reads the score file. The image lists
    // are filled by start-up.
    explicit TfrmHelmala(QWidget *parent = nullptr);

    // The other windows, each built when it is first asked for; the name window's OK saves the
    // table (SaveTable).
    class WindowSource
    {
    public:
        virtual TfrmOhje &Help() = 0;
        virtual TfrmScores &Scores() = 0;
        virtual TfrmKysynimi &NameEntry() = 0;

    protected:
        ~WindowSource() = default;
    };
    // Start-up hands over where the other windows come from; windows must outlive this window.
    void ConnectWindows(WindowSource &windows);

    // Components. The buttons take the focus in the order Lunasta, Apua!, Korkeimmat voitot,
    // Pois..., Uusi arpa.
    platform::TImage *imArpa = nullptr;
    QPushButton *btnLunasta = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnHighscore = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnUusi = nullptr;
    // The base picture beneath the visible ticket: the design with the symbols, never shown.
    QImage imAlusta;
    TicketImageLists imageLists;
    platform::TImage *Image1 = nullptr;
    platform::TImage *Image2 = nullptr;

    // Handlers.
    void Raaputa(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Jatka(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void Lopeta(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void btnUusiClick();
    void btnLunastaClick();
    void btnHelpClick();
    void btnExitClick();
    void Tallenna();
    // Saves the table without a word when the save fails: after each change of the table (a win
    // entered, a name given) and when the session is about to end, so that a game that then ends
    // without its close (killed, or its display gone) loses nothing. The close saves again and
    // reports a failure as ever.
    void SaveTable();
    void btnHighscoreClick();
    void Copyright();
    void Trademark();
    // A key on the ticket, which takes the focus with Tab after "Uusi arpa, kerpele!": the arrow
    // keys (Home, End, Page Up, Page Down) choose one of the ten markers, Space or Enter
    // scratches the chosen one, Ctrl+A the whole ticket.
    void imArpaKeyDown(int key, Qt::KeyboardModifiers modifiers);

    std::int32_t Scratching = 0;
    HighscoreTable table;
    // The score file in the current folder; it remembers what it read, for the merge at close.
    ScoreStorage scoreFile { std::string(ScoreFileName) };

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Tells screen readers what the ticket now shows.
    void ReadNewTicket();
    // Rereads the slots that changed pixels meet; announces what changed when what the ticket
    // tells changed, and returns whether it did.
    bool ReadScratched(const QRect &changed);
    // The marker that the keys act on.
    void ChooseMarker(int marker);
    // The ticket's description for screen readers: what it shows, then its keys.
    void DescribeTicket();

    TicketReading reading_;
    platform::Announcer *announcer_ = nullptr;
    int marker_ = 0;
    bool lostGame_ = false;
    WindowSource *windows_ = nullptr;
    bool closed_ = false;
};
