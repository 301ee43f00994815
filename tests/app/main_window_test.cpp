#include "support/game_fixture.h"
#include "support/pixel_art_facts.h"

#include "art/art.h"
#include "help/help_window.h"
#include "platform/accessibility.h"
#include "platform/image_list.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"
#include "ticket/draw.h"
#include "ticket/pictures.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace {

struct WindowCase
{
    QWidget *window;
    const char *caption;
    QPoint outerCorner;
    QSize clientSize;
};

std::vector<WindowCase> Windows()
{
    return {
        { frmHelmala, "Kimallus - suorastaan villi raha-arpa", { 247, 92 }, { 431, 453 } },
        { frmOhje, "Peliohjeet", { 179, 17 }, { 416, 546 } },
        { frmScores, "Isot voitot:", { 200, 108 }, { 416, 408 } },
        { frmKysynimi, "Annapa nimesi, sillä...", { 202, 108 }, { 427, 199 } },
    };
}

using EveryWindow = GameFixture;
using MainWindow = GameFixture;

TEST_F(EveryWindow, IsBuiltHiddenWithItsCaptionPlaceAndIcon)
{
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The name of the installed desktop entry, so that the desktop groups the windows under it.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(KIMALLUS_APPLICATION_ID));
    for (const WindowCase &c : Windows()) {
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(c.window->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(c.window->isVisible()) << c.caption;
        EXPECT_EQ(c.window->pos(), c.outerCorner) << c.caption;
        EXPECT_EQ(c.window->size(), c.clientSize) << c.caption;
        EXPECT_EQ(c.window->windowIcon().cacheKey(), icon.cacheKey()) << c.caption;
        EXPECT_TRUE(c.window->toolTip().isEmpty()) << c.caption;
    }
}

struct PlacementCase
{
    QWidget *window;
    QPoint designed;
    QSize outer;
    QPoint onHalvedFullHd;
};

// Every window stays at its designed place wherever its frame fits on the screen's available
// area, and lies wholly on it otherwise. At scale factor 2 on a 1920 x 1080 screen (960 x 540 in
// the windows' pixels) the main and list windows, whose bottoms would be below the screen, move
// up just enough, and the help window, taller than the screen, is made as tall as the screen.
TEST_F(EveryWindow, StaysOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const bool halvedFullHd = area == QRect(0, 0, 960, 540);
    const PlacementCase cases[] = {
        { frmHelmala, { 247, 92 }, { 439, 480 }, { 247, 60 } },
        { frmOhje, { 179, 17 }, { 424, 573 }, { 179, 0 } },
        { frmScores, { 200, 108 }, { 424, 435 }, { 200, 105 } },
        { frmKysynimi, { 202, 108 }, { 435, 226 }, { 202, 108 } },
    };
    for (const PlacementCase &c : cases) {
        const QString name = c.window->windowTitle();
        if (halvedFullHd) {
            EXPECT_EQ(c.window->pos(), c.onHalvedFullHd) << name.toStdString();
        } else if (area.contains(QRect(c.designed, c.outer))) {
            EXPECT_EQ(c.window->pos(), c.designed) << name.toStdString();
        }
        const QSize frame(platform::DesignedFrameWidth, platform::DesignedFrameHeight);
        EXPECT_TRUE(area.contains(QRect(c.window->pos(), c.window->size() + frame)))
            << name.toStdString();
    }
}

struct ControlCase
{
    QWidget *control;
    QRect geometry;
    const char *caption;
    const char *tooltip;
};

TEST_F(MainWindow, ControlsStandAtTheirPlacesWithTheirCaptionsAndTooltips)
{
    const std::vector<ControlCase> cases = {
        { frmHelmala->imArpa,
          { 8, 2, 250, 450 },
          "",
          "Pidä hiirennappia pohjassa raaputtaaksesi\nNäppäimillä: nuolet valitsevat merkin, "
          "välilyönti tai Enter raaputtaa sen, Ctrl+A koko arvan." },
        { frmHelmala->btnLunasta,
          { 272, 8, 153, 41 },
          "Lunasta",
          "Lunasta esiin raaputettu voitto" },
        { frmHelmala->btnHighscore,
          { 273, 64, 153, 41 },
          "Korkeimmat voitot",
          "Katso high score lista" },
        { frmHelmala->btnUusi,
          { 272, 120, 153, 41 },
          "Uusi arpa, kerpele!",
          "Osta uusi raaputtamaton arpa" },
        { frmHelmala->btnHelp, { 272, 176, 153, 41 }, "Apua!", "Näytä peliohjeet" },
        { frmHelmala->btnExit, { 272, 408, 153, 41 }, "Pois...", "Sulje ohjelma" },
        { frmHelmala->Image2, { 360, 376, 32, 32 }, "", "" },
        { frmHelmala->Image1, { 392, 376, 32, 32 }, "", "" },
    };
    // Resizing the window moves nothing.
    frmHelmala->resize(900, 700);
    for (const ControlCase &c : cases) {
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.caption;
        EXPECT_EQ(c.control->toolTip(), QString::fromUtf8(c.tooltip)) << c.caption;
        if (auto *button = qobject_cast<QPushButton *>(c.control)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        }
    }
}

