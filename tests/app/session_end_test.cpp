// The end of the session under the game: the three signals close it from the event loop, never
// inside their handler, and the close saves the table without any box.
#include "app/session_end.h"
#include "scores/name_entry_window.h"
#include "scores/score_file.h"
#include "scores/table_rules.h"
#include "support/game_fixture.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/stat.h>

namespace {

constexpr int Signals[] = { SIGTERM, SIGHUP, SIGINT };

// Each signal runs the end once, from the event loop: not inside the handler (where nothing but
// a write is safe), and the process lives on to do it (the default action would kill it).
TEST(SessionEnd, EachSignalEndsTheGameFromTheEventLoop)
{
    int ends = 0;
    const SessionEnd sessionEnd([&] { ++ends; }, [] {});
    for (const int number : Signals) {
        SCOPED_TRACE(number);
        ends = 0;
        ASSERT_EQ(std::raise(number), 0);
        EXPECT_EQ(ends, 0) << "ended inside the handler";
        EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 10000));
        QCoreApplication::processEvents();
        EXPECT_EQ(ends, 1);
    }
}

// A signal that comes after the signals are caught but before the event loop watches them (while
// the application object and the main window are made) waits, and ends the game once it does.
TEST(SessionEnd, ASignalBeforeTheWatchWaitsForIt)
{
    SessionEnd::CatchSignals();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    int ends = 0;
    const SessionEnd sessionEnd([&] { ++ends; }, [] {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 10000));
}

class EndingBySignal : public GameFixture
{
protected:
    EndingBySignal()
        : GameFixture(false)
    { }
    void TearDown() override
    {
        platform::SilenceBoxes(false);
        GameFixture::TearDown();
    }
    static std::string ReadFile()
    {
        QFile file(QString::fromLatin1(ScoreFileName.data(), ScoreFileName.size()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(no file)";
    }
    static void WriteReadOnlyFile(const HighscoreTable &table)
    {
        QFile file(QString::fromLatin1(ScoreFileName.data(), ScoreFileName.size()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = ScoreFileBytes(table);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        ASSERT_EQ(::chmod(std::string(ScoreFileName).c_str(), 0444), 0);
    }
};

// The signal closes the game as its close button does: the table in the file, the main window
// closed.
TEST_F(EndingBySignal, TheCloseSavesTheTable)
{
    StartGame();
    const SessionEnd sessionEnd;
    frmHelmala->Show();
    TicketWin = 500;
    frmHelmala->btnLunasta->click();
    frmKysynimi->edName->setText(QStringLiteral("Nimi"));
    // Only the close may write this one: the game's file is a new one there.
    QFile::remove(QString::fromLatin1(ScoreFileName.data(), ScoreFileName.size()));
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !frmHelmala->isVisible(); }, 10000));
    EXPECT_EQ(ReadFile(), ScoreFileBytes(frmHelmala->table));
    EXPECT_EQ(frmHelmala->table.HighscorePoints[0], 500);
}

// No box on this path, also when the save fails, and also when the signal comes while a box is
// open: the close saves, and what the handler that opened the box shows next is not shown.
TEST_F(EndingBySignal, NoBoxIsShownEvenWhenTheSaveFails)
{
    HighscoreTable saved;
    saved.HighscorePoints = { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    WriteReadOnlyFile(saved);
    StartGame();
    const SessionEnd sessionEnd;
    frmHelmala->Show();
    WhileABoxIsOpen([] {
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_TRUE(QTest::qWaitFor([] { return !frmHelmala->isVisible(); }, 10000));
    });
    // The refusal: its first message is open when the signal comes, and the second would follow.
    frmHelmala->btnLunasta->click();
    EXPECT_EQ(boxes,
              QStringList {
                  QStringLiteral("Mitäs helvettiä tänne tullaan ilman oikeita voittoja?!?!?!") });
    EXPECT_FALSE(frmHelmala->isVisible());
}

} // namespace
