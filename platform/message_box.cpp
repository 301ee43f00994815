#include "platform/message_box.h"

#include "platform/accessibility.h"
#include "platform/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace platform {

namespace {

BoxRecorder &Recorder()
{
    static BoxRecorder recorder;
    return recorder;
}

QString BoxText(BoxKind kind, const QString &text)
{
    return kind == BoxKind::Error ? text + QLatin1Char('.') : text;
}

bool silent = false;

void ShowBox(BoxKind kind, const QString &text)
{
    if (silent) {
        return;
    }
    if (Recorder()) {
        Recorder()(kind, BoxText(kind, text));
        return;
    }
    CreateBox(kind, text)->exec();
}

// The frame that the window system has given window; none while it is not known.
QMargins FrameOf(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

// The frame of the box, as far as it is known before the box is first shown: its own, or else
// that of another of the game's windows.
QMargins FrameMargins(const QWidget &box)
{
    if (!FrameOf(box).isNull()) {
        return FrameOf(box);
    }
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &box && window->isVisible() && !FrameOf(*window).isNull()) {
            return FrameOf(*window);
        }
    }
    return QMargins();
}

// QMessageBox sizes itself whenever it is shown or its layout changes, and wraps its text at
// about 500 pixels. This box wraps its text only where the box would be wider than half the
// screen, is then half the screen wide, and is centred on the screen at the size it is shown.
class GameBox : public QMessageBox
{
public:
    GameBox()
    {
        framed_.setInterval(10);
        connect(&framed_, &QTimer::timeout, this, &GameBox::CentreOnceFramed);
    }

protected:
    bool event(QEvent *event) override
    {
        const bool result = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest) {
            Fit(false);
        }
        return result;
    }
    void changeEvent(QEvent *event) override
    {
        QMessageBox::changeEvent(event);
        Fit(false);
    }
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        Fit(true);
        framedChecks_ = 0;
        framed_.start();
    }

private:
    // Sizes the box as it should be after QMessageBox has sized it its own way, and when centre
    // is set (as it is being shown) centres it.
    void Fit(bool centre)
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!isVisible() || label == nullptr || layout() == nullptr || screen == nullptr) {
            return;
        }
        const QRect area = screen->availableGeometry();
        const QMargins frame = FrameMargins(*this);
        const int room = area.width() - frame.left() - frame.right();

        label->setWordWrap(false);
        layout()->activate();
        int width = layout()->totalMinimumSize().width();
        if (width > area.width() / 2) {
            label->setWordWrap(true);
            layout()->activate();
            width = std::max(area.width() / 2, layout()->totalMinimumSize().width());
        }
        width = std::min(width, room);
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(width, height);
        // Fitting changes the label, which asks for a new layout: that would fit it again.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        if (!centre) {
            return;
        }
        QRect placed(QPoint(0, 0), QSize(width, height).grownBy(frame));
        placed.moveCenter(area.center());
        move(placed.topLeft());
    }

    // A window manager frames the box, and may place it by its own rules, only after it is
    // shown, and tells the box in no event of its own. For its first second on the screen the
    // box puts itself back in the centre whenever it finds itself framed and elsewhere. Without
    // a window manager (or where the compositor places windows) no frame comes, and the box
    // stays where it was put.
    void CentreOnceFramed()
    {
        if (++framedChecks_ >= MaxFramedChecks) {
            framed_.stop();
        }
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen == nullptr || FrameOf(*this).isNull()) {
            return;
        }
        const QPoint off = frameGeometry().center() - screen->availableGeometry().center();
        if (off.manhattanLength() > 2) {
            Fit(true);
        }
    }

    static constexpr int MaxFramedChecks = 100;
    QTimer framed_ { this };
    int framedChecks_ = 0;
};

} // namespace

std::unique_ptr<QMessageBox> CreateBox(BoxKind kind, const QString &text)
{
    auto box = std::make_unique<GameBox>();
    box->setWindowTitle(ApplicationTitle);
    box->setIcon(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
    // Plain text, as given: no markup is read from a message.
    box->setTextFormat(Qt::PlainText);
    box->setText(BoxText(kind, text));
    // Screen readers read the text as a voice reads it well: "100 mk", no "dot dot dot".
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setAccessibleName(ReadableText(BoxText(kind, text)));
    }
    QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void ShowMessage(const QString &text)
{
    ShowBox(BoxKind::Message, text);
}

void ShowErrorBox(const QString &message)
{
    ShowBox(BoxKind::Error, message);
}

void SilenceBoxes(bool silence)
{
    silent = silence;
}

BoxRecorder SetBoxRecorder(BoxRecorder recorder)
{
    return std::exchange(Recorder(), std::move(recorder));
}

} // namespace platform