// Tab goes Lunasta, Apua!, Korkeimmat voitot, Pois..., Uusi arpa, the ticket; the focus starts
// on Lunasta, and Enter presses the focused button.
TEST_F(MainWindow, TabOrderFocusAndEnter)
{
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmHelmala));
    EXPECT_EQ(QApplication::focusWidget(), frmHelmala->btnLunasta);

    const std::vector<QWidget *> order = { frmHelmala->btnHelp, frmHelmala->btnHighscore,
                                           frmHelmala->btnExit, frmHelmala->btnUusi,
                                           frmHelmala->imArpa,  frmHelmala->btnLunasta };
    for (QWidget *expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }

    frmHelmala->btnHelp->setFocus();
    QTest::keyClick(frmHelmala->btnHelp, Qt::Key_Return);
    EXPECT_TRUE(frmOhje->isVisible());
}

// A second press of "Apua!" or "Korkeimmat voitot" only brings the one window to the front;
// after it is hidden the next press shows it again where it stood.
TEST_F(MainWindow, ShowingAWindowTwiceMakesNoSecondWindow)
{
    frmHelmala->Show();
    struct Case
    {
        QPushButton *button;
        QWidget *window;
    };
    for (const Case &c :
         { Case { frmHelmala->btnHelp, frmOhje }, Case { frmHelmala->btnHighscore, frmScores } }) {
        const int before = QApplication::topLevelWidgets().size();
        c.button->click();
        c.button->click();
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
        c.window->move(250, 40);
        c.window->resize(500, 500);
        c.window->close();
        EXPECT_FALSE(c.window->isVisible());
        c.button->click();
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_EQ(c.window->pos(), QPoint(250, 40));
        EXPECT_EQ(c.window->size(), QSize(500, 500));
    }
}

TEST_F(MainWindow, TheIconsShowTheirNotices)
{
    frmHelmala->Show();
    QTest::mouseClick(frmHelmala->Image1, Qt::LeftButton, {}, QPoint(16, 16));
    QTest::mouseClick(frmHelmala->Image2, Qt::LeftButton, {}, QPoint(16, 16));
    QTest::mouseClick(frmHelmala->Image1, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("freeware")));
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("tavaramerkki")));
    EXPECT_EQ(boxes[2], boxes[0]);
}

// Every way of closing the main window ends the event loop with status 0, also while the other
// windows are open: "Pois...", a close from the program, and the platform's close request (the
// close box, Alt+F4, the system menu and the taskbar all arrive as that).
class ClosingTheMainWindow : public GameFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(ClosingTheMainWindow, EndsTheProgramWithStatusZeroAndSavesOnce)
{
    // A score file that may not be replaced: every save reports itself, so the messages count
    // the saves.
    QFile scores(QStringLiteral("HELMALA.SCR"));
    ASSERT_TRUE(scores.open(QIODevice::WriteOnly));
    scores.close();
    ASSERT_TRUE(scores.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    frmHelmala->Show();
    frmOhje->Show();
    frmScores->Show();
    frmKysynimi->Show();
    QTimer::singleShot(0, [] {
        switch (GetParam()) {
        case 0:
            frmHelmala->btnExit->click();
            break;
        case 1:
            frmHelmala->Close();
            break;
        default:
            frmHelmala->windowHandle()->close();
            break;
        }
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(frmHelmala->isVisible());
    EXPECT_EQ(boxes,
              QStringList { QStringLiteral("Jostain syystä jäi highscoret kirjottamatta...") });
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ClosingTheMainWindow, ::testing::Values(0, 1, 2));

// What the screen shows of the ticket: the window's painted pixels, read without painting.
QImage TicketOnScreen()
{
    const QPixmap shown =
        frmHelmala->screen()->grabWindow(frmHelmala->winId(), frmHelmala->imArpa->x(),
                                         frmHelmala->imArpa->y(), TicketWidth, TicketHeight);
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

// Buying draws a ticket from the game generator and the clock, stores its win and puts the
// covered ticket on the screen before the handler returns; the symbols go onto the hidden base
// picture.
TEST_F(MainWindow, BuyingATicketDrawsAndComposesIt)
{
    if (frmHelmala->devicePixelRatioF() != 1) {
        GTEST_SKIP() << "the offscreen screen grabs windows at ratio 1 only";
    }
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelmala));
    const QImage start = frmHelmala->imArpa->Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TicketOnScreen() == start; }));
    Generator expected = GameRandom();
    const TicketDraw draw = DrawTicket(expected, GameClock());

    frmHelmala->btnUusi->click();
    const QImage covered = frmHelmala->imArpa->Picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(TicketOnScreen() == covered) << "the start picture is still on the screen";
    EXPECT_EQ(TicketWin, draw.win);
    EXPECT_EQ(GameRandom(), expected);
    for (int slot = 0; slot < SlotCount; ++slot) {
        EXPECT_EQ(SymbolSlots[slot].x, SlotPositions[slot].x);
        EXPECT_EQ(SymbolSlots[slot].y, SlotPositions[slot].y);
        EXPECT_EQ(SymbolSlots[slot].symbol, draw.symbols[slot]);
    }
    const QImage designImage = platform::ToImage(art::DesignPicture(draw.design));
    const QPoint outside(2, 2); // outside the coating: the design shows on both pictures
    EXPECT_EQ(frmHelmala->imArpa->Picture().pixel(outside), designImage.pixel(outside));
    EXPECT_EQ(frmHelmala->imAlusta.pixel(outside), designImage.pixel(outside));
    EXPECT_NE(covered, start);
    EXPECT_NE(frmHelmala->imArpa->Picture(), frmHelmala->imAlusta);
}

