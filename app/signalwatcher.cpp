/*
 * Carries a signal from its handler through a socket pair to the event loop, where readSignal()
 * records it and ends the loops; finishForCaughtSignal() later turns the record into an exit
 * status. The sockets, the saved actions and the record are shared by the whole file, so two
 * watchers at once would overwrite each other's.
 */
#include "app/signalwatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace lexivault {

namespace {

constexpr int watchedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Shared with the signal handler, which can reach nothing else.
int socketPair[2] = {-1, -1};
struct sigaction previousActions[std::size(watchedSignals)];
std::atomic<int> firstCaught {0};

} // namespace

SignalWatcher::SignalWatcher(QObject *parent) : QObject(parent)
{
    firstCaught = 0;
    // Without the sockets no handler is installed, signals keep their earlier effect, and the null
    // `m_notifier` tells the destructor that there is nothing to restore.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, socketPair) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(socketPair[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalWatcher::readSignal);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &SignalWatcher::onSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i)
        ::sigaction(watchedSignals[i], &action, &previousActions[i]);
}

SignalWatcher::~SignalWatcher()
{
    // The old handlers return before the sockets close, so that onSignal() does not write to a
    // closed descriptor.
    if (m_notifier) {
        for (std::size_t i = 0; i < std::size(watchedSignals); ++i)
            ::sigaction(watchedSignals[i], &previousActions[i], nullptr);
    }
    m_notifier.reset();
    for (int &fd : socketPair) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

int SignalWatcher::caughtSignal()
{
    return firstCaught;
}

int SignalWatcher::finishForCaughtSignal()
{
    const int number = firstCaught;
    if (number == SIGINT) {
        std::fputs("\n*** User break\n", stderr);
        std::fflush(stderr);
        return 1;
    }
    // SIGTERM, number 15, gives 143, the status shells use for a program ended by it.
    return number == 0 ? 0 : 128 + number;
}

void SignalWatcher::onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(socketPair[0], &byte, 1);
}

void SignalWatcher::readSignal()
{
    unsigned char byte = 0;
    if (::read(socketPair[1], &byte, 1) != 1)
        return;
    // The first signal decides how the program ends; later ones only find
    // the loops already ending.
    if (firstCaught != 0)
        return;
    firstCaught = byte;
    // Emitted before exit(), so directly connected slots have run by the time the loops are told
    // to end.
    if (byte != SIGINT)
        Q_EMIT terminationRequested();
    // Ends the main loop and any nested one, such as a message box's.
    QCoreApplication::exit(byte == SIGINT ? 1 : 0);
}

} // namespace lexivault
