#include "platform/fonts.h"
#include "platform/form.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class CountingForm : public platform::TForm
{
public:
    int shows = 0;

protected:
    void OnShow() override { ++shows; }
};

// Show makes the window visible and runs OnShow only on the way from hidden to visible; a
// second Show only brings it to the front.
TEST(Form, ShowRunsOnShowOnlyFromHidden)
{
    CountingForm form;
    form.Show();
    EXPECT_TRUE(form.isVisible());
    form.Show();
    EXPECT_EQ(form.shows, 1);
    form.Hide();
    EXPECT_FALSE(form.isVisible());
    form.Show();
    EXPECT_EQ(form.shows, 2);
    form.Close();
    EXPECT_FALSE(form.isVisible()) << "closing a form hides it";
    EXPECT_FALSE(form.testAttribute(Qt::WA_DeleteOnClose));
}

bool IsActive(const QWidget &window)
{
    return QApplication::activeWindow() == &window;
}

// A window shown to be typed into takes the keyboard back when the window system activates
// another window of the game (the one under a message box that has just closed), until the
// player first acts; after that the player's choice stands.
TEST(Form, ShowAndKeepKeyboardTakesTheKeyboardBackUntilThePlayerActs)
{
    platform::TForm under;
    platform::TForm typedInto;
    under.Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsActive(under); }));
    typedInto.ShowAndKeepKeyboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsActive(typedInto); }));

    bool underWasActivated = false;
    const auto connection =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [&](QWindow *focus) {
            if (focus == under.windowHandle()) {
                underWasActivated = true;
            }
        });
    under.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return underWasActivated && IsActive(typedInto); }))
        << "a stray activation took the keyboard";
    QObject::disconnect(connection);

    QTest::keyClick(&typedInto, Qt::Key_A);
    under.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return IsActive(under); }))
        << "the player's own choice was overruled";
    QTest::qWait(50);
    EXPECT_TRUE(IsActive(under));

    // Hidden, it claims nothing.
    typedInto.ShowAndKeepKeyboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsActive(typedInto); }));
    typedInto.Hide();
    under.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return IsActive(under); }));
    QTest::qWait(50);
    EXPECT_FALSE(typedInto.isVisible());
}

TEST(Form, IsPlacedByItsOuterCornerWithTheDesignedClientArea)
{
    platform::TForm form;
    form.SetDesignedGeometry(179, 17, 424, 573);
    EXPECT_EQ(form.pos(), QPoint(179, 17));
    EXPECT_EQ(form.size(), QSize(416, 546));
}

// The designed fonts are mapped to installed ones of the designed pixel height.
TEST(Fonts, MapTheDesignedFamiliesToInstalledFonts)
{
    const QFontInfo sans(platform::FormFont());
    EXPECT_EQ(sans.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(sans.pixelSize(), 11);
    const QFontInfo serif(platform::DesignedFont(QStringLiteral("Times New Roman"), 29, true));
    EXPECT_EQ(serif.family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(serif.bold());
}

} // namespace
