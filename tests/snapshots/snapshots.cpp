// Renders every window of the game in its main states to PNG files, for looking at. Run with
// QT_SCALE_FACTOR set to see the windows as a high-DPI screen shows them.
// Usage: kimallus_snapshots <output folder>
#include "app/game_windows.h"
#include "app/main_window.h"
#include "help/help_window.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "random/random.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"
#include "ticket/pictures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

QString folder;
int failures = 0;

void Save(const QImage &image, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++failures;
    }
}

void Snap(QWidget *window, const QString &name)
{
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    Save(image, name);
    // At ratio 1 a copy three times as large shows the single pixels.
    if (image.devicePixelRatio() == 1) {
        Save(image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation),
             name + QStringLiteral("_3x"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("snapshots");
    QDir().mkpath(folder);
    folder = QDir(folder).absolutePath();

    // The game reads and writes its score file in the current folder: use an empty one.
    QTemporaryDir scratchFolder;
    QDir::setCurrent(scratchFolder.path());
    platform::InitApplication();
    platform::SetBoxRecorder([](platform::BoxKind, const QString &) {});
    SetGameClock([] { return std::time_t { 1765400154 }; });

    GameWindows windows;
    frmHelmala->Show();
    Snap(frmHelmala, QStringLiteral("main_start"));

    frmHelmala->btnUusi->click();
    Snap(frmHelmala, QStringLiteral("main_bought"));

    // The ticket with the keyboard's focus: its frame, and the cursor on the fourth marker.
    frmHelmala->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!frmHelmala->isActiveWindow() && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    frmHelmala->imArpa->setFocus();
    for (int step = 0; step < 3; ++step) {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(frmHelmala->imArpa, &right);
    }
    if (!frmHelmala->imArpa->hasFocus()) {
        std::fprintf(stderr, "the ticket did not take the focus\n");
        ++failures;
    }
    Snap(frmHelmala, QStringLiteral("main_keyboard"));
    frmHelmala->btnLunasta->setFocus();

    // Scratched as a player would: the upper part of the coating rubbed off in strokes with a
    // ragged edge, the lowest symbols still covered. This is also the README's screenshot.
    Generator generator(1);
    QImage &visible = frmHelmala->imArpa->Picture();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = CoatingExtent.top; y < 250 + 12 * std::sin(pass * 2.0); y += 3) {
            const int left = CoatingExtent.left + 10 + static_cast<int>(10 * std::sin(y / 9.0));
            const int right =
                CoatingExtent.right - 6 - static_cast<int>(24 * std::abs(std::sin(y / 23.0)));
            for (int x = left; x <= right; x += 3) {
                ApplyBrush(visible, frmHelmala->imAlusta, x, y, generator);
            }
        }
    }
    frmHelmala->imArpa->update();
    Snap(frmHelmala, QStringLiteral("main_scratched"));

    frmOhje->Show();
    Snap(frmOhje, QStringLiteral("help"));
    frmScores->Show();
    Snap(frmScores, QStringLiteral("scores"));
    frmKysynimi->EntryPlace = 0;
    frmKysynimi->EntryPoints = 350000;
    frmKysynimi->Show();
    Snap(frmKysynimi, QStringLiteral("name_entry"));

    for (const auto &[name, text] :
         { std::pair { QStringLiteral("box_message"),
                       QStringLiteral("Oli kuin olikin voitto; 350000mk") },
           std::pair {
               QStringLiteral("box_long"),
               QStringLiteral(
                   "Ja ettei raaputtamatta lunastus tule liian muotiin niin lennät ulos!!!") } }) {
        const auto box = platform::CreateBox(platform::BoxKind::Message, text);
        box->show();
        Snap(box.get(), name);
    }
    const auto error = platform::CreateBox(
        platform::BoxKind::Error, QStringLiteral("Kuvaa :/art/design1.png ei voitu lukea"));
    error->show();
    Snap(error.get(), QStringLiteral("box_error"));

    std::printf("snapshots in %s\n", qPrintable(folder));
    return failures == 0 ? 0 : 1;
}