// Scratching through real mouse events on the window: a press of any button holds the mouse
// for the ticket until it is released, wherever the release happens, and moves scratch only
// while scratching.
class Scratching : public GameFixture, public ::testing::WithParamInterface<Qt::MouseButton>
{
protected:
    QWindow *Window() const { return frmHelmala->windowHandle(); }
    // Ticket pixel (x, y) in window coordinates.
    static QPoint OnTicket(int x, int y) { return QPoint(8 + x, 2 + y); }
    static int Differences(const QImage &a, const QImage &b)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_P(Scratching, UncoversWhileTheButtonIsHeldAndStopsAtItsReleaseAnywhere)
{
    const Qt::MouseButton button = GetParam();
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelmala));
    frmHelmala->btnUusi->click();
    const QImage covered = frmHelmala->imArpa->Picture();

    QTest::mousePress(Window(), button, {}, OnTicket(125, 200));
    EXPECT_EQ(frmHelmala->Scratching, 1);
    for (int x = 60; x <= 190; x += 2) {
        QTest::mouseMove(Window(), OnTicket(x, 220));
    }
    const QImage scratched = frmHelmala->imArpa->Picture();
    EXPECT_GT(Differences(covered, scratched), 200);

    // Dragged off the window and released there.
    QTest::mouseMove(Window(), QPoint(-40, 600));
    QTest::mouseRelease(Window(), button, {}, QPoint(-40, 600));
    EXPECT_EQ(frmHelmala->Scratching, 0);

    // Moving over the ticket with no button held changes nothing and takes no draw. Qt gives
    // the ticket such moves only with mouse tracking on (other platforms always give them).
    frmHelmala->imArpa->setMouseTracking(true);
    int moves = 0;
    QObject::connect(frmHelmala->imArpa, &platform::TImage::MouseMove, frmHelmala,
                     [&] { ++moves; });
    const Generator before = GameRandom();
    for (int x = 60; x <= 190; x += 2) {
        QTest::mouseMove(Window(), OnTicket(x, 280));
    }
    ASSERT_GT(moves, 0) << "no button-less move reached the ticket";
    EXPECT_EQ(frmHelmala->imArpa->Picture(), scratched);
    EXPECT_EQ(GameRandom(), before);
}

// A ticket bought while a button is held on the ticket (Enter on "Uusi arpa, kerpele!") is
// scratched by the moves that follow, from its own base picture.
TEST_P(Scratching, GoesOnOnATicketBoughtWhileTheButtonIsHeld)
{
    const Qt::MouseButton button = GetParam();
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelmala));
    frmHelmala->btnUusi->click();
    QTest::mousePress(Window(), button, {}, OnTicket(125, 200));

    frmHelmala->btnUusi->setFocus();
    QTest::keyClick(frmHelmala->btnUusi, Qt::Key_Return);
    EXPECT_EQ(frmHelmala->Scratching, 1);
    const QImage covered = frmHelmala->imArpa->Picture();
    for (int x = 60; x <= 190; x += 2) {
        QTest::mouseMove(Window(), OnTicket(x, 220));
    }
    const QImage scratched = frmHelmala->imArpa->Picture();
    QTest::mouseRelease(Window(), button, {}, OnTicket(190, 220));

    EXPECT_GT(Differences(covered, scratched), 200);
    int foreign = 0;
    for (int y = 0; y < TicketHeight; ++y) {
        for (int x = 0; x < TicketWidth; ++x) {
            const QRgb pixel = scratched.pixel(x, y);
            foreign += pixel != covered.pixel(x, y) && pixel != frmHelmala->imAlusta.pixel(x, y);
        }
    }
    EXPECT_EQ(foreign, 0) << "pixels that are neither the coating nor the new base picture";
}

