#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace lexivault {

// Turns a terminal interrupt (SIGINT) and a request to end (SIGTERM, as at
// logout or from kill, and SIGHUP) into events of the GUI thread. The
// handlers only write the signal's number to a socket, the one thing safe
// enough to do there; the event loop reads it. One watcher exists while
// the application object does; the previous handlers come back when it
// goes.
class SignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    // The first signal the event loop has seen, 0 before any. Static so that
    // the error box, which may be up while the window is still being built,
    // can ask.
    static int caughtSignal();

    // What the caught signal asks for when the program ends: after a
    // terminal interrupt "\n*** User break" on standard error and status 1;
    // after SIGTERM or SIGHUP 128 + its number; without a signal 0.
    static int finishForCaughtSignal();

Q_SIGNALS:
    // SIGTERM or SIGHUP arrived: quit as the Quit command does. Every event
    // loop is told to end right after.
    void terminationRequested();

private:
    void readSignal();
    static void onSignal(int number);

    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace lexivault
