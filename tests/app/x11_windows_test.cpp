// The game's windows under a real X server and window manager (tests/support/x11_session.sh):
// what the offscreen platform cannot show, read back from the X server itself, with the player's
// clicks, drags and minimising done through the window manager by xdotool.
#include "app/game_windows.h"
#include "app/main_window.h"
#include "help/help_window.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

xcb_connection_t *Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Atom(const char *name)
{
    const auto cookie = xcb_intern_atom(Connection(), 0, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(Connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A window's property as 32-bit values, as the X server holds it now.
std::vector<std::uint32_t> Property(xcb_window_t window, const char *name)
{
    const auto cookie =
        xcb_get_property(Connection(), 0, window, Atom(name), XCB_ATOM_ANY, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(Connection(), cookie, nullptr), &std::free);
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return { values, values + xcb_get_property_value_length(reply.get()) / 4 };
}

struct OnServer
{
    QRect client;
    QRect frame;
    bool viewable = false;
};

// Where the X server has a window now: its client area on the screen, the frame that the window
// manager put around it (_NET_FRAME_EXTENTS), and whether it is mapped and viewable.
OnServer WindowOnServer(const QWidget &widget)
{
    const auto window = static_cast<xcb_window_t>(widget.winId());
    xcb_connection_t *connection = Connection();
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0),
            nullptr),
        &std::free);
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &std::free);
    OnServer on;
    on.client = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    const std::vector<std::uint32_t> extents = Property(window, "_NET_FRAME_EXTENTS");
    on.frame = extents.size() == 4
        ? on.client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]))
        : on.client;
    on.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    return on;
}

// Runs xdotool, as a player's mouse and the window manager's own commands.
void Xdotool(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(xdotool.waitForFinished(20000)) << arguments.join(u' ').toStdString();
    ASSERT_EQ(xdotool.exitCode(), 0) << arguments.join(u' ').toStdString();
}

QString Id(const QWidget &widget)
{
    return QString::number(widget.winId());
}

bool IsActive(const QWidget &window)
{
    return QApplication::activeWindow() == &window;
}

// condition holds throughout the next milliseconds.
bool Keeps(const std::function<bool()> &condition, int milliseconds = 1000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (!condition()) {
            return false;
        }
        QTest::qWait(20);
    }
    return condition();
}

constexpr int Deadline = 10000;

// The whole game on the X server, with real message boxes.
class X11Windows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server";
        }
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        platform::InitApplication();
        windows_ = std::make_unique<GameWindows>();
        frmHelmala->Show();
        ASSERT_TRUE(QTest::qWaitFor([] { return IsActive(*frmHelmala); }, Deadline));
    }

    void TearDown() override
    {
        windows_.reset();
        QDir::setCurrent(previousFolder_);
    }

    // Runs inside the next message box, once it is shown; closes it with Esc afterwards unless
    // the action has closed it.
    static void InsideTheNextBox(std::function<void(QMessageBox &)> action)
    {
        QTimer::singleShot(0, [action] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            action(*box);
            if (box->isVisible()) {
                box->done(0);
            }
        });
    }

    // Shows the name window as a win does and waits until the window system has settled on it.
    static void ShowNameWindow()
    {
        frmKysynimi->EntryPlace = 0;
        frmKysynimi->EntryPoints = 100;
        frmKysynimi->ShowAndKeepKeyboard();
        ASSERT_TRUE(QTest::qWaitFor([] { return IsActive(*frmKysynimi); }, Deadline));
    }

private:
    QTemporaryDir folder_;
    QString previousFolder_;
    std::unique_ptr<GameWindows> windows_;
};

// The name window does not hold the main window back: once it has had the keyboard for a moment,
// a click on the main window's title bar, or inside it, brings the main window to the front, and
// it stays there.
TEST_F(X11Windows, TheNameWindowYieldsToAClickOnTheMainWindow)
{
    struct Case
    {
        const char *where;
        std::function<QPoint()> point;
    };
    const Case cases[] = {
        { "its title bar",
          [] {
              const OnServer main = WindowOnServer(*frmHelmala);
              return QPoint(main.frame.left() + 60, (main.frame.top() + main.client.top()) / 2);
          } },
        // Where no control is and the name window does not cover: a click that only activates.
        { "inside",
          [] {
              const QRect name = WindowOnServer(*frmKysynimi).frame;
              const OnServer main = WindowOnServer(*frmHelmala);
              for (int y = 4; y < main.client.height(); y += 8) {
                  for (int x = 4; x < main.client.width(); x += 8) {
                      const QPoint at = main.client.topLeft() + QPoint(x, y);
                      if (!name.contains(at) && frmHelmala->childAt(x, y) == nullptr) {
                          return at;
                      }
                  }
              }
              return QPoint();
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        ShowNameWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return frmKysynimi->findChild<QObject *>(QStringLiteral("KeyboardClaim"))
                    == nullptr;
            },
            Deadline))
            << "the name window kept claiming the keyboard";
        const QPoint at = c.point();
        ASSERT_FALSE(at.isNull());
        Xdotool({ QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("1") });
        EXPECT_TRUE(QTest::qWaitFor([] { return IsActive(*frmHelmala); }, Deadline))
            << at.x() << "," << at.y();
        EXPECT_TRUE(Keeps([] { return IsActive(*frmHelmala); }));
        frmKysynimi->Hide();
    }
}