// A quick second stroke starts with the second press of a double click, which some platforms
// deliver as a double click alone: it scratches as a press does, and the release ends it.
TEST_P(Scratching, TheSecondPressOfADoubleClickScratches)
{
    const Qt::MouseButton button = GetParam();
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelmala));
    frmHelmala->btnUusi->click();
    QTest::mouseClick(Window(), button, {}, OnTicket(100, 220));
    const QImage covered = frmHelmala->imArpa->Picture();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons, int x) {
        const QPointF at(x, 220);
        QMouseEvent event(type, at, frmHelmala->imArpa->mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(frmHelmala->imArpa, &event);
    };
    send(QEvent::MouseButtonDblClick, button, 100);
    EXPECT_EQ(frmHelmala->Scratching, 1);
    for (int x = 100; x <= 160; x += 2) {
        send(QEvent::MouseMove, button, x);
    }
    send(QEvent::MouseButtonRelease, Qt::NoButton, 160);
    EXPECT_EQ(frmHelmala->Scratching, 0);
    EXPECT_GT(Differences(covered, frmHelmala->imArpa->Picture()), 100);
}

INSTANTIATE_TEST_SUITE_P(AnyButton, Scratching,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton));

// What the player scratches reaches the screen: after each move the ticket on the screen is the
// ticket in memory, up to the pixels at the edges of the move's brush.
class ScratchingOnScreen : public Scratching
{
};

TEST_F(ScratchingOnScreen, EveryMoveReachesTheScreen)
{
    if (frmHelmala->devicePixelRatioF() != 1) {
        GTEST_SKIP() << "the offscreen screen grabs windows at ratio 1 only";
    }
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmHelmala));
    frmHelmala->btnUusi->click();
    const auto shown = [] {
        return TicketOnScreen()
            == frmHelmala->imArpa->Picture().convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(QTest::qWaitFor(shown, 2000));
    const QImage covered = frmHelmala->imArpa->Picture();

    QTest::mousePress(Window(), Qt::LeftButton, {}, OnTicket(30, 110));
    // Moves on the coating, each more than a brush away from the last.
    for (int step = 0; step < 12; ++step) {
        const QPoint at(30 + 17 * step, 120 + 19 * step);
        QTest::mouseMove(Window(), OnTicket(at.x(), at.y()));
        ASSERT_TRUE(QTest::qWaitFor(shown, 1000)) << "the move to " << at.x() << ", " << at.y();
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, OnTicket(217, 329));
    EXPECT_GT(Differences(covered, frmHelmala->imArpa->Picture()), 300);
}

// Every label and button of every window shows its whole text at the designed size.
TEST_F(EveryWindow, ShowsEveryTextWhole)
{
    for (const WindowCase &c : Windows()) {
        for (const QPushButton *button : c.window->findChildren<QPushButton *>()) {
            const QFontMetrics metrics(button->font());
            EXPECT_LE(metrics.horizontalAdvance(button->text()) + 8, button->width())
                << button->text().toStdString();
            EXPECT_LE(metrics.height() + 4, button->height()) << button->text().toStdString();
        }
        for (const QLabel *label : c.window->findChildren<QLabel *>()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            EXPECT_LE(label->sizeHint().height(), label->height()) << label->text().toStdString();
        }
    }
}

// Screen readers see the main and name windows as frames and the other two as dialogs, which
// they read as they open: each named by its caption without "..." (read as "dot dot dot"), each
// dialog described by its heading.
TEST_F(MainWindow, EveryWindowIsAFrameOrADialogNamedByItsCaption)
{
    for (const WindowCase &c : Windows()) {
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(c.window);
        ASSERT_NE(window, nullptr);
        QString caption = QString::fromUtf8(c.caption);
        caption.remove(QStringLiteral("..."));
        EXPECT_EQ(window->text(QAccessible::Name), caption);
        // The name window's heading is said as it opens (in the redeem's announcement); a
        // dialog would say it again at every activation.
        if (c.window == frmHelmala || c.window == frmKysynimi) {
            EXPECT_EQ(window->role(), QAccessible::Window) << c.caption;
        } else {
            EXPECT_EQ(window->role(), QAccessible::Dialog) << c.caption;
            EXPECT_FALSE(window->text(QAccessible::Description).isEmpty()) << c.caption;
        }
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(frmHelmala->btnExit)->text(QAccessible::Name),
              QStringLiteral("Pois"));
    EXPECT_EQ(frmHelmala->btnExit->text(), QStringLiteral("Pois..."));
}

// The two icons are buttons with names whose press action opens their notices; they stay out
// of the focus chain.
TEST_F(MainWindow, TheIconsArePressableButtonsOutsideTheFocusChain)
{
    frmHelmala->Show();
    for (platform::TImage *icon : { frmHelmala->Image1, frmHelmala->Image2 }) {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(icon);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_FALSE(button->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(icon->focusPolicy(), Qt::NoFocus);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("freeware")));
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("tavaramerkki")));
    EXPECT_NE(QAccessible::queryAccessibleInterface(frmHelmala->Image1)->text(QAccessible::Name),
              QAccessible::queryAccessibleInterface(frmHelmala->Image2)->text(QAccessible::Name));
}

