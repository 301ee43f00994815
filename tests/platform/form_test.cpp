#include "platform/fonts.h"
#include "platform/form.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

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
// player first acts (a key or a mouse button), or it has held the keyboard for a moment; after
// that the player's or the window manager's choice stands. Hidden, it claims nothing.
TEST(Form, ShowAndKeepKeyboardTakesTheKeyboardBackOnlyForAMoment)
{
    struct Case
    {
        const char *name;
        std::function<void(platform::TForm &)> ends;
    };
    const auto claimed = [](const platform::TForm &form) {
        return form.findChild<QObject *>(QStringLiteral("KeyboardClaim")) != nullptr;
    };
    const Case cases[] = {
        { "a key", [](platform::TForm &form) { QTest::keyClick(&form, Qt::Key_A); } },
        { "a mouse button",
          [](platform::TForm &form) { QTest::mouseClick(&form, Qt::LeftButton); } },
        { "the moment passing",
          [&](platform::TForm &form) {
              EXPECT_TRUE(QTest::qWaitFor([&] { return !claimed(form); }, 10000));
          } },
        { "hiding", [](platform::TForm &form) { form.Hide(); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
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

        c.ends(typedInto);
        under.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return IsActive(under); }))
            << "the player's own choice was overruled";
        QTest::qWait(50);
        EXPECT_TRUE(IsActive(under));
        EXPECT_FALSE(claimed(typedInto));
    }
}

TEST(Form, IsPlacedByItsOuterCornerWithTheDesignedClientArea)
{
    platform::TForm form;
    form.SetDesignedGeometry(179, 17, 424, 573);
    EXPECT_EQ(form.pos(), QPoint(179, 17));
    EXPECT_EQ(form.size(), QSize(416, 546));
}

struct PlaceCase
{
    const char *name;
    QRect frame;
    QRect area;
    QPoint expected;
};

// A frame keeps its place when it fits on the area, moves the least distance that puts it wholly
// there when it does not, and goes to the area's corner when it is larger than the area.
TEST(Form, PlaceOnAreaKeepsAFittingFrameAndMovesOthersTheLeastDistance)
{
    const QRect fullHd(0, 0, 1920, 1080);
    const QRect halved(0, 0, 960, 540);
    const QRect belowPanel(0, 32, 960, 508);
    const PlaceCase cases[] = {
        { "fits", { 247, 92, 439, 480 }, fullHd, { 247, 92 } },
        { "touches every edge", { 0, 0, 1920, 1080 }, fullHd, { 0, 0 } },
        { "too low", { 247, 92, 439, 480 }, halved, { 247, 60 } },
        { "too far right and low", { 700, 300, 435, 226 }, halved, { 525, 300 } },
        { "above the area", { 202, 8, 435, 226 }, belowPanel, { 202, 32 } },
        { "left of the area", { -20, 100, 100, 100 }, { 10, 0, 500, 500 }, { 10, 100 } },
        { "taller than the area", { 179, 17, 424, 573 }, halved, { 0, 0 } },
        { "taller than the area below a panel", { 179, 17, 424, 573 }, belowPanel, { 0, 32 } },
        { "wider than the area", { 100, 10, 1000, 100 }, halved, { 0, 0 } },
    };
    for (const PlaceCase &c : cases) {
        EXPECT_EQ(platform::PlaceOnArea(c.frame, c.area), c.expected) << c.name;
    }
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
