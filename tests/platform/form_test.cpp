#include "platform/fonts.h"
#include "platform/form.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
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

struct FitCase
{
    const char *name;
    QRect frame;
    QRect area;
    platform::FramePlace expected;
};

// A window whose wanted size fits keeps its place and size; one too large for the area gets the
// size the area leaves, a scroll bar's thickness more on the side that is not cut (as far as the
// area allows), and its frame is placed wholly on the area.
TEST(Form, FitOnAreaCutsOnlyWhatTheAreaCannotHold)
{
    const QSize margins(8, 27);
    const int bar = 14;
    const QRect halvedHd(0, 0, 640, 360);
    const QRect belowPanel(0, 32, 960, 508);
    const FitCase cases[] = {
        { "fits", { 247, 92, 431, 453 }, { 0, 0, 1920, 1080 }, { { 247, 92 }, { 431, 453 } } },
        { "fits exactly", { 0, 0, 431, 453 }, { 0, 0, 439, 480 }, { { 0, 0 }, { 431, 453 } } },
        { "exactly as wide", { 0, 0, 431, 453 }, { 0, 0, 439, 900 }, { { 0, 0 }, { 431, 453 } } },
        { "moved, not cut",
          { 700, 300, 427, 199 },
          { 0, 0, 960, 540 },
          { { 525, 300 }, { 427, 199 } } },
        { "too tall: a bar wider", { 179, 17, 416, 546 }, halvedHd, { { 179, 0 }, { 430, 333 } } },
        { "too tall below a panel",
          { 179, 17, 416, 546 },
          belowPanel,
          { { 179, 32 }, { 430, 481 } } },
        { "too wide: a bar taller", { 100, 10, 700, 100 }, halvedHd, { { 0, 10 }, { 632, 114 } } },
        { "too tall and wide", { 0, 0, 1000, 1000 }, halvedHd, { { 0, 0 }, { 632, 333 } } },
        { "too tall, no room for the bar",
          { 0, 0, 630, 500 },
          halvedHd,
          { { 0, 0 }, { 632, 333 } } },
    };
    for (const FitCase &c : cases) {
        EXPECT_EQ(platform::FitOnArea(c.frame.topLeft(), margins, c.frame.size(), c.area, bar),
                  c.expected)
            << c.name;
    }
}

// With two screens, a window fits the one it stands on, not the primary one (run with
// two_screens.json: a large primary screen and a small one to its right).
TEST(Form, FitsTheScreenItStandsOn)
{
    if (QGuiApplication::screens().size() < 2) {
        GTEST_SKIP() << "needs the two screens of two_screens.json";
    }
    const QRect small = QGuiApplication::screens().at(1)->availableGeometry();
    platform::TForm form;
    form.SetDesignedGeometry(small.x() + 80, 50, 424, 700);
    EXPECT_EQ(form.height(), small.height() - 27) << "fitted to the other screen";
    EXPECT_TRUE(small.contains(QRect(form.pos(), form.size() + QSize(8, 27))));
}

// A window smaller than its content pans it with scroll bars, only in the direction it lacks
// room; the focused control is panned into view; at its full size again every control stands at
// its designed place and no bar shows.
TEST(Form, PansItsContentWhenSmallerThanItNeeds)
{
    platform::TForm form;
    form.SetDesignedGeometry(10, 10, 208, 227);
    auto *top = new QPushButton(QStringLiteral("ylä"), &form);
    top->setGeometry(10, 10, 80, 30);
    auto *bottom = new QPushButton(QStringLiteral("ala"), &form);
    bottom->setGeometry(10, 160, 80, 30);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto bar = [&](const char *name) {
        auto *found = form.findChild<QScrollBar *>(QLatin1String(name));
        return found != nullptr && found->isVisible() ? found : nullptr;
    };
    EXPECT_EQ(bar("PanVertical"), nullptr);

    form.resize(250, 100);
    QScrollBar *vertical = bar("PanVertical");
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(bar("PanHorizontal"), nullptr) << "the width was enough";
    EXPECT_EQ(vertical->maximum(), 200 - 100);
    EXPECT_EQ(vertical->pageStep(), 100) << "a page is not the view's height";

    // A resize keeps the content where it was panned to.
    vertical->setValue(50);
    form.resize(250, 110);
    EXPECT_EQ(vertical->value(), 50);
    EXPECT_EQ(top->pos(), QPoint(10, 10 - 50));
    form.resize(250, 100);
    EXPECT_EQ(vertical->geometry().right(), form.width() - 1);

    const QRect barPlace = vertical->geometry();
    const QRect view(0, 0, vertical->x(), form.height());
    bottom->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bottom->hasFocus(); }));
    EXPECT_EQ(bottom->geometry().bottom(), view.bottom()) << "not panned the least distance";
    EXPECT_EQ(bottom->y() - top->y(), 150) << "the controls moved apart";
    EXPECT_EQ(vertical->geometry(), barPlace) << "the bar moved with the content";
    top->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return top->hasFocus(); }));
    EXPECT_TRUE(view.contains(top->geometry())) << "the focused control is out of view";

    // The wheel pans too, over the window's background.
    vertical->setValue(0);
    QWheelEvent wheel(QPointF(200, 50), form.mapToGlobal(QPointF(200, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form, &wheel);
    EXPECT_GT(vertical->value(), 0);

    vertical->setValue(0);
    EXPECT_EQ(top->pos(), QPoint(10, 10));
    // Narrower than the content, and with room for the width only, not for a bar beside it too.
    form.resize(200, 100);
    EXPECT_NE(bar("PanHorizontal"), nullptr);

    // Across only: a control at the right edge is panned into view when it takes the focus.
    auto *right = new QPushButton(QStringLiteral("oikea"), &form);
    right->setGeometry(150, 10, 40, 30);
    right->show();
    form.resize(150, 300);
    ASSERT_EQ(bar("PanVertical"), nullptr);
    QScrollBar *across = bar("PanHorizontal");
    ASSERT_NE(across, nullptr);
    right->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return right->hasFocus(); }));
    EXPECT_EQ(right->geometry().right(), form.width() - 1) << "the focused control is out of view";

    form.resize(200, 200);
    EXPECT_EQ(bar("PanVertical"), nullptr);
    EXPECT_EQ(bar("PanHorizontal"), nullptr);
    EXPECT_EQ(top->pos(), QPoint(10, 10));
    EXPECT_EQ(bottom->pos(), QPoint(10, 160));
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