// The ticket tells no more than the eye sees: the start picture's instruction, a covered ticket,
// and a symbol only once most of its glyph shows, announced as it changes.
class TicketDescription : public Scratching
{
protected:
    void SetUp() override
    {
        Scratching::SetUp();
        previous_ = platform::SetAccessibilityRecorder(
            [this](QObject *object, QAccessible::Event change, int) {
                if (object == frmHelmala->imArpa && change == QAccessible::DescriptionChanged) {
                    ++announced;
                }
            });
    }
    void TearDown() override
    {
        platform::SetAccessibilityRecorder(previous_);
        Scratching::TearDown();
    }
    // What the description tells of the ticket, before the keys that it names last.
    static QString Description()
    {
        const QString keys = QStringLiteral(" Näppäimillä: nuolet valitsevat merkin, välilyönti "
                                            "tai Enter raaputtaa sen, Ctrl+A koko arvan.");
        QString description = QAccessible::queryAccessibleInterface(frmHelmala->imArpa)
                                  ->text(QAccessible::Description);
        EXPECT_TRUE(description.endsWith(keys)) << description.toStdString();
        description.chop(keys.size());
        return description;
    }
    // Rubs the ticket with the left button over x from left to right, y from top to bottom.
    void Rub(int left, int right, int top, int bottom)
    {
        QTest::mousePress(Window(), Qt::LeftButton, {}, OnTicket(left, top));
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = top; y <= bottom; y += 2) {
                for (int x = left + pass % 2; x <= right; x += 2) {
                    QTest::mouseMove(Window(), OnTicket(x, y));
                }
            }
        }
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, OnTicket(right, bottom));
    }

    int announced = 0;

private:
    platform::AccessibilityRecorder previous_;
};

TEST_F(TicketDescription, FollowsWhatTheTicketShows)
{
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelmala));
    QAccessibleInterface *ticket = QAccessible::queryAccessibleInterface(frmHelmala->imArpa);
    EXPECT_EQ(ticket->role(), QAccessible::Graphic);
    EXPECT_EQ(ticket->text(QAccessible::Name), QStringLiteral("Arpa"));
    EXPECT_TRUE(
        Description().startsWith(QStringLiteral("Osta uusi arpa nuolen osoittamasta napista!")));

    frmHelmala->btnUusi->click();
    EXPECT_EQ(Description(),
              QStringLiteral("Raaputtamaton arpa: kaikki kymmenen symbolia ovat peitossa."));
    EXPECT_EQ(announced, 1);

    // Slot 9 stands lowest, more than a brush away from every other cell. Its left third
    // scratched shows too little of the glyph to read.
    const SymbolSlot slot = SymbolSlots[9];
    Rub(slot.x, slot.x + 8, slot.y, slot.y + SymbolHeight - 1);
    EXPECT_EQ(Description(),
              QStringLiteral("Raaputtamaton arpa: kaikki kymmenen symbolia ovat peitossa."));
    EXPECT_EQ(announced, 1);

    Rub(slot.x, slot.x + SymbolWidth - 1, slot.y, slot.y + SymbolHeight - 1);
    EXPECT_EQ(Description(),
              QStringLiteral("Esiin raaputettu: %1. Peitossa vielä 9 symbolia.")
                  .arg(TicketReading::SymbolWords(slot.symbol)));
    EXPECT_EQ(announced, 2);

    frmHelmala->btnUusi->click();
    EXPECT_EQ(Description(),
              QStringLiteral("Raaputtamaton arpa: kaikki kymmenen symbolia ovat peitossa."));
    EXPECT_EQ(announced, 3);
}

TEST_F(TicketDescription, NamesEverySymbolInWords)
{
    const char *const words[] = {
        "tupla",  "20 mk",   "30 mk",    "50 mk",     "100 mk",
        "200 mk", "1000 mk", "10000 mk", "100000 mk", "päävoitto 350000 mk"
    };
    for (int symbol = 0; symbol < 10; ++symbol) {
        EXPECT_EQ(TicketReading::SymbolWords(symbol), QString::fromUtf8(words[symbol]));
    }
}

// An open list shows a redeemed win at once, not the table of its last paint.
TEST_F(MainWindow, AnOpenListShowsARedeemedWinAtOnce)
{
    if (frmScores->devicePixelRatioF() != 1) {
        GTEST_SKIP() << "the offscreen screen grabs windows at ratio 1 only";
    }
    frmHelmala->Show();
    frmScores->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmScores));
    const auto onScreen = [] {
        return frmScores->screen()
            ->grabWindow(frmScores->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [] {
        return frmScores->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen() == fresh(); }, 2000));
    const QImage before = onScreen();

    TicketWin = 350000;
    frmHelmala->btnLunasta->click();
    ASSERT_EQ(frmHelmala->table.HighscorePoints[0], 350000);
    EXPECT_NE(fresh(), before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == fresh(); }, 2000));
}

