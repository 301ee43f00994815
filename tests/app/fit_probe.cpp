// Shows the game's four windows on a real display and checks that each lies wholly on its
// screen's available area, with its OK (the main window: its buttons) whole and visible.
// Usage: app_fit_probe [--designed] [--shrink WxH] [--hold]
//   --designed  also checks that every window has its designed place and size (a large screen
//               at scale factor 1)
//   --shrink    with the main window open, the X screen is switched to WxH through xrandr (as
//               Xvfb allows: a mode of that size is added to its output); the other windows are
//               shown after that, and the main window must have followed; switched back to its
//               first size, every window must have its designed size again
//   --hold      after the checks, prints "ready" and runs on until it is ended, so that a test can
//               look at the windows from outside
// Exits 0 when every check holds, 1 otherwise, printing what failed.
#include "app/game_windows.h"
#include "app/main_window.h"
#include "help/help_window.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

int failures = 0;

void Fail(const QString &what)
{
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
    ++failures;
}

QString Text(const QRect &rect)
{
    return QStringLiteral("%1x%2+%3+%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

bool OnWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

QRect Area(const QWidget *window)
{
    return window->screen()->availableGeometry();
}

// Whether the window's frame lies wholly on its screen's available area. On Wayland the game
// does not know where the compositor put it, only how large it is; the frame is taken to be the
// designed one there.
bool FitsArea(const QWidget *window)
{
    if (OnWayland()) {
        const QSize frame(platform::DesignedFrameWidth, platform::DesignedFrameHeight);
        const QSize outer = window->size() + frame;
        return outer.width() <= Area(window).width() && outer.height() <= Area(window).height();
    }
    return Area(window).contains(window->frameGeometry());
}

// Whether the button shows whole: nothing of the window covers or cuts it, and on X11 it lies
// on the screen's available area.
bool ShowsWhole(const QWidget *button)
{
    if (button->visibleRegion() != QRegion(button->rect())) {
        return false;
    }
    return OnWayland()
        || Area(button).contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
}

void Check(platform::TForm *window, const std::vector<QWidget *> &buttons)
{
    const QString caption = window->windowTitle();
    if (!QTest::qWaitForWindowExposed(window, 20000)) {
        Fail(caption + QStringLiteral(": not shown"));
        return;
    }
    // A window manager puts its frame around the window a little after it maps.
    if (!QTest::qWaitFor([&] { return FitsArea(window); }, 10000)) {
        Fail(QStringLiteral("%1: frame %2 does not lie on the available area %3")
                 .arg(caption, Text(window->frameGeometry()), Text(Area(window))));
    }
    for (const QWidget *button : buttons) {
        if (!QTest::qWaitFor([&] { return ShowsWhole(button); }, 5000)) {
            Fail(QStringLiteral("%1: \"%2\" is not whole in view at %3")
                     .arg(caption, button->property("text").toString(),
                          Text(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))));
        }
    }
}

// Waits until the primary screen's available area is size (in device pixels).
bool AreaBecomes(const QSize &size)
{
    const QRect expected(QPoint(0, 0), size / QGuiApplication::primaryScreen()->devicePixelRatio());
    if (!QTest::qWaitFor(
            [&] { return QGuiApplication::primaryScreen()->availableGeometry() == expected; },
            20000)) {
        Fail(QStringLiteral("the screen's available area is %1, not %2")
                 .arg(Text(QGuiApplication::primaryScreen()->availableGeometry()), Text(expected)));
        return false;
    }
    return true;
}

// Switches the X screen to size by a mode of its own on Xvfb's one output.
bool Shrink(const QSize &size)
{
    const QString name = QStringLiteral("fit%1x%2").arg(size.width()).arg(size.height());
    const int w = size.width();
    const int h = size.height();
    const QList<QStringList> steps = {
        { QStringLiteral("--newmode"), name, QStringLiteral("25"), QString::number(w),
          QString::number(w + 16), QString::number(w + 112), QString::number(w + 160),
          QString::number(h), QString::number(h + 10), QString::number(h + 12),
          QString::number(h + 45) },
        { QStringLiteral("--addmode"), QStringLiteral("screen"), name },
        { QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"), name },
    };
    for (const QStringList &arguments : steps) {
        if (QProcess::execute(QStringLiteral("xrandr"), arguments) != 0) {
            Fail(QStringLiteral("xrandr %1 failed").arg(arguments.join(QLatin1Char(' '))));
            return false;
        }
    }
    return AreaBecomes(size);
}

// Switches the X screen back to the mode it started with, named by its size.
bool GrowBack(const QSize &size)
{
    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    if (QProcess::execute(QStringLiteral("xrandr"),
                          { QStringLiteral("--output"), QStringLiteral("screen"),
                            QStringLiteral("--mode"), name })
        != 0) {
        Fail(QStringLiteral("xrandr could not go back to %1").arg(name));
        return false;
    }
    return AreaBecomes(size);
}

struct Designed
{
    platform::TForm *window;
    QPoint corner;
    QSize client;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QSize shrinkTo;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--shrink")); at > 0) {
        const QStringList size = arguments.value(at + 1).split(QLatin1Char('x'));
        shrinkTo = QSize(size.value(0).toInt(), size.value(1).toInt());
    }

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    platform::InitApplication();
    platform::SetBoxRecorder([](platform::BoxKind, const QString &) {});
    GameWindows windows;

    frmHelmala->Show();
    Check(frmHelmala,
          { frmHelmala->btnLunasta, frmHelmala->btnHighscore, frmHelmala->btnUusi,
            frmHelmala->btnHelp });
    const QSize started = QGuiApplication::primaryScreen()->geometry().size()
        * QGuiApplication::primaryScreen()->devicePixelRatio();
    const bool shrunk = shrinkTo.isValid() && Shrink(shrinkTo);
    if (shrunk) {
        Check(frmHelmala, { frmHelmala->btnLunasta });
    }
    frmOhje->Show();
    Check(frmOhje, { frmOhje->btnOK });
    frmScores->Show();
    Check(frmScores, { frmScores->Button1 });
    frmKysynimi->EntryPoints = 350000;
    frmKysynimi->Show();
    Check(frmKysynimi, { frmKysynimi->btnOK });

    const std::vector<Designed> designed = {
        { frmHelmala, { 247, 92 }, { 431, 453 } },
        { frmOhje, { 179, 17 }, { 416, 546 } },
        { frmScores, { 200, 108 }, { 416, 408 } },
        { frmKysynimi, { 202, 108 }, { 427, 199 } },
    };
    // On the screen's first size again, the windows made smaller get their designed size back.
    if (shrunk && GrowBack(started)) {
        for (const Designed &d : designed) {
            if (!QTest::qWaitFor([&] { return d.window->size() == d.client; }, 10000)) {
                Fail(QStringLiteral("%1: %2 on the grown screen, not its designed size")
                         .arg(d.window->windowTitle(),
                              Text(QRect(d.window->pos(), d.window->size()))));
            }
        }
    }

    if (arguments.contains(QStringLiteral("--designed"))) {
        for (const Designed &d : designed) {
            if (d.window->pos() != d.corner || d.window->size() != d.client) {
                Fail(QStringLiteral("%1: at %2, not at its designed %3")
                         .arg(d.window->windowTitle(),
                              Text(QRect(d.window->pos(), d.window->size())),
                              Text(QRect(d.corner, d.client))));
            }
        }
    }

    if (arguments.contains(QStringLiteral("--hold"))) {
        std::printf("ready\n");
        std::fflush(stdout);
        return QApplication::exec() == 0 && failures == 0 ? 0 : 1;
    }
    if (failures == 0) {
        std::printf("every window fits its screen\n");
    }
    return failures == 0 ? 0 : 1;
}
