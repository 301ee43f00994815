#include "app/first_frame_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A widget that notes what it was told, in order, into a shared log.
class Recorder : public QWidget
{
public:
    explicit Recorder(std::vector<QString> &log)
        : log_(log)
    { }

protected:
    void keyPressEvent(QKeyEvent *) override { log_.push_back(QStringLiteral("key")); }
    void mousePressEvent(QMouseEvent *) override { log_.push_back(QStringLiteral("press")); }

private:
    std::vector<QString> &log_;
};

class FirstFrameGuardTest : public ::testing::Test
{
protected:
    // A guard on window whose finish notes "finish" and answers ok.
    void Guard(bool ok = true)
    {
        guard = std::make_unique<FirstFrameGuard>(window, [this, ok] {
            log.push_back(QStringLiteral("finish"));
            return ok;
        });
    }

    std::vector<QString> log;
    Recorder window { log };
    std::unique_ptr<FirstFrameGuard> guard;
};

// The window's first frame has the rest run once, as the next thing the event loop does.
TEST_F(FirstFrameGuardTest, TheFirstFrameRunsTheRestOnce)
{
    Guard();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, std::vector<QString> { QStringLiteral("finish") });
    window.hide();
    window.show();
    QTest::keyClick(&window, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<QString> { QStringLiteral("finish"), QStringLiteral("key") }));
}

// Input that comes before the first frame waits for the rest: a key and a mouse button reach the
// window after it is built, or not at all when building failed.
TEST_F(FirstFrameGuardTest, InputBeforeTheFirstFrameWaitsForTheRest)
{
    struct Case
    {
        const char *name;
        bool ok;
        std::function<void(QWidget &)> input;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases = {
        { "key",
          true,
          [](QWidget &w) { QTest::keyClick(&w, Qt::Key_A); },
          { QStringLiteral("finish"), QStringLiteral("key") } },
        { "mouse",
          true,
          [](QWidget &w) { QTest::mousePress(&w, Qt::LeftButton); },
          { QStringLiteral("finish"), QStringLiteral("press") } },
        { "failed",
          false,
          [](QWidget &w) { QTest::mousePress(&w, Qt::LeftButton); },
          { QStringLiteral("finish") } },
    };
    for (const Case &c : cases) {
        log.clear();
        Guard(c.ok);
        c.input(window);
        EXPECT_EQ(log, c.expected) << c.name;
        guard.reset();
    }
}

// A window that is never shown gets the rest all the same, half a second later.
TEST_F(FirstFrameGuardTest, AWindowNeverShownGetsTheRestLater)
{
    Guard();
    EXPECT_TRUE(log.empty());
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), size_t(1), 10000);
}

} // namespace
