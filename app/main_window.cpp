/*
 * Builds the main window, reacts to its buttons and to scratching, and keeps what screen readers
 * hear in step with the ticket. The visible ticket imArpa lies over the hidden base picture
 * imAlusta. Holding a mouse button scratches: Raaputa sets Scratching, Jatka brushes at each move
 * and Lopeta clears it. The keys scratch the chosen marker's cell or the whole coating. Every
 * scratch passes its changed rectangle to ReadScratched, which repaints it, rereads the ticket and
 * announces any change. The close saves the table once and ends the event loop, whichever window
 * is open.
 */
#include "app/main_window.h"

#include "art/art.h"
#include "help/help_window.h"
#include "platform/message_box.h"
#include "platform/widgets.h"
#include "random/random.h"
#include "scores/name_entry_window.h"
#include "scores/redeem.h"
#include "scores/score_file.h"
#include "scores/scores_window.h"
#include "ticket/draw.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <optional>

namespace {

platform::TImage *CreateIcon(QWidget *parent, const char *name,
                             const platform::PackedPicture &picture, int left, int top,
                             const QString &accessibleName)
{
    auto *image = new platform::TImage(parent);
    image->setObjectName(QLatin1String(name));
    image->setAccessibleName(accessibleName);
    image->SetPicture(platform::ToImage(picture));
    // The icon widget takes its picture's size, so the picture fixes its footprint.
    image->setGeometry(left, top, image->Picture().width(), image->Picture().height());
    image->setFocusPolicy(Qt::NoFocus);
    return image;
}

// The ticket's keys, for the tooltip and for screen readers.
const QString TicketKeys =
    QStringLiteral("Näppäimillä: nuolet valitsevat merkin, välilyönti tai Enter raaputtaa sen, "
                   "Ctrl+A koko arvan.");

} // namespace

TfrmHelmala::TfrmHelmala(QWidget *parent)
    : TForm(parent)
{
    setWindowTitle(QStringLiteral("Kimallus - suorastaan villi raha-arpa"));
    SetDesignedGeometry(247, 92, 439, 480);

    // Shown from the program itself until the first purchase draws the ticket in its place.
    const QImage start = platform::ToImage(art::StartPicture());
    imArpa = new platform::TImage(this);
    imArpa->setObjectName(QStringLiteral("imArpa"));
    // The ticket has a fixed size of TicketWidth by TicketHeight whatever the start picture
    // measures.
    imArpa->setGeometry(8, 2, TicketWidth, TicketHeight);
    imArpa->SetPicture(start);
    imArpa->setToolTip(QStringLiteral("Pidä hiirennappia pohjassa raaputtaaksesi\n") + TicketKeys);
    // Tab reaches the ticket, a click does not: the mouse scratches without the keyboard marks.
    imArpa->setFocusPolicy(Qt::TabFocus);
    imArpa->setAccessibleName(QStringLiteral("Arpa"));
    // The reading must know the start picture before DescribeTicket builds the first description
    // from it.
    reading_.ReadStart();
    DescribeTicket();
    connect(imArpa, &platform::TImage::MouseDown, this, &TfrmHelmala::Raaputa);
    connect(imArpa, &platform::TImage::MouseMove, this, &TfrmHelmala::Jatka);
    connect(imArpa, &platform::TImage::MouseUp, this, &TfrmHelmala::Lopeta);
    connect(imArpa, &platform::TImage::KeyDown, this, &TfrmHelmala::imArpaKeyDown);

    btnLunasta = platform::CreateButton(this, QStringLiteral("btnLunasta"),
                                        QStringLiteral("Lunasta"), QRect(272, 8, 153, 41),
                                        QStringLiteral("Lunasta esiin raaputettu voitto"));
    btnHelp = platform::CreateButton(this, QStringLiteral("btnHelp"), QStringLiteral("Apua!"),
                                     QRect(272, 176, 153, 41), QStringLiteral("Näytä peliohjeet"));
    btnHighscore = platform::CreateButton(
        this, QStringLiteral("btnHighscore"), QStringLiteral("Korkeimmat voitot"),
        QRect(273, 64, 153, 41), QStringLiteral("Katso high score lista"));
    btnExit = platform::CreateButton(this, QStringLiteral("btnExit"), QStringLiteral("Pois..."),
                                     QRect(272, 408, 153, 41), QStringLiteral("Sulje ohjelma"));
    // Read as a word, not as "dot dot dot".
    btnExit->setAccessibleName(QStringLiteral("Pois"));
    btnUusi = platform::CreateButton(
        this, QStringLiteral("btnUusi"), QStringLiteral("Uusi arpa, kerpele!"),
        QRect(272, 120, 153, 41), QStringLiteral("Osta uusi raaputtamaton arpa"));
    connect(btnLunasta, &QPushButton::clicked, this, &TfrmHelmala::btnLunastaClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmHelmala::btnHelpClick);
    connect(btnHighscore, &QPushButton::clicked, this, &TfrmHelmala::btnHighscoreClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmHelmala::btnExitClick);
    connect(btnUusi, &QPushButton::clicked, this, &TfrmHelmala::btnUusiClick);

    // Until the first purchase, the base picture is the same start picture as the visible one.
    imAlusta = start;

    Image1 = CreateIcon(this, "Image1", art::ProgramIcon(), 392, 376,
                        QStringLiteral("Tietoja ohjelmasta"));
    Image2 = CreateIcon(this, "Image2", art::CopyrightIcon(), 360, 376,
                        QStringLiteral("Tavaramerkki ja tekijänoikeudet"));
    connect(Image1, &platform::TImage::Clicked, this, &TfrmHelmala::Copyright);
    connect(Image2, &platform::TImage::Clicked, this, &TfrmHelmala::Trademark);

    // Tab runs through the buttons in turn and ends on the ticket.
    setTabOrder(btnLunasta, btnHelp);
    setTabOrder(btnHelp, btnHighscore);
    setTabOrder(btnHighscore, btnExit);
    setTabOrder(btnExit, btnUusi);
    setTabOrder(btnUusi, imArpa);
    btnLunasta->setFocus();
    announcer_ = new platform::Announcer(this);
    // The key cursor needs the announcer and the ticket, so marker 0 is chosen only after both
    // exist.
    ChooseMarker(0);

    Scratching = 0;
    // The table is read last, once every widget is built.
    scoreFile.Load(table, GameRandom());
}

