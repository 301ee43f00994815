#include "platform/message_box.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using platform::BoxKind;

// The real box: caption "Kimallus", no icon (an error icon for the error box), one button "OK"
// that is both the default and the escape button.
TEST(MessageBox, HasTheGameCaptionAndOneOkButton)
{
    for (const BoxKind kind : { BoxKind::Message, BoxKind::Error }) {
        const auto box = platform::CreateBox(kind, QStringLiteral("Teksti"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Kimallus"));
        EXPECT_EQ(box->icon(),
                  kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
        ASSERT_EQ(box->buttons().size(), 1);
        QAbstractButton *ok = box->buttons().front();
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_EQ(box->defaultButton(), ok);
        EXPECT_EQ(box->escapeButton(), ok);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(),
                  kind == BoxKind::Error ? QStringLiteral("Teksti.") : QStringLiteral("Teksti"));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    }
}

// Screen readers read the box's text with a space before "mk" and without "dot dot dot"; the
// box shows it as it is.
TEST(MessageBox, ReadsItsTextAsAVoiceReadsItWell)
{
    struct Case
    {
        const char *shown;
        const char *read;
    };
    for (const Case &c :
         { Case { "Oli kuin olikin voitto; 100mk", "Oli kuin olikin voitto; 100 mk" },
           Case { "Voitot lunastetaan meilläpäin vaan kerran...",
                  "Voitot lunastetaan meilläpäin vaan kerran" },
           Case { "Jostain syystä jäi highscoret kirjottamatta...",
                  "Jostain syystä jäi highscoret kirjottamatta" },
           Case { "Mitäs helvettiä tänne tullaan ilman oikeita voittoja?!?!?!",
                  "Mitäs helvettiä tänne tullaan ilman oikeita voittoja?!?!?!" } }) {
        const auto box = platform::CreateBox(BoxKind::Message, QString::fromUtf8(c.shown));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QLabel *>(label))
                      ->text(QAccessible::Name),
                  QString::fromUtf8(c.read));
    }
}

TEST(MessageBox, TheRecorderReceivesEveryBoxInOrder)
{
    std::vector<std::pair<BoxKind, QString>> seen;
    const auto previous = platform::SetBoxRecorder(
        [&](BoxKind kind, const QString &text) { seen.emplace_back(kind, text); });
    platform::ShowMessage(QStringLiteral("Yksi"));
    platform::ShowErrorBox(QStringLiteral("Kaksi"));
    platform::SetBoxRecorder(previous);
    const std::vector<std::pair<BoxKind, QString>> expected = {
        { BoxKind::Message, QStringLiteral("Yksi") },
        { BoxKind::Error, QStringLiteral("Kaksi.") },
    };
    EXPECT_EQ(seen, expected);
}

struct ShownBox
{
    QRect frame;
    QRect client;
    bool wrapped = false;
    int lines = 0;
    int textWidth = 0; // the text on one line
    int besideText = 0; // the box's width less its label's
};

// Shows the real box with text and measures it as the player sees it, then closes it with Esc.
ShownBox ShowAndMeasure(const QString &text)
{
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        // A window manager frames the box after it is first shown; then it is centred again.
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (box->frameGeometry().center() - centre).manhattanLength() <= 2; }, 2000))
            << "centred";
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown.frame = box->frameGeometry();
        shown.client = box->geometry();
        shown.wrapped = label->wordWrap();
        const QFontMetrics metrics(label->font());
        shown.lines = label->height() / metrics.lineSpacing();
        shown.textWidth = metrics.horizontalAdvance(text);
        shown.besideText = box->width() - label->width();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    platform::ShowMessage(text);
    return shown;
}

// The real box as shown: centred on the screen whatever its text, its text on one line where the
// box holds it within half the screen's width, and else wrapped in a box half the screen wide.
// This runs on the default offscreen screen and on one of 1280 x 1024, where QMessageBox by
// itself would wrap at 500 pixels and leave a wrapped box off centre.
TEST(MessageBox, IsCentredAsShownAndWrapsOnlyBeyondHalfTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString expectedScreen = qEnvironmentVariable("KIMALLUS_TEST_SCREEN");
    if (!expectedScreen.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()), expectedScreen);
    }
    const int half = area.width() / 2;
    // The second text makes a box of 500 to 640 pixels on one line, the third a wider one.
    const QString texts[] = {
        QStringLiteral("Eipäs yritetä!"),
        QStringLiteral("Kimallus – tehnyt Kimmo Kiiltävä / Arpaveikot-ryhmä, julkaistu "
                       "11.12.2026. Ilmainen."),
        QStringLiteral("Kimallus® on Kultahippu Oy:n tavaramerkki, ja samannimisen paperisen "
                       "raaputusarvan tekijänoikeudet omistaa Painotalo Kiilto Oy. Tämä teksti "
                       "on pitkä, jotta se rivittyy leveälläkin ruudulla."),
    };
    // Alone, and beside a window of the game's that the window system has framed already.
    QWidget other;
    other.setGeometry(40, 60, 200, 100);
    for (const QString &text : { texts[0], texts[1], texts[2], QString(), texts[1], texts[2] }) {
        if (text.isEmpty()) {
            other.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
            continue;
        }
        SCOPED_TRACE(text.toStdString());
        SCOPED_TRACE(other.isVisible() ? "beside another window" : "alone");
        const ShownBox shown = ShowAndMeasure(text);
        if (half == 640 && text == texts[1]) {
            EXPECT_GT(shown.textWidth + shown.besideText, 500) << "the text must suit the test";
        }
        EXPECT_LE(std::abs(shown.frame.center().x() - area.center().x()), 1) << "centred across";
        EXPECT_LE(std::abs(shown.frame.center().y() - area.center().y()), 1) << "centred down";
        const bool fits = shown.textWidth + shown.besideText <= half;
        EXPECT_EQ(shown.wrapped, !fits);
        if (fits) {
            EXPECT_EQ(shown.lines, 1);
            EXPECT_LE(shown.client.width(), half);
        } else {
            EXPECT_GT(shown.lines, 1);
            EXPECT_EQ(shown.client.width(), half);
        }
    }
}

} // namespace

namespace {

// A box that the window manager minimises all the same comes back as soon as a window of the game
// is active again: a minimised modal box would leave a game that takes no input.
TEST(MessageBox, AMinimisedBoxComesBackWithTheGame)
{
    QWidget game;
    game.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
    bool cameBack = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        box->showMinimized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isMinimized(); }));
        game.activateWindow();
        cameBack = QTest::qWaitFor(
            [&] { return !box->isMinimized() && QApplication::activeWindow() == box; });
        QTest::keyClick(box, Qt::Key_Escape);
    });
    platform::ShowMessage(QStringLiteral("Eipäs yritetä!"));
    EXPECT_TRUE(cameBack);
}

} // namespace