// After the warning box of the name window, the name window has the keyboard again, even when
// the window manager gives it to the main window as the box closes, or after.
TEST_F(X11Windows, AfterTheWarningBoxTheNameWindowIsActiveAgain)
{
    for (const bool after : { false, true }) {
        SCOPED_TRACE(after ? "after" : "as the box closes");
        ShowNameWindow();
        // The player types, which ends the keyboard claim of the showing.
        QTest::keyClick(frmKysynimi->edName, Qt::Key_A);
        InsideTheNextBox([after](QMessageBox &box) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return IsActive(box); }, Deadline));
            // It stays above the window that showed it.
            EXPECT_EQ(
                Property(static_cast<xcb_window_t>(box.winId()), "WM_TRANSIENT_FOR"),
                std::vector<std::uint32_t> { static_cast<std::uint32_t>(frmKysynimi->winId()) });
            box.done(0);
            // What a window manager's focus may do when a dialog closes: go back to the main
            // window (as a pager asks, which the window manager always obeys).
            if (!after) {
                Xdotool({ QStringLiteral("windowactivate"), Id(*frmHelmala) });
            }
        });
        frmKysynimi->Varoita();
        if (after) {
            Xdotool({ QStringLiteral("windowactivate"), Id(*frmHelmala) });
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return IsActive(*frmKysynimi); }, Deadline));
        EXPECT_TRUE(Keeps([] { return IsActive(*frmKysynimi); }));
        frmKysynimi->Hide();
    }
}

// "Apua!" and "Korkeimmat voitot" bring back the window they show when it is minimised.
TEST_F(X11Windows, TheButtonsRestoreAMinimisedWindow)
{
    const std::pair<QPushButton *, QWidget *> cases[] = {
        { frmHelmala->btnHelp, frmOhje },
        { frmHelmala->btnHighscore, frmScores },
    };
    for (const auto &[button, window] : cases) {
        SCOPED_TRACE(button->text().toStdString());
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([w = window] { return IsActive(*w); }, Deadline));
        Xdotool({ QStringLiteral("windowminimize"), Id(*window) });
        ASSERT_TRUE(QTest::qWaitFor(
            [w = window] { return w->isMinimized() && !WindowOnServer(*w).viewable; }, Deadline));
        frmHelmala->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return IsActive(*frmHelmala); }, Deadline));
        button->click();
        EXPECT_TRUE(QTest::qWaitFor(
            [w = window] { return IsActive(*w) && WindowOnServer(*w).viewable; }, Deadline));
        EXPECT_FALSE(window->isMinimized());
        window->hide();
    }
}

// The message box is centred on the screen at its full size from its first frame: read from the
// X server as the box is first exposed, and again once it has settled. Run with the machine
// loaded, many showings.
TEST_F(X11Windows, TheMessageBoxIsCentredAndWholeFromItsFirstFrame)
{
    const QString texts[] = {
        QStringLiteral("Eipäs yritetä!"),
        QStringLiteral("Oli kuin olikin voitto; 1000mk"),
        QStringLiteral("Kimallus® on Kultahippu Oy:n tavaramerkki, ja samannimisen paperisen "
                       "raaputusarvan tekijänoikeudet omistaa Painotalo Kiilto Oy. Tämä teksti "
                       "on pitkä, jotta se rivittyy leveälläkin ruudulla."),
    };
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const int showings = qEnvironmentVariableIntValue("KIMALLUS_TEST_SHOWINGS") > 0
        ? qEnvironmentVariableIntValue("KIMALLUS_TEST_SHOWINGS")
        : 30;
    for (int showing = 0; showing < showings; ++showing) {
        const QString &text = texts[showing % 3];
        SCOPED_TRACE(showing);
        std::optional<OnServer> first;
        // The first exposure of the box, before it paints.
        struct FirstFrame : QObject
        {
            std::optional<OnServer> &first;
            explicit FirstFrame(std::optional<OnServer> &f)
                : first(f)
            { }
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Expose && !first) {
                    auto *window = qobject_cast<QWindow *>(watched);
                    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    if (window != nullptr && box != nullptr && window == box->windowHandle()
                        && window->isExposed()) {
                        first = WindowOnServer(*box);
                    }
                }
                return false;
            }
        } watch(first);
        qApp->installEventFilter(&watch);
        OnServer settled;
        InsideTheNextBox([&](QMessageBox &box) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return first.has_value() && IsActive(box); }, Deadline));
            settled = WindowOnServer(box);
        });
        platform::ShowMessage(text);
        qApp->removeEventFilter(&watch);
        ASSERT_TRUE(first.has_value());
        EXPECT_LE((first->frame.center() - centre).manhattanLength(), 1)
            << "first frame at " << first->frame.x() << "," << first->frame.y() << " "
            << first->frame.width() << "x" << first->frame.height();
        EXPECT_EQ(first->client.size(), settled.client.size())
            << "first " << first->client.width() << "x" << first->client.height();
        EXPECT_NE(first->frame, first->client) << "the window manager had framed it";
        EXPECT_LE((settled.frame.center() - centre).manhattanLength(), 1);
    }
}

