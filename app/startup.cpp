#include "app/startup.h"

#include "app/main_window.h"
#include "art/art.h"
#include "help/help_window.h"
#include "platform/application.h"
#include "platform/error.h"
#include "platform/message_box.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QIconEngine>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <malloc.h>
#include <vector>

TfrmHelmala *frmHelmala = nullptr;
TfrmOhje *frmOhje = nullptr;
TfrmScores *frmScores = nullptr;
TfrmKysynimi *frmKysynimi = nullptr;

namespace {

// What the toolkit says while it connects to the display, held back until it is known whether
// there is one: with a display it is passed on as it came, without one it gives way to one line.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

// The names in the toolkit's "... the Qt platform plugin "name" ..." lines that contain marker.
QStringList PluginNames(const QString &marker)
{
    QStringList names;
    const QString prefix = QStringLiteral("Qt platform plugin \"");
    for (const HeldMessage &message : heldMessages) {
        if (!message.text.contains(marker)) {
            continue;
        }
        const qsizetype start = message.text.indexOf(prefix);
        if (start < 0) {
            continue;
        }
        const qsizetype nameStart = start + prefix.size();
        const qsizetype end = message.text.indexOf(QLatin1Char('"'), nameStart);
        if (end > nameStart && !names.contains(message.text.mid(nameStart, end - nameStart))) {
            names.append(message.text.mid(nameStart, end - nameStart));
        }
    }
    return names;
}

// Whether a platform plugin that was found said that it could not reach its display.
bool DisplayMissing()
{
    for (const HeldMessage &message : heldMessages) {
        if (message.text.contains(QLatin1String("could not connect to display"),
                                  Qt::CaseInsensitive)
            || message.text.contains(QLatin1String("Failed to create wl_display"))) {
            return true;
        }
    }
    return false;
}

// The line for the player when the toolkit found no display it can use: the Finnish line when the
// display is missing; when the platform plugin asked for is missing or fails, its name and the
// plugins that are there, as the toolkit lists them.
QString NoDisplayLine(const QString &fatalText)
{
    const QStringList missing = PluginNames(QStringLiteral("Could not find"));
    const QStringList failed = PluginNames(QStringLiteral("even though it was found"));
    if (DisplayMissing() || (missing.isEmpty() && failed.isEmpty())) {
        return QStringLiteral("Kimallus tarvitsee graafisen näytön, eikä yhteyttä näyttöön saatu.");
    }
    const QString listMarker = QStringLiteral("Available platform plugins are: ");
    const qsizetype listStart = fatalText.indexOf(listMarker);
    QString available = listStart < 0 ? QString() : fatalText.mid(listStart + listMarker.size());
    available = available.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (available.endsWith(QLatin1Char('.'))) {
        available.chop(1);
    }
    const auto quoted = [](const QStringList &names) {
        return QLatin1Char('"') + names.join(QLatin1String("\", \"")) + QLatin1Char('"');
    };
    const QString what = missing.isEmpty()
        ? QStringLiteral("Qt:n näyttöliitännäistä %1 ei saatu käyttöön").arg(quoted(failed))
        : QStringLiteral("Qt:n näyttöliitännäistä %1 ei löytynyt").arg(quoted(missing));
    return QStringLiteral("Kimallus: %1. Saatavilla olevat liitännäiset: %2.")
        .arg(what, available.isEmpty() ? QStringLiteral("ei yhtään") : available);
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The toolkit found no display it can use and would abort. This ends like every other
        // end of the game, with status 0, and with one line that says why instead of what the
        // toolkit tried.
        std::fputs(qUtf8Printable(NoDisplayLine(text) + QLatin1Char('\n')), stderr);
        std::fflush(stderr);
        std::_Exit(0);
    }
    heldMessages.push_back({ type, QByteArray(context.category), text });
}

void PassOn(const HeldMessage &message)
{
    const QMessageLogger logger(nullptr, 0, nullptr, message.category.constData());
    switch (message.type) {
    case QtDebugMsg:
        logger.debug("%s", qUtf8Printable(message.text));
        break;
    case QtInfoMsg:
        logger.info("%s", qUtf8Printable(message.text));
        break;
    case QtWarningMsg:
        logger.warning("%s", qUtf8Printable(message.text));
        break;
    default:
        logger.critical("%s", qUtf8Printable(message.text));
        break;
    }
}

} // namespace

