#include "app/game_windows.h"

#include "app/main_window.h"
#include "art/art.h"
#include "help/help_window.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "random/random.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"
#include "ticket/draw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The game runs until its main window closes and then returns 0; a file-size limit makes a save
// fail with an error instead of stopping the program.
TEST(RunGame, ReturnsZeroWhenTheMainWindowClosesAndIgnoresTheFileSizeSignal)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    std::vector<QString> boxes;
    const auto previousRecorder = platform::SetBoxRecorder(
        [&](platform::BoxKind, const QString &text) { boxes.push_back(text); });
    QTimer::singleShot(0, [] {
        ASSERT_NE(frmHelmala, nullptr);
        frmHelmala->Close();
    });

    EXPECT_EQ(RunGame(), 0);
    struct sigaction action
    {
    };
    sigaction(SIGXFSZ, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN);

    platform::SetBoxRecorder(previousRecorder);
    QDir::setCurrent(previousFolder);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(frmHelmala, nullptr);
    EXPECT_EQ(frmOhje, nullptr);
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->isVisible());
    }
}

// The game as it starts: the main window alone, the rest after its first frame, in a folder of
// its own with every box recorded.
class StagedStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        platform::InitApplication();
        previousRecorder_ = platform::SetBoxRecorder(
            [this](platform::BoxKind, const QString &text) { boxes.push_back(text); });
        GameRandom().Seed(Generator::StartSeed);
        windows = std::make_unique<GameWindows>(GameWindows::Build::MainFirst);
    }

    void TearDown() override
    {
        windows.reset();
        platform::SetBoxRecorder(previousRecorder_);
        QDir::setCurrent(previousFolder_);
    }

    std::unique_ptr<GameWindows> windows;
    QStringList boxes;

private:
    QTemporaryDir folder_;
    QString previousFolder_;
    platform::BoxRecorder previousRecorder_;
};

// Nothing but the main window is built before it is shown; after its first frame the image lists
// are filled and the window icon gains its large sizes. Each other window is built, hidden, at
// its first use and only then: the name window with the list that it shows, and its OK saves the
// table.
TEST_F(StagedStart, TheRestIsBuiltAfterTheFirstFrameAndEachWindowAtItsFirstUse)
{
    EXPECT_EQ(frmHelmala->imageLists.ilBigpics.Count(), 0);
    EXPECT_LT(QApplication::windowIcon().availableSizes().size(),
              static_cast<qsizetype>(art::ApplicationIconSizes.size()));

    windows->ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelmala));
    // Once the exposed window has painted, the rest is the next thing the event loop does.
    QCoreApplication::processEvents();
    ASSERT_TRUE(windows->Finished());
    EXPECT_EQ(frmHelmala->imageLists.ilKuvat.Count(), 10);
    EXPECT_EQ(QApplication::windowIcon().availableSizes().size(),
              static_cast<qsizetype>(art::ApplicationIconSizes.size()));
    EXPECT_EQ(frmHelmala->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_TRUE(windows->Failure().isEmpty());
    EXPECT_EQ(frmOhje, nullptr);
    EXPECT_EQ(frmScores, nullptr);
    EXPECT_EQ(frmKysynimi, nullptr);

    TfrmKysynimi &nameEntry = windows->NameEntry();
    EXPECT_EQ(frmKysynimi, &nameEntry);
    EXPECT_EQ(&windows->NameEntry(), &nameEntry);
    ASSERT_NE(frmScores, nullptr);
    EXPECT_EQ(&windows->Scores(), frmScores);
    EXPECT_EQ(frmOhje, nullptr);
    EXPECT_EQ(&windows->Help(), frmOhje);
    for (const QWidget *window :
         { static_cast<QWidget *>(frmOhje), static_cast<QWidget *>(frmScores),
           static_cast<QWidget *>(&nameEntry) }) {
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(boxes.isEmpty());

    // A win named in the window that its redeem built is in the file at OK.
    TicketWin = 700;
    frmHelmala->btnLunasta->click();
    ASSERT_TRUE(nameEntry.isVisible());
    nameEntry.edName->setText(QStringLiteral("Lomake"));
    QFile::remove(QStringLiteral("HELMALA.SCR"));
    nameEntry.btnOK->click();
    QFile file(QStringLiteral("HELMALA.SCR"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Lomake"));
}

// A click that comes right after the window is shown, before the event loop has run once, finds
// what it needs built and does what it does at any other time.
TEST_F(StagedStart, AClickRightAfterShowingFindsWhatItNeedsBuilt)
{
    struct Case
    {
        const char *button;
        std::function<bool()> done;
    };
    const std::vector<Case> cases = {
        { "btnHelp", [] { return frmOhje != nullptr && frmOhje->isVisible(); } },
        { "btnHighscore", [] { return frmScores != nullptr && frmScores->isVisible(); } },
        { "btnUusi",
          [] {
              return frmHelmala->imArpa->Picture().pixel(2, 2)
                  == platform::ToImage(art::DesignPicture(0)).pixel(2, 2)
                  || frmHelmala->imArpa->Picture().pixel(2, 2)
                  == platform::ToImage(art::DesignPicture(1)).pixel(2, 2);
          } },
    };
    for (const Case &c : cases) {
        if (windows == nullptr) {
            GameRandom().Seed(Generator::StartSeed);
            windows = std::make_unique<GameWindows>(GameWindows::Build::MainFirst);
        }
        windows->ShowMainWindow();
        auto *button = frmHelmala->findChild<QPushButton *>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(windows->Finished()) << c.button;
        EXPECT_TRUE(c.done()) << c.button;
        EXPECT_TRUE(boxes.isEmpty()) << c.button;
        windows.reset();
    }
}

} // namespace
