#include "scores/name_entry_window.h"

#include "platform/accessibility.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/widgets.h"
#include "scores/scores_window.h"
#include "scores/table_rules.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <memory>

TfrmKysynimi::TfrmKysynimi(HighscoreTable &table, TfrmScores &scores, QWidget *parent)
    : TForm(parent)
    , table_(table)
    , scores_(scores)
{
    setWindowTitle(QStringLiteral("Annapa nimesi, sillä..."));
    SetDesignedGeometry(202, 108, 435, 226);

    Label1 = platform::CreateLabel(
        this, QStringLiteral("Label1"),
        QStringLiteral("...olet valloittanut oman soppesi HIGH SCORE listalla!"),
        QRect(16, 16, 379, 20), platform::DesignedFont(QStringLiteral("MS Sans Serif"), 16));
    Label2 = platform::CreateLabel(this, QStringLiteral("Label2"),
                                   QStringLiteral("Tähän pikku laatikkoon laitetaan nimi:"),
                                   QRect(24, 48, 179, 13), platform::FormFont());
    Label3 = platform::CreateLabel(this, QStringLiteral("Label3"),
                                   QStringLiteral("Täällä näkyvät herran pisteet:"),
                                   QRect(24, 104, 140, 13), platform::FormFont());

    edName = new QLineEdit(QStringLiteral(" "), this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setGeometry(24, 64, 377, 21);
    // The box holds what the score file will: nothing it cannot hold, no more than fits.
    edName->setValidator(new platform::NameValidator(MaxNameLength, edName));
    edName->setToolTip(QStringLiteral("Enintään %1 merkkiä").arg(MaxNameLength));

    edPoint = new QLineEdit(QStringLiteral("edPoint"), this);
    edPoint->setObjectName(QStringLiteral("edPoint"));
    edPoint->setGeometry(24, 120, 377, 21);
    // The sum box never keeps the focus. A click does not give it the focus at all, so that one
    // attempt (a click, or Tab into it) makes one warning, not a focus-in and a click each.
    edPoint->setFocusPolicy(Qt::TabFocus);
    edPoint->setContextMenuPolicy(Qt::NoContextMenu);
    edPoint->installEventFilter(this);
    edName->installEventFilter(this);

    btnOK = platform::CreateButton(this, QStringLiteral("btnOK"), QStringLiteral("OK"),
                                   QRect(168, 160, 75, 25));
    // OK is not the window's default button: Enter in a box does not press it. With the focus on
    // it, Enter and Space press it, as they press every button of the game.
    connect(btnOK, &QPushButton::clicked, this, &TfrmKysynimi::btnOKClick);

    // Screen readers name each box by its label.
    Label2->setBuddy(edName);
    Label3->setBuddy(edPoint);

    setTabOrder(edName, edPoint);
    setTabOrder(edPoint, btnOK);
    edName->setFocus();

    // Read as words, not as "dot dot dot". The heading is said once, by the main window as the
    // window opens: read as a dialog, the window would say it again at each activation, and
    // at its opening too whenever its activation reaches the screen reader in time.
    setAccessibleName(QStringLiteral("Annapa nimesi, sillä"));
    Label1->setAccessibleName(
        QStringLiteral("olet valloittanut oman soppesi HIGH SCORE listalla!"));
    announcer_ = new platform::Announcer(this);
    // Tab from the name box lands on the sum box, which warns: OK is one Shift+Tab away.
    btnOK->setAccessibleDescription(
        QStringLiteral("Nimiruudusta OK:hon pääsee vaihto+sarkaimella (Shift+Tab)."));
}

void TfrmKysynimi::Valmistele()
{
    edName->setText(QStringLiteral("[nimetön]"));
    edPoint->setText(QString::fromStdString(SumText(EntryPoints)));
    // The name box gets the focus with its text selected, so that typing replaces it, at every
    // showing: the focus may have been left on OK by the showing before. The box selects all
    // when it gets the focus, until the player first touches it.
    edName->setFocus();
    selectName_ = true;
}

void TfrmKysynimi::Varoita()
{
    // Disabling the focused box moves the focus on to the next component.
    edPoint->setEnabled(false);
    edPoint->setEnabled(true);
    platform::ShowMessage(QStringLiteral("Eipäs yritetä!"));
    // The window manager may give the focus to another window of the game once the box has
    // closed, and later than this: this window asked, so it keeps the keyboard.
    ShowAndKeepKeyboard();
    // The sum box's focus was the last that a screen reader heard of; once the box has closed
    // and this window is active again, tell it where the focus really is.
    const auto tellFocus = [this] {
        QWidget *focused = QApplication::focusWidget();
        if (focused != nullptr && focused->window() == this) {
            platform::NotifyAccessibility(focused, QAccessible::Focus);
        }
    };
    if (isActiveWindow()) {
        QMetaObject::invokeMethod(this, tellFocus, Qt::QueuedConnection);
        return;
    }
    auto activated = std::make_shared<QMetaObject::Connection>();
    *activated = connect(qApp, &QGuiApplication::focusWindowChanged, this, [=, this] {
        if (isActiveWindow()) {
            QObject::disconnect(*activated);
            QMetaObject::invokeMethod(this, tellFocus, Qt::QueuedConnection);
        }
    });
}

void TfrmKysynimi::btnOKClick()
{
    if (EntryPlace >= 0 && EntryPlace < PlaceCount) {
        WriteName(table_, EntryPlace, platform::ToWindows1252(edName->text(), MaxNameLength));
        emit NameWritten();
    }
    scores_.Show();
    Close();
}

void TfrmKysynimi::AnnounceWithHeading(const QString &text)
{
    pending_ = text.isEmpty() ? Heading() : text + QLatin1Char(' ') + Heading();
    if (isActiveWindow()) {
        SayPending();
    }
}

void TfrmKysynimi::changeEvent(QEvent *event)
{
    TForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !pending_.isEmpty()) {
        SayPending();
    }
}

void TfrmKysynimi::SayPending()
{
    // After the screen reader's reading of the activation and of the focus, which it would
    // otherwise break off.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!pending_.isEmpty()) {
                announcer_->Say(pending_);
                pending_.clear();
            }
        },
        Qt::QueuedConnection);
}

bool TfrmKysynimi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edName) {
        if (event->type() == QEvent::FocusIn && selectName_) {
            edName->selectAll();
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            selectName_ = false;
        }
        return TForm::eventFilter(watched, event);
    }
    if (watched != edPoint) {
        return TForm::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        Varoita();
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && edPoint->rect().contains(mouse->position().toPoint())) {
            Varoita();
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // The box takes no selection or drag: nothing the player does to it matters.
        return true;
    default:
        return TForm::eventFilter(watched, event);
    }
}
