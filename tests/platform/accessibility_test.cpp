#include "platform/accessibility.h"
#include "platform/form.h"
#include "platform/image_view.h"

#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

QAccessibleInterface *Interface(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Screen readers must see a window (a frame, not a filler) named by its caption.
TEST(Accessibility, AFormIsAWindowNamedByItsCaption)
{
    platform::TForm form;
    form.setWindowTitle(QStringLiteral("Isot voitot:"));
    QAccessibleInterface *window = Interface(&form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Isot voitot:"));
}

// An image is a graphic; one whose click does something is a button with a press action, and
// the action clicks it, from the event loop: the screen reader's call must return at once even
// when the click opens a modal box.
TEST(Accessibility, AnImageIsAGraphicOrAButtonThatCanBePressed)
{
    platform::TForm form;
    auto *picture = new platform::TImage(&form);
    auto *icon = new platform::TImage(&form);
    icon->setAccessibleName(QStringLiteral("Tietoja ohjelmasta"));
    int clicks = 0;
    QObject::connect(icon, &platform::TImage::Clicked, [&clicks] { ++clicks; });

    EXPECT_EQ(Interface(picture)->role(), QAccessible::Graphic);
    ASSERT_NE(Interface(picture)->actionInterface(), nullptr);
    EXPECT_FALSE(Interface(picture)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));

    QAccessibleInterface *button = Interface(icon);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Tietoja ohjelmasta"));
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_TRUE(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

// The description is the image's own; a change is announced once, a repeat not at all.
TEST(Accessibility, AnImagesDescriptionIsAnnouncedWhenItChanges)
{
    std::vector<std::tuple<QObject *, QAccessible::Event, int>> events;
    const platform::AccessibilityRecorder previous = platform::SetAccessibilityRecorder(
        [&events](QObject *object, QAccessible::Event change, int child) {
            events.emplace_back(object, change, child);
        });
    platform::TForm form;
    auto *image = new platform::TImage(&form);
    image->SetDescription(QStringLiteral("Raaputtamaton arpa"));
    image->SetDescription(QStringLiteral("Raaputtamaton arpa"));
    EXPECT_EQ(Interface(image)->text(QAccessible::Description),
              QStringLiteral("Raaputtamaton arpa"));
    platform::SetAccessibilityRecorder(previous);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0],
              std::make_tuple(static_cast<QObject *>(image), QAccessible::DescriptionChanged, -1));
}

class Rows : public platform::RowSource
{
public:
    int RowCount() const override { return 3; }
    QString RowText(int row) const override { return texts[row]; }
    QRect RowRect(int row) const override { return QRect(0, 20 * row, 100, 20); }
    QString texts[3] = { QStringLiteral("1. Ville 20mk"), QStringLiteral("2. Aino 10mk"),
                         QStringLiteral("3. 0mk") };
};

// What a paint box paints as rows reads as a list of its rows, as they are at each query.
TEST(Accessibility, APaintBoxWithRowsIsAListOfThem)
{
    Rows rows;
    platform::TForm form;
    auto *box = new platform::TPaintBox(&form);
    box->SetRows(&rows);
    QAccessibleInterface *list = Interface(box);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface *item = list->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        // The last row says that it is the last.
        EXPECT_EQ(item->text(QAccessible::Name),
                  row == 2 ? rows.texts[row] + QStringLiteral(" (viimeinen rivi)")
                           : rows.texts[row]);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), row);
    }
    rows.texts[1] = QStringLiteral("2. Eino 30mk");
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("2. Eino 30mk"));
    EXPECT_EQ(list->child(3), nullptr);
}

// While a screen reader listens, a list of rows takes the focus and the keys walk its rows, each
// told as the focused item; without one it takes no focus.
TEST(Accessibility, TheRowsOfAListAreWalkedByKeys)
{
    std::vector<int> told;
    Rows rows;
    platform::TForm form;
    auto *box = new platform::TPaintBox(&form);
    box->SetRows(&rows);
    const platform::AccessibilityRecorder previous = platform::SetAccessibilityRecorder(
        [&](QObject *object, QAccessible::Event change, int child) {
            if (object == box && change == QAccessible::Focus) {
                told.push_back(child);
            }
        });
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    emit platform::AccessibilityWatch::Instance().ActiveChanged(true);
    EXPECT_EQ(box->focusPolicy(), Qt::TabFocus);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 1000)) << "the first row untold";
    EXPECT_EQ(told, std::vector<int> { 0 });
    for (const Qt::Key key :
         { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End }) {
        QTest::keyClick(box, key);
    }
    EXPECT_EQ(told, (std::vector<int> { 0, 1, 2, 2, 1, 0, 2 }));
    QAccessibleInterface *list = Interface(box);
    EXPECT_TRUE(list->child(2)->state().focused);
    EXPECT_FALSE(list->child(1)->state().focused);
    EXPECT_EQ(list->focusChild(), list->child(2));

    // Another control takes the focus before the box's queued news of its row is out: no row
    // reports the focus, and none is told.
    auto *button = new QPushButton(&form);
    button->show();
    told.clear();
    box->setFocus();
    button->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.empty());
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(list->child(row)->state().focused) << row;
    }
    EXPECT_EQ(list->focusChild(), nullptr);

    // Showing the window again starts at the first row; a restore from minimised does not.
    form.hide();
    form.show();
    EXPECT_EQ(box->CurrentRow(), 0);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QShowEvent restored;
    QSpontaneKeyEvent::setSpontaneous(&restored);
    QCoreApplication::instance()->notify(box, &restored); // sendEvent would make it not spontaneous
    EXPECT_EQ(box->CurrentRow(), 2);

    emit platform::AccessibilityWatch::Instance().ActiveChanged(false);
    platform::SetAccessibilityRecorder(previous);
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
}

