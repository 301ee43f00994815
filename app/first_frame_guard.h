#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Runs the rest of start-up once a window's first frame is out, and holds back every input event
// until it has run, so that nothing a player does can find a window missing. The rest runs right
// after the window's first frame is drawn, or before the first input event (a key, a mouse
// button, a wheel, a touch) reaches any window, or at the latest half a second after the guard is
// made, whichever comes first; it runs once.
class FirstFrameGuard : public QObject
{
public:
    // finish builds the rest and returns false when that failed; the held input event is then
    // dropped. window must outlive the guard.
    FirstFrameGuard(const QWidget &window, std::function<bool()> finish);
    ~FirstFrameGuard() override;

    // Nothing more to wait for.
    void Disarm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Builds the rest unless done; false when that failed.
    bool Run();

    const QWidget &window_;
    std::function<bool()> finish_;
    QTimer fallback_;
    bool posted_ = false;
};
