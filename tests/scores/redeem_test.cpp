// Redeeming through the real main window: the score file read at start-up and written at close,
// the messages of "Lunasta" in their order, the table and the name-entry window that follow.
#include "app/game_windows.h"
#include "app/main_window.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "random/random.h"
#include "scores/name_entry_window.h"
#include "scores/score_file.h"
#include "scores/scores_window.h"
#include "scores/table_rules.h"
#include "support/game_fixture.h"
#include "table_test_support.h"
#include "ticket/draw.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString Refusal1 =
    QStringLiteral("Mitäs helvettiä tänne tullaan ilman oikeita voittoja?!?!?!");
const QString Refusal2 =
    QStringLiteral("Ja ettei raaputtamatta lunastus tule liian muotiin niin lennät ulos!!!");
const QString OnlyOnce = QStringLiteral("Voitot lunastetaan meilläpäin vaan kerran...");
const QString NotSaved = QStringLiteral("Jostain syystä jäi highscoret kirjottamatta...");

QString WinMessage(int win)
{
    return QStringLiteral("Oli kuin olikin voitto; %1mk").arg(win);
}

// A game whose score file may be put in place before the windows are built.
class Redeeming : public GameFixture
{
protected:
    Redeeming()
        : GameFixture(false)
    { }

    void Start()
    {
        StartGame();
        frmHelmala->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelmala));
    }
    void Lunasta() { QTest::mouseClick(frmHelmala->btnLunasta, Qt::LeftButton); }
    HighscoreTable &Table() { return frmHelmala->table; }

    static void WriteFile(const HighscoreTable &table)
    {
        QFile file(QString::fromLatin1(ScoreFileName.data(), ScoreFileName.size()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = ScoreFileBytes(table);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string ReadFile()
    {
        QFile file(QString::fromLatin1(ScoreFileName.data(), ScoreFileName.size()));
        if (!file.open(QIODevice::ReadOnly)) {
            return "(no file)";
        }
        return file.readAll().toStdString();
    }
};

TEST_F(Redeeming, WithoutAFileTheDefaultsAreDrawnAndTheCloseWritesThem)
{
    const HighscoreTable defaults = Defaults();
    Start();
    EXPECT_EQ(Table(), defaults);
    Generator tenDraws;
    for (int place = 0; place < PlaceCount; ++place) {
        tenDraws.Draw31();
    }
    EXPECT_EQ(GameRandom(), tenDraws) << "the defaults are the first ten draws";

    QTest::mouseClick(frmHelmala->btnExit, Qt::LeftButton);
    EXPECT_EQ(ReadFile(), ScoreFileBytes(defaults));
    EXPECT_EQ(ReadFile().size(), 230u);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Redeeming, AFileIsReadAtStartUp)
{
    const HighscoreTable saved = NumberedTable({ 900, 800, 700, 600, 500, 400, 300, 200, 100, -5 });
    WriteFile(saved);
    Start();
    EXPECT_EQ(Table(), saved);
}

TEST_F(Redeeming, NoTicketIsRefusedWithTwoMessagesAndTheGameEnds)
{
    Start();
    const HighscoreTable before = Table();
    Lunasta();
    EXPECT_EQ(boxes, (QStringList { Refusal1, Refusal2 }));
    EXPECT_FALSE(frmHelmala->isVisible());
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(ReadFile(), ScoreFileBytes(before)) << "the close saved the table";
}

TEST_F(Redeeming, AWinIsPaidOnceAndEntersTheTable)
{
    Start();
    const HighscoreTable before = Table();
    TicketWin = 350000;
    Lunasta();
    EXPECT_EQ(boxes, QStringList { WinMessage(350000) });
    EXPECT_EQ(TicketWin, -1);
    EXPECT_EQ(Table().HighscorePoints[0], 350000);
    EXPECT_EQ(Table().HighscoreNames[0], before.HighscoreNames[0]) << "no name entered yet";
    EXPECT_EQ(Table().HighscoreNames[1], before.HighscoreNames[0]);
    EXPECT_TRUE(frmKysynimi->isVisible());
    EXPECT_FALSE(frmKysynimi->isModal());
    EXPECT_EQ(frmKysynimi->EntryPlace, 0);
    EXPECT_EQ(frmKysynimi->EntryPoints, 350000);
    EXPECT_EQ(frmKysynimi->edPoint->text(), QStringLiteral("350000mk"));

    const HighscoreTable entered = Table();
    boxes.clear();
    Lunasta();
    EXPECT_EQ(boxes, QStringList { OnlyOnce });
    EXPECT_EQ(Table(), entered);
    EXPECT_TRUE(frmHelmala->isVisible());
}

TEST_F(Redeeming, AWinBelowTheTenthPlaceIsPaidButNotEntered)
{
    WriteFile(NumberedTable({ 900, 800, 700, 600, 500, 400, 300, 200, 100, 60 }));
    Start();
    const HighscoreTable before = Table();
    TicketWin = 50;
    Lunasta();
    EXPECT_EQ(boxes, QStringList { WinMessage(50) });
    EXPECT_EQ(TicketWin, -1);
    EXPECT_EQ(Table(), before);
    EXPECT_FALSE(frmKysynimi->isVisible());
}

TEST_F(Redeeming, ASecondWinWhileTheNameIsAskedGetsTheName)
{
    Start();
    const HighscoreTable before = Table();
    TicketWin = 1000;
    Lunasta();
    QLineEdit *name = frmKysynimi->edName;
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Eka"));

    // The main window stays usable beside the name-entry window.
    TicketWin = 2000;
    Lunasta();
    EXPECT_EQ(frmKysynimi->EntryPlace, 0);
    EXPECT_EQ(frmKysynimi->EntryPoints, 2000);
    EXPECT_EQ(name->text(), QStringLiteral("Eka")) << "the window was only brought to the front";
    EXPECT_EQ(frmKysynimi->edPoint->text(), QStringLiteral("1000mk"));

    QTest::mouseClick(frmKysynimi->btnOK, Qt::LeftButton);
    EXPECT_EQ(NameOf(Table().HighscoreNames[0]), "Eka");
    EXPECT_EQ(Table().HighscorePoints[0], 2000);
    EXPECT_EQ(Table().HighscoreNames[1], before.HighscoreNames[0])
        << "the earlier win keeps its name";
    EXPECT_EQ(Table().HighscorePoints[1], 1000);
    EXPECT_TRUE(frmScores->isVisible());
    EXPECT_FALSE(frmKysynimi->isVisible());

    QTest::mouseClick(frmHelmala->btnExit, Qt::LeftButton);
    EXPECT_EQ(ReadFile(), ScoreFileBytes(Table()));
    EXPECT_EQ(boxes, (QStringList { WinMessage(1000), WinMessage(2000) }));
}

TEST_F(Redeeming, AScoreFileThatCannotBeWrittenIsReportedAtClose)
{
    const HighscoreTable saved = NumberedTable({ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
    WriteFile(saved);
    ASSERT_EQ(::chmod(std::string(ScoreFileName).c_str(), 0444), 0);
    Start();
    TicketWin = 100;
    Lunasta();
    QTest::mouseClick(frmKysynimi->btnOK, Qt::LeftButton);
    EXPECT_EQ(boxes, QStringList { WinMessage(100) }) << "the saves at the changes say nothing";
    boxes.clear();
    frmHelmala->Close();
    EXPECT_EQ(boxes, QStringList { NotSaved });
    EXPECT_EQ(ReadFile(), ScoreFileBytes(saved));
}

// A win is in the file as soon as it enters the table (under the name its place held), before
// its message is closed, and its name as soon as OK gives it; the close writes the same table.
TEST_F(Redeeming, TheFileHasTheWinAtOnceAndTheNameAtOK)
{
    WriteFile(NumberedTable({ 900, 800, 700, 600, 500, 400, 300, 200, 100, 60 }));
    Start();
    TicketWin = 350;
    std::string inTheBox;
    WhileABoxIsOpen([&] { inTheBox = ReadFile(); });
    Lunasta();
    EXPECT_EQ(inTheBox, ScoreFileBytes(Table()));
    EXPECT_EQ(Table().HighscorePoints[6], 350);
    frmKysynimi->edName->setText(QStringLiteral("Nimi"));
    QTest::mouseClick(frmKysynimi->btnOK, Qt::LeftButton);
    EXPECT_EQ(NameOf(Table().HighscoreNames[6]), "Nimi");
    const std::string named = ReadFile();
    EXPECT_EQ(named, ScoreFileBytes(Table()));
    frmHelmala->Close();
    EXPECT_EQ(ReadFile(), named);
}

// Another game saves between this game's start, its win and the win's name: the win enters the
// other game's table once, the name window asks for the place it holds there, and the name goes
// to it. A win that the other game's wins leave without a place asks for no name.
TEST_F(Redeeming, AnotherGamesSaveMovesTheWinAndTheNameFollowsIt)
{
    WriteFile(NumberedTable({ 900, 800, 700, 600, 500, 400, 300, 200, 100, 60 }));
    Start();
    const HighscoreTable started = Table();
    HighscoreTable other = NumberedTable({ 5000, 4000, 3000, 2000, 1000, 900, 800, 700, 600, 500 });
    for (NameBuffer &name : other.HighscoreNames) {
        name[0] = 'O';
    }
    WriteFile(other);
    TicketWin = 950;
    Lunasta();
    EXPECT_EQ(frmKysynimi->EntryPlace, 5);
    EXPECT_EQ(Table().HighscorePoints[5], 950);
    EXPECT_EQ(Table().HighscoreNames[5], started.HighscoreNames[0])
        << "the name that the win's place held in this game";
    EXPECT_EQ(ReadFile(), ScoreFileBytes(Table()));

    HighscoreTable later = Table();
    InsertWin(later, 3500);
    WriteFile(later);
    frmKysynimi->edName->setText(QStringLiteral("Nimi"));
    QTest::mouseClick(frmKysynimi->btnOK, Qt::LeftButton);
    WriteName(later, 6, "Nimi");
    EXPECT_EQ(ReadFile(), ScoreFileBytes(later));
    frmHelmala->Close();
    EXPECT_EQ(ReadFile(), ScoreFileBytes(later)) << "the close adds the win no second time";
}

// A second win, smaller than the first of the run, is asked its name at its own place, not at the
// first win's, which the save has marked as the run's too.
TEST_F(Redeeming, ASmallerSecondWinIsAskedItsNameAtItsOwnPlace)
{
    Start();
    TicketWin = 1000;
    Lunasta();
    QTest::mouseClick(frmKysynimi->btnOK, Qt::LeftButton);
    TicketWin = 500;
    Lunasta();
    EXPECT_EQ(frmKysynimi->EntryPlace, 1);
    EXPECT_EQ(frmKysynimi->EntryPoints, 500);
}

TEST_F(Redeeming, AWinThatAnotherGamesWinsLeaveNoPlaceAsksNoName)
{
    Start();
    WriteFile(NumberedTable({ 900, 800, 700, 600, 500, 400, 300, 200, 100, 60 }));
    TicketWin = 50;
    Lunasta();
    EXPECT_EQ(boxes, QStringList { WinMessage(50) });
    EXPECT_FALSE(frmKysynimi->isVisible());
    EXPECT_EQ(ReadFile(),
              ScoreFileBytes(NumberedTable({ 900, 800, 700, 600, 500, 400, 300, 200, 100, 60 })));
}

// Lunasta pressed again while the win's message is open finds the win paid: the player hears
// that it is paid once, and the table holds it once.
TEST_F(Redeeming, AWinIsPaidOnceWhenLunastaIsPressedWhileItsMessageIsOpen)
{
    Start();
    const HighscoreTable before = Table();
    TicketWin = 350000;
    WhileABoxIsOpen([] { frmHelmala->btnLunasta->click(); });
    Lunasta();
    EXPECT_EQ(boxes, (QStringList { WinMessage(350000), OnlyOnce }));
    EXPECT_EQ(TicketWin, -1);
    EXPECT_EQ(Table().HighscorePoints[0], 350000);
    EXPECT_EQ(Table().HighscorePoints[1], before.HighscorePoints[0]);
    EXPECT_EQ(Table().HighscoreNames[1], before.HighscoreNames[0]);
}

// A close of the game while the win's message is open saves the table with the win in it: the
// win is never lost to the nested event loop of its own message.
TEST_F(Redeeming, AWinIsSavedWhenTheGameIsClosedWhileItsMessageIsOpen)
{
    Start();
    TicketWin = 350000;
    WhileABoxIsOpen([] { frmHelmala->Close(); });
    Lunasta();
    EXPECT_EQ(boxes, QStringList { WinMessage(350000) });
    EXPECT_EQ(Table().HighscorePoints[0], 350000);
    EXPECT_EQ(ReadFile(), ScoreFileBytes(Table()));
}

// The table is saved once however often the close is asked for (each save of this read-only
// file reports itself). Lunasta pressed again during the refusal closes the game inside the
// first refusal's message, and the first refusal closes it again when it goes on. The main
// window is not shown yet (as before the event loop shows it): Qt drops a second close of a
// window that the window system has had, but not of one it has not, so here only the game's own
// guard keeps the second close from saving again.
TEST_F(Redeeming, TheTableIsSavedOnceWhenLunastaIsPressedAgainDuringTheRefusal)
{
    WriteFile(NumberedTable({ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }));
    ASSERT_EQ(::chmod(std::string(ScoreFileName).c_str(), 0444), 0);
    StartGame();
    WhileABoxIsOpen([] { frmHelmala->btnLunasta->click(); });
    frmHelmala->btnLunasta->click();
    EXPECT_EQ(boxes, (QStringList { Refusal1, Refusal1, Refusal2, NotSaved, Refusal2 }));
    EXPECT_FALSE(frmHelmala->isVisible());
}

// The list's OK, "Pois..." and a close asked for while the close's own message is open change
// nothing: one save, and the windows end hidden.
TEST_F(Redeeming, TheTableIsSavedOnceWhenClosedAgainWhileTheSavesMessageIsOpen)
{
    WriteFile(NumberedTable({ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }));
    ASSERT_EQ(::chmod(std::string(ScoreFileName).c_str(), 0444), 0);
    Start();
    frmScores->Show();
    WhileABoxIsOpen([] {
        frmScores->Button1->click();
        frmHelmala->btnExit->click();
        frmHelmala->Close();
    });
    frmHelmala->btnExit->click();
    EXPECT_EQ(boxes, QStringList { NotSaved });
    EXPECT_FALSE(frmScores->isVisible());
    EXPECT_FALSE(frmHelmala->isVisible());
}

} // namespace
