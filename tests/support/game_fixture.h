#pragma once

#include "app/game_windows.h"
#include "app/main_window.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "random/random.h"
#include "ticket/draw.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

// A fresh game in a folder of its own (the score file lives in the current folder), every box
// recorded instead of shown, the generator in its start state, no ticket bought and the clock
// stopped at a fixed second. The four windows are built at set-up, or, for a test that first puts
// a score file in place, when it calls StartGame.
//
// A recorded box returns at once, so nothing can happen while it is open unless a test asks:
// WhileABoxIsOpen queues an action that runs inside the next box, after its text is recorded and
// before the handler that showed it goes on, as a player or a screen reader could act while a
// real box waits (press a button, close a window).
class GameFixture : public ::testing::Test
{
protected:
    explicit GameFixture(bool startAtSetUp = true)
        : startAtSetUp_(startAtSetUp)
    { }

    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        platform::InitApplication();
        previousRecorder_ =
            platform::SetBoxRecorder([this](platform::BoxKind, const QString &text) {
                boxes.push_back(text);
                if (!inBoxes_.empty()) {
                    const std::function<void()> action = std::move(inBoxes_.front());
                    inBoxes_.pop_front();
                    action();
                }
            });
        GameRandom().Seed(Generator::StartSeed);
        TicketWin = 0;
        SetGameClock([] { return std::time_t { 1765400312 }; });
        if (startAtSetUp_) {
            StartGame();
        }
    }

    void StartGame() { windows_ = std::make_unique<GameWindows>(); }

    // Runs action inside the next box shown that has no action yet.
    void WhileABoxIsOpen(std::function<void()> action) { inBoxes_.push_back(std::move(action)); }

    void TearDown() override
    {
        EXPECT_TRUE(inBoxes_.empty()) << "an action waited for a box that never came";
        inBoxes_.clear();
        windows_.reset();
        SetGameClock({});
        platform::SetBoxRecorder(previousRecorder_);
        QDir::setCurrent(previousFolder_);
    }

    QStringList boxes;

private:
    bool startAtSetUp_;
    QTemporaryDir folder_;
    QString previousFolder_;
    platform::BoxRecorder previousRecorder_;
    std::deque<std::function<void()>> inBoxes_;
    std::unique_ptr<GameWindows> windows_;
};
