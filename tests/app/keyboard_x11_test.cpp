// A whole game by keyboard alone, without a screen reader, under a real X server and window
// manager: the keys are typed with xdotool into whatever window has the keyboard, as a player's
// keyboard would type them, and the screen is read back from the X server.
#include "support/game_fixture.h"

#include "help/help_window.h"
#include "platform/accessibility.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"
#include "scores/table_rules.h"
#include "ticket/pictures.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

namespace {

class KeyboardOnly : public GameFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            GTEST_SKIP() << "needs the xcb platform and xdotool (run under x11_session.sh)";
        }
        GameFixture::SetUp();
    }

    // Types keys (xdotool's names) into the window that has the keyboard, one after another.
    static void Keys(const QStringList &keys)
    {
        QProcess xdotool;
        xdotool.start(
            QStringLiteral("xdotool"),
            QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60") }
                + keys);
        // The game goes on handling events while the keys arrive.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000));
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    }
    static bool Focused(QWidget *widget)
    {
        return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }, 10000);
    }
    // The ticket as the X server shows it.
    static QImage TicketOnScreen()
    {
        const QWidget *ticket = frmHelmala->imArpa;
        return frmHelmala->screen()
            ->grabWindow(frmHelmala->winId(), ticket->x(), ticket->y(), ticket->width(),
                         ticket->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Whether the screen shows the cursor around marker's cell and the cell itself as the
    // picture has it.
    static bool CursorShownAround(int marker)
    {
        const QImage shown = TicketOnScreen();
        const QImage picture = frmHelmala->imArpa->Picture().convertToFormat(QImage::Format_RGB32);
        const QRect cell = SlotCell(marker);
        int ring = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            ring += shown.pixel(x, cell.top() - 3) != picture.pixel(x, cell.top() - 3) ? 1 : 0;
            ring +=
                shown.pixel(x, cell.bottom() + 3) != picture.pixel(x, cell.bottom() + 3) ? 1 : 0;
        }
        return ring == 2 * cell.width() && shown.copy(cell) == picture.copy(cell);
    }
};

TEST_F(KeyboardOnly, AWholeGame)
{
    ASSERT_FALSE(platform::ScreenReaderActive());
    SetGameClock([] { return std::time_t { 1765400016 }; }); // three 50 mk and the double
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmHelmala, 10000));
    ASSERT_TRUE(Focused(frmHelmala->btnLunasta));

    // To "Uusi arpa, kerpele!", buy, and on to the ticket.
    Keys({ QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
           QStringLiteral("Tab") });
    ASSERT_TRUE(Focused(frmHelmala->btnUusi));
    const QImage start = frmHelmala->imArpa->Picture();
    Keys({ QStringLiteral("space") });
    ASSERT_TRUE(QTest::qWaitFor([] { return TicketWin == 100; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return TicketOnScreen()
                == frmHelmala->imArpa->Picture().convertToFormat(QImage::Format_RGB32);
        },
        10000))
        << "without the focus the ticket shows its picture alone";
    Keys({ QStringLiteral("Tab") });
    ASSERT_TRUE(Focused(frmHelmala->imArpa));
    EXPECT_TRUE(QTest::qWaitFor([] { return CursorShownAround(0); }, 10000));

    // Space scratches the first marker; Right and Space the second.
    const QImage covered = frmHelmala->imArpa->Picture();
    Keys({ QStringLiteral("space"), QStringLiteral("Right") });
    EXPECT_TRUE(QTest::qWaitFor([] { return CursorShownAround(1); }, 10000));
    const QImage first = frmHelmala->imArpa->Picture();
    EXPECT_NE(first.copy(SlotCell(0)), covered.copy(SlotCell(0)));
    EXPECT_EQ(first.copy(SlotCell(1)), covered.copy(SlotCell(1)));
    Keys({ QStringLiteral("space") });
    EXPECT_NE(frmHelmala->imArpa->Picture().copy(SlotCell(1)), covered.copy(SlotCell(1)));

    // Ctrl+A scratches the rest; the picture is the uncovered ticket wherever the coating was.
    Keys({ QStringLiteral("ctrl+a") });
    for (int slot = 0; slot < SlotCount; ++slot) {
        const QRect cell = SlotCell(slot).adjusted(1, 1, -1, -1);
        EXPECT_EQ(frmHelmala->imArpa->Picture().copy(cell), frmHelmala->imAlusta.copy(cell))
            << "slot " << slot;
    }

    // Tab leaves the ticket for "Lunasta", and the marks go with the focus.
    Keys({ QStringLiteral("Tab") });
    ASSERT_TRUE(Focused(frmHelmala->btnLunasta));
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return TicketOnScreen()
                == frmHelmala->imArpa->Picture().convertToFormat(QImage::Format_RGB32);
        },
        10000));
    EXPECT_NE(frmHelmala->imArpa->Picture(), start);

    // Redeem: the win enters the table and the name window takes the keyboard.
    Keys({ QStringLiteral("space") });
    ASSERT_TRUE(QTest::qWaitFor([] { return frmKysynimi->isActiveWindow(); }, 10000));
    EXPECT_EQ(boxes, QStringList { QStringLiteral("Oli kuin olikin voitto; 100mk") });
    ASSERT_TRUE(Focused(frmKysynimi->edName));
    Keys({ QStringLiteral("V"), QStringLiteral("i"), QStringLiteral("l"), QStringLiteral("l"),
           QStringLiteral("e"), QStringLiteral("shift+Tab") });
    ASSERT_TRUE(Focused(frmKysynimi->btnOK));
    Keys({ QStringLiteral("space") });
    ASSERT_TRUE(QTest::qWaitFor([] { return frmScores->isActiveWindow(); }, 10000));
    EXPECT_EQ(NameOf(frmHelmala->table.HighscoreNames[0]), "Ville");
    EXPECT_EQ(frmHelmala->table.HighscorePoints[0], 100);

    // Escape closes the list, and the rules opened from "Apua!".
    Keys({ QStringLiteral("Escape") });
    ASSERT_TRUE(QTest::qWaitFor([] { return !frmScores->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([] { return frmHelmala->isActiveWindow(); }, 10000));
    frmHelmala->btnHelp->setFocus();
    Keys({ QStringLiteral("space") });
    ASSERT_TRUE(QTest::qWaitFor([] { return frmOhje->isActiveWindow(); }, 10000));
    Keys({ QStringLiteral("Escape") });
    EXPECT_TRUE(QTest::qWaitFor([] { return !frmOhje->isVisible(); }, 10000));
}

} // namespace