void TfrmHelmala::ConnectWindows(WindowSource &windows)
{
    windows_ = &windows;
}

void TfrmHelmala::Raaputa(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Scratching = 1;
}

void TfrmHelmala::Jatka(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)
{
    // A move with no button held down since Raaputa leaves the ticket untouched.
    if (Scratching == 0) {
        return;
    }
    ReadScratched(ApplyBrush(imArpa->Picture(), imAlusta, x, y, GameRandom()));
}

bool TfrmHelmala::ReadScratched(const QRect &changed)
{
    // Nothing repaints and nothing is reread when the brush changed no pixel.
    if (changed.isEmpty()) {
        return false;
    }
    imArpa->Invalidate(changed);
    // A scratch that changes no slot's reading repaints quietly without an announcement.
    if (!reading_.ReadScratched(imArpa->Picture(), imAlusta, changed)) {
        return false;
    }
    DescribeTicket();
    announcer_->Say(reading_.News());
    return true;
}

void TfrmHelmala::DescribeTicket()
{
    imArpa->SetDescription(reading_.Description() + QLatin1Char(' ') + TicketKeys);
}

void TfrmHelmala::ChooseMarker(int marker)
{
    marker_ = marker;
    imArpa->SetKeyCursor(SlotCell(marker_));
}

void TfrmHelmala::imArpaKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // StepByKey gives a new marker only for the keys that move the cursor; those keys announce the
    // marker and scratch nothing.
    if (const std::optional<int> marker = platform::StepByKey(key, marker_, SlotCount)) {
        ChooseMarker(*marker);
        announcer_->Say(reading_.MarkerText(marker_));
        return;
    }
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The stroke a mouse would make over the marker's cell, brush and draws alike.
        const QRect changed =
            ScratchArea(imArpa->Picture(), imAlusta, SlotCell(marker_), GameRandom());
        // Even a marker that is already clear answers the key by having its own text read out.
        if (!ReadScratched(changed)) {
            announcer_->Say(reading_.MarkerText(marker_));
        }
        return;
    }
    case Qt::Key_A:
        if (modifiers & Qt::ControlModifier) {
            const QRect changed =
                ScratchArea(imArpa->Picture(), imAlusta, CoatingArea(), GameRandom());
            // Ctrl+A on a ticket that is fully scratched reads the whole description again.
            if (!ReadScratched(changed)) {
                announcer_->Say(reading_.Description());
            }
        }
        return;
    default:
        return;
    }
}

