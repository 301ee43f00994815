#include "help/help_window.h"

#include "art/art.h"
#include "platform/accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(HelpWindow, HasItsCaptionPlaceAndComponents)
{
    TfrmOhje help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Peliohjeet"));
    EXPECT_EQ(help.pos(), QPoint(179, 17));
    EXPECT_EQ(help.size(), QSize(416, 546));
    EXPECT_FALSE(help.isVisible());

    EXPECT_EQ(help.Image1->geometry(), QRect(0, 0, 416, 546));
    EXPECT_EQ(help.Image1->Picture().size(), QSize(416, 494));
    EXPECT_EQ(help.Image1->Picture().convertToFormat(QImage::Format_RGB32),
              platform::ToImage(art::RulesPicture()).convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(help.Image1->isEnabled());
    EXPECT_EQ(help.btnOK->geometry(), QRect(128, 504, 161, 33));
    EXPECT_EQ(help.btnOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(help.toolTip().isEmpty());

    // OK is the only control that takes the keyboard focus.
    for (const QWidget *child : help.findChildren<QWidget *>()) {
        EXPECT_EQ(child->focusPolicy() != Qt::NoFocus && child->isEnabled(), child == help.btnOK)
            << child->objectName().toStdString();
    }
}

// The picture stays unscaled at the top-left corner; the band below it and the space a larger
// window gains show the window's background (the button face, in a palette where it differs
// from every other background), and OK stays where it stands.
TEST(HelpWindow, DrawsThePictureUnscaledAtTheTopLeft)
{
    TfrmOhje help;
    QPalette palette = help.palette();
    palette.setColor(QPalette::Button, QColor(200, 180, 160));
    palette.setColor(QPalette::Window, QColor(20, 200, 20));
    palette.setColor(QPalette::Base, QColor(20, 20, 200));
    help.setPalette(palette);
    help.resize(600, 700);
    const QImage shown = help.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = help.Image1->Picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(0, 0, 416, 494), picture);
    const QRgb background = help.palette().color(QPalette::Button).rgb();
    EXPECT_EQ(shown.pixel(10, 500), background);
    EXPECT_EQ(shown.pixel(500, 100), background);
    EXPECT_EQ(shown.pixel(590, 690), background);
    EXPECT_EQ(help.btnOK->geometry(), QRect(128, 504, 161, 33));
}

// While a screen reader listens, Tab goes from OK to the rules, whose rows it reads.
TEST(HelpWindow, WithAScreenReaderTabReachesTheRules)
{
    TfrmOhje help;
    emit platform::AccessibilityWatch::Instance().ActiveChanged(true);
    help.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    help.btnOK->setFocus();
    QTest::keyClick(help.btnOK, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), help.pbOhjeet);
    emit platform::AccessibilityWatch::Instance().ActiveChanged(false);
}

// A window smaller than designed (on a small screen) scrolls the picture down to its foot
// above the band, where OK stays whole; it is a scroll bar wider than the picture, so that the
// picture needs no scrolling across.
TEST(HelpWindow, ASmallWindowScrollsThePictureAboveOk)
{
    TfrmOhje help;
    help.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    QScrollBar *down = help.sbOhje->verticalScrollBar();
    EXPECT_FALSE(down->isVisible()) << "the designed window scrolls";
    EXPECT_EQ(help.Image1->geometry(), QRect(0, 0, 416, 546))
        << "the picture does not fill the designed client area";

    help.resize(416 + down->sizeHint().width(), 300);
    EXPECT_EQ(help.btnOK->geometry(), QRect(128, 300 - 42, 161, 33));
    EXPECT_EQ(help.sbOhje->geometry().bottom(), 300 - 52 - 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return down->isVisible(); }));
    EXPECT_EQ(down->maximum(), 494 - (300 - 52)) << "the picture's foot is out of reach";
    EXPECT_FALSE(help.sbOhje->horizontalScrollBar()->isVisible());
}

// OK, Escape and the close box hide the window; Show brings the same window back where it was;
// Enter and Space press OK, which has the focus at every showing; a click on the picture does
// nothing.
TEST(HelpWindow, OkEscapeAndTheCloseBoxHideIt)
{
    TfrmOhje help;
    help.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    EXPECT_EQ(QApplication::focusWidget(), help.btnOK);

    QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_TRUE(help.isVisible());

    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape }) {
        help.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
        EXPECT_EQ(help.focusWidget(), help.btnOK);
        QTest::keyClick(help.btnOK, Qt::Key_A);
        EXPECT_TRUE(help.isVisible());
        QTest::keyClick(help.btnOK, key);
        EXPECT_FALSE(help.isVisible());
        // Left with the focus on the rules, as a screen reader's player may.
        help.pbOhjeet->setFocusPolicy(Qt::TabFocus);
        help.pbOhjeet->setFocus();
    }
    help.pbOhjeet->setFocusPolicy(Qt::NoFocus);

    help.Show();
    help.move(30, 40);
    help.windowHandle()->close();
    EXPECT_FALSE(help.isVisible());
    help.Show();
    EXPECT_EQ(help.pos(), QPoint(30, 40));
}

// Screen readers find the rules as Finnish text in the picture's description, and the window
// as a dialog named by its caption and described by its heading.
TEST(HelpWindow, TheRulesPictureCarriesTheRulesAsText)
{
    TfrmOhje help;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&help);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Peliohjeet"));
    EXPECT_FALSE(window->text(QAccessible::Description).isEmpty());
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(help.Image1);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Peliohjeet"));
    const QString rules = picture->text(QAccessible::Description);
    for (const char *fact :
         { "Raaputa merkkien alta esiin kolme samanlaista symbolia", "päävoitto, 350 000 mk",
           "Kolme symbolia 20: 20 mk", "tuplavoitto", "60 kuukausierässä à 5 000 mk" }) {
        EXPECT_TRUE(rules.contains(QString::fromUtf8(fact))) << fact;
    }
    // The prize distribution, every row as the page prints it.
    EXPECT_TRUE(rules.contains(QStringLiteral(
        "Voittojakauma, voitot 3 000 000 arvassa: päävoitto 3 kpl, 100 000 mk 12 kpl, "
        "10 000 mk 120 kpl, 1 000 mk 1 050 kpl, 200 mk 7 500 kpl, 100 mk 30 000 kpl, "
        "60 mk 37 500 kpl, 50 mk 75 000 kpl, 40 mk 75 000 kpl, 30 mk 150 000 kpl, "
        "20 mk 225 000 kpl; yhteensä 601 185 voittoa. ")))
        << rules.toStdString();
}

} // namespace
