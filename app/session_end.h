#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends the game as its close button does when the session ends under it, and saves the table
// when the session is about to end.
// - SIGTERM (a shutdown or a logout), SIGHUP (the terminal that started the game closed) and
//   SIGINT (Ctrl+C there) close the main window, which saves the table, and the program ends
//   with status 0. From then on no box is shown: nobody may be there to answer it, and a box
//   would hold the shutdown up.
// - The session manager's request to save (X11 session management) saves the table; its word
//   that the session has ended (which reaches the application as a request to quit) ends the
//   game as a signal does.
// A signal handler only writes the signal's number to a pipe; the event loop reads the pipe and
// does the rest, so nothing happens inside the handler but that write.
class SessionEnd : public QObject
{
public:
    // Catches the three signals from now on; a signal that comes before a SessionEnd watches
    // the pipe waits in it. Safe to call more than once.
    static void CatchSignals();

    // Catches the signals and watches the pipe from the event loop: each signal runs endGame
    // once, each request of the session manager to save runs saveTable. The defaults end the game
    // and save its table through the main window, when there is one.
    explicit SessionEnd(std::function<void()> endGame = EndGame,
                        std::function<void()> saveTable = SaveTable);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

    // Silences every box and closes the main window (which saves the table and ends the event
    // loop); without a main window, as while a start-up error is shown, ends the event loop.
    static void EndGame();
    // Saves the main window's table, without a word when that fails.
    static void SaveTable();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReadSignals();

    std::function<void()> endGame_;
    std::function<void()> saveTable_;
    QSocketNotifier *notifier_ = nullptr;
};