std::unique_ptr<platform::TApplication> CreateApplication(int argc, char **argv)
{
    // The toolkit keeps these for the life of the application object.
    static char defaultName[] = "kimallus";
    static int toolkitArgc = 1;
    static char *toolkitArgv[] = { argc > 0 && argv[0] != nullptr ? argv[0] : defaultName,
                                   nullptr };

    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
    auto application = std::make_unique<platform::TApplication>(toolkitArgc, toolkitArgv);
    qInstallMessageHandler(previous);
    if (QGuiApplication::primaryScreen() == nullptr) {
        // A platform that started without any screen (linuxfb without a frame buffer) would
        // abort at the first window.
        std::fputs("Kimallus tarvitsee graafisen näytön, eikä yhteyttä näyttöön saatu.\n", stderr);
        std::fflush(stderr);
        std::_Exit(0);
    }
    for (const HeldMessage &message : heldMessages) {
        PassOn(message);
    }
    heldMessages.clear();
    return application;
}

namespace {

// The emblem at the sizes it is drawn for, up to a largest one. Each size is read from its
// picture when asked for and kept nowhere: the window system keeps its own copy of every size.
class EmblemIconEngine : public QIconEngine
{
public:
    explicit EmblemIconEngine(int largest)
        : largest_(largest)
    { }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : art::ApplicationIconSizes) {
            if (size <= largest_) {
                sizes.append(QSize(size, size));
            }
        }
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int drawn = DrawnSize(size);
        return QSize(drawn, drawn).scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int drawn = DrawnSize(size);
        QPixmap pixmap = QPixmap::fromImage(QImage(art::ApplicationIcon(drawn)));
        if (pixmap.size() != QSize(drawn, drawn).scaled(size, Qt::KeepAspectRatio)) {
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        const QSize shown = drawn.size() / ratio;
        painter->drawPixmap(QRect(rect.topLeft()
                                      + QPoint((rect.width() - shown.width()) / 2,
                                               (rect.height() - shown.height()) / 2),
                                  shown),
                            drawn);
    }

    QIconEngine *clone() const override { return new EmblemIconEngine(largest_); }
    QString key() const override { return QStringLiteral("KimallusEmblem"); }

private:
    // The smallest drawn size that covers the asked one, or the largest.
    int DrawnSize(const QSize &size) const
    {
        const int wanted = std::max(size.width(), size.height());
        int drawn = 0;
        for (const int candidate : art::ApplicationIconSizes) {
            if (candidate > largest_) {
                break;
            }
            drawn = candidate;
            if (candidate >= wanted) {
                break;
            }
        }
        return drawn;
    }

    int largest_;
};

// What title bars and taskbars draw; the main window carries these from its first frame, and
// the larger sizes once the rest of start-up is done.
constexpr int SmallIconSizesUpTo = 48;

} // namespace

QIcon ApplicationWindowIcon(int largest)
{
    return QIcon(new EmblemIconEngine(largest));
}

// Runs the rest of start-up once the main window's first frame is out, and holds back every
// input event until it has run, so that nothing a player does can find a window missing.
class GameWindows::FinishGuard : public QObject
{
public:
    explicit FinishGuard(GameWindows &windows)
        : windows_(windows)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // A main window that is never exposed (started on a hidden desktop) gets the rest all
        // the same.
        fallback_.setSingleShot(true);
        fallback_.setInterval(500);
        connect(&fallback_, &QTimer::timeout, this, [this] { Run(); });
        fallback_.start();
    }

    // Nothing more to wait for.
    void Disarm()
    {
        fallback_.stop();
        QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            if (!posted_ && watched == windows_.main_->windowHandle()
                && windows_.main_->windowHandle()->isExposed()) {
                // The window paints and flushes its first frame as it handles this event; the
                // rest is built as soon as that is done, ahead of any other posted event.
                posted_ = true;
                QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
            }
            return false;
        }
        if (IsInput(event)) {
            // The event is handled after the build, or dropped when the build failed and the
            // game is ending.
            return !Run();
        }
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User) {
            Run();
            return true;
        }
        return QObject::event(event);
    }