// At every screen ratio (this test runs at 1, 1.5 and 2) the pictures are pixel art: exact
// blocks at whole ratios, area averages at fractional ones.
TEST_F(MainWindow, PicturesArePixelArtAtTheScreensRatio)
{
    frmHelmala->Show();
    frmHelmala->btnUusi->click();
    Generator generator(7);
    for (int x = 20; x < 230; x += 3) {
        ApplyBrush(frmHelmala->imArpa->Picture(), frmHelmala->imAlusta, x, 200, generator);
    }
    frmHelmala->imArpa->update();
    for (platform::TImage *image :
         { frmHelmala->imArpa, frmHelmala->Image1, frmHelmala->Image2, frmOhje->Image1 }) {
        SCOPED_TRACE(image->objectName().toStdString());
        QWidget *window = image->window();
        const qreal ratio = window->devicePixelRatioF();
        const QImage shown = window->grab().toImage();
        ASSERT_EQ(shown.devicePixelRatio(), ratio);
        // The picture as the window shows it at ratio 1: over the window's background.
        QImage flat(image->Picture().size(), QImage::Format_RGB32);
        flat.fill(window->palette().color(QPalette::Button));
        QPainter(&flat).drawImage(0, 0, image->Picture());
        const QPoint corner = image->pos() * ratio;
        EXPECT_EQ(PixelArtFault(shown.copy(QRect(corner, flat.size() * ratio)), flat, ratio),
                  QString());
    }
}

// The mouse scratches the ticket pixels under it at every ratio: the same pixels, with the
// same draws, as the brush at those ticket pixels.
class ScratchingAtEveryRatio : public Scratching
{
};

TEST_F(ScratchingAtEveryRatio, UncoversTheSamePixelsAsTheBrushThere)
{
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelmala));
    frmHelmala->btnUusi->click();
    QImage expected = frmHelmala->imArpa->Picture();
    Generator generator = GameRandom();
    std::vector<QPoint> path;
    for (int step = 0; step < 60; ++step) {
        path.emplace_back(40 + 3 * step, 150 + (step * 7) % 41);
    }
    for (const QPoint &at : path) {
        ApplyBrush(expected, frmHelmala->imAlusta, at.x(), at.y(), generator);
    }

    QTest::mousePress(Window(), Qt::LeftButton, {}, OnTicket(30, 100));
    for (const QPoint &at : path) {
        QTest::mouseMove(Window(), OnTicket(at.x(), at.y()));
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, OnTicket(path.back().x(), path.back().y()));
    EXPECT_EQ(frmHelmala->imArpa->Picture(), expected);
    EXPECT_EQ(GameRandom(), generator);
}

// Every player plays by keyboard: the ticket joins the tab chain after "Uusi arpa, kerpele!" (a
// click gives it no focus); the arrow keys, Home, End, Page Up and Page Down choose a marker,
// starting at the first on every ticket; Space or Enter scratches it as the mouse stroke over its
// cell would (the same pixels, the same draws); Ctrl+A the whole ticket. A screen reader hears
// the news first: a new win before anything else, then what was just uncovered, the count last.
class KeyboardPlay : public Scratching
{
protected:
    void SetUp() override
    {
        Scratching::SetUp();
        previous_ = platform::SetAnnouncementRecorder(
            [this](const QString &text) { spoken.push_back(text); });
    }
    void TearDown() override
    {
        platform::SetAnnouncementRecorder(previous_);
        Scratching::TearDown();
    }
    static void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(frmHelmala->imArpa, static_cast<Qt::Key>(key), modifiers);
    }
    // The marker that the keys act on, from the cursor drawn around its cell.
    static int Marker()
    {
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (frmHelmala->imArpa->KeyCursor() == SlotCell(slot)) {
                return slot;
            }
        }
        return -1;
    }
    // A clock second whose ticket loses with a pair of some prize symbol among its ten.
    static std::time_t LosingSecondWithAPair()
    {
        for (std::time_t second = 1765400000;; ++second) {
            Generator generator = GameRandom();
            const TicketDraw draw = DrawTicket(generator, [second] { return second; });
            std::array<int, 10> counts {};
            for (const std::int32_t symbol : draw.symbols) {
                ++counts[symbol];
            }
            if (draw.win == 0 && std::count(counts.begin() + 1, counts.end(), 2) > 0) {
                return second;
            }
        }
    }

    QStringList spoken;

private:
    platform::AnnouncementRecorder previous_;
};