void TfrmHelmala::Lopeta(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Scratching = 0;
}

void TfrmHelmala::btnUusiClick()
{
    const TicketDraw draw = DrawTicket(GameRandom(), GameClock());
    TicketWin = draw.win;
    FillSymbolSlots(SymbolSlots, draw.symbols);
    // Composing draws the covered design on the visible picture and the base picture together, so
    // the symbols are missing from both until StampSymbols.
    ComposeTicket(imageLists, draw.design, imArpa->Picture(), imAlusta);
    // The covered ticket is on the screen before the symbols are stamped on the base picture.
    imArpa->setVisible(true);
    imArpa->repaint();
    StampSymbols(imageLists, SymbolSlots, imAlusta);
    // The keys start at the first marker of every ticket.
    ChooseMarker(0);
    // Reading the new ticket comes last, once the base picture holds its symbols.
    ReadNewTicket();
}

void TfrmHelmala::ReadNewTicket()
{
    reading_.ReadNewTicket(imArpa->Picture(), imAlusta, SymbolSlots, imageLists.ilKuvat);
    DescribeTicket();
    announcer_->Say(QStringLiteral("Uusi arpa. ") + reading_.Description());
}

void TfrmHelmala::btnLunastaClick()
{
    // Redeem can change TicketWin, so the win is kept first. A positive win followed by TicketWin
    // of -1 means it was redeemed.
    const std::int32_t win = TicketWin;
    // A ticket without a win ends the game: the close says so before the program ends.
    lostGame_ = win == 0;
    // The name window is passed as a callback, so it is built only when Redeem asks for a name.
    const int place = Redeem(
        TicketWin, table, [this]() -> TfrmKysynimi & { return windows_->NameEntry(); }, *this,
        [this] { SaveTable(); });
    // lostGame_ is true only while Redeem runs, so only a close from within Redeem says that the
    // game was lost.
    lostGame_ = false;
    if (win > 0 && TicketWin == -1) {
        const QString text = QStringLiteral("Voitto %1 mk lunastettu.").arg(win);
        // The name window asks for a name: it says the redeem with its heading once it is
        // active, as Orca reads no heading of a window that is not a dialog.
        if (place >= 0) {
            // A place of 0 or more means the win entered the table and the name window asks for a
            // name.
            windows_->NameEntry().AnnounceWithHeading(text);
        } else {
            announcer_->Say(text);
        }
    }
}

void TfrmHelmala::btnHelpClick()
{
    windows_->Help().Show();
}

void TfrmHelmala::btnExitClick()
{
    Close();
}

void TfrmHelmala::Tallenna()
{
    // Unlike SaveTable, a failed save here tells the player in a box.
    if (!scoreFile.Save(table)) {
        platform::ShowMessage(QStringLiteral("Jostain syystä jäi highscoret kirjottamatta..."));
    }
}

void TfrmHelmala::SaveTable()
{
    scoreFile.Save(table);
}

void TfrmHelmala::btnHighscoreClick()
{
    windows_->Scores().Show();
}

void TfrmHelmala::Copyright()
{
    platform::ShowMessage(
        QStringLiteral("Kimallus – tehnyt Kimmo Kiiltävä / Arpaveikot-ryhmä, julkaistu 11.12.2026. "
                       "Ohjelma on ilmaisohjelma (freeware)."));
}

void TfrmHelmala::Trademark()
{
    platform::ShowMessage(
        QStringLiteral("Kimallus® on Kultahippu Oy:n tavaramerkki, ja samannimisen paperisen "
                       "raaputusarvan tekijänoikeudet omistaa Painotalo Kiilto Oy."));
}

void TfrmHelmala::closeEvent(QCloseEvent *event)
{
    // The main window's close ends the program, however it was asked for and whatever other
    // windows are open; the table is saved once.
    if (!closed_) {
        // A second close event, such as one from EndGame after the close button, neither announces
        // nor saves again.
        closed_ = true;
        if (lostGame_) {
            announcer_->SayLast(QStringLiteral("Peli päättyi, Kimallus sulkeutuu."));
        }
        Tallenna();
    }
    event->accept();
    // The loop ends even while another window is open, because that window would otherwise keep
    // the game alive.
    QCoreApplication::exit(0);
}