private:
    static bool IsInput(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        case QEvent::MouseMove:
            // A pointer merely passing over the window does nothing; a held button scratches.
            return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
        default:
            return false;
        }
    }

    // Builds the rest unless done; false when that failed.
    bool Run()
    {
        Disarm();
        return windows_.FinishFromEventLoop();
    }

    GameWindows &windows_;
    QTimer fallback_;
    bool posted_ = false;
};

GameWindows::GameWindows(Build build)
{
    // Taskbars, docks and window switchers group the windows under the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KIMALLUS_APPLICATION_ID));
    QApplication::setWindowIcon(ApplicationWindowIcon(
        build == Build::Whole ? art::ApplicationIconSizes.back() : SmallIconSizesUpTo));
    try {
        main_ = std::make_unique<TfrmHelmala>();
        frmHelmala = main_.get();
    } catch (...) {
        frmHelmala = nullptr;
        throw;
    }
    if (build == Build::Whole) {
        Finish();
    }
}

void GameWindows::Finish()
{
    if (finished_) {
        return;
    }
    if (guard_) {
        guard_->Disarm();
    }
    try {
        main_->imageLists.Load();
        help_ = std::make_unique<TfrmOhje>();
        frmOhje = help_.get();
        scores_ = std::make_unique<TfrmScores>(main_->table);
        frmScores = scores_.get();
        nameEntry_ = std::make_unique<TfrmKysynimi>(main_->table, *scores_);
        frmKysynimi = nameEntry_.get();
    } catch (...) {
        frmHelmala = nullptr;
        frmOhje = nullptr;
        frmScores = nullptr;
        frmKysynimi = nullptr;
        throw;
    }
    main_->ConnectWindows(help_.get(), scores_.get(), nameEntry_.get());
    if (QApplication::windowIcon().availableSizes().size()
        != static_cast<qsizetype>(art::ApplicationIconSizes.size())) {
        QApplication::setWindowIcon(ApplicationWindowIcon());
    }
    finished_ = true;
    // Decoding the pictures and building the windows leave freed memory in the heap; give it
    // back to the system instead of holding it for the whole game.
    malloc_trim(0);
}

void GameWindows::ShowMainWindow()
{
    if (!finished_) {
        guard_ = std::make_unique<FinishGuard>(*this);
    }
    main_->Show();
}

bool GameWindows::FinishFromEventLoop()
{
    if (finished_) {
        return true;
    }
    if (!failure_.isEmpty()) {
        return false;
    }
    try {
        Finish();
        return true;
    } catch (const platform::Error &error) {
        failure_ = error.Message();
    } catch (const std::exception &error) {
        failure_ = QString::fromLocal8Bit(error.what());
    }
    if (failure_.isEmpty()) {
        failure_ = QStringLiteral("?");
    }
    main_->hide();
    QCoreApplication::exit(0);
    return false;
}

GameWindows::~GameWindows()
{
    guard_.reset();
    frmKysynimi = nullptr;
    frmScores = nullptr;
    frmOhje = nullptr;
    frmHelmala = nullptr;
}

int RunGame()
{
    // A file-size limit makes a write fail with an error instead of stopping the program, so a
    // save that hits it is reported like any full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    platform::InitApplication();
    try {
        GameWindows windows(GameWindows::Build::MainFirst);
        windows.ShowMainWindow();
        QApplication::exec();
        if (!windows.Failure().isEmpty()) {
            platform::ShowErrorBox(windows.Failure());
        }
    } catch (const platform::Error &error) {
        platform::ShowErrorBox(error.Message());
    } catch (const std::exception &error) {
        platform::ShowErrorBox(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}

void EndProcess(std::unique_ptr<platform::TApplication> application, int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt 6.4's Wayland teardown waits for its event thread, which now and then never ends.
        // Nothing of the game is left to do: the table was saved and its temporary file removed
        // by the main window's close, no file of the game is open, and the windows are gone.
        // The compositor frees what the connection held when the process ends.
        std::_Exit(status);
    }
    application.reset();
    std::exit(status);
}