TEST_F(KeyboardPlay, TheTicketIsScratchedMarkerByMarkerAndAnnounced)
{
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmHelmala));
    ASSERT_FALSE(platform::ScreenReaderActive());
    frmHelmala->btnUusi->setFocus();
    QTest::keyClick(frmHelmala->btnUusi, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frmHelmala->imArpa);
    QTest::keyClick(frmHelmala->imArpa, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frmHelmala->btnLunasta);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, OnTicket(125, 200));
    EXPECT_EQ(QApplication::focusWidget(), frmHelmala->btnLunasta) << "a click took the focus";

    frmHelmala->btnUusi->click();
    frmHelmala->imArpa->setFocus();
    ASSERT_FALSE(spoken.isEmpty());
    EXPECT_EQ(spoken.back(),
              QStringLiteral("Uusi arpa. Raaputtamaton arpa: kaikki kymmenen "
                             "symbolia ovat peitossa."));

    struct Step
    {
        int key;
        int marker;
    };
    const Step steps[] = {
        { Qt::Key_Right, 1 },    { Qt::Key_Down, 2 },  { Qt::Key_Home, 0 }, { Qt::Key_Left, 0 },
        { Qt::Key_End, 9 },      { Qt::Key_Right, 9 }, { Qt::Key_Up, 8 },   { Qt::Key_PageUp, 0 },
        { Qt::Key_PageDown, 9 }, { Qt::Key_Left, 8 },
    };
    EXPECT_EQ(Marker(), 0);
    for (const Step &step : steps) {
        const qsizetype before = spoken.size();
        Key(step.key);
        EXPECT_EQ(Marker(), step.marker) << step.key;
        ASSERT_EQ(spoken.size(), before + 1) << "every key is answered";
        EXPECT_EQ(spoken.back(), QStringLiteral("Merkki %1 / 10: peitossa.").arg(step.marker + 1));
    }

    // Keys that do nothing: a plain A and Escape scratch nothing and take no draw.
    const QImage covered = frmHelmala->imArpa->Picture();
    const Generator untouched = GameRandom();
    Key(Qt::Key_A);
    Key(Qt::Key_Escape);
    EXPECT_EQ(frmHelmala->imArpa->Picture(), covered);
    EXPECT_EQ(GameRandom(), untouched);

    QImage expected = frmHelmala->imArpa->Picture();
    Generator generator = GameRandom();
    ScratchArea(expected, frmHelmala->imAlusta, SlotCell(8), generator);
    Key(Qt::Key_Space);
    EXPECT_EQ(frmHelmala->imArpa->Picture(), expected);
    EXPECT_EQ(GameRandom(), generator);
    const QString words = TicketReading::SymbolWords(SymbolSlots[8].symbol);
    // The news, short: the symbol first, the count last.
    EXPECT_EQ(spoken.back(), QStringLiteral("Esiin %1. Peitossa vielä 9 symbolia.").arg(words));
    EXPECT_LT(spoken.back().size(), 60);
    // Enter scratches the same cell again: nothing new to tell but the marker.
    Key(Qt::Key_Return);
    EXPECT_EQ(spoken.back(), QStringLiteral("Merkki 9 / 10: %1.").arg(words));

    // The fixture's second: three 100 mk symbols, no double. The win comes first.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(
        spoken.back().startsWith(QStringLiteral("Kolme kertaa 100 mk: voitto 100 mk. Esiin ")))
        << spoken.back().toStdString();
    EXPECT_TRUE(spoken.back().endsWith(QStringLiteral("Kaikki symbolit ovat esillä.")));
    // A second Ctrl+A has nothing left to uncover and still answers with the whole ticket.
    const qsizetype before = spoken.size();
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(spoken.size(), before + 1);
    EXPECT_TRUE(spoken.back().startsWith(
        QStringLiteral("Kolme kertaa 100 mk: voitto 100 mk. Esiin raaputettu: ")))
        << spoken.back().toStdString();

    // The next ticket starts at the first marker again.
    Key(Qt::Key_End);
    frmHelmala->btnUusi->click();
    EXPECT_EQ(Marker(), 0);

    // The win enters the table: the name window's heading is said with it.
    TicketWin = 100;
    frmHelmala->btnLunasta->click();
    const QString heading = QStringLiteral("Voitto 100 mk lunastettu. olet valloittanut oman "
                                           "soppesi HIGH SCORE listalla!");
    // Said by the name window once it is active, and once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken.contains(heading); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(spoken.count(heading), 1);
    // A second win of the same sum does not enter a table of ten such sums.
    for (std::int32_t &points : frmHelmala->table.HighscorePoints) {
        points = 1000;
    }
    TicketWin = 100;
    frmHelmala->btnLunasta->click();
    EXPECT_EQ(spoken.back(), QStringLiteral("Voitto 100 mk lunastettu."));
}

// Three equal prize symbols with the double symbol: the doubled win, said first with its sum;
// the top prize is named with its sum.
TEST_F(KeyboardPlay, AWinWithTheDoubleIsSaidFirstWithItsSum)
{
    SetGameClock([] { return std::time_t { 1765400016 }; });
    frmHelmala->Show();
    frmHelmala->btnUusi->click();
    frmHelmala->imArpa->setFocus();
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_FALSE(spoken.isEmpty());
    EXPECT_TRUE(spoken.back().startsWith(
        QStringLiteral("Kolme kertaa 50 mk ja tupla: voitto 100 mk. Esiin ")))
        << spoken.back().toStdString();
    EXPECT_TRUE(spoken.back().contains(QStringLiteral("päävoitto 350000 mk")));
}