// A message box cannot be lost: it asks for no minimise button, it stays above the game's window
// that showed it, and when the window manager minimises it all the same it comes back with the
// main window; the game then takes input again.
TEST_F(X11Windows, AMessageBoxCannotBeLost)
{
    InsideTheNextBox([](QMessageBox &box) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return IsActive(box); }, Deadline));
        const auto window = static_cast<xcb_window_t>(box.winId());
        // Motif hints: flags (functions, decorations), functions, decorations. Minimise is
        // function 8 and decoration 32. (openbox offers a minimise button all the same.)
        const std::vector<std::uint32_t> motif = Property(window, "_MOTIF_WM_HINTS");
        ASSERT_GE(motif.size(), 3U);
        EXPECT_EQ(motif[0] & 3U, 3U);
        EXPECT_EQ(motif[1] & 8U, 0U) << "minimising is asked for";
        EXPECT_EQ(motif[2] & 32U, 0U) << "a minimise button is asked for";
        EXPECT_EQ(Property(window, "WM_TRANSIENT_FOR"),
                  std::vector<std::uint32_t> { static_cast<std::uint32_t>(frmHelmala->winId()) });

        Xdotool({ QStringLiteral("windowminimize"), Id(box) });
        // Whether the window manager obeyed or not, the box is there once the main window is.
        Xdotool({ QStringLiteral("windowactivate"), Id(*frmHelmala) });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return WindowOnServer(box).viewable && !box.isMinimized() && IsActive(box); },
            Deadline));
        Xdotool({ QStringLiteral("key"), QStringLiteral("--window"), Id(box),
                  QStringLiteral("Escape") });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, Deadline));
    });
    platform::ShowMessage(QStringLiteral("Eipäs yritetä!"));
    ASSERT_TRUE(QTest::qWaitFor([] { return IsActive(*frmHelmala); }, Deadline));
    const QPoint help = frmHelmala->btnHelp->mapToGlobal(frmHelmala->btnHelp->rect().center());
    Xdotool({ QStringLiteral("mousemove"), QString::number(help.x()), QString::number(help.y()),
              QStringLiteral("click"), QStringLiteral("1") });
    EXPECT_TRUE(QTest::qWaitFor([] { return frmOhje->isVisible(); }, Deadline))
        << "the game took no input";
}

// A message box that the player drags aside stays where it was put.
TEST_F(X11Windows, AMessageBoxDraggedAsideStaysThere)
{
    InsideTheNextBox([](QMessageBox &box) {
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return IsActive(box)
                    && (WindowOnServer(box).frame.center() - centre).manhattanLength() <= 1;
            },
            Deadline));
        const OnServer before = WindowOnServer(box);
        const QPoint grip((before.frame.left() + before.client.left()) / 2 + 20,
                          (before.frame.top() + before.client.top()) / 2);
        Xdotool({ QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                  QStringLiteral("mousedown"), QStringLiteral("1") });
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = grip + QPoint(-50, 40) * step;
            Xdotool(
                { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()) });
        }
        Xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });
        // Where the window manager put it at the end of the drag.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return (WindowOnServer(box).frame.topLeft() - before.frame.topLeft())
                           .manhattanLength()
                    > 100;
            },
            Deadline));
        const QPoint put = WindowOnServer(box).frame.topLeft();
        EXPECT_TRUE(Keeps([&] { return WindowOnServer(box).frame.topLeft() == put; }, 1500))
            << "put at " << put.x() << "," << put.y() << ", now at "
            << WindowOnServer(box).frame.x() << "," << WindowOnServer(box).frame.y();
    });
    platform::ShowMessage(QStringLiteral("Oli kuin olikin voitto; 1000mk"));
}

} // namespace
