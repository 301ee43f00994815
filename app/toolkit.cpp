#include "app/toolkit.h"

#include "platform/application.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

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

// Whether the toolkit is about to try a Wayland display that cannot be found: the Wayland
// library looks for a display's socket by name in XDG_RUNTIME_DIR, and without that folder it
// says so in a line of its own before the toolkit gives up.
bool WaylandWithoutRuntimeFolder()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool wayland = platform.isEmpty() ? qgetenv("XDG_SESSION_TYPE") == "wayland"
                                            : platform.startsWith("wayland");
    return wayland && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
        && !qgetenv("WAYLAND_DISPLAY").startsWith('/');
}

} // namespace

std::unique_ptr<platform::TApplication> CreateApplication(int argc, char **argv)
{
    if (WaylandWithoutRuntimeFolder()) {
        std::fputs("Kimallus: Wayland-näyttöön ei saada yhteyttä, koska ympäristöstä puuttuu "
                   "XDG_RUNTIME_DIR. Käynnistä peli työpöydän istunnosta tai X11:n kautta: "
                   "QT_QPA_PLATFORM=xcb kimallus\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(0);
    }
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