// A losing ticket with a pair: no scratch is ever said to show three equal symbols, and once all
// ten are uncovered the ticket is said to have lost.
TEST_F(KeyboardPlay, ALosingTicketIsSaidToHaveLostOnceAllIsUncovered)
{
    const std::time_t second = LosingSecondWithAPair();
    SetGameClock([second] { return second; });
    frmHelmala->Show();
    frmHelmala->btnUusi->click();
    ASSERT_EQ(TicketWin, 0);
    frmHelmala->imArpa->setFocus();
    for (int marker = 0; marker < SlotCount; ++marker) {
        Key(Qt::Key_Space);
        Key(Qt::Key_Right);
    }
    const QString lost = QStringLiteral("Ei voittoa, arpa hävisi.");
    for (const QString &text : spoken) {
        EXPECT_FALSE(text.contains(QStringLiteral("Kolme"))) << text.toStdString();
    }
    const auto saidLost = std::find_if(spoken.begin(), spoken.end(),
                                       [&](const QString &text) { return text.contains(lost); });
    ASSERT_NE(saidLost, spoken.end()) << spoken.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(saidLost->endsWith(lost)) << "said last, in place of the count";
    EXPECT_TRUE(std::none_of(spoken.begin(), saidLost,
                             [&](const QString &text) { return text.contains(lost); }));

    // Its redeem gets the two messages, and the close that ends the game says so.
    frmHelmala->btnLunasta->click();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_FALSE(frmHelmala->isVisible());
    EXPECT_EQ(spoken.back(), QStringLiteral("Peli päättyi, Kimallus sulkeutuu."));
}

// The keyboard marks are drawn over the ticket while it has the focus and never into its
// picture: without the focus the screen shows the picture alone, with it only the frame along
// the ticket's edges and the cursor around the chosen marker's cell differ, and moving the
// cursor moves the marks.
TEST_F(KeyboardPlay, TheFocusFrameAndCursorAreDrawnOverThePictureOnlyWithTheFocus)
{
    frmHelmala->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmHelmala));
    frmHelmala->btnUusi->click();
    const QImage picture = frmHelmala->imArpa->Picture();
    const auto shown = [] {
        const QImage image = frmHelmala->imArpa->grab().toImage();
        return image.devicePixelRatio() == 1 ? image.convertToFormat(QImage::Format_RGB32)
                                             : QImage();
    };
    if (frmHelmala->devicePixelRatioF() != 1) {
        // At other ratios: the marks are there with the focus and gone without it.
        const QImage without = frmHelmala->imArpa->grab().toImage();
        frmHelmala->imArpa->setFocus();
        EXPECT_NE(frmHelmala->imArpa->grab().toImage(), without);
        frmHelmala->btnLunasta->setFocus();
        EXPECT_EQ(frmHelmala->imArpa->grab().toImage(), without);
        EXPECT_EQ(frmHelmala->imArpa->Picture(), picture);
        return;
    }
    EXPECT_EQ(shown(), picture.convertToFormat(QImage::Format_RGB32));

    const auto differing = [&](const QImage &image) {
        QRegion region;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != picture.pixel(x, y)) {
                    region += QRect(x, y, 1, 1);
                }
            }
        }
        return region;
    };
    const QRect ticket(0, 0, TicketWidth, TicketHeight);
    const QRegion frame = QRegion(ticket).subtracted(ticket.adjusted(3, 3, -3, -3));
    for (const int marker : { 0, 4 }) {
        SCOPED_TRACE(marker);
        frmHelmala->imArpa->setFocus();
        Key(marker == 0 ? Qt::Key_Home : Qt::Key_Right);
        for (int step = 1; step < marker; ++step) {
            Key(Qt::Key_Right);
        }
        const QRect cell = SlotCell(marker);
        const QRegion ring =
            QRegion(cell.adjusted(-4, -4, 4, 4)).subtracted(cell.adjusted(-1, -1, 1, 1));
        const QRegion marks = differing(shown());
        EXPECT_TRUE((marks - frame - ring).isEmpty())
            << "marks outside the frame and the cursor's ring";
        EXPECT_TRUE((ring - marks).isEmpty()) << "the cursor runs all around the cell";
        EXPECT_TRUE((frame - marks).isEmpty()) << "the frame runs along every edge";
        EXPECT_TRUE((marks & cell).isEmpty()) << "the cursor covers the cell";
        // A dark band with a light line: one of them stands out on any ground.
        const QImage image = shown();
        QSet<QRgb> colours;
        for (const QRect &part : ring) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    colours.insert(image.pixel(x, y));
                }
            }
        }
        EXPECT_EQ(colours.size(), 2);
        EXPECT_EQ(frmHelmala->imArpa->Picture(), picture) << "the marks went into the picture";
    }
    frmHelmala->btnLunasta->setFocus();
    EXPECT_EQ(shown(), picture.convertToFormat(QImage::Format_RGB32));
}

} // namespace
