// The game takes nothing from its command line, and ends with status 0 even when it cannot
// open a window. This binary makes its own application object from a hostile command line, as
// the game's main does, so it has its own main.
#include "app/game_windows.h"
#include "app/main_window.h"
#include "app/toolkit.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStyle>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Each of these changes the first window when it reaches the toolkit.
char *hostileCommandLine[] = {
    const_cast<char *>("kimallus"),
    const_cast<char *>("-qwindowtitle"),
    const_cast<char *>("X"),
    const_cast<char *>("-qwindowgeometry"),
    const_cast<char *>("300x200+10+10"),
    const_cast<char *>("-reverse"),
    const_cast<char *>("-style"),
    const_cast<char *>("windows"),
    nullptr,
};

TEST(CommandLine, NoArgumentReachesTheToolkit)
{
    EXPECT_EQ(QCoreApplication::arguments(), QStringList { QStringLiteral("kimallus") });
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_NE(QApplication::style()->name().toLower(), QStringLiteral("windows"));
}

// -qwindowtitle and -qwindowgeometry act on the first window shown: the main window keeps its
// caption, place, size and direction all the same.
TEST(CommandLine, TheMainWindowOpensAsDesigned)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    platform::InitApplication();
    const auto previousRecorder =
        platform::SetBoxRecorder([](platform::BoxKind, const QString &) {});
    {
        GameWindows windows;
        frmHelmala->Show();
        QApplication::processEvents();
        ASSERT_NE(frmHelmala->windowHandle(), nullptr);
        EXPECT_EQ(frmHelmala->windowHandle()->title(),
                  QStringLiteral("Kimallus - suorastaan villi raha-arpa"));
        EXPECT_EQ(frmHelmala->pos(), QPoint(247, 92));
        EXPECT_EQ(frmHelmala->size(), QSize(431, 453));
        EXPECT_EQ(frmHelmala->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(frmHelmala->btnLunasta->geometry().topLeft(), QPoint(272, 8));
        frmHelmala->hide();
    }
    platform::SetBoxRecorder(previousRecorder);
    QDir::setCurrent(previousFolder);
}

struct NoDisplayCase
{
    const char *name;
    QStringList unset;
    QStringList set;
    QString said =
        QStringLiteral("Kimallus tarvitsee graafisen näytön, eikä yhteyttä näyttöön saatu.\n");
};

// Without a display the game says so in one line on standard error and ends with status 0,
// instead of the toolkit's abort.
TEST(CommandLine, WithoutADisplayTheGameSaysSoInOneLineAndEndsWithZero)
{
    const QString noRuntimeFolder =
        QStringLiteral("Kimallus: Wayland-näyttöön ei saada yhteyttä, koska ympäristöstä puuttuu "
                       "XDG_RUNTIME_DIR. Käynnistä peli työpöydän istunnosta tai X11:n kautta: "
                       "QT_QPA_PLATFORM=xcb kimallus\n");
    const NoDisplayCase cases[] = {
        { "no display at all",
          { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE" },
          {} },
        { "an X display that does not answer",
          { "WAYLAND_DISPLAY" },
          { "QT_QPA_PLATFORM=xcb", "DISPLAY=:4711" } },
        { "a Wayland display that is not there",
          { "DISPLAY" },
          { "QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=kimallus-no-display",
            "XDG_RUNTIME_DIR=/tmp" } },
        // The Wayland library would say so in a line of its own before the game's.
        { "Wayland without XDG_RUNTIME_DIR",
          { "DISPLAY", "XDG_RUNTIME_DIR" },
          { "QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0" },
          noRuntimeFolder },
        { "a Wayland session without XDG_RUNTIME_DIR",
          { "DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM" },
          { "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0" },
          noRuntimeFolder },
        { "Wayland without XDG_RUNTIME_DIR, the display named by its path",
          { "DISPLAY", "XDG_RUNTIME_DIR" },
          { "QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=/tmp/kimallus-no-display" } },
    };
    for (const NoDisplayCase &c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : c.unset) {
            environment.remove(name);
        }
        for (const QString &setting : c.set) {
            environment.insert(setting.section(QLatin1Char('='), 0, 0),
                               setting.section(QLatin1Char('='), 1));
        }
        QProcess game;
        game.setProcessEnvironment(environment);
        game.start(QStringLiteral(KIMALLUS_GAME),
                   { QStringLiteral("-platform"), QStringLiteral("offscreen") });
        ASSERT_TRUE(game.waitForFinished(60000)) << c.name;
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(game.exitCode(), 0) << c.name;
        EXPECT_EQ(QString::fromUtf8(game.readAllStandardError()), c.said) << c.name;
        EXPECT_TRUE(game.readAllStandardOutput().isEmpty()) << c.name;
    }
}

// A platform plugin that is not there is named, with the plugins that are, in one line; the
// game still ends with status 0 and does not abort.
TEST(CommandLine, AMissingPlatformPluginIsNamedWithTheAvailableOnes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("kimallus-no-such"));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(KIMALLUS_GAME), {});
    ASSERT_TRUE(game.waitForFinished(60000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
    const QString said = QString::fromUtf8(game.readAllStandardError());
    const QString start =
        QStringLiteral("Kimallus: Qt:n näyttöliitännäistä \"kimallus-no-such\" ei "
                       "löytynyt. Saatavilla olevat liitännäiset: ");
    ASSERT_TRUE(said.startsWith(start)) << said.toStdString();
    ASSERT_TRUE(said.endsWith(QLatin1String(".\n"))) << said.toStdString();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    const QStringList available =
        said.mid(start.size()).chopped(2).split(QLatin1String(", "), Qt::SkipEmptyParts);
    EXPECT_TRUE(available.contains(QStringLiteral("offscreen"))) << said.toStdString();
    EXPECT_TRUE(available.contains(QStringLiteral("xcb"))) << said.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const auto application = CreateApplication(8, hostileCommandLine);
    return RUN_ALL_TESTS();
}