// An announcer is a notification that nobody sees: without a screen reader it is never shown.
TEST(Accessibility, AnAnnouncerIsAHiddenNotification)
{
    QStringList spoken;
    const platform::AnnouncementRecorder previous =
        platform::SetAnnouncementRecorder([&](const QString &text) { spoken.push_back(text); });
    platform::TForm form;
    auto *announcer = new platform::Announcer(&form);
    form.show();
    announcer->Say(QStringLiteral("Uusi arpa."));
    platform::SetAnnouncementRecorder(previous);
    EXPECT_EQ(spoken, QStringList { QStringLiteral("Uusi arpa.") });
    EXPECT_EQ(Interface(announcer)->role(), QAccessible::Notification);
    EXPECT_FALSE(announcer->isVisible());
    EXPECT_TRUE(announcer->size().isEmpty());
}

// A screen reader that starts listening while a game window is already active (the main window
// at start, shown before Qt's bridge to the screen reader runs) is told of that window and of
// the focus in it, as an activation would have told it.
TEST(Accessibility, AScreenReaderThatStartsListeningIsToldOfTheActiveWindow)
{
    std::vector<std::pair<QObject *, QAccessible::Event>> told;
    const platform::AccessibilityRecorder previous =
        platform::SetAccessibilityRecorder([&](QObject *object, QAccessible::Event change, int) {
            told.emplace_back(object, change);
        });
    platform::TForm form;
    auto *button = new QPushButton(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    button->setFocus();
    told.clear();
    emit platform::AccessibilityWatch::Instance().ActiveChanged(true);
    QCoreApplication::processEvents();
    const std::vector<std::pair<QObject *, QAccessible::Event>> expected = {
        { &form, QAccessible::StateChanged }, { button, QAccessible::Focus }
    };
    EXPECT_EQ(told, expected);
    // Stopping tells nothing; neither does starting while no game window is active.
    told.clear();
    emit platform::AccessibilityWatch::Instance().ActiveChanged(false);
    form.hide();
    emit platform::AccessibilityWatch::Instance().ActiveChanged(true);
    QCoreApplication::processEvents();
    emit platform::AccessibilityWatch::Instance().ActiveChanged(false);
    platform::SetAccessibilityRecorder(previous);
    EXPECT_TRUE(told.empty());
}

// With a screen reader, every Say shows the notification anew with its text, the same text
// twice too: each is spoken, not only the first. SayLast waits for the screen reader to read
// the text, and no longer.
TEST(Accessibility, EveryAnnouncementIsShownAnewWithItsText)
{
    platform::TForm form;
    auto *announcer = new platform::Announcer(&form);
    form.show();
    QStringList shown;
    struct ShowWatch : QObject
    {
        QStringList *shown;
        // Reads the text as a screen reader would, once it is shown.
        bool readWhenShown = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show) {
                shown->push_back(static_cast<QWidget *>(watched)->accessibleName());
                if (readWhenShown) {
                    QTimer::singleShot(0, watched,
                                       [watched] { Interface(watched)->text(QAccessible::Name); });
                }
            }
            return false;
        }
    } watch;
    watch.shown = &shown;
    announcer->installEventFilter(&watch);
    platform::SetScreenReaderActiveForTests(true);
    const QStringList texts = { QStringLiteral("Merkki 2 / 10: peitossa."),
                                QStringLiteral("Merkki 2 / 10: peitossa."),
                                QStringLiteral("Esiin 50 mk. Peitossa vielä 9 symbolia.") };
    for (const QString &text : texts) {
        announcer->Say(text);
    }
    EXPECT_EQ(shown, texts);

    // Read at once: SayLast returns as soon as the text is asked for.
    watch.readWhenShown = true;
    QElapsedTimer waited;
    waited.start();
    announcer->SayLast(QStringLiteral("Peli päättyi."), 20000);
    EXPECT_LT(waited.elapsed(), 10000);
    EXPECT_EQ(shown.back(), QStringLiteral("Peli päättyi."));
    // Never read: it gives up at its deadline.
    watch.readWhenShown = false;
    waited.restart();
    announcer->SayLast(QStringLiteral("Peli päättyi."), 50);
    EXPECT_GE(waited.elapsed(), 50);
    platform::SetScreenReaderActiveForTests(std::nullopt);
}

} // namespace
